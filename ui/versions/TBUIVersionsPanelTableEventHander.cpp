/*
 * Handles the mouse on the versions table: clicks change visibility, active layer, sort order or
 * selection, drags move slots, right clicks open a menu and the wheel scrolls. Single and double
 * clicks both go through HandleClick, which turns the point into a row and a column code and runs
 * FramePreview or SlotDrag until the button is released before it goes on. The selection is held
 * twice, as flags on the table rows and as names in the front document's versions data, so a
 * change to one has to be matched in the other.
 */
#include "TBUIVersionsPanelTableEventHander.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBTableController.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "ContainerData.h"
#include "TBUIVersionsMoveSlotSprite.h"
#include "TBUIVersionsPanelImageSprite.h"
#include "TBUIVersionsPanelObserver.h"
#include "TBUIVersionsPanelTableRow.h"
#include "TBUIVersionsPanelTableRowRenderer.h"
#include "actions/IMenuManager.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "ITBRecord.h"
#include "TBID.h"
#include "ui/MouseTracking.h"
#include "ui/PendingEvents.h"
#include "user/CAlert.h"
#include <memory>
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsPanelTableEventHander, kTBUIVersionsPanelTableEventHanderImpl)

namespace {

// Slot cells start at x 200 and are 20 wide; both numbers come from the panel's shared constants,
// so that the hit areas follow any change made there.
constexpr int32 kVersionsClickOrigin = TBUIVersionsPanelObserver::kNameAreaWidth;
constexpr int32 kVersionsClickPitch = TBUIVersionsPanelObserver::kSlotWidth;

int32 VersionsClickWhole(const PMReal& value)
{
    return static_cast<int32>(std::floor(ToDouble(value)));
}

// Every row of the table, header rows included, as the versions table's own.
template <typename Each>
void VersionsClickEachRow(ITBTableController* model, Each each)
{
    // The table is not asked for its length: the walk ends at the first index without a row. Rows
    // that are not of the versions table's own kind are passed over.
    for (int32 i = 0;; ++i) {
        TBTableRow* row = model->GetRow(i);
        if (!row) break;
        if (auto* versionRow = TBUIVersionsPanelTableRow::From(row)) each(versionRow);
    }
}

// Parts 0 to `level` of a slot name, joined without separator.
PMString VersionsClickLeadingParts(const PMString& slot, int32 level)
{
    // The upper levels are part of the key, so equal parts under different parents stay apart. For
    // a slot with the parts North, Red and Small, level 0 gives "North" and level 1 gives
    // "NorthRed".
    PMString key;
    for (int32 n = 0; n <= level; ++n) key.Append(TBUIVersionsPanelTableRowRenderer::GetHeaderItem(slot, n));
    return key;
}

// Holds one reference on a table row for the length of a scope, so that the row outlives a rebuild
// of the table. A nil row is accepted and ignored.
class VersionsClickKeptRow {
public:
    explicit VersionsClickKeptRow(TBTableRow* row) : fRow(row)
    {
        if (fRow) fRow->AddRef();
    }
    ~VersionsClickKeptRow()
    {
        if (fRow) fRow->Release();
    }
    // A copy would release the same reference a second time.
    VersionsClickKeptRow(const VersionsClickKeptRow&) = delete;
    VersionsClickKeptRow& operator=(const VersionsClickKeptRow&) = delete;

private:
    TBTableRow* fRow;
};

}  // namespace

// Turns a table x into a column code: 1 to 3 for the three narrow columns on the left, 4 for the
// rest of the name area, 5 and up for the slots, and 0 on the borders 20, 40, 60 and 200. For a
// slot the scroll is added to the caller's x as well: x 245 with scroll 2 becomes 285 and gives
// (285 - 200) / 20 + 5 = 9, which is slot index 4. The caller must therefore not add the scroll
// again.
int32 TBUIVersionsPanelTableEventHander::ColumnCode(int32& x, int32 scroll)
{
    if (x < 20) return 1;
    if (x > 20 && x < 40) return 2;
    if (x > 40 && x < 60) return 3;
    if (x > 60 && x < kVersionsClickOrigin) return 4;
    if (x <= kVersionsClickOrigin) return 0;
    if (scroll > 0) x += kVersionsClickPitch * scroll;
    return (x - kVersionsClickOrigin) / kVersionsClickPitch + 5;
}

