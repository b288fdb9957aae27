/*
 * Starts the drags of a table's rows, cells and columns, and frames the selected rows for the drag
 * outline. The three drag functions share one path: write the drag word into the widget's flavour
 * holder, open the drag-state scopes, then pass the press to the handler behind
 * IID_ITBUIDRAGSTARTER. The order matters, because the word and the scopes have to be in place
 * when that handler runs. The scopes are locals, so they end as the function returns, after
 * LButtonDn has come back.
 */
#include "TBUITableDrags.h"

#include "ITBDSVFieldView.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUISelectedCellsHilighterSprite.h"
#include "TBUISpriteKinds.h"
#include "TBUITableDragWords.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"

namespace {

// Empty when the table has no controller access, so callers test the result before using it.
InterfacePtr<ITBTableController> QueryDragsModel(IPMUnknown* table)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

// The add modifier is the event's third.
bool16 HasAddModifier(IEvent* event)
{
    return event && event->CommandKeyDown() ? kTrue : kFalse;
}

}  // namespace

bool16 TBUITableDrags::HandOffRowDrag(IPMUnknown* table, IEvent* press, bool16 asPageItems)
{
    InterfacePtr<IFlavorHolder> holder(table, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableController> model(QueryDragsModel(table));
    if (!holder || !model) return kFalse;
    TBRefCountedList<TBTableRow> rows;
    // At most two: enough to tell one row from several.
    model->GetSelectedRows(rows, nullptr, nullptr, 2);
    const int32 selected = rows.Length();
    // True at first only for a non-empty selection; one row of another type clears it.
    bool componentsOnly = rows.Length() > 0;
    for (int32 i = 0; i < rows.Length(); ++i)
        if (rows.GetAt(i) && rows.GetAt(i)->GetRowType() != TBTableRow::kUncountedRow) componentsOnly = false;
    if (componentsOnly) return kFalse;
    // With asPageItems set, a count of 1 gives the page-item word; a count of 2, where the list
    // stops, means several rows and falls back to products.
    const bool single = asPageItems && selected == 1;
    holder->SetDragFlavor(single ? kPageItemFlavor : TBUITableDragWords::kProducts, 0);
    InterfacePtr<IEventHandler> starter(table, IID_ITBUIDRAGSTARTER);
    if (!starter) return kFalse;
    TBUIDragSourceScope code(single ? ITBUIDragState::kDragPageItems : ITBUIDragState::kDragRows);
    // Selected cells travel under the same products word, so the word alone does not mark a drag
    // of rows. The drop target's CouldAcceptTypes asks IsTableRowDragInProgress before it lets
    // products back into their own table.
    TBUIRowDragScope rowDrag;
    return starter->LButtonDn(press);
}

// Answers kTrue on every path, even where no drag could start, so the result does not tell whether
// one ran.
bool16 TBUITableDrags::DragSelectedCells(IPMUnknown* table, IEvent* press)
{
    InterfacePtr<ITBTableController> model(QueryDragsModel(table));
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IControlView> view(table, IID_ICONTROLVIEW);
    if (!model || !controller || !view) return kTrue;
    // The highlight goes with the drag, however the drag ends.
    struct Highlight {
        ITBTableController* fModel;
        ITBUITableController* fController;
        // Runs on every return after the highlight is set up, including the one for a missing
        // starter or flavour holder. The struct holds plain pointers; its object is declared after
        // the model and controller InterfacePtrs and is therefore destroyed before they release.
        ~Highlight()
        {
            fModel->RemoveSprites(TBUISpriteKind::kSelectedCellsHighlighter);
            fController->ForceRedraw(nullptr, kTrue);
        }
    };
    model->SetOverlaySprite(new TBUISelectedCellsHilighterSprite(model, view), TBUISelectedCellsHilighterSprite::kKind);
    const Highlight highlight{model.get(), controller.get()};
    // Draws the highlight now, before LButtonDn takes over for the length of the drag.
    controller->ForceRedraw(nullptr, kTrue);

    InterfacePtr<IEventHandler> starter(table, IID_ITBUIDRAGSTARTER);
    InterfacePtr<IFlavorHolder> holder(table, IID_IFLAVORHOLDER);
    if (!starter || !holder) return kTrue;
    holder->SetDragFlavor(TBUITableDragWords::kProducts, 0);
    // What an earlier drag's product-move and drop-target feedback left behind.
    model->RemoveSprites(TBUISpriteKind::kMoveProduct | TBUISpriteKind::kDropTarget);
    TBUIDragSourceScope code(ITBUIDragState::kDragPageItems);
    starter->LButtonDn(press);
    return kTrue;
}

bool16 TBUITableDrags::DragColumnField(IPMUnknown* table, IEvent* press, ITBDSVFieldView* fieldView)
{
    // Checked before anything is written, so a press without the modifier leaves the flavour
    // holder as it was.
    if (!HasAddModifier(press) || !fieldView) return kFalse;
    InterfacePtr<ITBTableController> model(QueryDragsModel(table));
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBPanelUtils> panel(table, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = definitions ? definitions->GetByName(fieldView->GetName()) : nullptr;
    if (!model || !controller || !definition) return kFalse;
    InterfacePtr<IFlavorHolder> holder(table, IID_IFLAVORHOLDER);
    if (!holder) return kFalse;
    holder->SetDragFlavor(TBUITableDragWords::kField, 0);
    TBUIDraggedFieldScope field(definition);
    InterfacePtr<IEventHandler> starter(table, IID_ITBUIDRAGSTARTER);
    if (!starter) return kFalse;
    TBUIDragSourceScope code(ITBUIDragState::kDragColumnField);
    starter->LButtonDn(press);
    return kTrue;
}

void TBUITableDrags::SelectedRowsOutline(const IPMUnknown* table, RectRegion& outline)
{
    // Cleared ahead of the checks, so an early return hands back an empty region and not the
    // caller's old one.
    outline.Clear();
    InterfacePtr<IFlavorHolder> holder(table, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IControlView> view(table, IID_ICONTROLVIEW);
    if (!holder || !model || !controller || !view) return;
    K2Vector<uint32> selected;
    model->GetIndexOfSelectedRows(selected);
    // Rows out of view have no frame; thousands of selected rows are not asked one by one.
    const int64 top = model->GetViewTopRow();
    // The end is exclusive: with top 100 and 20 exposed rows, indexes 100 to 119 pass. In 64 bits
    // the unsigned index compares by value with both bounds.
    const int64 end = top + model->GetNumberOfExposedRows();
    for (const uint32 index : selected) {
        if (index < top || index >= end) continue;
        PMRect rect;
        if (!controller->GetRowRect(static_cast<int32>(index), &rect)) continue;
        // Rows are laid out in the window; the host wants the outline on the screen.
        const PMRect global(view->WindowToGlobal(rect.LeftTop()), view->WindowToGlobal(rect.RightBottom()));
        RectRegion frame(global);
        // Cutting out the rectangle inset by 1 leaves just the border: a row from (10, 20) to
        // (110, 40) loses (11, 21) to (109, 39).
        frame.Subtract(PMRect(global.Left() + 1, global.Top() + 1, global.Right() - 1, global.Bottom() - 1));
        outline.Union(frame);
    }
}
