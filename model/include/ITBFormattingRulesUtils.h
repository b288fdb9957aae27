#pragma once
// Finding the formatting rule around a place in a document, on the utility boss: the rule
// item (a page item with an applied rule) above a page item or a story's frame, or the
// range of the rule placed in the text of a rule-set story (an outermost pair of record
// markers), stepping out of table cells and anchored frames on the way.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;
class ITextModel;

class ITBFormattingRulesUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESUTILS;

    // The rule item that shows the story, from its first frame upward; UIDRef::gNull when none.
    virtual UIDRef GetRuleForTextRange(ITextModel* story) const = 0;
    // The rule-set story holding [start, start + length), with start and length set to the
    // rule's range there (one reference for the caller); null when none, the outputs then
    // meaningless.
    virtual ITextModel* QueryRuleTextRange(ITextModel* story, int32& start, int32& length) const = 0;
    // The nearest rule item at or above the item, crossing anchored items into the frames of
    // the stories that hold them; UIDRef::gNull when none.
    virtual UIDRef FindRuleSpline(IHierarchy* item) const = 0;
    // As the story form, from the story that anchors the page item.
    virtual ITextModel* QueryRuleTextRange(const UIDRef& item, int32& start, int32& length) const = 0;
};