bool16 TBUIVersionsPanelTableEventHander::LButtonDn(IEvent* event)
{
    // Returns only when a drag begun by this click has ended, since the drag loops run inside it.
    HandleClick(event, kFalse);
    return kFalse;
}

bool16 TBUIVersionsPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

// Selects or toggles the slots that share the clicked slot's header parts from level 0 down to the
// row's own level. `slot` must be a valid index into the slot names; it is not checked here.
void TBUIVersionsPanelTableEventHander::SelectSlotGroup(ITBVersionData* versions, TBUIVersionsPanelTableRow* row,
                                                        int32 slot, bool16 toggle)
{
    const K2Vector<PMString> slots = versions->GetSlotNames();
    const int32 level = row->GetHeaderLevel();
    const PMString key = VersionsClickLeadingParts(slots[slot], level);
    if (!toggle) versions->ClearSelectedSlots();
    K2Vector<PMString> group;
    for (const PMString& name : slots)
        if (VersionsClickLeadingParts(name, level) == key) group.push_back(name);
    for (const PMString& name : group) {
        // Toggling works slot by slot, so a half-selected group is inverted: with A selected and B
        // not, B ends up selected and A not. Without toggle the selection was emptied above and
        // the whole group ends up selected.
        if (toggle)
            versions->ToggleSlotSelection(name);
        else if (!versions->ContainsSelectedSlot(name))
            versions->SelectSlot(name);
    }
}

