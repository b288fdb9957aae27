#include "FormattingRuleGroupManipulator.h"

#include "ITBRegExUtils.h"
#include "TBFormattingRuleManipulator.h"

#include "layout/IFrameType.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

#include <algorithm>

namespace {

// 0 for an item that is no frame.
int32 RuleFrameKindOf(const UIDRef& item)
{
    InterfacePtr<IFrameType> type(item, IID_IFRAMETYPE);
    return type ? static_cast<int32>(type->GetFrameType()) : 0;
}

bool AlphabeticItemOrder(const FormattingRuleSplineItem* a, const FormattingRuleSplineItem* b)
{
    return a->fLabel.Compare(kFalse, b->fLabel) < 0;
}

bool TopLeftItemOrder(const FormattingRuleSplineItem* a, const FormattingRuleSplineItem* b)
{
    const PMReal dy = Abs(a->fBounds.Top() - b->fBounds.Top());
    const PMReal halfHeights = (a->fBounds.Height() + b->fBounds.Height()) / 2.0;
    if (dy < halfHeights) return a->fBounds.Left() < b->fBounds.Left();
    return a->fBounds.Top() < b->fBounds.Top();
}

}  // namespace

FormattingRuleGroupManipulator::~FormattingRuleGroupManipulator()
{
    Clean();
}

int32 FormattingRuleGroupManipulator::ManipulateItem(IHierarchy* hierarchy)
{
    const UIDRef item = ::GetUIDRef(hierarchy);
    Utils<IPageItemTypeUtils> types;
    if (!types || !types->IsGroup(item)) {
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        if (!frame) return 1;
    }
    InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
    const PMString label = labels ? labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)) : PMString();
    if (!PassesFilter(item, label)) return 1;
    fFrames.push_back(new FormattingRuleSplineItem(TBFormattingRuleManipulator::GetItemBounds(item), item, label));
    return 1;
}

bool16 FormattingRuleGroupManipulator::PassesFilter(const UIDRef& item, const PMString& label) const
{
    if (fFilter.empty()) return kTrue;
    PMString lowered(fFilter);
    lowered.ToLower();
    const bool images = lowered.IndexOfString(PMString("image*")) >= 0;
    const bool texts = lowered.IndexOfString(PMString("text*")) >= 0;
    if (images || texts) {
        if (images && !IsPictureSplineItem(item)) return kFalse;
        if (texts && !IsTextSplineItem(item)) return kFalse;
        return kTrue;
    }
    Utils<ITBRegExUtils> regex;
    // The service keeps one pattern for everyone: compiled here for each item, so no other
    // caller's pattern can stand in for the filter.
    return regex && regex->Compile(fFilter) && regex->Match(label);
}

FormattingRuleFrameRow* FormattingRuleGroupManipulator::GetOrCreateRow(int index)
{
    while (static_cast<int>(fRows.size()) <= index) fRows.push_back(new FormattingRuleFrameRow());
    return fRows[index];
}

bool16 FormattingRuleGroupManipulator::IsPictureSplineItem(const UIDRef& item)
{
    const int32 kind = RuleFrameKindOf(item);
    return kind >= 1 && kind <= 3;
}

bool16 FormattingRuleGroupManipulator::IsTextSplineItem(const UIDRef& item)
{
    const int32 kind = RuleFrameKindOf(item);
    return kind == 4 || kind == 5;
}

void FormattingRuleGroupManipulator::Sort()
{
    std::sort(fFrames.begin(), fFrames.end(), AlphabeticItemOrder);
}

void FormattingRuleGroupManipulator::SortByTopLeft()
{
    // The visual order is not transitive (three frames can each share a line with the next
    // but not the first with the last), which std::sort may answer by reading past the
    // list; a merge sort stays inside it whatever the comparison says.
    std::stable_sort(fFrames.begin(), fFrames.end(), TopLeftItemOrder);
}

void FormattingRuleGroupManipulator::Clean()
{
    fFilter.clear();
    for (FormattingRuleSplineItem* frame : fFrames) delete frame;
    fFrames.clear();
    for (FormattingRuleFrameRow* row : fRows) delete row;
    fRows.clear();
}
