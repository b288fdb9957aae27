/*
 * Works out which row and slot lie under the pointer and builds the tip from their names. The
 * position is made relative to the view's box, divided by the row height and slot width, and moved
 * on by the scroll offsets, so it must use the same panel constants as the renderer. Each miss
 * ends in an empty string, and nothing is kept between calls.
 */
#include "TBUIVersionsPanelToolTip.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsPanelObserver.h"
#include "TBUIVersionsPanelTableRow.h"
#include "TBUIVersionsPanelTableRowRenderer.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/UIIDs.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsPanelToolTip, kTBUIVersionsPanelToolTipImpl)

PMString TBUIVersionsPanelToolTip::GetTipText(const PMPoint& where)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!versions || !dialogs || dialogs->GetFrontModalDialog()) return PMString();
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller) return PMString();
    const PMRect box = view->GetBBox();
    const double x = ToDouble(where.X() - box.Left());
    const double y = ToDouble(where.Y() - box.Top());
    // The cut below rounds towards zero, so y = -5 would otherwise count as the first visible row.
    if (y < 0) return PMString();
    // If rows were 20 high, y = 45 with top row 3 would give row 2 + 3 = 5. From passes a nil row
    // through as nil, so a position without a row ends at the next check.
    auto* row = TBUIVersionsPanelTableRow::From(
        model->GetRow(static_cast<int32>(std::trunc(y / TBUIVersionsPanelObserver::kRowHeight)) +
                      model->GetViewTopRow()));
    if (!row) return PMString();
    const K2Vector<PMString>& slots = versions->GetSlotNames();
    PMString slot;
    if (x > TBUIVersionsPanelObserver::kNameAreaWidth) {
        const int32 column = static_cast<int32>(std::trunc((x - TBUIVersionsPanelObserver::kNameAreaWidth) /
                                                           TBUIVersionsPanelObserver::kSlotWidth)) +
                             versions->GetFirstVisibleSlot();
        // Right of the last column the slot stays empty, which the check below turns into no tip.
        if (column >= 0 && column < static_cast<int32>(slots.size())) slot = slots[column];
    }
    if (slot.IsEmpty()) return PMString();
    PMString tip;
    if (row->IsHeaderRow()) {
        tip = TBUIVersionsPanelTableRowRenderer::GetHeaderItem(slot, row->GetHeaderLevel());
    } else {
        tip = row->GetName();
        tip.Append(PMString(" x ", PMString::kDontTranslateDuringCall));
        tip.Append(slot);
    }
    tip.SetTranslatable(kFalse);
    return tip;
}
