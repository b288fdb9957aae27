/*
 * Turns mouse presses and wheel turns on a dialog's option table into row selection, notifications
 * and scrolling. A press is measured against the header height: above that edge it is just
 * reported, below it the row is worked out, selected through the virtual SelectClickedRow, redrawn
 * and then reported through the boss's subject. The multi-select class replaces that one step and
 * carries an anchor row from click to click, so the result of a Shift click depends on the clicks
 * before it.
 */
#include "TBUIOptionsTableEventHander.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <cmath>

bool16 TBUIOptionsTableEventHander::Click(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // A press is reported as handled even when an interface is missing, but then nothing is
    // selected or told.
    if (!view || !model || !controller || !event) return kTrue;
    const int32 y = static_cast<int32>(ToDouble(controller->GetEventLocation(view, event).Y()));
    const int32 header = model->GetHeaderHeight();
    if (y < header) {
        Tell(doubleClick ? kHeaderDoubleClickMessage : kHeaderClickMessage);
        return kTrue;
    }
    // On the header's lower edge the click belongs to neither.
    if (y == header) return kTrue;
    const int32 height = model->GetCellHeight();
    if (height <= 0) return kTrue;
    // With a header of 20, cells 18 high, top row 5 and y 57, 37 / 18 gives 2 and the click lands
    // on row 7.
    SelectClickedRow(model, (y - header) / height + model->GetViewTopRow());
    controller->ForceRedraw(nullptr, kTrue);
    // Told last, so observers already find the new selection in the model.
    Tell(doubleClick ? kRowDoubleClickMessage : kRowClickMessage);
    return kTrue;
}

void TBUIOptionsTableEventHander::SelectClickedRow(ITBTableController* model, int32 row)
{
    // GetRow returning nil past the last row is what ends this loop.
    for (int32 i = 0; TBTableRow* each = model->GetRow(i); ++i) each->SetSelected(kFalse);
    if (TBTableRow* clicked = model->GetRow(row)) clicked->SetSelected(kTrue);
}

void TBUIOptionsTableEventHander::Tell(uint32 message)
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(MessageID(message), IID_ITBUITABLECLICK, this);
}

bool16 TBUIOptionsTableEventHander::MouseWheel(IEvent* event)
{
    if (!event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    if (!controller || !model) return kFalse;
    // The model keeps the horizontal bar in its event handler class slot, the vertical one in
    // its control view class slot.
    const WidgetID hBar(static_cast<uint32>(model->GetEventHandlerClassID()));
    const WidgetID vBar(static_cast<uint32>(model->GetControlViewClassID()));
    ScrollTableByWheel(controller, event, hBar, vBar);
    return kTrue;
}

void TBUIOptionsTableMultiSelectEventHandler::SelectClickedRow(ITBTableController* model, int32 row)
{
    const bool16 shift = IsShiftKeyPressed();
    // The selected span has to be read before the rows are cleared below; -1 means no selected row
    // was found.
    int32 first = -1;
    int32 last = -1;
    if (shift)
        for (int32 i = 0; TBTableRow* each = model->GetRow(i); ++i)
            if (each->IsSelected()) {
                if (first < 0) first = i;
                last = i;
            }
    // With Command held the old rows stay selected and a Shift span is added to them.
    if (!IsCommandKeyPressed())
        for (int32 i = 0; TBTableRow* each = model->GetRow(i); ++i) each->SetSelected(kFalse);
    if (IsShiftKeyPressed()) {
        // Without an anchor the span starts at the table's first row: a Shift click on row 4
        // selects rows 0 to 4.
        if (fAnchorRow == -1) {
            first = 0;
            last = row;
        } else if (first >= 0 && last >= 0 && last >= first) {
            if (first == fAnchorRow && row > first && first != last) {
                // Past the span's last row the span runs from its anchored first row to the
                // click, instead of turning inside out and selecting nothing.
                if (row > last)
                    last = row;
                else
                    first = row;
            } else if (row < first) {
                // A click above the span stretches it upwards: rows 3 to 5 and a click on row 1
                // give 1 to 5.
                first = row;
            } else if (last == fAnchorRow && row < last && first != last) {
                last = row;
            } else if (row > last) {
                last = row;
            }
        }
        if (first >= 0 && last >= 0 && last >= first)
            for (int32 i = first; i <= last; ++i)
                if (TBTableRow* each = model->GetRow(i)) each->SetSelected(kTrue);
    }
    fAnchorRow = row;
    TBTableRow* clicked = model->GetRow(row);
    if (!clicked || IsShiftKeyPressed()) return;
    if (IsCommandKeyPressed()) {
        clicked->SetSelected(clicked->IsSelected() ? kFalse : kTrue);
        // Reads the state just toggled; turning a row off drops the anchor, so the next Shift
        // click starts from row 0.
        fAnchorRow = clicked->IsSelected() ? row : -1;
    } else {
        clicked->SetSelected(kTrue);
    }
}

REGISTER_IMPLEMENTATION(TBUIOptionsTableEventHander, kTBUIOptionsTableEventHanderImpl)
REGISTER_IMPLEMENTATION(TBUIOptionsTableMultiSelectEventHandler, kTBUIOptionsTableMultiSelectEventHandlerImpl)
