/*
 * Implements the whole rules manager interface with fixed answers, so that a test subclass
 * overrides just the calls it cares about. Lookups find nothing, lists stay empty, and commands
 * mostly report kFailure without touching their output arguments. The exceptions matter to a test:
 * some update calls return a literal code, two insertion calls throw, and UpdateAllRuleSets does
 * real work on the document. The answers are independent of each other, so a subclass that hands
 * out a rule by name still reports a count of 0 until it overrides that as well.
 */
#pragma once
// A base for test rules managers that hand out rules by name and record placements: a
// document store that holds nothing and changes nothing. Tests override what they need.

#include "ITBFormattingRulesMgr.h"
#include "TBError.h"
#include "TBUpdateRuleSets.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"

class RulesMgrDouble : public CPMUnknown<ITBFormattingRulesMgr> {
public:
    explicit RulesMgrDouble(IPMUnknown* boss) : CPMUnknown<ITBFormattingRulesMgr>(boss) {}

    void SetRuleFilterText(const PMString&) override {}
    PMString GetRuleFilterText() const override { return PMString(); }
    // Answers yes although GetDataBase gives null and there are no rules, so code that takes this
    // as a sign of stored rules still has to check what it gets back.
    bool16 EmbedInDocument() const override { return kTrue; }
    // The list is left as it came, not cleared: names a caller had already put in it are still
    // there afterwards.
    void GetRulesList(K2Vector<WideString>&, const PMString*) const override {}
    // The count is an output argument and is set here, so a caller with an uninitialized variable
    // reads 0.
    void GetFilteredRules(K2Vector<WideString>&, int32& count) override { count = 0; }
    // The error text is not filled in, here or in the other query methods, so a caller learns of
    // the failure from the null pointer alone.
    ITBRuleData* QueryNewRule(const WideString&, PMString&) override { return nullptr; }
    ITBRuleData* QueryNewRuleFromPageItems(const WideString&, const UIDList&, PMString&) override { return nullptr; }
    ITBRuleData* QueryNewFunctionRule(const WideString&, PMString&) override { return nullptr; }
    ITBRuleData* QueryNewScriptRule(const WideString&, PMString&) override { return nullptr; }
    bool16 AssignPageItemsToRule(ITBRuleData*, const UIDList&, PMString&) override { return kFalse; }
    ITBRuleData* QueryDuplicateRule(const WideString&, const WideString&, PMString&) override { return nullptr; }
    ErrorCode UpdateRuleData(ITBRuleData*, ITBRuleData*, PMString&) override { return kFailure; }
    ErrorCode DeleteRules(const K2Vector<WideString>&, PMString&) override { return kFailure; }
    void F_RefreshRulesAndRuleSets() override {}
    PMString GetRuleSetFolder(const PMString*) const override { return PMString(); }
    ErrorCode F_AddRuleInRuleSet(const WideString&, const WideString&, PMString&) override { return kFailure; }
    void F_GetRuleInSetPath(const WideString&, const WideString&, PMString&) const override {}
    ErrorCode F_RemoveRuleSets(const K2Vector<WideString>&, PMString&) override { return kFailure; }
    ErrorCode F_CopyRuleSet(const WideString&, const WideString&, PMString&) override { return kFailure; }
    ErrorCode F_DeleteRules(const K2Vector<WideString>&, PMString&) override { return kFailure; }
    ErrorCode F_RemoveRuleInRuleSet(const WideString&, const WideString&, PMString&) override { return kFailure; }
    ErrorCode F_AddRuleSet(const WideString&, const K2Vector<WideString>&, PMString&) override { return kFailure; }
    bool16 F_CanCreateSet(const PMString&, PMString&) override { return kFalse; }
    bool16 F_CreateStorage(const PMString&, PMString&) override { return kFalse; }
    void F_GetAvailableSetList(K2Vector<PMString>&) override {}
    bool16 F_RemoveStorage(const PMString&, PMString&) override { return kFalse; }
    ErrorCode RenameRuleInDocument(const WideString&, const WideString&) const override { return kFailure; }
    void CopyRuleData(ITBRuleData*, ITBRuleData*) const override {}
    void ResetRuleData(ITBRuleData*) const override {}
    // The name is empty, so a test whose code creates rules under generated names has to override
    // this.
    WideString GetNewUniqueRuleName(const WideString*) override { return WideString(); }
    PMString FormattingRuleNotFoundError(const WideString&) const override { return PMString(); }
    // The count, the index lookups and the lists describe the same empty store. A subclass that
    // adds rules should override them together, or a loop over the count will miss a rule that a
    // lookup by name finds.
    int32 P_GetRuleCount() const override { return 0; }
    UIDRef P_GetNthRuleUIDRef(int32) const override { return UIDRef::gNull; }
    ErrorCode P_RemoveRule(const UIDRef&) override { return kFailure; }
    void P_AppendRule(const UID&) override {}
    UIDRef P_GetRuleUIDRef(const WideString&) const override { return UIDRef::gNull; }
    ITBRuleData* P_QueryNthRule(int32) const override { return nullptr; }
    // -1 means not found, as 0 would point at the first rule.
    int32 P_GetRuleNameIndex(const WideString&) const override { return -1; }
    ITBRuleData* P_QueryRuleByName(const WideString&) const override { return nullptr; }
    void P_GetRulesList(K2Vector<WideString>&) const override {}
    // Never null: it points to an empty member list, so callers can ask for its length directly.
    // The pointer is good only while this manager lives.
    const UIDList* GetRuleUIDList() const override { return &fNoRules; }
    IDataBase* GetDataBase() const override { return nullptr; }
    // The new rule's reference is not written on failure, so a caller must check the code before
    // using it. The method is const, so an override that records the call needs a mutable member
    // or storage outside the object.
    ErrorCode P_ProcessNewRuleCmd(const WideString&, UIDRef*) const override { return kFailure; }
    ErrorCode P_ProcessUpdateRuleDataCmd(const UIDRef&, ITBRuleData*, const WideString*) const override
    {
        return kFailure;
    }
    ErrorCode P_ProcessDeleteRulesCmd(const K2Vector<WideString>&) const override { return kFailure; }
    ErrorCode ProcessSortByNameCmd() override { return kFailure; }
    ErrorCode ProcessMoveRuleBeforeCmd(const UIDRef&, const UIDRef&) override { return kFailure; }
    void SortRulesList() override {}
    void MoveRuleBefore(UID, UID) override {}
    ErrorCode SyncOnRuleNameChange(const WideString&, const WideString&) const override { return kFailure; }
    int32 GetRulesInRange(ITextModel*, int32, int32, K2Vector<WideString>&) const override { return 0; }
    // The two overloads share a name, so a subclass that overrides one hides the other for calls
    // made through the subclass type; calls through the interface still reach both.
    bool16 AnyRulesApplied(const K2Vector<WideString>&) const override { return kFalse; }
    bool16 AnyRulesApplied(ITextModel*, const K2Vector<WideString>&) const override { return kFalse; }
    ErrorCode ReadWriteXML(ITBXMLClassMapper*) override { return kFailure; }
    // Returns the literal 1 and leaves the list, the flag and the statistics unchanged, while
    // UpdateAllRules below returns 0 with its arguments equally untouched.
    ErrorCode UpdatePageItemIfNecesary(UIDList&, bool16&, PMString&, TBUpdateDocumentStats*) override { return 1; }
    ErrorCode UpdateAllRules(UIDList&, TBUpdateDocumentStats*) override { return 0; }
    // The rule sets are the stories' own: re-applying them is the document's walk, as with the
    // real manager.
    ErrorCode UpdateAllRuleSets(TBUpdateDocumentStats* stats) override
    {
        // The document is found through the object this manager is attached to, so the manager
        // must sit on a boss with a valid reference for the walk to reach any stories. The result
        // is passed on as it comes.
        return TBUpdateRuleSets::UpdateAllRuleSets(::GetUIDRef(this), stats);
    }
    ErrorCode UpdatePlacedRule(const UIDRef&, UIDList&, PMString&, TBUpdateDocumentStats*, bool16, bool16) override
    {
        return kFailure;
    }
    // Reports 0 but marks nothing; a test that checks which items were marked has to override this
    // and keep the list itself.
    ErrorCode ProcessMarkForUpdateCmd(const UIDList&) override { return 0; }
    ErrorCode UpdateNamedRules(const K2Vector<WideString>&, PMString&) override { return kFailure; }
    ITBRuleData* QueryFunctionRuleToSnippetRule(ITBRuleData*, ITBProductGroupWrapper*, InDesign::TextRange&,
                                                PMString&, PMString&) override
    {
        return nullptr;
    }
    ErrorCode ReplaceObject(const UIDRef&, const UIDRef&) const override { return kFailure; }
    // This one returns its error object, whereas the two insertion methods below throw theirs, so
    // code under test meets both ways of failing.
    TBError CopyRuleContentIntoTextFlow(const UIDRef&, ITextModel*, int32, int32*) override { return TBError(1); }
    ErrorCode InsertFormattingRuleIntoText_ObeyingPaginationRules(const PMString&, ITBProductGroupWrapper*,
                                                                  ITextModel*, int32, int32*, bool16,
                                                                  UIDRef*) override
    {
        // Throws instead of returning a code, so a test that reaches this without an override gets
        // a TBError exception. The inserted length and the reference are not written before it
        // leaves.
        throw TBError(1);
    }
    ErrorCode InsertFormattingRuleContentIntoText(const PMString&, const UIDRef&, ITextModel*, int32,
                                                  int32*) override
    {
        // Throws like the method above, so a caller needs a handler here too; checking the return
        // value is not enough.
        throw TBError(1);
    }
    ErrorCode RunUpdateKeyGenerationScript(WideString&, ITBProductGroupWrapper*, ITBRuleData*) override
    {
        return kFailure;
    }
    ErrorCode PlaceRuleInParent(IHierarchy*, const PMString&, PMString&, UIDRef&) override { return kFailure; }
    ErrorCode AssignRecordsToRule(const UIDRef&, ITBRecordList*) override { return kFailure; }
    // The position arguments are references that a placement could move on; here they keep the
    // caller's values. The other overload takes a wrapper in place of the second reference, and
    // overriding one of the two hides the other in the subclass.
    ErrorCode PlaceRule(const PMString&, const UIDRef&, const UIDRef&, int32, PMReal&, PMReal&, PMString&,
                        UIDRef&) override
    {
        return kFailure;
    }
    ErrorCode PlaceRule(const PMString&, const UIDRef&, ITBProductGroupWrapper*, int32, PMReal&, PMReal&,
                        PMRect::PointIndex, UIDRef&, PMString&) override
    {
        return kFailure;
    }
    ErrorCode ProcessPlaceRuleInDocumentCmd(const PMString&, const UIDRef&, const PMPoint*, PMRect::PointIndex,
                                            UIDRef*, PMString*, bool16, bool16) override
    {
        return kFailure;
    }
    ErrorCode ProcessSetRulePersistDataCmd(const UIDRef&, ITBRuleData*) const override { return kFailure; }
    ErrorCode ProcessDeleteRulePIData(const UIDList&) const override { return kFailure; }
    ErrorCode ReplacePageItemWithRule(const PMString&, UIDRef&) override { return kFailure; }
    ErrorCode PlaceRulesInDocument(const K2Vector<PMString>&, const UIDRef&) override { return kFailure; }
    ErrorCode PlaceRuleOnSpread(const WideString&, ITBProductGroupWrapper*, const UIDRef&, PMReal&, PMReal&,
                                PMRect::PointIndex, UIDRef&, PMString&, bool16) override
    {
        return kFailure;
    }
    // The code is the literal 2, not the kFailure its neighbours return, so a test that compares
    // against a particular code has to expect 2 here.
    ErrorCode AssignWrapperToRule(const UIDRef&, ITBProductGroupWrapper*) const override { return 2; }
    ErrorCode P_ProcessNewFunctionRuleCmdSequence(const WideString&) const override { return kFailure; }
    ErrorCode P_ProcessNewScriptRuleCmdSequence(const WideString&) const override { return kFailure; }
    ErrorCode ImportDocumentRules(const UIDRef&, const IDFile&, PMString&) override { return kFailure; }
    ErrorCode P_ProcessDuplicateRuleCmd(const WideString&, const WideString&) override { return kFailure; }
    ErrorCode DeleteAllRuleData(const UIDList&) override { return kFailure; }
    ErrorCode ProcessNewRuleFromPageItemCmdSequence(const WideString&, const UIDList&, UIDRef*) override
    {
        return kFailure;
    }
    ErrorCode P_ProcessSetRuleDataCmd(const WideString&, const UIDList&) override { return kFailure; }

private:
    // Backs the pointer from GetRuleUIDList, so it has to be a member and stay empty to match the
    // rule count of 0.
    UIDList fNoRules;
};
