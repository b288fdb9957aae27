#pragma once
// The rule data of a page item. It holds nothing yet: the rule placement subsystem gives it
// its contents. Its presence is what lets walks hand a rule box to the processors.

#include "ITBRulePersistData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRulePersistData : public CPMUnknown<ITBRulePersistData> {
public:
    explicit TBRulePersistData(IPMUnknown* boss) : CPMUnknown<ITBRulePersistData>(boss) {}

    void ReadWrite(IPMStream*, ImplementationID) {}
};
