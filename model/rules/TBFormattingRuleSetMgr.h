#pragma once
// ITBFormattingRuleSetMgr on the document (persistent: the storage name).

#include "ITBFormattingRuleSetMgr.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class IPMStream;

class TBFormattingRuleSetMgr : public CPMUnknown<ITBFormattingRuleSetMgr> {
public:
    explicit TBFormattingRuleSetMgr(IPMUnknown* boss) : CPMUnknown<ITBFormattingRuleSetMgr>(boss) {}

    const PMString& GetSetName() const override { return fSetName; }
    void SetSetName(const PMString& name) override;
    ErrorCode ProcessSetRuleSetCmd(const PMString& storage) override;
    bool16 F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName, PMString& error) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    struct StoredSet {
        WideString fName;
        std::vector<WideString> fRules;
    };

    std::vector<StoredSet> fStoredSets;
    bool16 fPopulateOnDrop = kFalse;
    PMString fSetName;
};