// Works out the clicked row and column, lets the matching branch change the rows and the versions
// data, then notifies the table's subject, finalises the selection and rebuilds the preview. A
// click on the sort area and one taken by the preview leave early.
void TBUIVersionsPanelTableEventHander::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // The query hands over one reference, which the InterfacePtr takes and releases when the click
    // is done.
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!event || !view || !model || !controller || !versions) return;
    const UIDRef document = ::GetUIDRef(versions.get());
    const PMPoint where = controller->GetEventLocation(view, event);
    int32 x = VersionsClickWhole(where.X());
    const int32 y = VersionsClickWhole(where.Y());
    // The preview lies over the rows: what it takes goes no further.
    if (controller->HitTestImageSprites(x, y)) {
        if (controller->ClickImageSprite(event, x, y, doubleClick)) {
            controller->ForceRedraw(nullptr, kTrue);
            return;
        }
    }
    const bool16 shift = (event->GetModifiers() & ModifierKeys::kShift) ? kTrue : kFalse;
    const int32 header = model->GetHeaderHeight();
    if (y <= header - 20 || model->GetCellHeight() <= 0) return;
    // Adding the top row turns a position on screen into a table index. With a header height of
    // 20, cells 20 high and top row 3, y 65 gives (65 - 20) / 20 + 3 = 5.
    const int32 index = (y - header) / model->GetCellHeight() + model->GetViewTopRow();
    // From here on x includes the slot scroll when it lies in the slot area. The preview's hit
    // test above needed the unscrolled x, so it has to come first.
    const int32 column = ColumnCode(x, versions->GetFirstVisibleSlot());
    versions->SetSelectedRow(index);
    versions->SetSelectedColumn(column);
    // Emptied first, so that a click below the last row does not leave the name of an earlier one
    // behind.
    versions->SetSelectedVersionName(PMString());
    auto* row = TBUIVersionsPanelTableRow::From(model->GetRow(index));
    bool tell = row != nullptr;
    // The changes below rebuild the table when their notices arrive: the clicked row is kept
    // alive and its name copied until the click is done.
    VersionsClickKeptRow kept(row);
    const PMString name = row ? row->GetName() : PMString();
    if (row) {
        versions->SetSelectedVersionName(name);
        // A local copy: the `slot` reference taken from it further down has to stay valid through
        // a drag, which may change the versions data.
        const K2Vector<PMString> slots = versions->GetSlotNames();
        // Uses the x that ColumnCode has already scrolled. -1 stands for a click left of the
        // slots, and a click right of the last slot fails the range check below.
        const int32 slotIndex = x > kVersionsClickOrigin ? (x - kVersionsClickOrigin) / kVersionsClickPitch : -1;
        const bool hasSlot = slotIndex >= 0 && slotIndex < static_cast<int32>(slots.size());
        if (column == 1 && !row->IsHeaderRow()) {
            if (row->IsCommonLayerRow()) {
                row->SetVisible(!row->IsVisible());
                versions->Process_BaseVisibleState(row->IsVisible());
            } else {
                // Showing a version without shift shows it alone; hiding one, or clicking with
                // shift, touches only the clicked version. With A, B and C in the table and B
                // hidden, a plain click on B lists A off, B off, C off and then B on, so the
                // clicked version's final state must stay last in the list.
                const int16 show = row->IsVisible() ? 0 : 1;
                K2Vector<ITBVersionData::Version> states;
                if (show && !shift)
                    VersionsClickEachRow(model.get(), [&states](TBUIVersionsPanelTableRow* each) {
                        if (each->IsHeaderOrCommonLayerRow()) return;
                        each->SetVisible(0);
                        states.push_back(ITBVersionData::Version(each->GetName(), kFalse, kTrue, kFalse));
                    });
                row->SetVisible(show);
                states.push_back(ITBVersionData::Version(name, show, kTrue, kFalse));
                versions->Process_VersionVisibleState(states);
            }
            versions->RedrawAllPanels();
        } else if (column == 2 && !row->IsHeaderRow()) {
            if (!row->IsVisible()) row->SetVisible(1);
            // One row at most carries the active layer mark, so the marks of all rows are cleared
            // before the clicked one gets its own.
            VersionsClickEachRow(model.get(), [](TBUIVersionsPanelTableRow* each) {
                each->SetActiveLayerRow(0);
                each->SetSelected(kFalse);
            });
            row->SetActiveLayerRow(1);
            row->SetSelected(kTrue);
            versions->ActivateAndShowLayer(name, kTrue);
            versions->RedrawAllPanels();
        } else if (column == 3 && !row->IsHeaderRow()) {
            // A layer is made only when the row has none and the document has none of that name
            // either; it is activated only if it could be created. Otherwise the click changes no
            // layer.
            Utils<ITBLayoutUtils> layout;
            // The layer made and its activation are undone together.
            CmdUtils::SequenceContext sequence;
            if (!row->HasLayer() && layout && !layout->DoesLayerExist(document, name) &&
                layout->CreateNewLayer(document, name, nullptr))
                versions->ActivateAndShowLayer(name, kTrue);
        } else {
            // This branch also takes clicks on header rows in the three left columns, since the
            // branches above accept only other rows.
            const bool inSlot = x > kVersionsClickOrigin;
            const bool wasSelected = row->IsSelected() != 0;
            K2Vector<PMString> headers;
            versions->GetHeaderFieldNames(headers);
            // Index of the lowest header level, the one whose cells stand for single slots; the
            // levels above it stand for groups of slots. It is -1 when there are no header fields.
            const int32 last = static_cast<int32>(headers.size()) - 1;
            // The sort control takes x 181 to 199 of the lowest header row. It sends its own
            // change notice and returns, so neither the usual click notice nor the finalising
            // steps at the end run for it.
            if (x > kVersionsClickOrigin - 20 && x < kVersionsClickOrigin && row->GetHeaderLevel() == last &&
                row->IsHeaderRow()) {
                versions->ChangeSortDirection();
                InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
                if (subject) subject->Change(kTBUIVersionsTableClickMessage, IID_ITBUIVERSIONSSORTCHANGE, this);
                controller->ForceRedraw(nullptr, kTrue);
                return;
            }
            if (row->IsHeaderRow()) {
                // A header click acts on whole columns: this part settles which slots are
                // selected, and the loop after it selects the rows.
                if (inSlot && hasSlot) {
                    const int32 level = row->GetHeaderLevel();
                    if (!shift) {
                        if (level == last) {
                            if (!versions->ContainsSelectedSlot(slots[slotIndex])) versions->SelectSlot(slots[slotIndex]);
                            versions->ClearSelectedVersions();
                        } else if (level < last) {
                            SelectSlotGroup(versions.get(), row, slotIndex, kFalse);
                        }
                    } else if (level == 0) {
                        SelectSlotGroup(versions.get(), row, slotIndex, kTrue);
                    } else {
                        versions->ToggleSlotSelection(slots[slotIndex]);
                    }
                    // Header rows are marked too, so that the column shows as selected from top to
                    // bottom, but only the other rows have a version name to pass on to the data.
                    VersionsClickEachRow(model.get(), [&versions](TBUIVersionsPanelTableRow* each) {
                        each->SetSelected(kTrue);
                        if (!each->IsHeaderRow()) versions->SetSelectedVersions(each->GetName(), kFalse, kTrue);
                    });
                    bool16 patient = kFalse;
                    // Above the lowest level a drag only shows the frames of the selected cells;
                    // on the lowest level it moves the slot in all versions. Both read the
                    // selection or the data, so they have to follow the changes above.
                    if (!shift && IsUserStartingDrag(event, patient)) {
                        if (level < last)
                            FramePreview(versions.get());
                        else
                            SlotDrag(versions.get(), event->GlobalWhere(), level == last ? kTrue : kFalse);
                    }
                }
            } else if (!inSlot) {
                // With shift only the clicked row changes over and the other rows keep their
                // state; without it the clicked row becomes the only one selected. Either way the
                // selection then spans all slots, as the name area belongs to no single one.
                if (shift) {
                    row->SetSelected(!wasSelected);
                    versions->SetSelectedVersions(name, kFalse, row->IsSelected());
                } else {
                    VersionsClickEachRow(model.get(), [](TBUIVersionsPanelTableRow* each) { each->SetSelected(kFalse); });
                    row->SetSelected(kTrue);
                    versions->SetSelectedVersions(name, kTrue, kTrue);
                }
                versions->SetSelectedSlots(slots);
            } else if (hasSlot) {
                const PMString& slot = slots[slotIndex];
                if (shift) {
                    // The selection is rows crossed with slots, so a single cell cannot be taken
                    // out of a larger block. With rows A and B and two slots selected, a
                    // shift-click on a selected cell changes nothing; with only one slot selected
                    // it takes out the clicked row. Both counts must be taken before anything is
                    // changed.
                    const int32 selectedSlots = versions->CountSelectedSlots();
                    int32 selectedRows = 0;
                    VersionsClickEachRow(model.get(), [&selectedRows](TBUIVersionsPanelTableRow* each) {
                        if (each->IsSelected()) ++selectedRows;
                    });
                    if (versions->ContainsSelectedSlot(slot)) {
                        if (row->IsSelected()) {
                            if (selectedRows == 1) {
                                row->SetSelected(kFalse);
                                versions->DeselectSlot(slot);
                            } else if (selectedSlots == 1) {
                                row->SetSelected(kFalse);
                            }
                        } else {
                            row->SetSelected(kTrue);
                        }
                    } else {
                        if (!row->IsSelected()) row->SetSelected(kTrue);
                        versions->SelectSlot(slot);
                    }
                    versions->SetSelectedVersions(name, kFalse, row->IsSelected());
                } else {
                    // A plain click reduces the selection to this one cell before a drag can
                    // start, so the drag begins with its source cell marked.
                    versions->ClearSelectedSlots();
                    versions->SelectSlot(slot);
                    VersionsClickEachRow(model.get(), [](TBUIVersionsPanelTableRow* each) { each->SetSelected(kFalse); });
                    row->SetSelected(kTrue);
                    bool16 patient = kFalse;
                    if (IsUserStartingDrag(event, patient)) SlotDrag(versions.get(), event->GlobalWhere(), kFalse);
                    versions->SetSelectedVersions(name, kTrue, kTrue);
                }
                // Only a slot cell reacts further to a double click: its version's layer is
                // activated and the frames of the cell are selected in the document.
                if (doubleClick) {
                    versions->ActivateAndShowLayer(name, kFalse);
                    versions->SelectSlotFrames(VersionSlot(name, slot));
                }
            }
        }
    }
    if (tell) {
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (!subject) return;
        subject->Change(doubleClick ? kTBUIVersionsTableDoubleClickMessage : kTBUIVersionsTableClickMessage,
                        IID_ITBUIVERSIONSTABLECLICK, this);
    }
    // Runs after the notice, once the branches have settled the selection. If the command cannot
    // be had, the step is skipped and the preview is still rebuilt.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> finalise(commands ? commands->QueryTBFinaliseSelectionCmd(model.get()) : nullptr);
    if (finalise) commands->ProcessCommand(finalise);
    // The old preview has to go before the new one is added, or the two would lie over each other.
    controller->ClearImageSprites();
    TBUIVersionsPanelImageSprite::AddFor(versions.get(), model.get(), controller.get(), view->GetFrame());
    controller->ForceRedraw(nullptr, kTrue);
}

