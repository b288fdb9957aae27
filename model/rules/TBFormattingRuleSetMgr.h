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

    int32 P_GetRuleSetCount() const override { return static_cast<int32>(fStoredSets.size()); }
    WideString P_GetNthRuleSetName(int32 index) const override;
    int32 P_GetRuleSetIndex(const WideString& name) const override;
    ErrorCode P_GetRuleSetRulesList(const WideString& set, K2Vector<WideString>& rules) const override;
    ErrorCode P_UpdateRuleSet(int32 index, const WideString& name, const K2Vector<WideString>& rules) override;
    void P_AddRulesToRuleSet(const WideString& set, const K2Vector<WideString>& rules) override;
    void P_UpdateRuleSetRulesList(const WideString& set, const K2Vector<WideString>& rules) override;
    void P_UpdateRuleSetName(int32 index, const WideString& name) override;
    ErrorCode UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error) override;
    bool16 SetExists(const WideString& name) const override;
    ErrorCode RemoveRuleSets(const K2Vector<WideString>& names, PMString& error) override;
    ErrorCode CopyRuleSet(const WideString& from, const WideString& to, PMString& error) override;
    ErrorCode RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error) override;
    ErrorCode P_RemoveRuleSets(const K2Vector<WideString>& names) override;
    ErrorCode P_CopyRuleSet(const WideString& from, const WideString& to) override;
    void P_RemoveRuleSet(const WideString& name) override;
    ErrorCode ExportRuleSet(const WideString& set, const IDFile& folder) override;
    ErrorCode RenameRuleSetInDocument(const WideString& oldName, const WideString& newName) const override;
    void GetMatchedRuleList(const WideString& set, ITBProductGroupWrapper* wrapper,
                            K2Vector<WideString>& rules) override;
    ITBRuleData* QueryBestRule(const WideString& set, ITBProductGroupWrapper* wrapper) override;
    ErrorCode ImportFormattingRules(const UIDRef& sourceDocument, bool16 ask) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    struct StoredSet;
    StoredSet* FindSetIgnoringCase(const WideString& name);

    struct StoredSet {
        WideString fName;
        std::vector<WideString> fRules;
    };

    std::vector<StoredSet> fStoredSets;
    bool16 fPopulateOnDrop = kFalse;
    PMString fSetName;
};
