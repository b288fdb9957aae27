#pragma once
// Re-applying the rule sets of stories, on the utility boss, for the updates of the
// subsystems below the formatting rules: a story whose rule set the document does not hold
// is left alone and the set recorded as missing in the statistics. Stateless; `stats` may
// be null everywhere.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITextModel;
class TBUpdateDocumentStats;
class UIDList;
class UIDRef;

namespace InDesign {
class TextRange;
}

class ITBUpdateRuleSets : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUPDATERULESETS;

    // Re-applies the story's rule set over [start, start + length). kTBNoRuleSetErr when the
    // story carries none; kFailure, with the name recorded as a missing rule set, when the
    // document does not hold it; otherwise the re-application's result with `handled` (may
    // be null) set, a failure recorded as a rule set not applied again.
    virtual ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* handled,
                                                TBUpdateDocumentStats* stats) const = 0;
    // Re-applies, once each, the rule set of every story that the listed text frames show
    // and that carries one, to the whole story. The first failure's code, else kSuccess.
    virtual ErrorCode UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats) const = 0;
    // The same for every story of the document that carries a rule set.
    virtual ErrorCode UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats) const = 0;
    // Whether the page item stands for a formatting rule placed in the text of a rule-set
    // story; `range` then holds the rule's range there.
    virtual bool16 IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range) const = 0;
};
