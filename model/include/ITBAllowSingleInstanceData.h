#pragma once
// The allow-single-instance flag of a table row option attribute: whether a row built from
// the record's data may stand alone.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBAllowSingleInstanceData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBALLOWSINGLEINSTANCEDATA;

    virtual void Set(int16 allow) = 0;
    virtual int16 Get() const = 0;
};
