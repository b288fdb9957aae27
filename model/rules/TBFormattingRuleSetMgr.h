#pragma once
// ITBFormattingRuleSetMgr on the document (persistent: the storage name and the document's
// sets). A storage's sets are its folders (TBFormattingRuleSetMgrFolder.cpp).

#include "ITBFormattingRuleSetMgr.h"
#include "TBRuleSet.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class IPMStream;
class ITBFormattingRulesMgr;

class TBFormattingRuleSetMgr : public CPMUnknown<ITBFormattingRuleSetMgr> {
public:
    explicit TBFormattingRuleSetMgr(IPMUnknown* boss);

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
    ErrorCode AddRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error) override;
    ErrorCode GetRuleSets(K2Vector<WideString>& names, const PMString* storage) override;
    ErrorCode GetRules(const WideString& set, K2Vector<WideString>& rules, const PMString* storage) override;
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

    bool16 ShouldPopulateOnDrop() const override { return fPopulateOnDrop; }
    void SetShouldPopulateOnDrop(bool16 populate) override;
    ErrorCode ProcessSetPopulateOnDragNDropCmd(bool16 populate) override;
    ErrorCode P_RemoveRuleFromAllSets(const WideString& rule) override;
    ErrorCode RemoveRuleFromRuleSet(const WideString& set, const WideString& rule, PMString& error) override;
    ErrorCode P_RemoveRuleInRuleSet(const WideString& set, const WideString& rule) override;
    void P_RemoveRulesFromRuleSet(const WideString& set, const K2Vector<WideString>& rules) override;
    void SyncOnRuleNameChange(const WideString& oldName, const WideString& newName) override;
    WideString GetNewUniqueRuleSetName(const WideString* base) override;
    bool16 P_DoesRuleSetExist(const WideString& name) const override;
    ErrorCode GetRuleSetsUsingRules(const K2Vector<WideString>& rules, K2Vector<WideString>& sets) override;
    ErrorCode ApplyRuleSet(const UIDList& items, const WideString& set, bool16 reapply) override;
    ErrorCode GetAppliedRuleSets(const UIDList& items, K2Vector<WideString>& sets) override;
    bool16 IsRuleSetApplied(const WideString& set) const override;
    ErrorCode P_ReadWriteXML(ITBXMLClassMapper* mapper) override;
    ErrorCode ImportFormattingRules(const UIDRef& document, bool16 replaceAll) override;
    ErrorCode ImportFormattingRuleSet(const PMString& storage, PMString& error) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // "The rule set "<name>"<tail>", for the caller to show.
    static void SetSetError(PMString& error, const WideString& name, const char* tail);

private:
    // The folder side of the operations above; a storage's set names compare without regard
    // to case, as its folders are listed.
    ErrorCode F_GetRuleSets(K2Vector<WideString>& names, const PMString* storage) const;
    ErrorCode F_GetRuleSetRules(const WideString& set, K2Vector<WideString>& rules, const PMString* storage) const;
    bool16 F_SetExists(const WideString& name) const;
    // Whether the storage in use can be listed at all (else its sets are not "not found").
    bool16 F_StorageListed() const;
    // The folder name of the set `name` denotes: its own when there is such a folder, else
    // the first set equal to it ignoring case, else `name`.
    WideString F_FolderNameOf(const WideString& name, const PMString* storage) const;
    ErrorCode F_UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error);
    ErrorCode F_RemoveRuleSets(const K2Vector<WideString>& names, PMString& error);
    ErrorCode F_CopyRuleSet(const WideString& from, const WideString& to, PMString& error);
    ErrorCode F_RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error);
    // The folders of the storage in use that writing these sets may change.
    K2Vector<WideString> StorageFolders(const K2Vector<WideString>& sets) const;
    void DoNotifySetAdded() const;
    void DoNotifySetDeleted() const;

    // The set's rules that fit the wrapper, best first, each with its rule.
    struct MatchedRule;
    void MatchRules(const WideString& set, ITBProductGroupWrapper* wrapper, std::vector<MatchedRule>& kept);
    // The rule each name finds: in `list` (the document's) when given, else by asking.
    void QueryRulesNamed(ITBFormattingRulesMgr* manager, const std::vector<WideString>& names,
                         std::vector<InterfacePtr<ITBRuleData>>& found, const UIDList* list);

    struct MatchCache;
    // The set's names and their rules, kept across calls while they stand; null when the set
    // has no list of rules.
    const MatchCache* FindRulesOfSet(ITBFormattingRulesMgr* manager, const WideString& set);
    // Shared so that the header needs the type only by name.
    std::shared_ptr<MatchCache> fMatchCache;

    TBRuleSet* FindSetIgnoringCase(const WideString& name);
    // Drops the names that name no rule of the document.
    void RemoveInvalidRules(TBRuleSet& set) const;

    // Every change of the sets comes here first; reading the stream (undo, redo) moves the
    // revision on too. Matching keeps what a set's names found while it stands still.
    void PreDirty() const
    {
        ++fSetsRevision;
        CPMUnknown<ITBFormattingRuleSetMgr>::PreDirty();
    }
    mutable uint64 fSetsRevision = 0;

    std::vector<TBRuleSet> fStoredSets;
    bool16 fPopulateOnDrop = kFalse;
    PMString fSetName;
};
