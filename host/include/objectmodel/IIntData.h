#pragma once
// Generic data: one integer, declared on command, dialog and widget bosses. Starts at 0.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IIntData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTDATA;

    virtual void Set(int32 value) = 0;
    virtual int32 Get() const = 0;
};
