#pragma once
// A yes/no table attribute value: 0 no, 1 yes, 0xFF not set (read as yes). Persistent as an
// int16 version (written as 1, read and ignored) and the value byte. An attribute is journaled
// with its story's runs, not on its own.

#include "ITBAllowSingleInstanceData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBTableAttrBoolData : public CPMUnknown<ITBAllowSingleInstanceData> {
public:
    explicit TBTableAttrBoolData(IPMUnknown* boss) : CPMUnknown<ITBAllowSingleInstanceData>(boss) {}

    void Set(bool16 allow) override { fValue = static_cast<uchar>(allow & 0xFF); }
    bool16 GetBool() const override { return fValue == kNotSet ? kTrue : bool16(fValue); }
    int32 Get() const override { return GetBool(); }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    static constexpr uchar kNotSet = 0xFF;
    uchar fValue = kNotSet;
};
