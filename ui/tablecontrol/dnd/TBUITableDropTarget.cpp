/*
 * Judges a drag over a table, follows the pointer from row to row and sends the drop to the code
 * for what was dragged. CouldAcceptTypes leaves the source's table in fSourceTableController, nil
 * for plain page items, and DoDragWithin keeps fDropRow up to date. ProcessDragDropCommand and its
 * helpers read these two members instead of working out the row or source again, so a drop relies
 * on both earlier steps having run. The table's own drag word is read anew at each stage and can
 * change the course of all three.
 */
#include "TBUITableDropTarget.h"

#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBGroupRow.h"
#include "TBMoveProductSprite.h"
#include "TBTableRow.h"
#include "TBUIDropTargetSprite.h"
#include "TBUIID.h"
#include "TBUITableDragWords.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/CursorSpec.h"
#include "ui/IControlView.h"
#include "ui/ICursorMgr.h"
#include "ui/UIIDs.h"
#include "user/ModifierKeys.h"

#include <cmath>

namespace {

using TBUITableDragWords::kField;
using TBUITableDragWords::kImage;
using TBUITableDragWords::kProducts;
using TBUITableDragWords::kRules;
using TBUITableDragWords::kRuleSets;

// The sprites of a table's row feedback: a row drop's insertion bar and a drop onto a row.
constexpr int32 kDropFeedbackKinds = TBMoveProductSprite::kKind | TBUIDropTargetSprite::kKind;
// The host's cursor over a table that takes the drag.
constexpr int32 kDropCursorID = 370;

// A boss without a flavour holder gives kNoFlavor, so callers can compare the result with a drag
// word without a null test.
PMFlavor DropTargetWordOf(const IPMUnknown* boss)
{
    InterfacePtr<IFlavorHolder> holder(boss, IID_IFLAVORHOLDER);
    return holder ? holder->GetDragFlavor() : kNoFlavor;
}

InterfacePtr<ITBTableController> QueryDropTargetModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

// The source's model table controller, queried on the source itself; not counted: the
// source's boss keeps it while the drag lasts.
ITBTableController* DirectSourceModel(const IPMUnknown* source)
{
    InterfacePtr<ITBTableController> model(source, IID_ITBTABLECONTROLLER);
    return model.get();
}

// The response says copy even for rows that may end up moved: ProcessDragDropCommand settles copy
// or move at the drop.
DragDropTargetResponse DropTargetAccepts()
{
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, kNoFlavor};
}

}  // namespace

DragDropTargetResponse TBUITableDropTarget::CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                                             IDragDropController*) const
{
    // The member outlives a single drag. Without this reset, page items accepted after a table
    // drag would still find the earlier source here, and ProcessDragDropCommand would treat them
    // as rows from a panel.
    fSourceTableController = nullptr;
    InterfacePtr<IFlavorHolder> own(this, IID_IFLAVORHOLDER);
    if (own) {
        const PMFlavor word = own->GetDragFlavor();
        // This table drags an image, or selected cells: neither comes back into it.
        if (word == kImage) return kWontAcceptTargetResponse;
        if (word == kProducts) {
            // Rows and cells both write the products word; the UI-wide drag state tells them
            // apart. Without that state the drag is refused.
            InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
            if (!state || state->IsTableRowDragInProgress() == 0) return kWontAcceptTargetResponse;
        }
        if (word == kRules) {
            // The source is noted before the page-item test, whose answer still decides whether
            // the drag is taken.
            fSourceTableController = DirectSourceModel(source);
            return AcceptPageItems(items, source);
        }
        if (word == kRuleSets) {
            if (DropTargetWordOf(source) == kRuleSets) return kWontAcceptTargetResponse;
            fSourceTableController = DirectSourceModel(source);
            return DropTargetAccepts();
        }
    }
    // The checks above read this table's own word; this one reads the source's, which catches an
    // image dragged out of another table.
    InterfacePtr<IFlavorHolder> theirs(source, IID_IFLAVORHOLDER);
    if (theirs && theirs->GetDragFlavor() == kImage) return kWontAcceptTargetResponse;
    InterfacePtr<ITBPanelUtils> sourcePanel(source, IID_ITBPANELUTILS);
    if (sourcePanel) {
        InterfacePtr<ITBPanelUtils> ownPanel(this, IID_ITBPANELUTILS);
        InterfacePtr<ITBProject> ownProject(ownPanel ? ownPanel->QueryProject() : nullptr);
        InterfacePtr<ITBProject> sourceProject(sourcePanel->QueryProject());
        // Both panels must show the same project object. Testing ownProject first keeps two
        // missing projects from comparing as equal.
        if (!ownProject || ownProject != sourceProject) return kWontAcceptTargetResponse;
        InterfacePtr<ITBTableController> sourceModel(sourcePanel->QueryTableController());
        // A borrowed pointer: sourceModel gives up its reference at the end of this block, so the
        // member is usable only while the source itself keeps its controller.
        fSourceTableController = sourceModel.get();
        return DropTargetAccepts();
    }
    return AcceptPageItems(items, source);
}

