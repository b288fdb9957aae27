#pragma once
// ITBFormattingRulesMgr on the document (persistent: the rule list).
//
// Placing rules is not part of this build, so whether a placed rule is out of date cannot be
// acted on and no rule can be placed again. What is told without placing: an item that is
// no placed rule, a locked placed rule, one on a locked layer. Every other placed rule fails
// visibly: it keeps its content, its name goes to the statistics' rules that are missing or
// could not be applied, and the error names it. It is never deleted as a rule the document
// no longer holds.

#include "ITBFormattingRulesMgr.h"
#include "base/PMString.h"
#include "layout/TransformTypes.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class IDFile;
class IPMStream;
class ITBProductStyle;
class ITBRuleFacade;
class RangeData;
class RangeProgressBar;
class TBRecordSet;
class TBScratchSpreadProvider;

class TBFormattingRulesMgr : public CPMUnknown<ITBFormattingRulesMgr> {
public:
    explicit TBFormattingRulesMgr(IPMUnknown* boss);

    void SetRuleFilterText(const PMString& text) override { fFilterText = text; }
    PMString GetRuleFilterText() const override { return fFilterText; }
    bool16 EmbedInDocument() const override;
    void GetRulesList(K2Vector<WideString>& names, const PMString* folder) const override;
    void GetFilteredRules(K2Vector<WideString>& rules, int32& count) override;
    ITBRuleData* QueryRuleByName(const PMString& name, PMString* error, const PMString* storage) override;
    ITBRuleData* QueryNewRule(const WideString& name, PMString& error) override;
    ITBRuleData* QueryNewRuleFromPageItems(const WideString& name, const UIDList& items, PMString& error) override;
    ITBRuleData* QueryNewFunctionRule(const WideString& name, PMString& error) override;
    ITBRuleData* QueryNewScriptRule(const WideString&, PMString&) override { return nullptr; }
    bool16 AssignPageItemsToRule(ITBRuleData* rule, const UIDList& items, PMString& error) override;
    ITBRuleData* QueryDuplicateRule(const WideString& source, const WideString& newName, PMString& error) override;
    ErrorCode UpdateRuleData(ITBRuleData* rule, ITBRuleData* newData, PMString& error) override;
    ErrorCode DeleteRules(const K2Vector<WideString>& names, PMString& error) override;
    void F_RefreshRulesAndRuleSets() override;
    PMString GetRuleSetFolder(const PMString* storage) const override;
    ErrorCode F_AddRuleInRuleSet(const WideString& ruleSet, const WideString& rule, PMString& error) override;
    void F_GetRuleInSetPath(const WideString& ruleSet, const WideString& rule, PMString& path) const override;
    ErrorCode F_RemoveRuleSets(const K2Vector<WideString>& ruleSets, PMString& error) override;
    ErrorCode F_CopyRuleSet(const WideString& source, const WideString& target, PMString& error) override;
    ErrorCode F_DeleteRules(const K2Vector<WideString>& rules, PMString& error) override;
    ErrorCode F_RemoveRuleInRuleSet(const WideString& ruleSet, const WideString& rule, PMString& error) override;
    ErrorCode F_AddRuleSet(const WideString& ruleSet, const K2Vector<WideString>& rules, PMString& error) override;
    bool16 F_CanCreateSet(const PMString& storage, PMString& error) override;
    bool16 F_CreateStorage(const PMString& storage, PMString& error) override;
    void F_GetAvailableSetList(K2Vector<PMString>& storages) override;
    bool16 F_RemoveStorage(const PMString& storage, PMString& error) override;
    ErrorCode RenameRuleInDocument(const WideString& oldName, const WideString& newName) const override;
    void CopyRuleData(ITBRuleData* from, ITBRuleData* to) const override;
    void ResetRuleData(ITBRuleData* rule) const override;
    WideString GetNewUniqueRuleName(const WideString* base) override;
    PMString FormattingRuleNotFoundError(const WideString& name) const override;

