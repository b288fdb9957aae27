#pragma once
// Generic data: one flag, declared on command, dialog and widget bosses. Starts false.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IBoolData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOLDATA;

    virtual void Set(bool16 value) = 0;
    virtual bool16 Get() const = 0;
};
