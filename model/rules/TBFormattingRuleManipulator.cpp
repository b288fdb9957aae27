#include "TBFormattingRuleManipulator.h"

#include "ITBLayoutUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBStringUtils.h"

#include "commands/ErrorUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/ITransformFacade.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

namespace {

// Whether the item has a script label, and which.
bool RuleFrameLabelOf(const UIDRef& item, PMString& label)
{
    InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
    if (!labels) return false;
    label = labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey));
    return true;
}

}  // namespace

PMRect TBFormattingRuleManipulator::GetItemBounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry || !item.GetDataBase()) return PMRect();
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

void TBFormattingRuleManipulator::Collect(const UIDRef& item)
{
    Utils<ITBLayoutUtils> layout;
    if (layout) layout->ForEachItemIncGroupsAndAnchoredItems(UIDList(item), *this, nullptr);
}

FormattingRuleSplineItem* TBFormattingRuleManipulator::FindItemByName(const UIDRef& item, const PMString& name)
{
    if (item == UIDRef::gNull) return nullptr;
    Clean();
    Collect(item);
    PMString lowered(name);
    lowered.ToLower();
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (TBStringUtils::CompareFieldName_FirstIsLowerCase(lowered, frame->fLabel)) return frame;
    }
    return nullptr;
}

PMRect TBFormattingRuleManipulator::GetFrameItemBounds(const UIDRef& item, const PMString& name)
{
    const FormattingRuleSplineItem* found = FindItemByName(item, name);
    return found ? found->fBounds : PMRect();
}

UIDRef TBFormattingRuleManipulator::FindFrameByName(const UIDRef& item, const PMString& name)
{
    if (item == UIDRef::gNull) return item;
    PMString lowered(name);
    lowered.ToLower();
    PMString own;
    if (RuleFrameLabelOf(item, own) && own == lowered) return item;
    const FormattingRuleSplineItem* found = FindItemByName(item, name);
    return found ? found->fItem : UIDRef::gNull;
}

bool16 TBFormattingRuleManipulator::GetGroupChildFrames(const UIDRef& item, bool16 sort, const PMString& filter)
{
    Clean();
    fFilter = filter;
    if (item == UIDRef::gNull) return kFalse;
    Collect(item);
    if (sort) Sort();
    return kTrue;
}

void TBFormattingRuleManipulator::UpdateInternalFrameList(bool16 withLabels)
{
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fItem == UIDRef::gNull) continue;
        frame->fBounds = GetItemBounds(frame->fItem);
        PMString label;
        if (withLabels && RuleFrameLabelOf(frame->fItem, label)) frame->fLabel = label;
    }
}

void TBFormattingRuleManipulator::UpdateInternelBoundingRects()
{
    UpdateInternalFrameList(kFalse);
}

void TBFormattingRuleManipulator::UpdateRowsIntenalFrameList()
{
    for (FormattingRuleFrameRow* row : fRows) {
        for (int32 i = 0; i < row->Length(); ++i) {
            FormattingRuleSplineItem* frame = row->GetAt(i);
            if (frame->fItem != UIDRef::gNull) frame->fBounds = GetItemBounds(frame->fItem);
        }
    }
}

PMRect TBFormattingRuleManipulator::GetBoundsOfInternalItems() const
{
    if (fFrames.empty()) return PMRect();
    PMRect bounds = fFrames.front()->fBounds;
    for (size_t i = 1; i < fFrames.size(); ++i) bounds.Union(fFrames[i]->fBounds);
    return bounds;
}

bool16 TBFormattingRuleManipulator::PositionSplineItem(const UIDRef& item, const PMPoint& target)
{
    Utils<ITransformFacade> transform;
    if (!transform || item == UIDRef::gNull) return kFalse;
    const PMRect current = GetItemBounds(item);
    const PMReal dx = target.X() - current.Left();
    const PMReal dy = target.Y() - current.Top();
    // A move the host refuses is answered as false without leaving its error for the next command.
    GlobalErrorStatePreserver kept;
    return transform->TransformItems(UIDList(item), Transform::PasteboardCoordinates(),
                                     Transform::TransformOrigin::At(current.LeftTop()),
                                     Transform::TransformValue::TranslateBy(dx, dy)) == kSuccess;
}

bool16 TBFormattingRuleManipulator::ProcessMoveSplines()
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fItem == UIDRef::gNull) continue;
        if (!PositionSplineItem(frame->fItem, frame->fBounds.LeftTop())) return kFalse;
    }
    sequence.SetState(kSuccess);
    return kTrue;
}
