#pragma once
// ITBFormattingRulesMgr on the document.
//
// The rules themselves (their definitions, time stamps and placement) are not part of this
// build, so whether a placed rule is out of date cannot be told and it cannot be placed
// again. What can be told without them is: an item that is no placed rule, a locked placed
// rule, one on a locked layer. Every other placed rule fails visibly: it keeps its content,
// its name goes to the statistics' rules that are missing or could not be applied, and the
// error names it. It is never deleted as a rule the document no longer holds.

#include "ITBFormattingRulesMgr.h"
#include "objectmodel/CPMUnknown.h"

class TBFormattingRulesMgr : public CPMUnknown<ITBFormattingRulesMgr> {
public:
    explicit TBFormattingRulesMgr(IPMUnknown* boss) : CPMUnknown<ITBFormattingRulesMgr>(boss) {}

    ErrorCode UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                       TBUpdateDocumentStats* stats) override;
    ErrorCode UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats) override;
    // No rule can be found or placed without the rules model: both say so in `error`.
    ITBRuleData* QueryRuleByName(const PMString& name, PMString* error, const IDFile* folder) override;
    ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                         const PMString& ruleName, ITextModel* story, int32 position, int32& inserted, int16 first,
                         int16 second, PMString& error, int16 retype) override;

private:
    ErrorCode UpdateAllRules_WalkHierarchy(const UIDRef& item, UIDList& updated, TBUpdateDocumentStats* stats);
};
