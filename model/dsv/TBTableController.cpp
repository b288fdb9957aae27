#include "TBTableController.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBTableController, kTBTableControllerImpl)

TBTableController::TBTableController(IPMUnknown* boss) : CPMUnknown<ITBTableController>(boss) {}

void TBTableController::Create(int32 columns, int32 rows)
{
    fColumns = std::max(columns, 0);
    fRows = std::max(rows, 0);
    fSelectedRows.clear();
    fSelectedColumns.clear();
}

void TBTableController::Select(std::set<int32>& selection, int32 size, int32 index, bool16 extend)
{
    if (index == -1 && !extend) {
        selection.clear();
        return;
    }
    if (index < 0 || index >= size) return;
    if (!extend) selection.clear();
    selection.insert(index);
}
