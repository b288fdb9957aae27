#include "TBUIExternalDataDragSource.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBUIID.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataDragSource, kTBUIExternalDataDragSourceImpl)

void TBUIExternalDataDragSource::DoMakeDragOutline(const PMPoint&, RectRegion& outline) const
{
    outline.Clear();
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!holder || !model || !controller || !view) return;
    K2Vector<uint32> selected;
    model->GetIndexOfSelectedRows(selected);
    for (const uint32 index : selected) {
        PMRect rect;
        if (!controller->GetRowRect(static_cast<int32>(index), &rect)) continue;
        // Rows are laid out in the window; the host wants the outline on the screen.
        const PMRect global(view->WindowToGlobal(rect.LeftTop()), view->WindowToGlobal(rect.RightBottom()));
        RectRegion frame(global);
        frame.Subtract(PMRect(global.Left() + 1, global.Top() + 1, global.Right() - 1, global.Bottom() - 1));
        outline.Union(frame);
    }
}

bool16 TBUIExternalDataDragSource::DoAddDragContent(IDragDropController* controller)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder || !controller) return kFalse;
    // Another kind of drag of this table is not this source's to fill.
    if (holder->GetDragFlavor() != kTBUIDataSourceDragFlavor) return kTrue;
    IDataExchangeHandler* handler = controller->QueryHandler(kTBUIDataSourceDragFlavor);
    if (!handler) return kFalse;
    controller->SetSourceHandler(handler);
    IPMDataObject* item = controller->AddDragItem();
    if (!item) return kFalse;
    item->PromiseFlavor(kTBUIDataSourceDragFlavor, 0);
    return kTrue;
}