    int32 P_GetRuleCount() const override { return List().Length(); }
    UIDRef P_GetNthRuleUIDRef(int32 n) const override;
    ErrorCode P_RemoveRule(const UIDRef& rule) override;
    void P_AppendRule(const UID& rule) override;
    UIDRef P_GetRuleUIDRef(const WideString& name) const override;
    ITBRuleData* P_QueryNthRule(int32 n) const override;
    int32 P_GetRuleNameIndex(const WideString& name) const override;
    ITBRuleData* P_QueryRuleByName(const WideString& name) const override;
    void P_GetRulesList(K2Vector<WideString>& names) const override;
    const UIDList* GetRuleUIDList() const override { return &List(); }
    IDataBase* GetDataBase() const override { return List().GetDataBase(); }

    ErrorCode P_ProcessNewRuleCmd(const WideString& name, UIDRef* rule) const override;
    ErrorCode P_ProcessUpdateRuleDataCmd(const UIDRef& rule, ITBRuleData* data,
                                         const WideString* newName) const override;
    ErrorCode P_ProcessDeleteRulesCmd(const K2Vector<WideString>& names) const override;
    ErrorCode ProcessSortByNameCmd() override;
    ErrorCode ProcessMoveRuleBeforeCmd(const UIDRef& rule, const UIDRef& before) override;
    void SortRulesList() override;
    void MoveRuleBefore(UID rule, UID before) override;

