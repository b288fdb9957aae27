#pragma once
// The units a workspace measures horizontal and vertical distances in, as indexes into the
// measurement system's list (a negative index names no unit). Persistent; points at first.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IUnitOfMeasureSettings : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUNITOFMEASURESETTINGS;

    virtual int16 GetXUnit() const = 0;
    virtual int16 GetYUnit() const = 0;
    virtual void SetXUnit(int16 index) = 0;
    virtual void SetYUnit(int16 index) = 0;
};