namespace {

// Tells whether the pagination utilities are available at all; FramePreview and SlotDrag do
// nothing without them.
bool VersionsDragHasPagination()
{
    Utils<IPMUnknown> pagination(IID_ITBPAGINATIONUTILS);
    return pagination.get() != nullptr;
}

// The slot column under a point of the table (its own coordinates, as the clicks take them)
// and its centre x (the scroll not applied).
bool VersionsDragSlotUnder(ITBVersionData* versions, const PMPoint& point, PMString& slot, PMReal& centre)
{
    const K2Vector<PMString>& slots = versions->GetSlotNames();
    const double offset = ToDouble(point.X()) - kVersionsClickOrigin;
    // Has to be tested before the cast, which cuts towards zero and would turn an offset of -5
    // into column 0.
    if (offset < 0) return false;
    const int32 column = static_cast<int32>(offset / kVersionsClickPitch);
    if (column >= static_cast<int32>(slots.size())) return false;
    slot = slots[static_cast<size_t>(column)];
    // For x 245 the offset is 45 and the column 2, so the centre is 200 + 40 + 10 = 250.
    centre = kVersionsClickOrigin + kVersionsClickPitch * column + kVersionsClickPitch / 2;
    return true;
}

// The row under a point of the table: its name (empty for a header row) and its centre y.
bool VersionsDragRowUnder(ITBTableController* model, const PMPoint& point, PMString& version, PMReal& centre)
{
    if (model->GetCellHeight() <= 0) return false;
    const double offset = ToDouble(point.Y()) - model->GetHeaderHeight();
    if (offset < 0) return false;
    const int32 visible = static_cast<int32>(offset / model->GetCellHeight());
    // The top row counts only for the lookup; the centre below is a position on screen and leaves
    // it out. With a header height of 40, cells 20 high and y 75, the offset is 35, the visible
    // row 1 and the centre 40 + 20 + 10 = 70.
    auto* row = TBUIVersionsPanelTableRow::From(model->GetRow(visible + model->GetViewTopRow()));
    if (!row) return false;
    version = row->IsHeaderRow() ? PMString() : row->GetName();
    centre = model->GetHeaderHeight() + visible * model->GetCellHeight() + 10;
    return true;
}

// The temporary frames a drag shows, taken away with the sequence they were made in.
class VersionsDragPreview {
public:
    VersionsDragPreview() : fSequence(CmdUtils::BeginAbortableCmdSeq()) {}
    ~VersionsDragPreview()
    {
        // Aborting undoes the commands run since the constructor, so nothing that is meant to last
        // may be done while an object of this class is alive.
        if (fSequence) CmdUtils::AbortCommandSequence(fSequence);
    }
    // Two objects with the same sequence would abort it twice.
    VersionsDragPreview(const VersionsDragPreview&) = delete;
    VersionsDragPreview& operator=(const VersionsDragPreview&) = delete;

