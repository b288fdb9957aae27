#pragma once
// The customer table pickups as the stateless service on the utility boss
// (ITBCustomerTablePickup), for the text utilities and the cell-selection pickup. The work
// is TBLumivarTablePickup's and MarlowfenTablePickup's, each made for one call.

#include "ITBCustomerTablePickup.h"
#include "objectmodel/CPMUnknown.h"

class TBCustomerTablePickup : public CPMUnknown<ITBCustomerTablePickup> {
public:
    explicit TBCustomerTablePickup(IPMUnknown* boss) : CPMUnknown<ITBCustomerTablePickup>(boss) {}

    void PickupDocumentTables(const UIDRef& document, ITBProject* project) const override;
    void PickupTableHeader(ITBProject* project, ITableModel* table, ITBRecord* record) const override;
};
