#pragma once
// The document's rule-set manager (on the document): the storage name that chooses where the
// document's rules live (empty: in the document; otherwise in that storage of the workspace's
// rule folder), and the rule sets kept in the document, named lists of rule names from which
// the rule that fits a product best is chosen. A document whose rules live in a storage has
// its rule sets there too, as folders of entry files; the operations that take no storage
// act on the store in use.

#include "TBID.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBProductGroupWrapper;
class ITBRuleData;
class ITBXMLClassMapper;
class UIDList;
class UIDRef;

class ITBFormattingRuleSetMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESETMGR;

    virtual const PMString& GetSetName() const = 0;
    // Inside a command; an equal name changes nothing.
    virtual void SetSetName(const PMString& name) = 0;
    // Chooses the storage through the store-in-document command; its error code.
    virtual ErrorCode ProcessSetRuleSetCmd(const PMString& storage) = 0;
    // Renames the rule's entry in every rule-set folder of the document's storage; false
    // with the first failure's text in `error`.
    virtual bool16 F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName, PMString& error) = 0;

    // The document's sets. Set names compare exactly in P_GetRuleSetIndex, without regard to
    // case in the rule-list operations.
    virtual int32 P_GetRuleSetCount() const = 0;
    virtual WideString P_GetNthRuleSetName(int32 index) const = 0;
    virtual int32 P_GetRuleSetIndex(const WideString& name) const = 0;
    // 1, leaving `rules` as it was, when no set has that name.
    virtual ErrorCode P_GetRuleSetRulesList(const WideString& set, K2Vector<WideString>& rules) const = 0;
    // Through the add-or-update command: index -1 adds the rules to the set of that name (or
    // a new one); otherwise the set at the index takes the name and the rules.
    virtual ErrorCode P_UpdateRuleSet(int32 index, const WideString& name, const K2Vector<WideString>& rules) = 0;
    // Raw, inside the command.
    virtual void P_AddRulesToRuleSet(const WideString& set, const K2Vector<WideString>& rules) = 0;
    virtual void P_UpdateRuleSetRulesList(const WideString& set, const K2Vector<WideString>& rules) = 0;
    virtual void P_UpdateRuleSetName(int32 index, const WideString& name) = 0;
    // Replaces the rules of an existing set; a set the store does not hold is reported in
    // `error` ("rule set not found") and none is made.
    virtual ErrorCode UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error) = 0;
    virtual bool16 SetExists(const WideString& name) const = 0;
    // A new set, or the rules added to the set of that name.
    virtual ErrorCode AddRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error) = 0;
    // Appends the set names of a store: `storage` empty, the document's; nil, the store in
    // use; a storage's are sorted (letter case ignored). 1 when the store cannot be listed.
    virtual ErrorCode GetRuleSets(K2Vector<WideString>& names, const PMString* storage) = 0;
    // `rules` := the set's rule names in the store chosen as in GetRuleSets; 1 for a set the
    // document does not hold. A storage's set without a folder has none.
    virtual ErrorCode GetRules(const WideString& set, K2Vector<WideString>& rules, const PMString* storage) = 0;
    // One undoable removal per name (exact names), stopping at the first that fails; in a
    // storage the folders go at once. A name no set has is reported and nothing removed. The
    // caller has confirmed the names with the user.
    virtual ErrorCode RemoveRuleSets(const K2Vector<WideString>& names, PMString& error) = 0;
    // `to` gets the rules of `from` (in the document added to a set of that name when there is
    // one; in a storage they replace its members); a set copied onto itself is left as it is.
    // A missing `from` is reported in `error`.
    virtual ErrorCode CopyRuleSet(const WideString& from, const WideString& to, PMString& error) = 0;
    // Renames the set and re-points the stories that have it applied. A missing set, or a new
    // name another set already has (letter case ignored), is reported in `error` and changes
    // nothing; the set's own name is no change.
    virtual ErrorCode RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error) = 0;
    virtual ErrorCode P_RemoveRuleSets(const K2Vector<WideString>& names) = 0;
    virtual ErrorCode P_CopyRuleSet(const WideString& from, const WideString& to) = 0;
    // Raw, inside the command: erases the set of exactly that name.
    virtual void P_RemoveRuleSet(const WideString& name) = 0;
    // Gives every story that has `oldName` applied (exact name) `newName`; 1 without a
    // story list, else the first failing command's code.
    // Exports each rule of the set that exists (ITBRuleData::Export), under a progress bar; the
    // first failing export's result, 1 for an empty or unknown set or when no rule was found.
    virtual ErrorCode ExportRuleSet(const WideString& set, const IDFile& folder) = 0;
    virtual ErrorCode RenameRuleSetInDocument(const WideString& oldName, const WideString& newName) const = 0;
    // Appends the names of the set's rules that fit the wrapper, best first: more applying
    // filters first, then default rules; a rule without filters only when it is a default.
    virtual void GetMatchedRuleList(const WideString& set, ITBProductGroupWrapper* wrapper,
                                    K2Vector<WideString>& rules) = 0;
    // The first matched rule (one reference), or null.
    virtual ITBRuleData* QueryBestRule(const WideString& set, ITBProductGroupWrapper* wrapper) = 0;

    // Raw, inside the remove-rules command: every document set lets go of the rule (letter
    // case ignored).
    virtual ErrorCode P_RemoveRuleFromAllSets(const WideString& rule) = 0;
    // Inside a command: the rule's entry in the store's sets takes the new name (the first
    // entry equal to the old name, letter case ignored); nothing for equal names.
    virtual void SyncOnRuleNameChange(const WideString& oldName, const WideString& newName) = 0;

    // Whether items dropped into the document are populated with formatting rules: the
    // setting "PopulateFormattingRulesOnDrop" of the scope "Tabrova" for a new document,
    // then the document's own.
    virtual bool16 ShouldPopulateOnDrop() const = 0;
    // Inside a command; an equal value changes nothing.
    virtual void SetShouldPopulateOnDrop(bool16 populate) = 0;
    // Through the set-populate-on-drop command; its error code (the global error code cleared).
    virtual ErrorCode ProcessSetPopulateOnDragNDropCmd(bool16 populate) = 0;

    // Takes the rule out of the set through the remove-rules-from-rule-set command (the
    // first set of that name, letter case ignored; no such set changes nothing).
    virtual ErrorCode RemoveRuleFromRuleSet(const WideString& set, const WideString& rule, PMString& error) = 0;
    virtual ErrorCode P_RemoveRuleInRuleSet(const WideString& set, const WideString& rule) = 0;
    // Raw, inside that command.
    virtual void P_RemoveRulesFromRuleSet(const WideString& set, const K2Vector<WideString>& rules) = 0;

    // Applying sets to stories and importing them.
    // The base (or the new-rule-set text), else the base followed by " 1", " 2", ...: the
    // first name for which SetExists is false.
    virtual WideString GetNewUniqueRuleSetName(const WideString* base) = 0;
    // Exact comparison over the document's sets.
    virtual bool16 P_DoesRuleSetExist(const WideString& name) const = 0;
    // Appends, once each and in set order, the document's sets that list one of the rules
    // (exact names).
    virtual ErrorCode GetRuleSetsUsingRules(const K2Vector<WideString>& rules, K2Vector<WideString>& sets) = 0;
    // Names `set` as the rule set of the stories the items show (each once), undoably, and
    // applies it again when `reapply`. The first failing story's code (later ones are left
    // unchanged); 2 when no item showed a story; the first failed re-application's code,
    // every story named, when the set could not be placed again into a story.
    virtual ErrorCode ApplyRuleSet(const UIDList& items, const WideString& set, bool16 reapply) = 0;
    // Appends the distinct set names applied to the stories the items show; a story without
    // one gives the empty name.
    virtual ErrorCode GetAppliedRuleSets(const UIDList& items, K2Vector<WideString>& sets) = 0;
    // Whether a story of the document has `set` applied (exact name); true when that cannot
    // be told.
    virtual bool16 IsRuleSetApplied(const WideString& set) const = 0;
    // "RuleSets" with one "RuleSet" per set. Reading replaces the document's sets, each
    // without the names that name no rule of the document; the first failure's code.
    virtual ErrorCode P_ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // The rules and rule sets of another open document into the store in use, as one undo
    // step or not at all. The user confirms, by name, what is overwritten or, with
    // `replaceAll`, removed first; declining a replacement cancels the import.
    virtual ErrorCode ImportFormattingRules(const UIDRef& document, bool16 replaceAll) = 0;
    // The rules and rule sets of a storage into the store in use, as one undo step or not at
    // all; what would be overwritten is named first and kept when the user declines. A rule
    // the storage lists but cannot give fails the import with the lookup's text in `error`.
    virtual ErrorCode ImportFormattingRuleSet(const PMString& storage, PMString& error) = 0;
};