    // The two slots the frames were made for. SlotDrag compares them with the current ones to see
    // whether the frames are out of date.
    PMString fSource;
    PMString fHovered;

private:
    IAbortableCmdSeq* fSequence;
};

// A cell counts as filled when it has at least one record; the instances are fetched only because
// the call returns both lists.
bool VersionsDragHasRecords(ITBVersionData* versions, const PMString& version, const PMString& slot)
{
    TBRefCountedList<ITBRecord> records;
    TBRefCountedList<VersionedInstance> instances;
    versions->GetSlotInfo(VersionSlot(version, slot), records, instances);
    return records.Length() > 0;
}

}  // namespace

// Shows the frames of all selected cells for as long as the button is held down. With two versions
// and three slots selected, six cells are asked for their frames.
void TBUIVersionsPanelTableEventHander::FramePreview(ITBVersionData* versions)
{
    if (!versions || !VersionsDragHasPagination()) return;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // Must exist before the first frame is made, so that the frames fall into its sequence and
    // disappear when the method returns.
    const VersionsDragPreview preview;
    const K2Vector<PMString> names = versions->GetSelectedVersions();
    const K2Vector<PMString> slots = versions->GetSelectedSlots();
    for (const PMString& name : names)
        for (const PMString& slot : slots) versions->CreateTextFrameForSlot(VersionSlot(name, slot));
    if (controller) controller->ForceRedraw(nullptr, kTrue);
    // Only the mouse moves are dropped: keys and clicks typed meanwhile wait their turn.
    while (IsMouseButtonDown()) PendingEvents::DiscardMouseMoves();
    if (controller) controller->ForceRedraw(nullptr, kTrue);
}