DragDropTargetResponse TBUITableDropTarget::AcceptPageItems(DataObjectIterator* items,
                                                            const IDragDropSource* source) const
{
    // A list box's items are not page items of a layout, whatever it offers.
    InterfacePtr<IPMUnknown> listBox(source, IID_ILISTBOXCONTROLLER);
    if (listBox || !items) return kWontAcceptTargetResponse;
    return items->DataExists(kPageItemFlavor) ? items->FlavorExistsWithPriorityInAllObjects(kPageItemFlavor)
                                              : kWontAcceptTargetResponse;
}

void TBUITableDropTarget::DoDragWithin(const PMPoint& where)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view) return;
    const PMFlavor word = DropTargetWordOf(this);
    bool rulesMode = false;
    if (word == kRules) {
        InterfacePtr<IBoolData> busy(this, IID_IBOOLDATA);
        // While this flag is set, a rules drag neither scrolls nor changes fDropRow.
        if (busy && busy->Get()) return;
        rulesMode = true;
    }
    // A column of this table is being moved: its own drag shows the feedback.
    if (word == kField) return;
    InterfacePtr<ITBTableController> model(QueryDropTargetModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!model || !controller) return;
    // Done on each move that gets this far, ahead of the same-row return below.
    controller->ClearImageSprites();
    const PMPoint point = view->GlobalToView(where);
    int32 dx = 0;
    int32 dy = 0;
    bool16 scrolled = kFalse;
    int32 directions = controller->GetAutoScrollDirections(point, &dx, &dy);
    if (directions) {
        // Rows come in between rows: only the vertical scroll helps to reach one.
        directions &= ~(ITBUITableController::kLeft | ITBUITableController::kRight);
        scrolled = controller->ScrollBy(directions, &dx, &dy, ITBUITableController::kHorizontalScrollBarID,
                                        ITBUITableController::kVerticalScrollBarID, kFalse);
    }
    // A cell height of zero or less is replaced by 1, which keeps the division below defined.
    const double cell = model->GetCellHeight() > 0 ? model->GetCellHeight() : 1;
    // Worked out after the scroll, so the current top row counts. With a header of 20, cells of 15
    // and top row 4, a y of 70 gives 50 / 15 + 4 = 7.33, row 7. Truncation goes toward zero, so
    // with top row 0 a y of 10 gives -0.67 and row 0. Nothing limits the result to existing rows;
    // the functions that look up the drop row check the range themselves.
    const int32 row = static_cast<int32>(
        std::trunc((ToDouble(point.Y()) - model->GetHeaderHeight()) / cell + model->GetViewTopRow()));
    // On the same row there is no new feedback to paint, but a scroll has shifted the rows and
    // still needs a redraw.
    if (row == fDropRow) {
        if (scrolled) controller->ForceRedraw(nullptr, kTrue);
        return;
    }
    enum class Feedback { kNone, kInsertion, kOntoRow } feedback = rulesMode ? Feedback::kInsertion : Feedback::kNone;
    if (fSourceTableController) {
        // Set early because GetRecordAtDropRow reads fDropRow, not the local. Rows from a table
        // get the insertion bar over a record row; over other rows they get no feedback, unless
        // this is a rules drag, which starts out with the bar.
        fDropRow = row;
        if (GetRecordAtDropRow()) feedback = Feedback::kInsertion;
    } else if (feedback == Feedback::kNone) {
        feedback = Feedback::kOntoRow;
    }
    if (feedback != Feedback::kNone) {
        ITBTableSprite* sprite = feedback == Feedback::kInsertion
                                     ? static_cast<ITBTableSprite*>(new TBMoveProductSprite(controller, row))
                                     : new TBUIDropTargetSprite(controller, row);
        // Painted once: the feedback stays on screen until the table is next drawn.
        model->SetOverlaySprite(sprite, kDropFeedbackKinds);
        controller->ForceRedraw(nullptr, kTrue);
        model->RemoveSprites(kDropFeedbackKinds);
    }
    fDropRow = row;
}

