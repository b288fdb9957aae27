#pragma once
// The formatting-rule operations of the user's current selection: making a rule of the
// selected page items, placing records through the rule set of a selected story, applying
// and detaching rules and rule sets, putting placed rules back into their rules, locking,
// unlocking, marking for update and updating them, and what the rule information dialog
// shows. Callers ask the host's selection utilities for the active selection's abstract
// suite and ask each Can- test before its action; the abstract suite hands every call to
// the concrete suites of the selection (page items, text): tests answer the first true,
// actions run inside one undo step and stop at the first failure, whose code they answer
// and leave as the global error code; the three queries go to every suite. With nothing
// selected, tests answer false, actions 0 and the queries leave their arguments alone.
//
// Error codes are 0 for success and 1 when a suite has nothing to work on or fails on its
// own; codes of the commands it runs pass through.

#include "TBID.h"

#include "base/K2Vector.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;
class ITBRecordSetsPersistData;

class ITBRulesSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULESSUITE;

    // A new rule, uniquely named, made of the selected page items.
    virtual bool16 CanCreateNewRuleFromSelection() const = 0;
    virtual ErrorCode CreateNewRuleFromSelection() const = 0;
    // The wrapper's records placed through the rule set of the selected story, read through
    // the data source view `view`; a failure's text is shown.
    virtual bool16 CanPlaceDataUsingRules() const = 0;
    virtual ErrorCode PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper* wrapper) const = 0;
    // The rule set named on each selected story (each once); an empty name detaches it.
    virtual bool16 CanApplyRuleSet() const = 0;
    virtual ErrorCode ApplyRuleSet(const WideString& ruleSet) const = 0;
    // The rule named on the selected frames that can carry one.
    virtual bool16 CanApplyRule() const = 0;
    virtual ErrorCode ApplyRule(const WideString& rule) const = 0;
    virtual bool16 CanDetachRuleSet() const = 0;
    virtual ErrorCode DetachRuleSet() const = 0;
    // The selected placed rules lose their rule data; their content stays.
    virtual bool16 CanDetachRule() const = 0;
    virtual ErrorCode DetachRule() const = 0;
    // The names of the rule sets of the selection, each once (the vector is emptied first
    // by each suite that answers).
    virtual bool16 CanGetSelectedRuleSets() const = 0;
    virtual void GetSelectedRuleSets(K2Vector<WideString>& ruleSets) const = 0;
    // The names of the rules placed in the selection, each once, as GetSelectedRuleSets.
    virtual bool16 CanGetSelectedRules() const = 0;
    virtual void GetSelectedRules(K2Vector<WideString>& rules) const = 0;
    // Exactly one placed rule is selected (the rule information dialog can show it).
    virtual bool16 CanInspectRule() const = 0;
    // The content of the selected placed rules stored back into their rules (a rule gone
    // from the document is made again), the placed items then deleted.
    virtual bool16 CanPutRulesBack() const = 0;
    virtual ErrorCode PutRulesBack() const = 0;
    // The selected placed rules placed again and the rule sets of the selected text
    // re-applied.
    virtual bool16 CanUpdateSelectedRules() const = 0;
    virtual ErrorCode UpdateSelectedRules() const = 0;
    // The object whose stored data the rule information dialog shows, into `object`.
    virtual bool16 CanGetOneBlackBoxData() const = 0;
    virtual ErrorCode GetOneBlackBoxData(UIDRef& object) const = 0;
    // The record sets stored with the record around the selected text: one reference for
    // the caller in `data`, or nil.
    virtual bool16 CanQuerySelectedRecordSetsPersistData() const = 0;
    virtual void QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const = 0;
    // Locked placed rules are left alone by updates.
    virtual bool16 CanLockRules() const = 0;
    virtual ErrorCode LockRules() const = 0;
    virtual bool16 CanUnlockRules() const = 0;
    virtual ErrorCode UnlockRules() const = 0;
    // The next update finds the selected placed rules out of date.
    virtual bool16 CanMarkForUpdate() const = 0;
    virtual ErrorCode MarkForUpdate() const = 0;

    virtual ~ITBRulesSuite() = default;
};
