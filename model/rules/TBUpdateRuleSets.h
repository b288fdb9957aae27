#pragma once
// Re-applying the rule sets of stories: a story whose rule set the document does not hold
// is left alone and the set recorded as missing in the statistics.

#include "base/BaseTypes.h"

class ITextModel;
class TBUpdateDocumentStats;
class UIDList;
class UIDRef;

namespace InDesign {
class TextRange;
}

class TBUpdateRuleSets {
public:
    // Re-applies the story's rule set over [start, start + length). kTBNoRuleSetErr when the
    // story carries none; kFailure, with the name recorded as a missing rule set, when the
    // document does not hold it; otherwise the re-application's result with `handled` (may
    // be null) set, a failure recorded as a rule set not applied again. `stats` may be null.
    static ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* handled,
                                               TBUpdateDocumentStats* stats);
    // Re-applies, once each, the rule set of every story that the listed text frames show
    // and that carries one, to the whole story; counts each the rule set handled. The first
    // failure's code, else kSuccess.
    static ErrorCode UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats);
    // The same for every story of the document that carries a rule set, each once; the
    // first failure's code, else kSuccess.
    static ErrorCode UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats);
    // Whether the page item stands for a formatting rule placed in the text of a rule-set
    // story; `range` then holds the rule's range there.
    static bool16 IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range);
};
