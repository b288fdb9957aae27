#pragma once
// The customer table pickups, on the utility boss: the reading of a document's tagged
// tables into a project, and of one table's header rows into the record the cell-selection
// pickup found there (switched on by the setting MarlowfenTableHeaderPickup).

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
    // Raises TBError when the header rows cannot be read.
    virtual void PickupTableHeader(ITBProject* project, ITableModel* table, ITBRecord* record) const = 0;
};