void TBUITableDropTarget::DoDragLeave()
{
    // DoDragWithin has already taken its sprites off the model, so one redraw wipes what they
    // painted. Setting the row to -1 lets a drag that comes back over the same row paint its
    // feedback again.
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
    fDropRow = -1;
}

void TBUITableDropTarget::DoDragSetCursor()
{
    if (ICursorMgr* cursors = GetCursorMgr()) cursors->SetCursor(CursorSpec{kDropCursorID, kDefaultCursor.fPlugin});
}

ErrorCode TBUITableDropTarget::ProcessDragDropCommand(IDragDropController* controller, const PMPoint&,
                                                      const DragDropTargetResponse&)
{
    // Has to come before the source test: CouldAcceptTypes can note a source table for rule sets
    // too, and they would otherwise be handled as rows.
    if (DropTargetWordOf(this) == kRuleSets) return DropRuleSet();
    if (fSourceTableController) {
        // DropRowsFromPanel takes the opposite sense, whether the source keeps its rows. A drop
        // back on the source or the move modifiers pass kFalse; any other drop, or a missing
        // controller, passes kTrue and copies.
        const bool16 move = controller && (controller->IsMoveByModifiers() || controller->IsDropOnSource());
        return DropRowsFromPanel(move ? kFalse : kTrue);
    }
    return DropPageItems(controller);
}

ErrorCode TBUITableDropTarget::DropPageItems(IDragDropController* controller)
{
    // The drag's data must be brought in before the target handler's scrap is read below.
    if (!controller || controller->InternalizeDrag(kPageItemFlavor) != kSuccess) return kFailure;
    IDataExchangeHandler* handler = controller->GetTargetHandler();
    if (!handler) return kFailure;
    const UIDList items = handler->GetScrap().fItems;
    if (items.IsEmpty() || items[0] == kInvalidUID) return kFailure;
    // A row has one type, so at most one of these two lookups succeeds. Shift is read here, at the
    // drop, and matters only for a group. A drop on any other row, or outside the rows, ends in
    // kFailure.
    if (TBGroupRow* group = GetGroupRowAtDropRow()) return DropItemsOnGroup(group, items, IsShiftKeyPressed());
    if (ITBRecord* record = GetRecordAtDropRow()) return DropItemsOnRecord(record, items);
    return kFailure;
}

int32 TBUITableDropTarget::DropRuleSet() const
{
    InterfacePtr<ITBTableController> model(QueryDropTargetModel(this));
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!model || !front) return 1;
    // What a rule-set drop should do is not settled: it answers whether a row lies above.
    return fDropRow - 1 >= 0 && model->GetRow(fDropRow - 1) ? 0 : 1;
}

TBGroupRow* TBUITableDropTarget::GetGroupRowAtDropRow() const
{
    InterfacePtr<ITBTableController> model(QueryDropTargetModel(this));
    // Covers both ends: -1 after the pointer has left, and rows past the last one, which
    // DoDragWithin can store when the pointer is below the table's content.
    if (!model || fDropRow < 0 || fDropRow >= model->GetNumberOfRows()) return nullptr;
    TBTableRow* row = model->GetRow(fDropRow);
    // The row type is what justifies the static_cast, so the test must stay ahead of it.
    return row && row->GetRowType() == TBTableRow::kTwistableRow ? static_cast<TBGroupRow*>(row) : nullptr;
}

// DoDragWithin also uses this to decide whether the insertion bar is shown, so a change to which
// rows count here changes the feedback as well as the drop.
ITBRecord* TBUITableDropTarget::GetRecordAtDropRow() const
{
    InterfacePtr<ITBTableController> model(QueryDropTargetModel(this));
    if (!model || fDropRow < 0 || fDropRow >= model->GetNumberOfRows()) return nullptr;
    TBTableRow* row = model->GetRow(fDropRow);
    return row && row->GetRowType() == TBTableRow::kPlainRow ? row->GetRowRecord() : nullptr;
}

// Ties the class to its implementation ID, through which the object model creates it for a boss.
REGISTER_IMPLEMENTATION(TBUITableDropTarget, kTBUITableDropTargetImpl)