    ErrorCode SyncOnRuleNameChange(const WideString& oldName, const WideString& newName) const override;
    int32 GetRulesInRange(ITextModel* story, int32 start, int32 length, K2Vector<WideString>& names) const override;
    bool16 AnyRulesApplied(const K2Vector<WideString>& names) const override;
    bool16 AnyRulesApplied(ITextModel* story, const K2Vector<WideString>& names) const override;
    ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) override;

    ErrorCode UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                       TBUpdateDocumentStats* stats) override;
    ErrorCode UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats) override;
    ErrorCode UpdateAllRuleSets(TBUpdateDocumentStats* stats) override;
    ErrorCode UpdatePlacedRule(const UIDRef& item, UIDList& items, PMString& error, TBUpdateDocumentStats* stats,
                               bool16 populate, bool16 replace) override;
    ErrorCode ProcessMarkForUpdateCmd(const UIDList& items) override;
    ErrorCode UpdateNamedRules(const K2Vector<WideString>& names, PMString& untold) override;
    using ITBFormattingRulesMgr::UpdateNamedRules;
    ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                         const PMString& ruleName, ITextModel* story, int32 position, int32& inserted, int16 first,
                         int16 second, PMString& error, int16 retype) override;

    ITBRuleData* QueryFunctionRuleToSnippetRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                                InDesign::TextRange& range, PMString& ruleName,
                                                PMString& error) override;
    ErrorCode ReplaceObject(const UIDRef& oldItem, const UIDRef& newItem) const override;
    TBError CopyRuleContentIntoTextFlow(const UIDRef& item, ITextModel* story, int32 at, int32* inserted) override;
    ErrorCode InsertFormattingRuleIntoText_ObeyingPaginationRules(const PMString& ruleName,
                                                                  ITBProductGroupWrapper* wrapper, ITextModel* story,
                                                                  int32 at, int32* inserted,
                                                                  bool16 removeFieldMarkers,
                                                                  UIDRef* anchored) override;
    ErrorCode InsertFormattingRuleContentIntoText(const PMString& ruleName, const UIDRef& unused, ITextModel* story,
                                                  int32 at, int32* inserted) override;
    ErrorCode RunUpdateKeyGenerationScript(WideString& key, ITBProductGroupWrapper* wrapper,
                                           ITBRuleData* rule) override;
    ErrorCode PlaceRuleInParent(IHierarchy* parent, const PMString& ruleName, PMString& error,
                                UIDRef& placed) override;
    ErrorCode AssignRecordsToRule(const UIDRef& item, ITBRecordList* records) override;
    ErrorCode PlaceRule(const PMString& ruleName, const UIDRef& document, const UIDRef& view, int32 page, PMReal& x,
                        PMReal& y, PMString& error, UIDRef& placed) override;
    ErrorCode PlaceRule(const PMString& ruleName, const UIDRef& document, ITBProductGroupWrapper* wrapper, int32 page,
                        PMReal& x, PMReal& y, PMRect::PointIndex reference, UIDRef& placed,
                        PMString& error) override;
    ErrorCode ProcessPlaceRuleInDocumentCmd(const PMString& ruleName, const UIDRef& parent, const PMPoint* position,
                                            PMRect::PointIndex reference, UIDRef* placed, PMString* error,
                                            bool16 storeRuleData, bool16 ownSequence) override;
    ErrorCode ProcessSetRulePersistDataCmd(const UIDRef& item, ITBRuleData* rule) const override;
    ErrorCode ProcessDeleteRulePIData(const UIDList& items) const override;
    ErrorCode ReplacePageItemWithRule(const PMString& ruleName, UIDRef& item) override;
    ErrorCode PlaceRulesInDocument(const K2Vector<PMString>& names, const UIDRef& spread) override;
    ErrorCode PlaceRuleOnSpread(const WideString& ruleName, ITBProductGroupWrapper* wrapper, const UIDRef& spread,
                                PMReal& x, PMReal& y, PMRect::PointIndex reference, UIDRef& placed, PMString& error,
                                bool16 storeRuleData) override;
    ErrorCode AssignWrapperToRule(const UIDRef& item, ITBProductGroupWrapper* wrapper) const override;
    ErrorCode ProcessNewRuleFromPageItemCmdSequence(const WideString& name, const UIDList& items,
                                                    UIDRef* rule) override;
    ErrorCode P_ProcessNewFunctionRuleCmdSequence(const WideString& name) const override;
    ErrorCode P_ProcessNewScriptRuleCmdSequence(const WideString&) const override { return kFailure; }
    ErrorCode ImportDocumentRules(const UIDRef& target, const IDFile& document, PMString& error) override;
    ErrorCode P_ProcessDuplicateRuleCmd(const WideString& source, const WideString& newName) override;
    ErrorCode DeleteAllRuleData(const UIDList& items) override;
    ErrorCode P_ProcessSetRuleDataCmd(const WideString& name, const UIDList& items) override;

    // Placing, the steps behind the operations above.
    // The node of the tree whose record set is `set`, one reference; null when none is.
    static ITBProductGroupWrapper* QueryWrapperForRecordSet(ITBProductGroupWrapper* node, const TBRecordSet& set);
    ErrorCode PopulateVirginFormattingRuleWithData(const UIDRef& item, UIDList& results, ITBRuleData* rule,
                                                   PMString& error, ITBProductGroupWrapper* wrapper);
    ITBRuleData* P_QueryNewRule(const WideString& name);
    bool16 IsOverridden(IHierarchy* item, UID& ownerPage, UID& masterItem) const;
    void LineUpTopLeftCorners(const UIDRef& reference, const UIDRef& moved,
                              const Transform::CoordinateSpace& space) const;
    // The owned item that anchors the item (or one of its parents) in text, one reference.
    IPMUnknown* QueryOwnedItem(const UIDRef& item) const;
    ErrorCode AnchorFormattingRule(const UIDRef& item, ITextModel* story, int32& at, bool16 returnAfter) const;
    ErrorCode PlaceInParent(const UIDRef& parent, const UIDRef& item) const;

    // Post-processing of a placed, populated rule by its script.
    ErrorCode PerformPostProcessing(PMString& error, ITBProductGroupWrapper* wrapper, ITBRuleData* rule,
                                    ITBProductStyle* style, const UIDRef& item, UIDList& results);
    ErrorCode PerformPostProcessing_Lua(const UIDRef& item, UIDList& results, ITBProductGroupWrapper* wrapper,
                                        ITBRuleData* rule, ITBProductStyle* style, PMString& error);
    ErrorCode PerformPostProcessing_JavaScript(PMString& error, ITBProductGroupWrapper* wrapper, ITBRuleData* rule,
                                               ITBProductStyle* style, UIDRef& item);

    // The rule placed on the provider's scratch spread, populated for the wrapper when given.
    ErrorCode CreateNewPopulatedRule(TBScratchSpreadProvider& provider, const PMString& ruleName,
                                     ITBProductGroupWrapper* wrapper, PMString& error, UIDRef& placed);
    // The same on a scratch spread for text: the staged item (null when none came out);
    // a failure raises TBError with the message as its parameter.
    UIDRef StageRule(TBScratchSpreadProvider& provider, const PMString& ruleName, ITBProductGroupWrapper* wrapper);

    // Updating the rules of given names (exactly as given), in text and as frames.
    using RuleNameSet = std::unordered_set<std::u16string>;
    // The rules that could not be placed again and that nothing told of yet, each once, with
    // why.
    struct UntoldFailures {
        std::vector<WideString> fRules;
        std::vector<PMString> fReasons;
        void Add(const WideString& rule, const PMString& reason);
        PMString Text() const;
    };
    ErrorCode UpdateNamedRulesInRange(const RuleNameSet& names, ITextModel* story, int32 start, int32 length,
                                      int32& count, RangeProgressBar* bar, UntoldFailures* untold = nullptr);
    ErrorCode UpdateRule(const WideString& name, ITextModel* story, const RangeData& range, UntoldFailures* untold);
    ErrorCode UpdateNamedRulesAssignedToFrames(const RuleNameSet& names, int32& count, RangeProgressBar* bar,
                                               UntoldFailures* untold = nullptr) const;
    // The placed rule takes the rule its field now names: placed again and filled, labelled
    // with its pagination data and sized as that data says.
    ErrorCode RepointPlacedRule(ITBRuleFacade* facade, UIDList& items, PMString& error, TBUpdateDocumentStats* stats);
    // Raises TBError when the attributes cannot be carried over.
    void _CopyPlacedRulePaginationAttributesToNewRule(const UIDRef& from, const UIDRef& to) const;

    ErrorCode RenameRuleInRecordMarkerData(ITextModel* story, const WideString& oldName,
                                           const WideString& newName) const;
    ErrorCode RenameRulesAssignedToFrames(const WideString& oldName, const WideString& newName) const;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // The folder store: "Formatting Rules" in the workspace folder, a sub-folder per storage,
    // "<name>.rule" per rule.
    static const char* const fFormattingRuleFolderName;
    static const char* const fFileRuleMarkerString;
    bool16 GetFormattingRuleFolder(IDFile& folder) const;
    bool16 F_StorageAccessible(const PMString* storage) const;
    bool16 F_StorageAccessible_THROW(const PMString* storage) const;
    bool16 F_GetRuleFile(const WideString& name, IDFile& file, const PMString* storage) const;
    static bool16 F_NameIsVald(const WideString& name);
    static void F_NameIsVald_THROW(const WideString& name);
    ITBRuleData* F_QueryRuleByName(const WideString& name, PMString* error, const PMString* storage);
    ITBRuleData* F_QueryNewRule(const WideString& name, PMString& error) const;
    bool16 SaveFileRule(ITBRuleData* rule, bool16 cacheIt);
    // The rule as a rule file of the folder store ("<name>.rule"), at `file`, written whole or
    // not at all.
    static bool16 WriteRuleFile(ITBRuleData* rule, const IDFile& file);
    ITBRuleData* F_QueryDuplicateRule(const WideString& source, const WideString& newName, PMString& error);
    ErrorCode F_UpdateRule(ITBRuleData* rule, ITBRuleData* newData, PMString& error);
    ITBRuleData* F_QueryNewRuleFromPageItems(const WideString& name, const UIDList& items, PMString& error);
    // The items' snippet and, from the first item's pagination attributes, the rule's usage;
    // the export's code (the rule unchanged) when the items cannot be exported.
    ErrorCode F_AssignPageItemsToRule(ITBRuleData* rule, const UIDList& items) const;
    ITBRuleData* F_QueryNewFunctionRule(const WideString& name, PMString& error);
    bool16 F_DeleteRule(const WideString& name);
    ErrorCode F_GetRuleList(K2Vector<WideString>& names, const PMString* storage) const;
    void NotifyRulesHaveChanged();
    void NotifyRulesSetHaveChanged();
    // On the subject of the document's workspace, whose panels show which rule a frame names:
    // 0, or 2 without a document, workspace or subject.
    ErrorCode NotifyDocumentThatRulesHaveChanged();
    PMString NoPageItemsError(const WideString& name) const;
    // Whether a new rule may take `name` in the store in use: a valid name no rule has. Else
    // false, with the message saying which.
    bool NewRuleNameIsFree(const WideString& name, PMString& error);

    PMString FormattingRuleInvalidName(const WideString& name) const;
    PMString FormattingRuleAlreadyExistsError(const WideString& name) const;
    PMString FailedToSaveFormatingRuleError(const WideString& name) const;
    PMString FormattingRuleStorageNotAccessibleError(const PMString* storage) const;
    PMString FailedToReadRuleFileError(const WideString& name) const;
    PMString NotAValidFormattingRuleError(const WideString& name) const;
    PMString FailedToDeleteRuleFileError(const WideString& name) const;
    PMString FormattingRuleFolderExistsError(const PMString& name) const;
    PMString FailedToAddRuleToRuleSetError(const WideString& ruleSet, const WideString& rule) const;
    PMString FailedToRemoveRuleFromRuleSetError(const WideString& ruleSet, const WideString& rule) const;
    PMString FailedToCreateRuleSetFolderFileExists(const WideString& ruleSet) const;
    PMString FailedToCreateRuleSetFolder(const WideString& ruleSet) const;
    PMString FailedToDeleteRuleSetFolderError(const PMString& name) const;

