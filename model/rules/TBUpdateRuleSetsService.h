#pragma once
// The rule-set re-application as the stateless service on the utility boss
// (ITBUpdateRuleSets), for the updates of the earlier subsystems. The work is
// TBUpdateRuleSets's.

#include "ITBUpdateRuleSets.h"
#include "objectmodel/CPMUnknown.h"

class TBUpdateRuleSetsService : public CPMUnknown<ITBUpdateRuleSets> {
public:
    explicit TBUpdateRuleSetsService(IPMUnknown* boss) : CPMUnknown<ITBUpdateRuleSets>(boss) {}

    ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* handled,
                                        TBUpdateDocumentStats* stats) const override;
    ErrorCode UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats) const override;
    ErrorCode UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats) const override;
    bool16 IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range) const override;
};
