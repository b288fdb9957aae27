#pragma once
// The customer's reading of a table's header rows into the record the cell-selection pickup
// found: the text in the character style "GREEN product" becomes the field "GREEN TEXT", the
// text in "Table Copy" the field "BLACK TEXT", each flagged as changed by the user and marked
// up as that field of the record.

#include "TBLumivarTablePickup.h"

class ITableModel;
class ITBProject;
class ITBRecord;

class MarlowfenTablePickup : public TBLumivarTablePickup {
public:
    explicit MarlowfenTablePickup(ITBProject* project);

    void PickupTableHeader(ITableModel* table, ITBRecord* record);
    void PopulateAndTagField(ITableModel* table, int32 row, ITBRecord* record, const PMString& styleName,
                             const PMString& fieldName);
};
