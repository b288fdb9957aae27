// Library items and formatting rules dropped on a versioned document: the dropped items are
// banked as override frames of every selected slot of every selected version (laid out slot
// by slot, a new row where a slot would leave its spread, a slot's master location first),
// the dropped items give way, and the active version's frames are placed again from the
// bank. The whole drop is one command sequence; the bank changes in one modify command.

#include "TBVersionData.h"
#include "TBVersionFrameReinstator.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBPageItemUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <cmath>
#include <vector>

namespace {
namespace librarydrops {

constexpr double kDropTolerance = 0.00000001;

PMRect DropPasteboardBounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    return geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                    : PMRect();
}

// The collection's overall width and height; the running edges move only by more than the
// tolerance.
PMPoint OverallSize(const VersionFrameCollection& collection)
{
    if (collection.fFrames.empty()) return PMPoint(0, 0);
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = true;
    for (const VersionFramePtr& frame : collection.fFrames) {
        const double x = frame->fPosition.X().GetValue(), y = frame->fPosition.Y().GetValue();
        const double r = x + frame->fWidth.GetValue(), b = y + frame->fHeight.GetValue();
        if (first) {
            left = x;
            right = r;
            top = y;
            bottom = b;
            first = false;
            continue;
        }
        if (x < left - kDropTolerance) left = x;
        if (r > right + kDropTolerance) right = r;
        if (y < top - kDropTolerance) top = y;
        if (b > bottom + kDropTolerance) bottom = b;
    }
    return PMPoint(right - left, bottom - top);
}

VersionFrameCollection CollectionOf(const std::vector<VersionFramePtr>& frames)
{
    VersionFrameCollection collection;
    collection.fFrames = frames;
    return collection;
}

// The page item deleted, as one command; false (the host's error cleared) when it failed.
bool16 DeleteDropOccupant(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
    if (remove && commands->ProcessCommand(remove) == kSuccess) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

bool16 IsGroup(const UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    return types && types->IsGroup(item) ? kTrue : kFalse;
}

}  // namespace librarydrops
}  // namespace

bool16 VersionFrameCollection::FitsOnSpread() const
{
    const PMRect box = GetBounds();
    for (const VersionFramePtr& frame : fFrames) {
        InterfacePtr<IHierarchy> hierarchy(frame->fSourceItem, IID_IHIERARCHY);
        if (!hierarchy) continue;
        const UIDRef spread(frame->fSourceItem.GetDataBase(), hierarchy->GetSpreadUID());
        if (!InterfacePtr<ISpread>(spread, IID_ISPREAD)) continue;
        PMRect constrained = box;
        constrained.ConstrainTo(librarydrops::DropPasteboardBounds(spread));
        const double dx = (constrained.Left() - box.Left()).GetValue();
        const double dy = (constrained.Top() - box.Top()).GetValue();
        return std::abs(dx) < librarydrops::kDropTolerance && std::abs(dy) < librarydrops::kDropTolerance ? kTrue
                                                                                                          : kFalse;
    }
    return kFalse;
}

bool16 VersionFrameCollectionBank::PreflightStorageOfNewAssets(const K2Vector<PMString>& versions,
                                                               const K2Vector<PMString>& slots, int16& exists) const
{
    exists = 0;
    for (const PMString& slot : slots)
        for (const PMString& version : versions) {
            const VersionFrameCollectionPtr overrides = FindOverrideAsset(VersionSlot(version, slot));
            if (!overrides) continue;
            for (const VersionFramePtr& frame : overrides->fFrames)
                if (frame->fOverride) {
                    exists = 1;
                    return kTrue;
                }
        }
    return kTrue;
}

void TBVersionData::OffsetFrames(const std::vector<VersionFramePtr>& frames, const PMReal& dx, const PMReal& dy)
{
    librarydrops::CollectionOf(frames).Offset(dx, dy);
}

