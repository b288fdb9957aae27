#pragma once
// Lets a host object carry one of the plug-ins' reference-counted objects, plus two
// integers whose meaning belongs to the object that carries them. The holder owns one
// reference on the held object.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBRefCountedObject;

class ITBRefCountedObjectHolder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREFCOUNTEDOBJECTHOLDER;

    // Holds `object` (nil allowed). Setting the object already held keeps it alive.
    virtual void SetRefCountedObject(ITBRefCountedObject* object) = 0;
    // Borrowed: no reference is added.
    virtual ITBRefCountedObject* GetRefCountedObject() const = 0;

    virtual void SetFirstValue(int32 value) = 0;
    virtual int32 GetFirstValue() const = 0;
    virtual void SetSecondValue(int32 value) = 0;
    virtual int32 GetSecondValue() const = 0;
};
