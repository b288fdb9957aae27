// Where a frame-based slot lies when its master shows nothing there: the banked frames of its
// placeholders (its actual location), and a label frame drawn over the slot showing its
// position, for the versions panel.

#include "TBVersionData.h"

#include "ITBLayoutUtils.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBGraphicUtils.h"
#include "TBTextFitting.h"
#include "TBTextUtils.h"
#include "TBVersionFrameReinstator.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

namespace {

// The label's story, or nil (one reference).
ITextModel* QueryLabelStory(const UIDRef& frame)
{
    // Goes from the graphic frame to its text content and from there to the story. Each missing
    // link passes a nil reference on, so the chain ends in nil without separate tests. The story's
    // reference is released to the caller, whose InterfacePtr takes it over.
    InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(
        graphic ? UIDRef(frame.GetDataBase(), graphic->GetTextContentUID()) : UIDRef::gNull, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    return story.forget();
}

// Colour and the size of 12 points go into one list and are applied together to the characters
// from 0 up to length. False means that an attribute couldn't be created or the overrides weren't
// applied.
bool LabelTextInBlack(ITextModel* story, int32 length, UID black)
{
    InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(CreateObject(kTextAttrColorBoss, IID_ITEXTATTRUID)));
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    if (!colour || !size) return false;
    colour->Set(black);
    size->Set(PMReal(12));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(colour);
    list->ApplyAttribute(size);
    return TBTextUtils::ApplyOverrides(story, 0, length, list, kCharAttrStrandBoss) == kSuccess;
}

bool LabelCentredVertically(const UIDRef& frame)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetFrameVertJustifyCmdBoss));
    InterfacePtr<IIntData> value(command, IID_IINTDATA);
    if (!command || !value) return false;
    // The command needs both its frame and its value before it is processed.
    command->SetItemList(UIDList(frame));
    value->Set(Text::kVJCenter);
    return CmdUtils::ProcessCommand(command) == kSuccess;
}

}  // namespace

// Adds to the caller's vector without clearing it. The pointers still belong to fContainers, so
// they hold only as long as the containers do. A placeholder must match in both version and slot
// name.
void TBVersionData::CollectPlaceholders(const VersionSlot& slot, std::vector<PlaceHolderContainerData*>& out) const
{
    for (TBContainerData* container : fContainers) {
        if (!container->IsPlaceHolder()) continue;
        // The static cast does no check of its own and relies on the IsPlaceHolder test above.
        auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
        if (placeholder->GetVersionName() == slot.GetVersion() && placeholder->GetSlotName() == slot.GetSlot())
            out.push_back(placeholder);
    }
}

// Joins the banked frames of the slot's placeholders into one rectangle. For example, (10,
// 10)-(60, 40) and (50, 20)-(90, 80) on the same spread give (10, 10)-(90, 80). The rectangle is
// reset at the start and may be changed even when the result is kFalse, whereas spread is set only
// on success.
bool16 TBVersionData::ComputeVersionSlotBounds(const VersionSlot& slot, UID& spread, PMRect& rect) const
{
    std::vector<PlaceHolderContainerData*> placeholders;
    CollectPlaceholders(slot, placeholders);
    // The value -1 means that no usable frame has been seen yet; it is also what leads to kFalse
    // after the loop.
    int32 spreadIndex = -1;
    rect = PMRect(0, 0, 0, 0);
    for (PlaceHolderContainerData* placeholder : placeholders) {
        const VersionFrame* frame = placeholder->fReinstator ? placeholder->fReinstator->fFrame.get() : nullptr;
        // A placeholder without a banked frame has no position to offer and doesn't settle the
        // spread either.
        if (!frame) continue;
        const PMRect bounds(frame->fPosition.X(), frame->fPosition.Y(), frame->fPosition.X() + frame->fWidth,
                            frame->fPosition.Y() + frame->fHeight);
        // Only the frames on the spread of the first one make the location.
        if (spreadIndex < 0) {
            spreadIndex = frame->fSpreadIndex;
            // The first frame replaces the zero rectangle, so the point (0, 0) isn't drawn into
            // the union. The Union below then joins this frame with itself, which changes nothing.
            rect = bounds;
        } else if (frame->fSpreadIndex != spreadIndex) {
            continue;
        }
        rect.Union(bounds);
    }
    if (spreadIndex < 0) return kFalse;
    InterfacePtr<ISpreadList> spreads(GetDocumentRef(), IID_ISPREADLIST);
    // The index was banked with the frame, and the document may have fewer spreads by now: index 3
    // needs at least four.
    if (!spreads || spreadIndex >= spreads->GetSpreadCount()) return kFalse;
    const UID found = spreads->GetNthSpreadUID(spreadIndex);
    if (found == kInvalidUID || !InterfacePtr<IHierarchy>(::GetDataBase(this), found, IID_IHIERARCHY)) return kFalse;
    spread = found;
    return kTrue;
}

