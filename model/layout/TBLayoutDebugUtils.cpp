/*
 * Draws marks into a document: numbered arrows at a point and labelled frames over a rectangle.
 * Both start from a pasteboard position, find the spread that holds it, go from the document layer
 * to that spread's own layer and convert the position into its space before drawing. The arrow
 * counter is the one state kept between calls. The two coordinate types at the end go the other
 * way, from spread or page coordinates to pasteboard points such as the drawings take.
 */
#include "TBLayoutDebugUtils.h"

#include "ITBCommands.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"

#include "base/PMMatrix.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatchList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttrUID.h"
#include "text/ITextFrameAutoSizing.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

REGISTER_IMPLEMENTATION(TBLayoutDebugUtils, kTBLayoutDebugUtilsImpl)

namespace {

// Every described arrow of the process takes the next number; never reset.
int32 gArrowCounter = 1;

PMString Number(const PMReal& value)
{
    return PMString::AsNumber(value, 3, kTrue, kFalse);
}

// The pasteboard point in the inner space of the spread layer (that of its spread).
PMPoint InLayer(const UIDRef& spreadLayer, const PMPoint& point)
{
    // The matrix leads from the inner space out to the pasteboard, so its inverse brings the point
    // in. For a spread whose origin lies at (0, 1000) on the pasteboard, (50, 1030) becomes (50,
    // 30).
    return ::InnerToPasteboardMatrix(InterfacePtr<IPMUnknown>(spreadLayer, IID_IHIERARCHY).get())
        .Inverse()
        .Transform(point);
}

ErrorCode Run(ICommand* made)
{
    // Takes over the reference that came with the command and drops it on return. A null command
    // counts as a failure, so a creator's result can be passed straight in.
    InterfacePtr<ICommand> command(made);
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
}

// The colour over the story's text but its final return.
ErrorCode Colour(ITextModel* story, UID swatch)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(CreateObject(kTextAttrColorBoss, IID_ITEXTATTRUID)));
    if (!commands || !colour) return kFailure;
    colour->Set(swatch);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(colour);
    // The closing return counts in the story's length: three typed characters give a length of 4,
    // and the 3 passed here leaves the return as it was.
    return Run(commands->ApplyCmd(0, story->TotalLength() - 1, list, kCharAttrStrandBoss));
}

// A new, empty text frame on the spread layer over `bounds` (in its space), or null.
UIDRef NewTextFrame(const UIDRef& spreadLayer, const PMRect& bounds)
{
    IDataBase* db = spreadLayer.GetDataBase();
    const UIDRef story = db ? StoryUtils::CreateStory(db) : UIDRef::gNull;
    if (!story.GetDataBase()) return UIDRef::gNull;
    return PageItemUtils::CreateSplineItem(spreadLayer, bounds, story.GetUID());
}

InterfacePtr<ITextModel> StoryOf(const UIDRef& frame)
{
    // Goes from the graphic frame to the text frame inside it and on to the story. A step that
    // finds nothing passes on an invalid UID or a null reference, so the caller gets a null
    // pointer.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                             IID_IMULTICOLUMNTEXTFRAME);
    return InterfacePtr<ITextModel>(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
}

// `text` into the frame's story, coloured with the swatch when there is one.
ErrorCode FillText(const UIDRef& frame, const PMString& text, UID swatch)
{
    // The text goes in before the colour, since Colour reaches only the characters the story holds
    // at that moment. An invalid swatch leaves the text uncoloured.
    InterfacePtr<ITextModel> model = StoryOf(frame);
    Utils<ITBTextUtils> text_;
    if (model && text_) text_->InsertText(model, WideString(text), 0);
    return swatch.IsValid() && model ? Colour(model, swatch) : kSuccess;
}

ICommand* AutoSizingCmd(ClassID cls, const UIDRef& textFrame, int32 value)
{
    // What `value` means depends on the command class. The command goes back with its reference
    // for Run to take; when none could be made, null goes back and Run answers kFailure.
    ICommand* command = CmdUtils::CreateCommand(cls);
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (!data) return command;
    data->Set(value);
    command->SetItemList(UIDList(textFrame));
    return command;
}

// The frame grows with its text and keeps its top-left corner where the arrow put it.
bool AutoSize(const UIDRef& frame)
{
    // The commands work on the text frame inside, so its UID goes to them and not that of the
    // graphic frame.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    const UIDRef textFrame(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
    if (Run(AutoSizingCmd(kSetAutoSizingTypeCmdBoss, textFrame, ITextFrameAutoSizing::kHeightAndWidth)) != kSuccess)
        return false;
    if (Run(AutoSizingCmd(kSetAutoSizingReferencePointCmdBoss, textFrame, 0)) != kSuccess) return false;
    // Shrinking matters because PlaceDescriptionFrame starts from an estimated width, which may be
    // more than the text needs.
    InterfacePtr<ICommand> shrinks(CmdUtils::CreateCommand(kSetAutoSizingShrinksCmdBoss));
    InterfacePtr<IBoolData> flag(shrinks, IID_IBOOLDATA);
    if (!flag) return false;
    flag->Set(kTrue);
    shrinks->SetItemList(UIDList(textFrame));
    return CmdUtils::ProcessCommand(shrinks) == kSuccess;
}

}  // namespace

