#pragma once
// ITBTableController on the view boss: the panel table's size and selection. Not
// persistent: a selection is the panel's state, not the view's.

#include "ITBTableController.h"
#include "objectmodel/CPMUnknown.h"

#include <set>

class TBTableController : public CPMUnknown<ITBTableController> {
public:
    explicit TBTableController(IPMUnknown* boss);

    void Create(int32 columns, int32 rows) override;
    int32 GetNumberOfColumns() const override { return fColumns; }
    int32 GetNumberOfRows() const override { return fRows; }
    void SelectRow(int32 index, bool16 extend) override { Select(fSelectedRows, fRows, index, extend); }
    void SelectColumn(int32 index, bool16 extend) override { Select(fSelectedColumns, fColumns, index, extend); }
    int32 CountSelectedRows() const override { return static_cast<int32>(fSelectedRows.size()); }
    int32 CountSelectedColumns() const override { return static_cast<int32>(fSelectedColumns.size()); }
    bool16 IsRowSelected(int32 index) const override { return fSelectedRows.count(index) ? kTrue : kFalse; }
    bool16 IsColumnSelected(int32 index) const override { return fSelectedColumns.count(index) ? kTrue : kFalse; }

private:
    static void Select(std::set<int32>& selection, int32 size, int32 index, bool16 extend);

    int32 fColumns = 0;
    int32 fRows = 0;
    std::set<int32> fSelectedRows;
    std::set<int32> fSelectedColumns;
};
