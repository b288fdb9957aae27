#pragma once
// The customer's reading of a table's header rows into the record the cell-selection pickup
// found, switched on by the setting MarlowfenTableHeaderPickup. Not in this build: the
// pickup raises "not available yet" rather than pretend to have read anything.

class ITableModel;
class ITBProject;
class ITBRecord;

class MarlowfenTablePickup {
public:
    explicit MarlowfenTablePickup(ITBProject* project);
    ~MarlowfenTablePickup();
    MarlowfenTablePickup(const MarlowfenTablePickup&) = delete;
    MarlowfenTablePickup& operator=(const MarlowfenTablePickup&) = delete;

    // Raises TBError.
    void PickupTableHeader(ITableModel* table, ITBRecord* record);

private:
    ITBProject* fProject;
};