TBLayoutDebugUtils::TBLayoutDebugUtils(IPMUnknown* boss) : CPMUnknown<ITBLayoutDebugUtils>(boss) {}

ISpread* TBLayoutDebugUtils::QuerySpreadForPBPMPoint(IDocument* document, const PMPoint& point) const
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    Utils<IGeometryFacade> geometry;
    IDataBase* db = ::GetDataBase(document);
    if (!spreads || !geometry || !db) return nullptr;
    // The bounds are taken in pasteboard coordinates, the space `point` is in. Where two spreads
    // share an edge, the first in the list wins.
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        const UIDRef spread(db, spreads->GetNthSpreadUID(i));
        const PMRect bounds = geometry->GetItemBounds(spread, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        if (bounds.Left() <= point.X() && point.X() <= bounds.Right() && bounds.Top() <= point.Y() &&
            point.Y() <= bounds.Bottom()) {
            InterfacePtr<ISpread> found(spread, IID_ISPREAD);
            return found.forget();
        }
    }
    return nullptr;
}

UID TBLayoutDebugUtils::GetSwatchUIDOrBlack(IDataBase* database, const PMString& swatchName) const
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(database));
    if (!swatches) return kInvalidUID;
    const UID found = swatches->FindSwatch(swatchName);
    // Black can be missing too. The answer is then kInvalidUID, which the drawing methods take as
    // leaving the default colour.
    return found.IsValid() ? found : swatches->FindSwatch(PMString("Black", PMString::kDontTranslateDuringCall));
}

UID TBLayoutDebugUtils::CreateArrow(const UIDRef& spreadLayer, const PMPoint& point, UID swatch) const
{
    // The state stays at failure until the line has its weight and arrowhead, so an early return
    // below takes back whatever was already made.
    TBAbortableCmdSequenceContext sequence(1);
    const PMPoint at = InLayer(spreadLayer, point);
    const UIDRef line =
        FrameUtils::CreateSpline(spreadLayer, PMRect(at.X(), at.Y(), at.X() + 20, at.Y() + 20), IPathGeometry::kLine);
    Utils<IGraphicAttributeUtils> utils;
    if (!line.GetDataBase() || !utils) return kInvalidUID;
    if (Run(utils->CreateStrokeWeightCmd(UIDList(line), 0.5)) != kSuccess) return kInvalidUID;
    InterfacePtr<ICommand> attributes(utils->CreateRealAttributeCmd(UIDList(line), kLineEndArrowAttrBoss, 1.0));
    InterfacePtr<IGraphicAttributes> data(attributes, IID_IGRAPHICATTRIBUTES);
    if (!data) return kInvalidUID;
    if (swatch.IsValid()) data->SetUID(kStrokeSwatchAttrBoss, swatch);
    if (CmdUtils::ProcessCommand(attributes) != kSuccess) return kInvalidUID;
    sequence.SetState(0);
    return line.GetUID();
}

UID TBLayoutDebugUtils::PlaceDescriptionFrame(const UIDRef& spreadLayer, const PMPoint& point, UID swatch,
                                              const PMString& text) const
{
    const PMPoint at = InLayer(spreadLayer, point);
    // Ten points a character is a first guess: 12 characters at (100, 200) give a frame from (120,
    // 220) to (240, 240), which auto-sizing then fits to the text.
    const PMReal width = 10 * WideString(text).Length();
    const UIDRef frame = NewTextFrame(spreadLayer, PMRect(at.X() + 20, at.Y() + 20, at.X() + width + 20, at.Y() + 40));
    if (!frame.GetDataBase() || !AutoSize(frame)) return kInvalidUID;
    return FillText(frame, text, swatch) == kSuccess ? frame.GetUID() : kInvalidUID;
}