void TBVersionData::RepositionDraggedAssetToMasterPosition(const std::vector<VersionFramePtr>& frames,
                                                           const VersionSlot& slot)
{
    PMRect master;
    UID masterSpread = kInvalidUID;
    if (!GetSlotPositionPasteboardBoundsForPageOrSpread(slot, master, masterSpread)) return;
    VersionFrameCollection collection = librarydrops::CollectionOf(frames);
    const PMRect box = collection.GetBounds();
    collection.Offset(master.Left() - box.Left(), master.Top() - box.Top());
    InterfacePtr<ISpreadList> spreads(GetDocumentRef(), IID_ISPREADLIST);
    const int32 index = spreads ? spreads->GetSpreadIndex(masterSpread) : -1;
    if (index != -1) collection.SetSpreadIndex(index);
}

bool16 TBVersionData::RepositionFramesBasedOnExistFramePositions(const std::vector<VersionFramePtr>& frames,
                                                                 const VersionSlot& slot, const UIDList& dropped)
{
    bool16 moved = kFalse;
    for (const VersionFramePtr& frame : frames) {
        TBContainerData* container = FindContainerByID(VersionFrameID(slot, frame->fName, frame->fPaginationPosition));
        if (!container || dropped.Location(container->fFrame.GetUID()) >= 0) continue;
        frame->fPosition = librarydrops::DropPasteboardBounds(container->fFrame).GetPoint(PMRect::kTopLeft);
        moved = kTrue;
    }
    return moved;
}

