// How content sits in its frame and how big frames and content are: fitting, crops,
// offsets, resizing and the frame's own fitting options.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"

#include "base/PMMatrix.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "layout/TransformUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Takes over the caller's reference to `made`, so a Query call can be passed straight in and a
// null one simply gives false. A failure is reduced to that false: the global error state is
// cleared, or the host would go on treating later work as failed.
bool ProcessFitting(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return false;
    if (commands->ProcessCommand(command) == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

// Returns 1 only when the content was fitted or filled and, if `centre` is set, centred as well.
// The two are separate commands with no sequence around them here, so a 0 from the centring step
// still leaves the new scale in place. A frame without content gives 0 before any command is made.
int16 FitOrFill(const UIDRef& frame, int16 centre, bool fill)
{
    UIDRef content;
    Utils<ITBCommands> commands;
    if (!commands || !TBGraphicUtils::GetContentUIDRef(frame, content)) return 0;
    if (!ProcessFitting(fill ? commands->QueryFillContentProportionallyCmd(content)
                             : commands->QueryFitContentProportionallyCmd(content)))
        return 0;
    if (centre && !ProcessFitting(commands->QueryCentreContentCmd(content))) return 0;
    return 1;
}

// The item's path bounds in its own space.
PMRect OwnBounds(const UIDRef& item)
{
    // Called without a matrix, the box is in the item's inner coordinates and so ignores its place
    // and rotation on the page. An item without geometry gives an empty rectangle.
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : PMRect();
}

// A failure of a facade is the caller's to report: its message goes to `error` first.
int16 Resized(ErrorCode result, PMString* error)
{
    if (result == kSuccess) return 1;
    // The text has to be read before the state is cleared on the next line, which would take the
    // message with it. A null `error` drops the message.
    if (error) *error = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 0;
}

// The size in `value` is that of the path in the item's inner coordinates, so the stroke weight is
// not part of it. Callers that are given an outer size must take the stroke off first, as
// ProcessResizeFrameCommand does.
int16 Resize(const UIDRef& item, const Geometry::ResizeValue& value, PMString* error)
{
    Utils<IGeometryFacade> facade;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!facade || !geometry) return 0;
    return Resized(facade->ResizeItems(UIDList(item), Transform::InnerCoordinates(), Geometry::kPathBounds,
                                       Transform::TransformOrigin(), value),
                   error);
}

}  // namespace

int16 TBGraphicUtils::FitContentProportionally(const UIDRef& frame, int16 centre)
{
    return FitOrFill(frame, centre, false);
}

int16 TBGraphicUtils::FillContentProportionally(const UIDRef& frame, int16 centre)
{
    return FitOrFill(frame, centre, true);
}

void TBGraphicUtils::ClearCrops(const UIDRef& frame)
{
    InterfacePtr<IGraphicAttributes> attributes(frame, IID_IGRAPHICATTRIBUTES);
    if (!attributes) return;
    // Each crop is an attribute of its own. One that is unset or already zero is passed over, so a
    // frame without crops costs no command and leaves no undo step.
    for (const ClassID crop : {kCropLeftAttrBoss, kCropTopAttrBoss, kCropBottomAttrBoss, kCropRightAttrBoss}) {
        PMReal amount;
        if (attributes->GetReal(crop, amount) && amount != 0.0) ClearCrop(frame, crop);
    }
}