private:
    // The rule items under `top`, each passed once over all the walks that share `walked`;
    // `failure` keeps the first failing rule's code. True when an item came round again.
    bool UpdateAllRules_WalkHierarchy(const UIDRef& top, UIDList& updated, TBUpdateDocumentStats* stats,
                                      ErrorCode& failure, std::unordered_set<uint32>& walked);
    UIDRef DocumentRoot() const;
    // The rule list on the document's database: the boss has none yet while it is made.
    UIDList& List() const;

    struct RuleFileStamp;
    struct RuleCacheEntry;
    // With no stamp the file's is taken now; a file that is not there is not cached.
    void F_CacheRule(const IDFile& file, ITBRuleData* rule, const RuleFileStamp* stamp = nullptr);
    // Whether the storage folder last resolved is the one of the storage in use.
    bool16 F_FolderResolvedForStorageInUse() const;

    mutable UIDList fRules;
    // Where each document rule stood in the list by lower-cased name when the index was last
    // made (-1 for a name held twice). Only a hint: every answer is checked against the list,
    // and a miss or a stale entry scans the list and makes the index again, so no change of
    // the list, undo included, can make a lookup wrong.
    mutable std::unordered_map<std::u16string, int32> fNameIndex;
    // Rules read from or saved to the document's storage, by lower-cased name.
    std::unordered_map<std::u16string, std::shared_ptr<RuleCacheEntry>> fRuleCache;
    // The storage folder last resolved, for the workspace and storage name beside it.
    mutable bool fFolderResolved = false;
    mutable std::u16string fFolderHome;
    mutable std::u16string fFolderStorage;
    mutable std::string fFolderPathText;
    // Reused by every cached lookup.
    std::u16string fKeyBuffer;
    std::string fPathBuffer;
    mutable std::filesystem::path fRuleFolderPath;
    mutable std::filesystem::path fFolderPath;
    mutable PMString fFolderText;
    PMString fFilterText;
};