// Follows the mouse from a slot cell or slot header until the button is released, showing
// temporary frames and an arrow, and then carries out the move. A cell drag moves within one
// version, a header drag in all versions.
void TBUIVersionsPanelTableEventHander::SlotDrag(ITBVersionData* versions, const PMPoint& globalStart,
                                                 bool16 headerDrag)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!versions || !view || !model || !controller || !VersionsDragHasPagination() || !versions->CanMoveSlots())
        return;
    versions->RefreshInternalData(kFalse, kTrue);
    const PMPoint start = controller->GlobalToViewPoint(view, globalStart);
    PMString sourceSlot, sourceVersion;
    PMReal sourceX = 0, startY = 0;
    if (!VersionsDragSlotUnder(versions, start, sourceSlot, sourceX) ||
        !VersionsDragRowUnder(model, start, sourceVersion, startY))
        return;
    // An empty cell has nothing to move. A header drag is let through, because a header row has no
    // version of its own to look up.
    if (!headerDrag && !VersionsDragHasRecords(versions, sourceVersion, sourceSlot)) return;
    // Both start on the source, so a cell drag released without reaching another slot moves
    // nothing.
    PMString hoveredSlot = sourceSlot, hoveredVersion = sourceVersion;
    PMReal rowY = startY;
    std::unique_ptr<VersionsDragPreview> preview;
    while (IsMouseButtonDown()) {
        PendingEvents::DiscardMouseMoves();
        const PMPoint p = controller->GlobalToViewPoint(view, GetGlobalMouseLocation());
        // Takes away the arrow of the previous pass; without this each pass would leave one more
        // on the table.
        model->RemoveSprites(-1);
        PMString slot;
        PMReal slotX = 0;
        bool valid = VersionsDragSlotUnder(versions, p, slot, slotX);
        // Off the slots the last slot reached stays the target, and `valid` only keeps the arrow
        // from being drawn. The version is kept in the same way when the mouse leaves the rows.
        if (valid) hoveredSlot = slot;
        // Tells the arrow whether the target cell already has records: 1 for filled, 0 for empty.
        // A header drag looks at no single cell and keeps 1.
        int16 occupied = 1;
        if (!headerDrag) {
            PMString version;
            PMReal y = 0;
            if (VersionsDragRowUnder(model, p, version, y)) {
                hoveredVersion = version;
                rowY = y;
                occupied = VersionsDragHasRecords(versions, hoveredVersion, hoveredSlot) ? 1 : 0;
            } else {
                valid = false;
            }
        }
        // The frames are remade only when the target slot changes, not on every pass. The old
        // sequence is aborted here, before the next one begins, so that two are never open
        // together.
        if (preview && (preview->fSource != sourceSlot || preview->fHovered != hoveredSlot)) preview.reset();
        if (!preview) {
            preview = std::make_unique<VersionsDragPreview>();
            preview->fSource = sourceSlot;
            preview->fHovered = hoveredSlot;
            versions->CreateTextFrameForSlot(VersionSlot(sourceVersion, sourceSlot));
            if (hoveredSlot != sourceSlot && !hoveredSlot.IsEmpty())
                versions->CreateTextFrameForSlot(VersionSlot(sourceVersion, hoveredSlot));
        }
        // The arrow is drawn only along the starting row and towards another slot, since a drag
        // into another version's row moves nothing.
        if (valid && rowY == startY && hoveredVersion == sourceVersion && hoveredSlot != sourceSlot) {
            auto* arrow = new TBUIVersionsMoveSlotSprite(model, start);
            arrow->SetFlags(occupied, 1);
            arrow->SetEnd(PMPoint(slotX, rowY));
            // An overlay, so that the next pass's RemoveSprites takes it away again.
            model->AddOverlaySprite(arrow);
        }
        controller->ForceRedraw(nullptr, kTrue);
    }
    // The preview's sequence must be aborted before the move: a move made inside it would be
    // undone together with the temporary frames.
    preview.reset();
    model->RemoveSprites(-1);
    controller->ForceRedraw(nullptr, kTrue);
    // Released over another version, a cell drag is dropped. A header drag never changes the
    // hovered version and always passes.
    if (hoveredVersion != sourceVersion) return;
    PMString error;
    bool16 moved = kTrue;
    if (headerDrag)
        moved = versions->MoveSlotInAllVersions(sourceSlot, hoveredSlot, error);
    else if (hoveredSlot != sourceSlot)
        moved = versions->MoveSlot(sourceVersion, sourceSlot, hoveredSlot, error);
    // A failed move without a message stays silent.
    if (!moved && !error.IsEmpty()) {
        // The text is shown as it stands and is not looked up as a translation key.
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
    }
    versions->RefreshInternalData(kFalse, kTrue);
}