void TBLayoutDebugUtils::AddDebugArrow(const UIDRef& layer, const PMPoint& point, const PMString& description,
                                       const PMString& swatchName) const
{
    PMString label("#", PMString::kDontTranslateDuringCall);
    if (!description.IsEmpty()) {
        // The number is used up before the spread is looked for, so a described arrow at a point
        // outside the spreads draws nothing yet leaves a gap in the numbering.
        label.AppendNumber(gArrowCounter++);
        label.Append(" (");
        label.Append(Number(point.X()));
        label.Append(",");
        label.Append(Number(point.Y()));
        label.Append(")\r");
        label.Append(description);
    }
    IDataBase* db = layer.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<ISpread> spread(document ? QuerySpreadForPBPMPoint(document, point) : nullptr);
    // `layer` is the document's layer. A spread has its own layer for it, and that one must be the
    // parent of the new items.
    const UID spreadLayer = spread ? spread->GetSpreadLayerUID(layer.GetUID()) : kInvalidUID;
    if (!spreadLayer.IsValid()) return;
    const UIDRef layerRef(db, spreadLayer);
    const UID swatch = GetSwatchUIDOrBlack(db, swatchName);
    const UID arrow = CreateArrow(layerRef, point, swatch);
    const UID frame = description.IsEmpty() ? kInvalidUID : PlaceDescriptionFrame(layerRef, point, swatch, label);
    // Only a complete pair is grouped. An arrow without a description, or one whose frame could
    // not be made, stays on the layer by itself.
    if (arrow.IsValid() && frame.IsValid()) {
        Utils<ITBCommands> commands;
        UIDList both(db);
        both.Append(arrow);
        both.Append(frame);
        if (commands) Run(commands->QueryGroupCmd(both));
    }
    // A failed command leaves the host's global error set, which would stand in the way of later
    // commands, so it is cleared once the drawing is over.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBLayoutDebugUtils::AddDebugRect(const UIDRef& layer, const PMRect& rect, const PMString& description,
                                      const PMString& swatchName) const
{
    IDataBase* db = layer.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    // The top-left corner alone decides the spread, even for a rectangle that reaches beyond it.
    InterfacePtr<ISpread> spread(document ? QuerySpreadForPBPMPoint(document, rect.LeftTop()) : nullptr);
    PMString label = description;
    if (!description.IsEmpty()) {
        label.Append("\r(");
        label.Append(Number(rect.Left()));
        label.Append(",");
        label.Append(Number(rect.Top()));
        label.Append(",");
        label.Append(Number(rect.Right()));
        label.Append(",");
        label.Append(Number(rect.Bottom()));
        label.Append(")");
    }
    const UID spreadLayer = spread ? spread->GetSpreadLayerUID(layer.GetUID()) : kInvalidUID;
    if (!spreadLayer.IsValid()) return;
    const UIDRef layerRef(db, spreadLayer);
    const PMPoint topLeft = InLayer(layerRef, rect.LeftTop());
    const PMPoint bottomRight = InLayer(layerRef, rect.RightBottom());
    // There is no auto-sizing here: the frame has to keep the size of the rectangle it shows,
    // however long the label is.
    const UIDRef frame = NewTextFrame(layerRef, PMRect(topLeft.X(), topLeft.Y(), bottomRight.X(), bottomRight.Y()));
    if (frame.GetDataBase()) FillText(frame, label, GetSwatchUIDOrBlack(db, swatchName));
}

TBSpreadCoordinate::TBSpreadCoordinate(IDocument* document, int32 spreadIndex, const PMPoint& point)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(::GetDataBase(document), spreads ? spreads->GetNthSpreadUID(spreadIndex) : kInvalidUID,
                                 IID_ISPREAD);
    ConvertFromSpreadCoordinates(spread, point);
}

TBSpreadCoordinate::TBSpreadCoordinate(ISpread* spread, const PMPoint& point)
{
    ConvertFromSpreadCoordinates(spread, point);
}

void TBSpreadCoordinate::ConvertFromSpreadCoordinates(ISpread* spread, const PMPoint& point)
{
    // With the spread's origin at (0, 1000) on the pasteboard, (50, 30) becomes (50, 1030).
    // Without a spread the point is kept unconverted, and the caller is not told.
    fPoint = spread ? ::InnerToPasteboardMatrix(spread).Transform(point) : point;
}

TBPageCoordinate::TBPageCoordinate(IDocument* document, int32 pageIndex, const PMPoint& point)
{
    // `pageIndex` runs through the document's whole page list; it is not a position within a
    // spread.
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    ConvertFromPageCoordinates(UIDRef(::GetDataBase(document), pages ? pages->GetNthPageUID(pageIndex) : kInvalidUID),
                               point);
}

TBPageCoordinate::TBPageCoordinate(const UIDRef& page, const PMPoint& point)
{
    ConvertFromPageCoordinates(page, point);
}

void TBPageCoordinate::ConvertFromPageCoordinates(const UIDRef& page, const PMPoint& point)
{
    // As with spreads, a page that cannot be reached leaves the point as it was given.
    InterfacePtr<IPMUnknown> geometry(page, IID_IGEOMETRY);
    fPoint = geometry ? ::InnerToPasteboardMatrix(geometry.get()).Transform(point) : point;
}
