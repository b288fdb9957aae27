/*
 * Turns mouse events on the preview table into folding, selecting, scrolling and the context menu.
 * Both kinds of left press go through one click routine, which works out the row under the
 * pointer, folds or unfolds if the press was on the triangle, and then selects the row. Folding
 * changes the table model itself: result rows are deleted from it or inserted into it behind their
 * options row. The state flag on the options row and the rows present in the model therefore have
 * to change together.
 */
#include "TBUICleansingOptionsPreviewTableEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUICleansingOptionsPreviewRow.h"
#include "TBUIDialogTableEvents.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsPreviewTableEventHandler, kTBUICleansingOptionsPreviewTableEventHandlerImpl)

namespace {

using PreviewEventsRow = TBUICleansingOptionsPreviewRow;
using PreviewEventsOptionsRow = TBUICleansingOptionsPreviewOptionsRow;

// Right limit of the strip that folds, in the coordinates of the event location. The row renderer
// draws the triangle from 5 to 21 and starts the label at 25.
constexpr int32 kPreviewTriangleRight = 20;

PreviewEventsOptionsRow* PreviewEventsPair(TBTableRow* row)
{
    return PreviewEventsRow::As<PreviewEventsOptionsRow>(row, PreviewEventsRow::kPreviewOptionsRowKind);
}

}  // namespace

// Expects a model that is not null and a pair whose state differs from `expanded`. Folding a pair
// that is already folded would delete the rows of whatever follows it, and unfolding twice would
// insert its results twice.
void TBUICleansingOptionsPreviewTableEventHandler::SetPairExpanded(ITBTableController* model, int32 index,
                                                                   bool16 expanded, ITBUITableController* redraw)
{
    PreviewEventsOptionsRow* pair = PreviewEventsPair(model->GetRow(index));
    if (!pair) return;
    pair->SetExpanded(expanded);
    if (redraw) redraw->ForceRedraw(nullptr, kTrue);
    const int32 results = pair->CountStoredResults();
    if (!expanded) {
        // The rows behind move up after each deletion, so the index stays put: for a pair at 4
        // with three results, row 5 is deleted three times.
        for (int32 j = 0; j < results; ++j) model->Delete(index + 1);
        return;
    }
    for (int32 j = 0; j < results; ++j) {
        auto* copy = new TBUICleansingOptionsPreviewResultRow();
        copy->CopyFrom(*pair->GetStoredResult(j));
        // Adding j keeps the stored order: for a pair at 4 the copies go in at 5, 6 and 7.
        model->Insert(index + 1 + j, copy);
    }
}

void TBUICleansingOptionsPreviewTableEventHandler::ExpandCollapseAll(bool16 expanded)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!model || !controller) return;
    // The table grows or shrinks during the walk, so the end is found by a null row and not by a
    // count taken beforehand. Freshly inserted result rows are visited next and passed over, since
    // they are no options rows.
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        PreviewEventsOptionsRow* pair = row->GetRowType() == TBTableRow::kPlainRow ? PreviewEventsPair(row) : nullptr;
        // Pairs already in the wanted state must be left out, as the fold routine relies on a real
        // change.
        if (pair && pair->IsExpanded() != expanded) SetPairExpanded(model, i, expanded);
    }
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUICleansingOptionsPreviewTableEventHandler::HandleClick(IEvent* event)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !subject || !model || !controller || model->GetCellHeight() <= 0) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 x = static_cast<int32>(std::trunc(where.X().GetValue()));
    const int32 y = static_cast<int32>(std::trunc(where.Y().GetValue()));
    if (y <= model->GetHeaderHeight()) return;
    // With a header of 20, cells of 20 and top row 5, a press at y = 65 gives 45 / 20 = 2, so row
    // 7. The test for a positive cell height above keeps this from dividing by zero.
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(index);
    if (!row) return;
    if (PreviewEventsOptionsRow* pair = PreviewEventsPair(row); pair && x < kPreviewTriangleRight) {
        if (IsOptionAltKeyPressed()) {
            // The pressed pair decides for all: if it was folded, every pair ends up unfolded.
            ExpandCollapseAll(!pair->IsExpanded());
        } else {
            SetPairExpanded(model, index, !pair->IsExpanded(), controller);
        }
        controller->ForceRedraw(nullptr, kTrue);
    }
    // Folding takes out result rows, not the pressed options row, so `row` still holds here even
    // where its index has shifted.
    TBUIDialogTableEvents::SelectPressedRow(model, row, event);
    controller->ForceRedraw(nullptr, kTrue);
}

bool16 TBUICleansingOptionsPreviewTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event);
    return kTrue;
}

// Treated as another press, so two quick presses on a triangle unfold the pair and fold it again.
bool16 TBUICleansingOptionsPreviewTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event);
    return kTrue;
}

bool16 TBUICleansingOptionsPreviewTableEventHandler::RButtonDn(IEvent* event)
{
    TBUIDialogTableEvents::PopUpContextMenu(event, this);
    return kTrue;
}

bool16 TBUICleansingOptionsPreviewTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !model || !controller) return kFalse;
    // No horizontal bar: the preview's rows are broken to its width.
    TBUIDialogTableEvents::Scroll(event, controller, false);
    return kTrue;
}
