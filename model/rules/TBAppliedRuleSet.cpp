// ITBAppliedRuleSet on every story (persistent). Stream: an int16 written as 1 and ignored,
// then the rule-set name.

#include "ITBAppliedRuleSet.h"
#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBAppliedRuleSet : public CPMUnknown<ITBAppliedRuleSet> {
public:
    explicit TBAppliedRuleSet(IPMUnknown* boss) : CPMUnknown<ITBAppliedRuleSet>(boss) {}

    WideString GetRuleSetName() const override { return fRuleSetName; }
    void SetRuleSetName(const WideString& name) override
    {
        if (fRuleSetName == name) return;
        PreDirty();
        fRuleSetName = name;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = 1;
        stream->XferInt16(version);
        fRuleSetName.ReadWrite(stream);
    }

private:
    WideString fRuleSetName;
};

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBAppliedRuleSet, kTBAppliedRuleSetImpl)
