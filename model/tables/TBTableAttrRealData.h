#pragma once
// The value of a column width bound attribute, in points; persistent as one real number. An
// attribute is journaled with its story's runs, not on its own.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IRealNumberData.h"

class IPMStream;

class TBTableAttrRealData : public CPMUnknown<IRealNumberData> {
public:
    explicit TBTableAttrRealData(IPMUnknown* boss) : CPMUnknown<IRealNumberData>(boss) {}

    void Set(const PMReal& value) override { fValue = value; }
    PMReal Get() const override { return fValue; }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    PMReal fValue = 0.0;
};
