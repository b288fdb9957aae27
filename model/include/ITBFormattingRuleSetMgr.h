#pragma once
// The document's rule-set manager (on the document): the storage name that chooses where the
// document's rules live (empty: in the document; otherwise in that storage of the workspace's
// rule folder), and the rule sets kept in the document, named lists of rule names from which
// the rule that fits a product best is chosen. Rule-set folders of a storage come later.

#include "TBID.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBProductGroupWrapper;
class ITBRuleData;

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
    // One undoable removal per name (exact names), stopping at the first that fails. The
    // caller has confirmed the names with the user.
    virtual ErrorCode RemoveRuleSets(const K2Vector<WideString>& names, PMString& error) = 0;
    // `to` gets the rules of `from` (added to a set of that name when there is one); a set
    // copied onto itself is left as it is. A missing `from` is reported in `error`.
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
    // last export's result, 1 for an empty or unknown set or when no rule was found.
    virtual ErrorCode ExportRuleSet(const WideString& set, const IDFile& folder) = 0;
    virtual ErrorCode RenameRuleSetInDocument(const WideString& oldName, const WideString& newName) const = 0;
    // Appends the names of the set's rules that fit the wrapper, best first: more applying
    // filters first, then default rules; a rule without filters only when it is a default.
    virtual void GetMatchedRuleList(const WideString& set, ITBProductGroupWrapper* wrapper,
                                    K2Vector<WideString>& rules) = 0;
    // The first matched rule (one reference), or null.
    virtual ITBRuleData* QueryBestRule(const WideString& set, ITBProductGroupWrapper* wrapper) = 0;

    // Copies the source document's formatting rules and rule sets into this document, asking
    // once before overwriting ones of the same name.
    virtual ErrorCode ImportFormattingRules(const UIDRef& sourceDocument, bool16 ask) = 0;
};
