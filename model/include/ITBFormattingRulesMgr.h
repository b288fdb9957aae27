#pragma once
// The document's formatting rules manager (on the document): the document's rules in the
// user's order, found by name, changed through undoable commands, their renames carried
// into text and frames, written and read as XML; and re-applying the rules placed in the
// document, counting into an update's statistics.
//
// Rule names compare without regard to letter case in the document's store; the rename
// propagation and the text queries compare them exactly.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IDFile;
class IHierarchy;
class ITBProductGroupWrapper;
class ITBRecordList;
class TBError;
namespace InDesign {
class TextRange;
}
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITBRuleData;
class ITBXMLClassMapper;
class ITextModel;
class PMString;
class TBUpdateDocumentStats;
class UIDList;
class UIDRef;

class ITBFormattingRulesMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESMGR;

    // The rules panel's search text; memory only.
    virtual void SetRuleFilterText(const PMString& text) = 0;
    virtual PMString GetRuleFilterText() const = 0;
    // Whether the document's rules are kept in the document (rather than in a storage).
    virtual bool16 EmbedInDocument() const = 0;
    // Appends the names of the rules of one store: `folder` empty, the document's; nil, the
    // store in use.
    virtual void GetRulesList(K2Vector<WideString>& names, const PMString* folder) const = 0;

    // The rules of the store in use whose names contain the filter text (letter case
    // ignored), in list order; `count` gets the number of all its rules.
    virtual void GetFilteredRules(K2Vector<WideString>& rules, int32& count) = 0;
    // A new reference to the rule of that name, or null with the reason in `error` when one
    // is given. `storage`: null, the store in use; empty, the document's; else that storage
    // (read past the cache).
    virtual ITBRuleData* QueryRuleByName(const PMString& name, PMString* error, const PMString* storage) = 0;
    // A new rule of that name (a storage rule is not written until saved); null with the
    // reason in `error`.
    virtual ITBRuleData* QueryNewRule(const WideString& name, PMString& error) = 0;
    // A new rule of that name whose content is the page items, one reference: in a storage
    // written at once; null with the reason in `error` (no page items is such a reason there).
    virtual ITBRuleData* QueryNewRuleFromPageItems(const WideString& name, const UIDList& items,
                                                   PMString& error) = 0;
    // A new function rule ("Function", used once per record), written at once in a storage;
    // null with the reason in `error`.
    virtual ITBRuleData* QueryNewFunctionRule(const WideString& name, PMString& error) = 0;
    // Script rules cannot be made in either store: always null, `error` untouched.
    virtual ITBRuleData* QueryNewScriptRule(const WideString& name, PMString& error) = 0;
    // The page items become the rule's content; a storage rule's file is rewritten and the
    // panels told. False with the reason in `error`; a storage rule keeps its file then.
    virtual bool16 AssignPageItemsToRule(ITBRuleData* rule, const UIDList& items, PMString& error) = 0;
    // A written copy of `source` under `newName`; null with the reason in `error`.
    virtual ITBRuleData* QueryDuplicateRule(const WideString& source, const WideString& newName,
                                            PMString& error) = 0;
    // `rule` takes `newData` (its name included); a storage rule's file is rewritten and a
    // new name follows into the document and the storage's rule sets.
    virtual ErrorCode UpdateRuleData(ITBRuleData* rule, ITBRuleData* newData, PMString& error) = 0;
    virtual ErrorCode DeleteRules(const K2Vector<WideString>& names, PMString& error) = 0;
    // Forgets every rule read from files and tells the panels.
    virtual void F_RefreshRulesAndRuleSets() = 0;
    // The folder of a storage (the document's when null); empty without a rule folder.
    virtual PMString GetRuleSetFolder(const PMString* storage) const = 0;

    // Rule sets of the document's storage: a folder per set, an entry file per member rule.
    // Names that are no valid rule, set or storage names are refused before any file is
    // touched. 0 (or true) on success; the failure's text goes to `error`.
    // One entry file; the set's folder must be there.
    virtual ErrorCode F_AddRuleInRuleSet(const WideString& ruleSet, const WideString& rule, PMString& error) = 0;
    // The entry file's path, whether it exists or not.
    virtual void F_GetRuleInSetPath(const WideString& ruleSet, const WideString& rule, PMString& path) const = 0;
    // Deletes the sets' folders; a name without a folder is passed over.
    virtual ErrorCode F_RemoveRuleSets(const K2Vector<WideString>& ruleSets, PMString& error) = 0;
    // `target` holds the members of `source` afterwards and nothing else; onto the source's
    // own folder nothing changes.
    virtual ErrorCode F_CopyRuleSet(const WideString& source, const WideString& target, PMString& error) = 0;
    // Takes the rules out of every set of the storage, then deletes their rule files.
    virtual ErrorCode F_DeleteRules(const K2Vector<WideString>& rules, PMString& error) = 0;
    // No entry file is no failure.
    virtual ErrorCode F_RemoveRuleInRuleSet(const WideString& ruleSet, const WideString& rule, PMString& error) = 0;
    // Makes the set's folder when missing and adds an entry per rule to what it holds.
    virtual ErrorCode F_AddRuleSet(const WideString& ruleSet, const K2Vector<WideString>& rules, PMString& error) = 0;
    // Storages: the folders of the rule folder.
    virtual bool16 F_CanCreateSet(const PMString& storage, PMString& error) = 0;
    // An existing storage of that name counts as created.
    virtual bool16 F_CreateStorage(const PMString& storage, PMString& error) = 0;
    // Adds the storages' names and sorts the whole list (letter case ignored).
    virtual void F_GetAvailableSetList(K2Vector<PMString>& storages) = 0;
    // Asks the user first, naming the storage and what it holds; "No" (also the answer
    // nobody gives) removes nothing and answers false with an empty `error`. A storage the
    // document uses gives way to the document's own rules.
    virtual bool16 F_RemoveStorage(const PMString& storage, PMString& error) = 0;
    // Inside a command: record markers and page items that name `oldName` exactly take the
    // new name. 1 without a story list.
    virtual ErrorCode RenameRuleInDocument(const WideString& oldName, const WideString& newName) const = 0;

    // From the first into the second (both given).
    virtual void CopyRuleData(ITBRuleData* from, ITBRuleData* to) const = 0;
    virtual void ResetRuleData(ITBRuleData* rule) const = 0;
    // The base (or the new-rule text), else the base followed by " 1", " 2", ...: the first
    // name no rule of the store in use has.
    virtual WideString GetNewUniqueRuleName(const WideString* base) = 0;
    // "Formatting rule ~1 not found" for that name, translated.
    virtual PMString FormattingRuleNotFoundError(const WideString& name) const = 0;

    // The document store. Changes of the list happen inside the rule commands.
    virtual int32 P_GetRuleCount() const = 0;
    // UIDRef::gNull out of range.
    virtual UIDRef P_GetNthRuleUIDRef(int32 n) const = 0;
    // kFailure for kInvalidUID or a rule not listed.
    virtual ErrorCode P_RemoveRule(const UIDRef& rule) = 0;
    virtual void P_AppendRule(const UID& rule) = 0;
    virtual UIDRef P_GetRuleUIDRef(const WideString& name) const = 0;
    // The rule data of the n-th rule, one reference; null out of range.
    virtual ITBRuleData* P_QueryNthRule(int32 n) const = 0;
    virtual int32 P_GetRuleNameIndex(const WideString& name) const = 0;
    virtual ITBRuleData* P_QueryRuleByName(const WideString& name) const = 0;
    // Appends, in list order.
    virtual void P_GetRulesList(K2Vector<WideString>& names) const = 0;
    virtual const UIDList* GetRuleUIDList() const = 0;
    virtual IDataBase* GetDataBase() const = 0;

    // Commands; each answers the command's error code (the global error code cleared), kFailure
    // when the command cannot be made. `rule` (may be null) gets the new rule.
    virtual ErrorCode P_ProcessNewRuleCmd(const WideString& name, UIDRef* rule) const = 0;
    // New data (and a new name when given and not empty) for the rule, time-stamped now.
    virtual ErrorCode P_ProcessUpdateRuleDataCmd(const UIDRef& rule, ITBRuleData* data,
                                                 const WideString* newName) const = 0;
    virtual ErrorCode P_ProcessDeleteRulesCmd(const K2Vector<WideString>& names) const = 0;
    virtual ErrorCode ProcessSortByNameCmd() = 0;
    virtual ErrorCode ProcessMoveRuleBeforeCmd(const UIDRef& rule, const UIDRef& before) = 0;
    // Inside the sort and move commands.
    virtual void SortRulesList() = 0;
    virtual void MoveRuleBefore(UID rule, UID before) = 0;

    // Inside a command: gives the record markers and page items that name `oldName` exactly
    // the new name. kFailure without a story list; the first failing story's code.
    virtual ErrorCode SyncOnRuleNameChange(const WideString& oldName, const WideString& newName) const = 0;
    // The names of the rules whose record markers touch the range, each once; their count.
    virtual int32 GetRulesInRange(ITextModel* story, int32 start, int32 length,
                                  K2Vector<WideString>& names) const = 0;
    virtual bool16 AnyRulesApplied(const K2Vector<WideString>& names) const = 0;
    virtual bool16 AnyRulesApplied(ITextModel* story, const K2Vector<WideString>& names) const = 0;

    // "Rules" with one "Rule" per rule; reading appends new rules in the elements' order.
    virtual ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) = 0;

    // Decides whether the placed rule that is the first of `items` needs its content again
    // and acts on it; `replaced` tells whether it got new content (`items` then holds what
    // stands in its place). 0 when the item was dealt with (updated, skipped, left alone),
    // 1 when it is no placed rule, otherwise an error code with its text in `error`.
    // `stats` may be null.
    virtual ErrorCode UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                               TBUpdateDocumentStats* stats) = 0;
    // Every placed rule of the document, spread by spread, depth first; `updated` is reset
    // to the document's database and receives what replaced updated rules. 0, or the code of
    // the first placed rule that could not be updated (each such rule is named in `stats`).
    virtual ErrorCode UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats) = 0;
    // The rule set of every story of the document that carries one applied again to the
    // whole story, each once; a set the document does not hold is named in `stats`. The
    // first failure's code, else 0.
    virtual ErrorCode UpdateAllRuleSets(TBUpdateDocumentStats* stats) = 0;
    // Places the item's rule again (`replace`: a new item in its place, else the item kept)
    // and, with `populate`, fills it from its stored records; `items` then holds what stands
    // in its place. A rule on a locked layer is counted and left. One undo step; a failure
    // leaves the item as it was and answers its code with the text in `error`.
    virtual ErrorCode UpdatePlacedRule(const UIDRef& item, UIDList& items, PMString& error,
                                       TBUpdateDocumentStats* stats, bool16 populate, bool16 replace) = 0;
    // Lowers each item's revision by one, so the next update finds it changed; stops at the
    // first item that carries no rule data. Always 0.
    virtual ErrorCode ProcessMarkForUpdateCmd(const UIDList& items) = 0;
    // Places again the rules of those names that stand in text and as frames (locked ones
    // left), behind a progress bar. 1 without a story list. A rule in text that cannot be
    // placed again is told by its story's re-apply; `untold` names the others that could not
    // be (a rule standing as frames, one the document no longer has) with why, for the caller
    // to tell, and is empty when there are none.
    virtual ErrorCode UpdateNamedRules(const K2Vector<WideString>& names, PMString& untold) = 0;
    ErrorCode UpdateNamedRules(const K2Vector<WideString>& names)
    {
        PMString untold;
        return UpdateNamedRules(names, untold);
    }
    // Places one instance of the named rule for the record at `position`; `inserted` gets the
    // number of characters placed. 0, or an error code with its text in `error`.
    virtual ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                 const PMString& ruleName, ITextModel* story, int32 position, int32& inserted,
                                 int16 first, int16 second, PMString& error, int16 retype) = 0;

    // Placing rules as page items. Each runs in a command sequence that undoes as one step
    // (an own one where said) and answers 0 or a failure code; messages go to the error text.

    // The snippet rule the function rule's script names for the wrapper's first record (its
    // name in `ruleName`), one reference; null when the script fails or names no rule.
    virtual ITBRuleData* QueryFunctionRuleToSnippetRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                                        InDesign::TextRange& range, PMString& ruleName,
                                                        PMString& error) = 0;
    // `newItem` takes `oldItem`'s place: parent, index, matrix, top-left corner and the master
    // item it overrode; `oldItem` is deleted.
    virtual ErrorCode ReplaceObject(const UIDRef& oldItem, const UIDRef& newItem) const = 0;
    // The staged text frame's text (all but its final character) pasted into `story` at `at`,
    // the frame deleted; `inserted` (may be null) gets the characters the story grew by.
    virtual TBError CopyRuleContentIntoTextFlow(const UIDRef& item, ITextModel* story, int32 at,
                                                int32* inserted) = 0;
    // The rule staged on a scratch spread, populated for the wrapper and put into `story` at
    // `at` as its pagination attributes ask: anchored inline or its text copied. Always 0;
    // failures raise TBError. `anchored` (may be null) gets an inline item.
    virtual ErrorCode InsertFormattingRuleIntoText_ObeyingPaginationRules(const PMString& ruleName,
                                                                          ITBProductGroupWrapper* wrapper,
                                                                          ITextModel* story, int32 at,
                                                                          int32* inserted, bool16 removeFieldMarkers,
                                                                          UIDRef* anchored) = 0;
    // The unpopulated rule's text copied into `story` at `at`. Always 0; failures raise TBError.
    virtual ErrorCode InsertFormattingRuleContentIntoText(const PMString& ruleName, const UIDRef& unused,
                                                          ITextModel* story, int32 at, int32* inserted) = 0;
    // The rule's update-key script run for the wrapper: 0 with the key (untouched without a
    // script), or 1 with the script's error message in `key`.
    virtual ErrorCode RunUpdateKeyGenerationScript(WideString& key, ITBProductGroupWrapper* wrapper,
                                                   ITBRuleData* rule) = 0;
    // The rule placed and appended to `parent`'s children.
    virtual ErrorCode PlaceRuleInParent(IHierarchy* parent, const PMString& ruleName, PMString& error,
                                        UIDRef& placed) = 0;
    // Stores the records (one record set) on the placed item.
    virtual ErrorCode AssignRecordsToRule(const UIDRef& item, ITBRecordList* records) = 0;
    // On page `page` (1-based) of the document at (x, y) of the page's bounds, populated for
    // the view's product selection.
    virtual ErrorCode PlaceRule(const PMString& ruleName, const UIDRef& document, const UIDRef& view, int32 page,
                                PMReal& x, PMReal& y, PMString& error, UIDRef& placed) = 0;
    // On page `page` (1-based) with the `reference` point at (x, y) in the page's space,
    // populated for the wrapper.
    virtual ErrorCode PlaceRule(const PMString& ruleName, const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                int32 page, PMReal& x, PMReal& y, PMRect::PointIndex reference, UIDRef& placed,
                                PMString& error) = 0;
    // The rule's snippet under `parent` (centred on its spread without a position), its first
    // item carrying the rule's name and revision when `storeRuleData`.
    virtual ErrorCode ProcessPlaceRuleInDocumentCmd(const PMString& ruleName, const UIDRef& parent,
                                                    const PMPoint* position, PMRect::PointIndex reference,
                                                    UIDRef* placed, PMString* error, bool16 storeRuleData,
                                                    bool16 ownSequence) = 0;
    // The rule's name and revision on the page item through its rule facade.
    virtual ErrorCode ProcessSetRulePersistDataCmd(const UIDRef& item, ITBRuleData* rule) const = 0;
    // The page items detached from their rule: record sets, rule name and packaged view go,
    // the content stays. A failed command's code is returned with the global code cleared.
    virtual ErrorCode ProcessDeleteRulePIData(const UIDList& items) const = 0;
    // `item` (inline or on a spread) replaced by the placed rule, which `item` then names.
    virtual ErrorCode ReplacePageItemWithRule(const PMString& ruleName, UIDRef& item) = 0;
    // Side by side from the spread's centre, left to right, tops aligned; each in its own
    // sequence, so the first failure leaves the rules placed before it.
    virtual ErrorCode PlaceRulesInDocument(const K2Vector<PMString>& names, const UIDRef& spread) = 0;
    // On the spread (no position when x and y both are 2^1023), populated for the wrapper when
    // one is given; `placed` is null unless the population made exactly one item.
    virtual ErrorCode PlaceRuleOnSpread(const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                                        const UIDRef& spread, PMReal& x, PMReal& y, PMRect::PointIndex reference,
                                        UIDRef& placed, PMString& error, bool16 storeRuleData) = 0;
    // The wrapper's view and record sets stored on the placed item; 2 when it has none.
    virtual ErrorCode AssignWrapperToRule(const UIDRef& item, ITBProductGroupWrapper* wrapper) const = 0;
    // A new rule of that name whose content is the page items; `rule` (may be null) gets it.
    virtual ErrorCode ProcessNewRuleFromPageItemCmdSequence(const WideString& name, const UIDList& items,
                                                            UIDRef* rule) = 0;
    // A new function rule ("Function", used once per record) of that name.
    virtual ErrorCode P_ProcessNewFunctionRuleCmdSequence(const WideString& name) const = 0;
    // Script rules cannot be made: always 1.
    virtual ErrorCode P_ProcessNewScriptRuleCmdSequence(const WideString& name) const = 0;
    // The rules and rule sets of the document file brought into `target`'s store in use (the
    // rule-set manager's import from an open document, without replacing all). The file is
    // opened without user interface and closed again unless it was open before. 0, or the
    // failure's code with its text in `error` (0x53518 when the file cannot be opened).
    virtual ErrorCode ImportDocumentRules(const UIDRef& target, const IDFile& document, PMString& error) = 0;
    // A new rule `newName` with the data of `source`.
    virtual ErrorCode P_ProcessDuplicateRuleCmd(const WideString& source, const WideString& newName) = 0;
    // All rule data of the items removed: record sets, packaged view and rule name (revision 0).
    virtual ErrorCode DeleteAllRuleData(const UIDList& items) = 0;
    // The page items become the content of the named rule of the store in use. A failed
    // command leaves its error code set for the enclosing sequence.
    virtual ErrorCode P_ProcessSetRuleDataCmd(const WideString& name, const UIDList& items) = 0;
};
