/*
 * Converts the global mouse position to the table view's own coordinates and lets the panel layout
 * decide whether its x lies on the divider; the view and controller are queried afresh on each
 * call.
 */
#include "TBUIRecordPanelCursorProvider.h"

#include "ITBUITableController.h"
#include "TBUIID.h"
#include "TBUIRecordPanelLayout.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIRecordPanelCursorProvider, kTBUIRecordPanelCursorProviderImpl)

CursorSpec TBUIRecordPanelCursorProvider::GetCursor(IPMUnknown*, const PMPoint& global, uint32)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !controller) return kDefaultCursor;
    const PMPoint local = controller->GlobalToViewPoint(view, global);
    // Cuts the fraction off towards zero, so 120.9 is tested as 120.
    const int32 x = static_cast<int32>(std::trunc(ToDouble(local.X())));
    return TBUIRecordPanelLayout::IsOnDivider(x) ? kResizeCursor : kDefaultCursor;
}
