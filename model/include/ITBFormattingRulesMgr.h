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
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IDFile;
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
    // to the document's database and receives what replaced updated rules. Always 0.
    virtual ErrorCode UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats) = 0;
    // Places one instance of the named rule for the record at `position`; `inserted` gets the
    // number of characters placed. 0, or an error code with its text in `error`.
    virtual ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                 const PMString& ruleName, ITextModel* story, int32 position, int32& inserted,
                                 int16 first, int16 second, PMString& error, int16 retype) = 0;
};
