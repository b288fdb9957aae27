#include "TBUIExternalDataDragSource.h"

#include "TBUIID.h"
#include "TBUITableDrags.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataDragSource, kTBUIExternalDataDragSourceImpl)

void TBUIExternalDataDragSource::DoMakeDragOutline(const PMPoint&, RectRegion& outline) const
{
    TBUITableDrags::SelectedRowsOutline(this, outline);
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