bool16 TBVersionData::CreateTextFrameForSlot(const VersionSlot& slot)
{
    PMRect rect;
    UID spread = kInvalidUID;
    // The location shown by the master comes first; the placeholders are asked only when that
    // fails. Both calls fill the same rect and spread, in pasteboard coordinates.
    if (!GetSlotPositionPasteboardBoundsForPageOrSpread(slot, rect, spread) &&
        !ComputeVersionSlotBounds(slot, spread, rect))
        return kFalse;
    int32 pageNumber = -1, position = -1;
    PMString pageText, positionText;
    GetPageAndPositionIndexForSlot(slot.GetSlot(), pageNumber, position, &pageText, &positionText);
    // The position text is all the label shows, so without it no frame is made. This stands before
    // the sequence begins, and nothing in the document has changed yet.
    if (positionText.IsEmpty()) return kFalse;
    IDataBase* db = ::GetDataBase(this);
    // The label goes on the spread's first page in that page's own space, over the slot.
    InterfacePtr<IHierarchy> spreadHierarchy(db, spread, IID_IHIERARCHY);
    // The slot's page index picks the page, and both the transform and the new frame use it, so
    // the rectangle and its parent share one coordinate space.
    const UID slotPage = GetPageUID(pageNumber);
    InterfacePtr<IHierarchy> pageHierarchy(db, slotPage, IID_IHIERARCHY);
    InterfacePtr<ITransform> pageTransform(db, slotPage, IID_ITRANSFORM);
    Utils<ITBLayoutUtils> layout;
    Utils<ITBTextUtils> text;
    if (!spreadHierarchy || !pageHierarchy || !pageTransform || !layout || !text) return kFalse;
    // The page's matrix leads from its inner space to the pasteboard, so its inverse is needed. If
    // the page is merely shifted to (0, -400), a corner at (30, -380) becomes (30, 20).
    const PMRect onPage = pageTransform->GetInnerToPasteboardMatrix().Inverse().Transform(rect);

    // One undo step, keeping what was done up to a command that failed.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    const UIDRef frame = StoryUtils::CreateTextFrame(UIDRef(db, slotPage), onPage);
    // A reference without a database means that no frame was created.
    if (!frame.GetDataBase()) return kFalse;
    InterfacePtr<ITextModel> story(QueryLabelStory(frame));
    if (!story || text->InsertText(story, WideString(positionText), 0) != kSuccess) return kFalse;
    const UID black = TBGraphicUtils::GetSwatchUID(db, PMString("Black", PMString::kDontTranslateDuringCall));
    // One less than the total length leaves the story's last character out of the override: with a
    // total of 3, characters 0 and 1 are formatted.
    if (!LabelTextInBlack(story, story->TotalLength() - 1, black)) return kFalse;
    if (layout->ApplyStrokeWeight(frame, PMReal(8), nullptr) != kSuccess ||
        layout->ApplyStrokeColour(frame, PMString("Black", PMString::kDontTranslateDuringCall)) != kSuccess)
        return kFalse;
    // The text has just received its size and colour and the frame its stroke, so it is composed
    // again before the fitting measures it.
    text->RecomposeFrameIfNecessary(frame);
    TBTextFitting::FitTextToBoxWithConstraints(frame, PMReal(5), PMReal(500), PMReal(100), PMReal(100), nullptr);
    if (!LabelCentredVertically(frame)) return kFalse;
    text->ApplyJustifyParagraph(story, 0, story->TotalLength(), 1);
    // Needed a second time because the vertical and paragraph alignment were changed after the
    // first composition.
    text->RecomposeFrameIfNecessary(frame);
    return kFalse;
}
