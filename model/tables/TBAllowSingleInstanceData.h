#pragma once
// The allow-single-instance row option's value; persistent as one int16. An attribute is
// journaled with its story's runs, not on its own.

#include "ITBAllowSingleInstanceData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBAllowSingleInstanceData : public CPMUnknown<ITBAllowSingleInstanceData> {
public:
    explicit TBAllowSingleInstanceData(IPMUnknown* boss) : CPMUnknown<ITBAllowSingleInstanceData>(boss) {}

    void Set(int16 allow) override { fAllow = allow; }
    int16 Get() const override { return fAllow; }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    int16 fAllow = kTrue;
};