// The crop is set to 0.0 rather than removed from the frame. Failure is cleared and not reported,
// so one crop that cannot be changed does not stop ClearCrops from going on to the next.
void TBGraphicUtils::ClearCrop(const UIDRef& frame, ClassID attribute)
{
    Utils<IGraphicAttributeUtils> utils;
    InterfacePtr<ICommand> command(utils ? utils->CreateRealAttributeCmd(UIDList(frame), attribute, 0.0) : nullptr);
    if (command && CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// The offset runs from the frame's top left corner to the content's, in the frame's space. With
// the frame's corner at (10, 20) and the content's at (4, 25) it is x = -6, y = 5: the content
// begins 6 left of the frame and 5 below its top. On 0, `x` and `y` are left as they were.
int16 TBGraphicUtils::GetImageOffsets(const UIDRef& frame, const UIDRef& content, PMReal& x, PMReal& y)
{
    InterfacePtr<IGeometry> contentGeometry(content, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(content, IID_ITRANSFORM);
    InterfacePtr<IGeometry> frameGeometry(frame, IID_IGEOMETRY);
    if (!contentGeometry || !transform || !frameGeometry) return 0;
    // The content's box is in its own space until this matrix brings it into the frame's. Without
    // it a scaled or moved image would be compared with the frame in different units.
    const PMPoint image = contentGeometry->GetPathBoundingBox(transform->GetInnerToParentMatrix()).LeftTop();
    const PMPoint box = frameGeometry->GetPathBoundingBox().LeftTop();
    x = image.X() - box.X();
    y = image.Y() - box.Y();
    return 1;
}

// The counterpart of GetImageOffsets: an offset read there and given here puts the content back
// where it was. The offset is a position and not a step, so applying the same one twice moves
// nothing the second time.
ErrorCode TBGraphicUtils::ApplyImageOffset(const UIDRef& frame, const PMReal& x, const PMReal& y)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // With no child there is nothing to move, and with several it would be unclear which one the
    // offset means.
    if (!hierarchy || hierarchy->GetChildCount() != 1) return kFailure;
    const UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(0));
    InterfacePtr<IGeometry> frameGeometry(frame, IID_IGEOMETRY);
    InterfacePtr<IGeometry> childGeometry(child, IID_IGEOMETRY);
    InterfacePtr<ITransform> childTransform(child, IID_ITRANSFORM);
    InterfacePtr<ITransform> frameTransform(frame, IID_ITRANSFORM);
    Utils<ITransformFacade> facade;
    if (!frameGeometry || !childGeometry || !childTransform || !frameTransform || !facade) return kFailure;
    const PMPoint target = frameGeometry->GetPathBoundingBox().LeftTop() + PMPoint(x, y);
    const PMPoint current = childGeometry->GetPathBoundingBox(childTransform->GetInnerToParentMatrix()).LeftTop();
    // The move is measured in the frame's space; the facade moves in pasteboard space.
    const PMMatrix toPasteboard = ::InnerToPasteboardMatrix(frameTransform);
    // Both points go through the matrix and only their difference is used, so the frame's position
    // cancels out while its rotation and scale remain. In an unrotated, unscaled frame a move from
    // (10, 20) to (4, 25) stays (-6, 5); in one scaled to 200% it becomes (-12, 10).
    PMPoint from = current;
    PMPoint to = target;
    toPasteboard.Transform(&from);
    toPasteboard.Transform(&to);
    const ErrorCode result = facade->TransformItems(UIDList(child), Transform::PasteboardCoordinates(),
                                                    Transform::TransformOrigin::At(from),
                                                    Transform::TransformValue::TranslateBy(to.X() - from.X(),
                                                                                           to.Y() - from.Y()),
                                                    2);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// `width` and `height` include the stroke, whose weight is taken off once in each direction: 100
// by 50 with a stroke of 2 gives a path of 98 by 48. A stroke that cannot be read counts as 0.0,
// so the path then gets the full size.
int16 TBGraphicUtils::ProcessResizeFrameCommand(const UIDRef& frame, const PMReal& width, const PMReal& height,
                                                PMString* error)
{
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(frame, IID_ITRANSFORM);
    if (!geometry || !transform) return 0;
    const PMReal stroke = GetStroke(frame).second;
    const PMReal innerWidth = width - stroke;
    const PMReal innerHeight = height - stroke;
    const PMRect bounds = OwnBounds(frame);
    // A frame that already has the size counts as done, without a command that would change
    // nothing.
    if (bounds.Width() == innerWidth && bounds.Height() == innerHeight) return 1;
    return Resize(frame, Geometry::ResizeValue::To(innerWidth, innerHeight), error);
}

// Unlike the frame's resize, this takes no stroke off, and the host's message is dropped: the
// caller learns of a failure only by the 0.
int16 TBGraphicUtils::ProcessResizeFrameContentCommand(const UIDRef& item, const PMReal& width, const PMReal& height)
{
    return Resize(item, Geometry::ResizeValue::To(width, height), nullptr);
}

int16 TBGraphicUtils::ProcessResizeContentWidthCommand(const UIDRef& item, const PMReal& width, PMString* error)
{
    return Resize(item, Geometry::ResizeValue::ToWidth(width), error);
}

int16 TBGraphicUtils::ProcessResizeContentHeightCommand(const UIDRef& item, const PMReal& height, PMString* error)
{
    return Resize(item, Geometry::ResizeValue::ToHeight(height), error);
}

void TBGraphicUtils::ApplyAutoFitOptions(const UIDRef& frame)
{
    Utils<IGraphicAttributeUtils> utils;
    PMReal autoFit = 0.0;
    if (!utils || utils->GetRealAttribute(frame, kAutoFitAttrBoss, &autoFit) != kSuccess || autoFit == 0.0) return;
    // The re-fit is a courtesy to the frame: its failure is not the caller's.
    const ErrorCode before = ErrorUtils::PMGetGlobalErrorCode();
    ReapplyFittingOptions(frame);
    // ReapplyFittingOptions clears the error state when its command fails. Putting the earlier
    // code back keeps an error that was already pending from being lost, and a new one from
    // reaching the caller.
    ErrorUtils::PMSetGlobalErrorCode(before);
}

// Having nothing to re-fit is success: no fitting attribute, no content, or a fitting kind that is
// not handled below. kFailure means that a command could not be made, and other codes come from
// processing it. The error state is clean after a failure.
ErrorCode TBGraphicUtils::ReapplyFittingOptions(const UIDRef& frame)
{
    Utils<IGraphicAttributeUtils> utils;
    Utils<ITBCommands> commands;
    PMReal fitting = 0.0;
    UIDRef content;
    if (!utils || !commands || utils->GetRealAttribute(frame, kFittingAttrBoss, &fitting) != kSuccess ||
        !GetContentUIDRef(frame, content))
        return kSuccess;
    ICommand* made = nullptr;
    // The attribute is stored as a real number but holds one of the fitting constants, so it is
    // cast back before it is compared.
    switch (static_cast<int32>(fitting.GetValue())) {
        case IGraphicAttributes::kFitContentProportionally: made = commands->QueryFitContentProportionallyCmd(content); break;
        case IGraphicAttributes::kFillProportionally: made = commands->QueryFillContentProportionallyCmd(content); break;
        case IGraphicAttributes::kFitContentToFrame: made = commands->QueryFitContentToFrameCmd(content); break;
        default: return kSuccess;
    }
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The first value is 0 when the weight was read and 2 when it was not. The weight is then 0.0, so
// a caller that looks only at the second value treats the frame as having no stroke.
std::pair<int32, PMReal> TBGraphicUtils::GetStroke(const UIDRef& frame)
{
    Utils<IGraphicAttributeUtils> utils;
    PMReal weight = 0.0;
    if (!utils || utils->GetStrokeWeight(frame, &weight) != kSuccess) return {2, PMReal(0.0)};
    return {0, weight};
}
