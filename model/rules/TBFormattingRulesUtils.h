#pragma once
// ITBFormattingRulesUtils on the utility boss. Keeps no state.

#include "ITBFormattingRulesUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBFormattingRulesUtils : public CPMUnknown<ITBFormattingRulesUtils> {
public:
    explicit TBFormattingRulesUtils(IPMUnknown* boss) : CPMUnknown<ITBFormattingRulesUtils>(boss) {}

    UIDRef GetRuleForTextRange(ITextModel* story) const override;
    ITextModel* QueryRuleTextRange(ITextModel* story, int32& start, int32& length) const override;
    UIDRef FindRuleSpline(IHierarchy* item) const override;
    ITextModel* QueryRuleTextRange(const UIDRef& item, int32& start, int32& length) const override;

private:
    // The story that holds `start` one level out: a table cell's table anchor in the same
    // story, or the anchor of the frame showing the text in the story around it; start and
    // length become that anchor. One reference, or null.
    ITextModel* StepOutOfOwnedItems(ITextModel* story, int32& start, int32& length) const;
    // The story anchoring the item or the first of its parents that is anchored in text.
    ITextModel* StepOutOfOwnedItems(IHierarchy* item, int32& start, int32& length) const;
};
