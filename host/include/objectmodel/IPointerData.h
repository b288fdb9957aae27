#pragma once
// Generic data: a pointer to an object the caller owns and keeps alive while the boss
// needs it. The data neither owns the object nor counts a reference to it. Starts null.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IPointerData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPOINTERDATA;

    virtual void Set(void* value) = 0;
    virtual void* Get() const = 0;
};
