#pragma once
// The customer table pickups, on the utility boss: the prices of a document's tables tagged
// by their character styles, and one table's header rows read into the record the
// cell-selection pickup found there (when its customer variant is chosen).

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBProject;
class ITBRecord;
class UIDRef;

class ITBCustomerTablePickup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCUSTOMERTABLEPICKUP;

    virtual void PickupDocumentTables(const UIDRef& document, ITBProject* project) const = 0;
    virtual void PickupTableHeader(ITBProject* project, ITableModel* table, ITBRecord* record) const = 0;
};