ErrorCode TBVersionData::HandleLibraryDrag(const UIDList& dropped, ITBProductGroupWrapper*)
{
    using namespace librarydrops;
    // Left early, the sequence takes back whatever the drop changed.
    TBAbortableCmdSequenceContext sequence(1);
    RefreshInternalData(kFalse, kFalse);

    ITBVersionData* payload = nullptr;
    InterfacePtr<ICommand> command(NewModifyCommand(kModifyUserAssetBank, &payload));
    auto* carried = dynamic_cast<TBVersionData*>(payload);
    if (!command || !carried) return kFailure;
    carried->CopyUserAssetBank(this);
    VersionFrameCollectionBank& bank = carried->GetAssetBank();

    const K2Vector<PMString> versions = fSelectedVersions;
    const K2Vector<PMString> slots = fSelectedSlots;
    int16 exists = 0;
    bank.PreflightStorageOfNewAssets(versions, slots, exists);
    bool add = false;
    if (exists) {
        add = true;
        if (IsShiftKeyPressed()) {
            const int16 answer = CAlert::ModalAlert(
                PMString("Do you want to add or replace the existing frames?", PMString::kDontTranslateDuringCall),
                PMString("Add", PMString::kDontTranslateDuringCall),
                PMString("Replace", PMString::kDontTranslateDuringCall), PMString(), 2, CAlert::kQuestionIcon);
            add = answer == 1;
        }
    }

    PMReal xOffset = 0, yOffset = 0, columnWidth = 0, rowHeight = 0;
    std::vector<VersionSlot> storedSlots;
    std::vector<std::vector<VersionFramePtr>> storedFrames;
    for (const PMString& slotName : slots) {
        for (const PMString& version : versions) {
            const VersionSlot slot(version, slotName);
            std::vector<VersionFramePtr> stored;
            const VersionFrameCollectionPtr overrides = bank.StoreOverride2(dropped, slot, add ? 0 : 1, stored);
            VersionFrameCollection laidOut = CollectionOf(stored);
            if (overrides) {
                laidOut.Offset(xOffset, yOffset);
                if (!laidOut.FitsOnSpread()) {
                    laidOut.Offset(-xOffset, -yOffset);
                    xOffset = 0;
                    yOffset += rowHeight;
                    laidOut.Offset(xOffset, yOffset);
                    rowHeight = 0;
                    columnWidth = 0;
                    // Too big for a row of its own: it stays where it was dropped.
                    if (!laidOut.FitsOnSpread()) laidOut.Offset(-xOffset, -yOffset);
                }
                const PMPoint size = OverallSize(laidOut);
                if (size.X().GetValue() > columnWidth.GetValue() + kDropTolerance) columnWidth = size.X();
                if (size.Y().GetValue() > rowHeight.GetValue() + kDropTolerance) rowHeight = size.Y();
            }
            RepositionDraggedAssetToMasterPosition(stored, slot);
            RepositionFramesBasedOnExistFramePositions(stored, slot, dropped);
            if (!stored.empty()) {
                storedSlots.push_back(slot);
                storedFrames.push_back(stored);
            }
        }
        xOffset += columnWidth;
    }

    // With no slot of a version chosen nothing is banked: the drop stays as the user made it
    // rather than vanish.
    if (storedSlots.empty()) {
        sequence.SetState(kSuccess);
        return kSuccess;
    }
    Utils<ITBCommands> commands;
    if (dropped.Length() > 0) {
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(dropped) : nullptr);
        if (!remove || commands->ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    // The bank and the page change together: undo brings back the drop, the earlier bank
    // and the earlier occupants at once.
    if ((commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command)) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
    RefreshInternalData(kFalse, kFalse);

    PMString activeLayer;
    Utils<ITBLayoutUtils> layout;
    if (layout) layout->GetActiveLayerName(GetDocumentRef(), activeLayer);

    UIDList selection(::GetDataBase(this));
    for (size_t entry = 0; entry < storedSlots.size(); ++entry) {
        const VersionSlot& slot = storedSlots[entry];
        for (const VersionFramePtr& frame : storedFrames[entry]) {
            const VersionFrameID id(slot, frame->fName, frame->fPaginationPosition);
            // Every older occupant of this frame in this version gives way (an occupant that
            // does not go ends the search, which would otherwise find it again).
            UID deleted = kInvalidUID;
            while (TBContainerData* container = FindContainerByID(id)) {
                if (container->fFrame.GetUID() == deleted || !DeleteDropOccupant(container->fFrame)) break;
                deleted = container->fFrame.GetUID();
                RefreshInternalData(kFalse, kFalse);
            }
            if (slot.GetVersion() != activeLayer) continue;
            PlaceHolderContainerData* placeholder = FindPlaceHolder(id);
            if (!placeholder || !placeholder->fReinstator) continue;
            // The reinstator may outlive the placeholder that its work replaces.
            const VersionFrameReinstatorPtr reinstator = placeholder->fReinstator;
            UIDRef placed;
            PMString error;
            // The placeholder's own identity names its slot (it was found by it).
            if (reinstator->Reinstate(*this, placeholder, slot.GetVersion(),
                                      placeholder->GetFrameID()->GetSlot().GetSlot(), placed, error) != 0) {
                CAlert::ErrorAlert(error);
                continue;
            }
            if (placed.GetDataBase() && placed.GetDataBase()->IsValidUID(placed.GetUID()))
                selection.Append(placed.GetUID());
        }
    }

    RefreshInternalData(kTrue, kTrue);
    sequence.SetState(kSuccess);
    if (SelectSplineItems(selection) == kSuccess) RefreshInternalData(kFalse, kTrue);
    return kSuccess;
}

ErrorCode TBVersionData::HandleFormattingRuleDrag(const UIDRef& rule, ITBProductGroupWrapper* wrapper)
{
    try {
        UIDList items(rule.GetDataBase());
        if (librarydrops::IsGroup(rule)) {
            PMString error;
            const ErrorCode ungrouped = TBPageItemUtils::DoUngroup(rule, &items, &error);
            if (ungrouped != kSuccess) throw TBError(ungrouped, error, kTrue);
        } else {
            items.Append(rule.GetUID());
        }
        if (items.Length() > 0) return static_cast<ITBVersionData*>(this)->HandleLibraryDrag(items, wrapper);
        return kSuccess;
    } catch (const TBError& failure) {
        if (!failure.GetErrorText().IsEmpty()) CAlert::ErrorAlert(failure.GetErrorText());
        return kFailure;
    } catch (...) {
        return kFailure;
    }
}
