#pragma once
// The formatting-rule side of a story: the rule set applied to it, and handing that on to
// a copy of the story.

#include "TBID.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;
class ITBProductGroupWrapper;
class RangeData;
class TBUpdateDocumentStats;
class ITextModel;
class ITBRuleData;

class ITBRuleSetFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULESETFACADE;

    // Names the rule set applied to the story through the set-applied-rule-set command,
    // processed at once; an empty name detaches it. 0 when nothing had to change or the
    // command succeeded; otherwise its error code, with the global error code reset.
    virtual ErrorCode ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const = 0;
    // The name of the rule set applied to the story; empty when none.
    virtual WideString GetAppliedRuleSet() const = 0;
    // Re-applies the story's rule set to `range` (the whole story when null); `handled` (may
    // be null) tells whether the rule set took care of it; counts into `stats` (may be
    // null). kTBNoRuleSetErr when the story names none. Placing the rules is not in this
    // build: a story naming a set is left as it is, with kTBRuleSetNotReappliedErr.
    virtual ErrorCode ReApplyRuleSet(bool16* handled, const RangeData* range, TBUpdateDocumentStats* stats) const = 0;
    // Re-applies the story's rule set over `range` (the whole story when null) even where
    // nothing changed; otherwise as ReApplyRuleSet. Not in this build: a story naming a set
    // keeps its text, the failure is shown and counted into `stats` (may be null), and the
    // answer is kTBRuleSetNotReappliedErr.
    virtual ErrorCode ForceReapplyRuleSet(bool16* handled, const RangeData* range,
                                          TBUpdateDocumentStats* stats) const = 0;
    // The product/group wrapper tree of the records of the record range that starts at
    // `range`'s start, read through the view the story keeps: its root (one reference for the
    // caller), with `node` (may be null) set to the range's own node (one reference, null when
    // the root no longer holds it). Null on failure, which is shown; `node` is then left.
    virtual ITBProductGroupWrapper* QueryWrapperForRange(const RangeData& range,
                                                         ITBProductGroupWrapper** node) const = 0;
    // Gives `targetStory` this story's rule set when the host next runs scheduled commands.
    // 0 when scheduled; otherwise the error code, with the global error code reset.
    virtual ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const = 0;
    // Places the formatting rule, for the wrapper's products, in the story over [start,
    // start + length), which it updates to what it placed; true on success, false with the
    // reason in `errorText`.
    virtual bool16 InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& start, int32& length,
                                      PMString& errorText) const = 0;
    // Replaces `range` of `story` with the named rule's content (`name` naming it in
    // messages), as one undo step: a failure leaves the text as it was. `inserted` gets the
    // number of characters placed. 0 on success, otherwise an error code with its reason in
    // `message` when one is given. The flag removes the field markers of the placed rule.
    virtual ErrorCode InsertFormattingRuleIntoTextRange(ITBRuleData* rule, const PMString& name,
                                                        ITBProductGroupWrapper* wrapper, IDocument* document,
                                                        ITextModel* story, const RangeData& range, int32& inserted,
                                                        int16 flag, PMString* message) const = 0;
};
