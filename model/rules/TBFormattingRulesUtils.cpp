/*
 * Walks outward from a page item or a story until it meets a formatting rule, and gives it back
 * either as the page item with an applied rule or as the text range of a record in a story with a
 * rule set. Both walks climb through frame parents and cross into the surrounding story through
 * the anchor of an owned item. The text walk rewrites start and length at each crossing, so that
 * they fit the story it has reached. A returned story carries one reference, which the caller must
 * release.
 */
#include "TBFormattingRulesUtils.h"

#include "ITBRecordMarkerFacade.h"
#include "ITBRuleFacade.h"
#include "ITBRuleSetFacade.h"
#include "ITBTextUtils.h"

#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

REGISTER_IMPLEMENTATION(TBFormattingRulesUtils, kTBFormattingRulesUtilsImpl)

namespace {

bool16 IsRuleItem(IPMUnknown* item)
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    return facade && facade->HasAppliedRule() ? kTrue : kFalse;
}

// The hierarchy of the text frame (index `at`, or the first) of the story's frame list.
IHierarchy* QueryFrameHierarchy(ITextModel* story, int32 at = 0)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    // `at` is not checked against the frame count: callers pass 0 or an index that came from
    // FrameHolding.
    InterfacePtr<IHierarchy> frame(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(at), IID_IHIERARCHY);
    return frame.forget();
}

// The text frame of the story's list whose text holds `index`; the first when none does.
int32 FrameHolding(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> frame(db, frames->GetNthFrameUID(i), IID_IMULTICOLUMNTEXTFRAME);
        // The range is half open: a frame that starts at 10 with a span of 5 holds 10 to 14, and a
        // frame with span 0 holds nothing.
        if (frame && frame->GetTextStart() <= index && index < frame->GetTextStart() + frame->GetTextSpan()) return i;
    }
    return 0;
}

}  // namespace

UIDRef TBFormattingRulesUtils::GetRuleForTextRange(ITextModel* story) const
{
    InterfacePtr<IHierarchy> frame(QueryFrameHierarchy(story));
    return frame ? FindRuleSpline(frame) : UIDRef::gNull;
}

// Tests the item itself before its parents, so the innermost item with an applied rule wins.
UIDRef TBFormattingRulesUtils::FindRuleSpline(IHierarchy* item) const
{
    if (!item) return UIDRef::gNull;
    InterfacePtr<IHierarchy> current(item, IID_IHIERARCHY);
    while (current) {
        if (IsRuleItem(current)) return ::GetUIDRef(current);
        if (InterfacePtr<IHierarchy> parent(current->QueryParent()); parent) {
            current = parent;
            continue;
        }
        // The top of a hierarchy: go on above the frame of the story the item is anchored in.
        InterfacePtr<IOwnedItem> owned(current, IID_IOWNEDITEM);
        InterfacePtr<ITextModel> story(owned ? owned->QueryTextModel() : nullptr);
        InterfacePtr<IHierarchy> frame(QueryFrameHierarchy(story));
        if (!frame) return UIDRef::gNull;
        // The frame showing the anchor is not tested itself. The climb resumes at its parent, and
        // a frame without a parent ends the loop.
        current = InterfacePtr<IHierarchy>(frame->QueryParent());
    }
    return UIDRef::gNull;
}

ITextModel* TBFormattingRulesUtils::QueryRuleTextRange(ITextModel* story, int32& start, int32& length) const
{
    if (!story) return nullptr;
    // The smart pointer below releases what it holds, so the caller's story needs an extra
    // reference first.
    story->AddRef();
    InterfacePtr<ITextModel> current(story);
    Utils<ITBRecordMarkerFacade> markers;
    while (current) {
        InterfacePtr<ITBRuleSetFacade> ruleSet(current, IID_ITBRULESETFACADE);
        if (!ruleSet || ruleSet->GetAppliedRuleSet().empty()) {
            // Each step out replaces start and length by an anchor's position, so after a null
            // result they may hold values from a story passed on the way.
            current = InterfacePtr<ITextModel>(StepOutOfOwnedItems(current, start, length));
            continue;
        }
        if (!markers) return nullptr;
        // The rule is the record the range starts in, taken whole: the first outermost record
        // of the range once it reaches from that record's start marker to its end marker.
        markers->ExtendSelection(current, start, length);
        K2Vector<RangeData> records;
        // A story with a rule set ends the search even when no record is found in it: the result
        // is null, and stories further out are not tried.
        if (markers->GetRecordMarkersInRange(current, start, length, records, kTrue) != kSuccess || records.empty())
            return nullptr;
        start = records[0].Start();
        length = records[0].Length();
        return current.forget();
    }
    return nullptr;
}

// Start and length are pure output here: the first step fills them from the item's anchor before
// the story overload reads them. Text inside the item is not searched.
ITextModel* TBFormattingRulesUtils::QueryRuleTextRange(const UIDRef& item, int32& start, int32& length) const
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return nullptr;
    InterfacePtr<ITextModel> story(StepOutOfOwnedItems(hierarchy, start, length));
    return story ? QueryRuleTextRange(story, start, length) : nullptr;
}

ITextModel* TBFormattingRulesUtils::StepOutOfOwnedItems(ITextModel* story, int32& start, int32& length) const
{
    int32 threadStart = 0;
    if (story->GetStoryThreadSpan(start, &threadStart) <= 0) return nullptr;
    // The primary text comes first in a story. With a primary span of 100, index 120 lies in
    // nested text; if its table is anchored at 40, start becomes 40 and the next step leaves
    // through the frame.
    if (start >= story->GetPrimaryStoryThreadSpan()) {
        // Nested text: a table cell steps out to the table's anchor in the same story.
        int32 column = 0, row = 0;
        Utils<ITBTextUtils> text;
        InterfacePtr<ITableModel> table(text ? text->QueryTablePos(story, start, column, row) : nullptr);
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        if (!layout) return nullptr;
        InterfacePtr<IOwnedItem> anchor(story->GetUIDRef().GetDataBase(), layout->GetAnchorUID(), IID_IOWNEDITEM);
        if (!anchor || anchor->GetTextIndex() < 0) return nullptr;
        start = anchor->GetTextIndex();
        length = anchor->GetSpan();
        // The caller takes the result as a reference of its own, even though it is the story it
        // passed in.
        story->AddRef();
        return story;
    }
    // Frames of one story can sit in different places, so the one holding `start` decides which
    // anchor is found.
    InterfacePtr<IHierarchy> frame(QueryFrameHierarchy(story, FrameHolding(story, start)));
    return frame ? StepOutOfOwnedItems(frame, start, length) : nullptr;
}

ITextModel* TBFormattingRulesUtils::StepOutOfOwnedItems(IHierarchy* item, int32& start, int32& length) const
{
    InterfacePtr<IHierarchy> current(item, IID_IHIERARCHY);
    while (current) {
        if (InterfacePtr<IOwnedItem> owned(current, IID_IOWNEDITEM); owned) {
            ITextModel* story = owned->QueryTextModel();
            // The nearest owned item decides: if it has no story, its parents are not tried, and
            // start and length stay as they were.
            if (!story) return nullptr;
            start = owned->GetTextIndex();
            length = owned->GetSpan();
            return story;
        }
        current = InterfacePtr<IHierarchy>(current->QueryParent());
    }
    return nullptr;
}