// Opens the context menu only over cells that are already selected; the right click itself never
// changes the selection.
bool16 TBUIVersionsPanelTableEventHander::RButtonDn(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (controller) controller->StampActivation();
    InterfacePtr<ITBUIRightMouseMenuContext> context(this, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!event || !model || !controller || !context || !view) return kFalse;
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!versions) return kTrue;
    context->Reset();
    const PMPoint where = controller->GetEventLocation(view, event);
    int32 x = VersionsClickWhole(where.X());
    const int32 y = VersionsClickWhole(where.Y());
    if (model->GetCellHeight() <= 0) return kTrue;
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    const int32 column = ColumnCode(x, versions->GetFirstVisibleSlot());
    // A negative index, from a point above the rows, is not passed to the table.
    TBTableRow* row = index >= 0 ? model->GetRow(index) : nullptr;
    if (!row || !row->IsSelected()) return kTrue;
    const K2Vector<PMString>& slots = versions->GetSlotNames();
    // Slot codes start at 5, so code 7 is slot 2. Codes 0 to 4 give a negative number, and there a
    // selected row alone is enough for the menu.
    const int32 slot = column - 5;
    if (slot >= 0 && slot < static_cast<int32>(slots.size()) && !versions->IsSlotSelected(slots[slot])) return kTrue;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus)
        menus->PopUpMenu(PMString(kTBUIVersionsPanelMenuPath, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                         this);
    return kTrue;
}

bool16 TBUIVersionsPanelTableEventHander::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !controller) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    // The precise delta is used only when the line delta is zero in both directions.
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    // Fractions are cut off: 2.4 scrolls by 2.
    const int32 dx = static_cast<int32>(delta.X().GetValue());
    const int32 dy = static_cast<int32>(delta.Y().GetValue());
    bool16 moved = kFalse;
    const auto scroll = [&](int32 direction, int32 horizontal, int32 vertical) {
        int32 h = horizontal, v = vertical;
        if (controller->ScrollBy(direction, &h, &v, kTBUIVersionsSlotScrollBarWidgetID,
                                 kTBUIVersionsTableScrollBarWidgetID, kTrue))
            moved = kTrue;
    };
    // The sign picks the direction and the amount is passed on as a positive number, so dy -3
    // scrolls down by 3. One event may scroll both ways, with a single redraw at the end.
    if (dx > 0) scroll(ITBUITableController::kLeft, dx, 0);
    if (dx < 0) scroll(ITBUITableController::kRight, -dx, 0);
    if (dy > 0) scroll(ITBUITableController::kUp, 0, dy);
    if (dy < 0) scroll(ITBUITableController::kDown, 0, -dy);
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
