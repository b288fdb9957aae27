/*
 * The two pickups take the project differently: the document's gets it with the call, the header's
 * when it is made. Neither object outlives its call.
 */
#include "TBCustomerTablePickup.h"

#include "MarlowfenTablePickup.h"
#include "TBLumivarTablePickup.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCustomerTablePickup, kTBCustomerTablePickupImpl)

void TBCustomerTablePickup::PickupDocumentTables(const UIDRef& document, ITBProject* project) const
{
    TBLumivarTablePickup().Pickup(document, project);
}

void TBCustomerTablePickup::PickupTableHeader(ITBProject* project, ITableModel* table, ITBRecord* record) const
{
    MarlowfenTablePickup(project).PickupTableHeader(table, record);
}
