#pragma once
// The allow-single-instance flag of a table row option attribute: whether a row built from
// the record's data may stand alone. A flag never set reads as yes, the option's default.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBAllowSingleInstanceData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBALLOWSINGLEINSTANCEDATA;

    virtual void Set(bool16 allow) = 0;
    virtual bool16 GetBool() const = 0;
    // GetBool, as the integer every option attribute is read with.
    virtual int32 Get() const = 0;
};
