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
    // story carries none; 1, with the name recorded as missing, when the document does not
    // hold the set or the data source cannot be opened (the story and `handled` are then left
    // alone); otherwise the re-application's answer, `handled` (may be null) telling whether
    // the text changed, and a failure recorded as a rule set not applied again.
    virtual ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* handled,
                                                TBUpdateDocumentStats* stats) const = 0;
    // Re-applies, once each, the rule set of every story that the listed text frames show
    // and that carries one, to the whole story, counting each that changed. 0, or 1 on an
    // internal fault.
    virtual ErrorCode UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats) const = 0;
    // The same for every story of the document, and for the stories the re-applications made.
    virtual ErrorCode UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats) const = 0;
    // Whether the frame is anchored in a rule-set story as all that stands between the two
    // markers of a record, a return after it allowed; `range` then holds the record's range,
    // markers included.
    virtual bool16 IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range) const = 0;
};
