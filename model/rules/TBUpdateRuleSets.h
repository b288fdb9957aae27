#pragma once
// Which stories' rule sets to re-apply, for a whole document, a text range or the stories
// of a list of frames, counted in the update statistics. A story whose rule set the
// document does not hold, or whose data source cannot be opened, is left alone and the name
// recorded; a re-application that failed (and was shown) is recorded as not applied again.
// Stateless; `stats` may be null everywhere.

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
    // 0 when the story's rule set may be re-applied; kTBNoRuleSetErr when it names none; 1,
    // with the name recorded, when the document does not hold the set or the data source
    // its black box names cannot be opened. Internal faults are thrown as TBError.
    static ErrorCode UpdateStoryPreFlight(ITextModel* story, TBUpdateDocumentStats* stats);
    // Re-applies the story's rule set over [start, start + length), the statistics handed on.
    // The pre-flight's non-zero answer leaves the story (and `changed`) alone; otherwise
    // `changed` (may be null) tells whether the text changed, and the answer is the
    // re-application's; 1 on an internal fault.
    static ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* changed,
                                               TBUpdateDocumentStats* stats);
    // Re-applies, once each, the rule set of every story the listed text frames show; counts
    // each story that changed. 0, or 1 on an internal fault.
    static ErrorCode UpdateRuleSetForSplines(const UIDList& frames, TBUpdateDocumentStats* stats);
    // The same for every story of the document, and then for the stories the re-applications
    // made, until a pass finds none left. 0, or 1 on an internal fault.
    static ErrorCode UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats);
    // Whether the frame is anchored in a rule-set story as all that stands between the two
    // markers of a record (a return after it allowed); `range` then holds the record's range.
    static bool16 IsImpliedRuleSelection(const UIDRef& frame, InDesign::TextRange& range);
};
