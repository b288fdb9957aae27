/*
 * Turns mouse input on the Panorama into script calls, selection changes and scrolling. A click is
 * converted to view coordinates, the data finds the entry there, the entry runs its function, and
 * only then is the selection updated and the view redrawn. The wheel moves the vertical bar and
 * passes the bar's resulting value to the data as its offset. The anchor remembers the last
 * clicked row, which decides the end of the range that a shift-click moves.
 */
#include "TBUIPanoramaEventHandler.h"

#include "ITBEPanorama.h"
#include "ITBEPanoramaData.h"
#include "TBUIID.h"
#include "TBUIPanoramaShared.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIPanoramaEventHandler, kTBUIPanoramaEventHandlerImpl)

bool16 TBUIPanoramaEventHandler::Click(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!event || !view) return kFalse;
    const PMPoint window = view->GlobalToWindow(event->GlobalWhere());
    const PMRect box = view->GetBBox();
    // Window coordinates become view coordinates: a click at 130.7 with the box's left at 30 gives
    // x 100.
    const int32 x = static_cast<int32>(std::trunc(ToDouble(window.X()))) - static_cast<int32>(ToDouble(box.Left()));
    const int32 y = static_cast<int32>(std::trunc(ToDouble(window.Y()))) - static_cast<int32>(ToDouble(box.Top()));
    InterfacePtr<ITBEPanoramaData> data(TBUIPanoramaShared::QueryData(this));
    ITBEPanorama* item = data ? data->FindPanoramaAt(x, y) : nullptr;
    if (!item) return kFalse;
    // Held while its function runs: the script may remove it.
    item->AddRef();
    if (doubleClick)
        item->HandleDoubleClick(x, y);
    else
        item->HandleClick(x, y);
    // Looked up after the script has run, since it may have added or removed entries. If the entry
    // itself is gone, the selection stays as the script left it.
    const int32 index = data->GetIndexOf(item);
    item->Release();
    if (index < 0) return kFalse;
    UpdateSelection(data, index);
    view->ForceRedraw(nullptr, kTrue);
    return kTrue;
}

// Multiple selection takes precedence over single selection; with neither set, a click clears the
// selection. The anchor moves to the clicked row in each case.
void TBUIPanoramaEventHandler::UpdateSelection(ITBEPanoramaData* data, int32 index)
{
    if (data->GetMultiSelect()) {
        if (IsShiftKeyPressed()) {
            const std::vector<int32> selected = data->GetSelectedIndices();
            // The indices come sorted, so the front is the lowest selected row and the back the
            // highest.
            int32 first = selected.empty() ? -1 : selected.front();
            int32 last = selected.empty() ? -1 : selected.back();
            // With no anchor yet, the range runs from the first row to the clicked one.
            if (fAnchor == -1) {
                first = 0;
                last = index;
            }
            // The end at the anchor moves, the other stays. With row 3 selected, a shift-click on
            // 6 gives 3 to 6 and puts the anchor at 6; another on 4 then shortens it to 3 to 4. If
            // nothing is selected but there is an anchor, both ends are -1 and the selection stays
            // empty.
            if (first >= 0 && last >= 0 && last >= first) {
                if (first == fAnchor && index > first && first != last) first = index;
                if (index < first) first = index;
                if (last == fAnchor && index < last && first != last) last = index;
                if (index > last) last = index;
            }
            if (first >= 0 && last >= 0 && last >= first) {
                data->ClearSelection();
                for (int32 i = first; i <= last; ++i) data->Select(i, kFalse);
            }
        } else if (IsCommandKeyPressed()) {
            if (data->IsSelected(index))
                data->Deselect(index);
            else
                data->Select(index, kFalse);
        } else {
            data->Select(index, kTrue);
        }
    } else if (data->GetSingleSelect()) {
        data->Select(index, kTrue);
    } else {
        data->ClearSelection();
    }
    fAnchor = index;
}

bool16 TBUIPanoramaEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBEPanoramaData> data(event ? TBUIPanoramaShared::QueryData(this) : nullptr);
    if (!event || !data) return kFalse;
    // A turn by lines first; a turn given only in precise units (a trackpad's) after.
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    if (delta.X() == 0 && delta.Y() == 0) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    // The fraction is dropped, so a turn of less than one unit does not scroll.
    const int32 dy = static_cast<int32>(ToDouble(delta.Y()));
    InterfacePtr<IPanelControlData> panel(TBUIPanoramaShared::QueryPanel(this));
    InterfacePtr<ICounterControlData> bar(TBUIPanoramaShared::QueryBar(panel, TBUIPanoramaShared::kVerticalBarID));
    if (!bar) return kTrue;
    const int32 before = bar->GetValue();
    const int32 step = bar->GetSmallIncrement();
    // A positive turn scrolls towards the top: from 40 with a step of 10, a turn of 2 asks for 20
    // and a turn of -2 for 60.
    if (dy > 0) bar->SetValue(before - step * dy, kFalse, kFalse);
    if (dy < 0) bar->SetValue(before + step * -dy, kFalse, kFalse);
    // The offset is read back from the bar, so it is the value the bar really holds and not the
    // one asked for.
    data->SetVerticalOffset(bar->GetValue());
    if (bar->GetValue() != before) data->Refresh(kTrue);
    return kTrue;
}
