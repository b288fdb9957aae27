/*
 * Remembers the selected columns of a panel table and selects them again. Restore translates the
 * saved names into positions among the columns visible at that moment, unless the flag for a full
 * selection was set.
 */
#include "TBTableColumnSelection.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"

#include <algorithm>

// Without a controller or its utilities the earlier selection is kept, as the names are cleared
// only after both tests.
void TBTableColumnSelection::Save(ITBTableController* controller, int16 checkAll)
{
    if (!controller) return;
    InterfacePtr<ITBDSVUtils> utils(controller, IID_ITBDSVUTILS);
    if (!utils) return;
    fNames.clear();
    utils->GetSelectedFieldNames(fNames);
    fAllSelected = checkAll && controller->CountSelectedColumns() == controller->GetNumberOfColumns() ? 1 : 0;
}

void TBTableColumnSelection::Restore(ITBTableController* controller) const
{
    if (!controller) return;
    if (fAllSelected) {
        // The first column is passed with 0 and the later ones with 1, so that they add to the
        // selection.
        for (int32 i = 0; i < controller->GetNumberOfColumns(); ++i) controller->SelectColumn(i, i != 0 ? 1 : 0);
        return;
    }
    InterfacePtr<ITBDSVFieldViewList> views(controller, IID_ITBDSVFIELDVIEWLIST);
    K2Vector<int32> positions;
    if (views) {
        K2Vector<ITBDSVFieldView*> visible;
        views->GetVisible(visible);
        // With B and D saved and A, D, B now visible, the positions are 1 and 2.
        for (int32 j = 0; j < visible.Length(); ++j)
            if (std::find(fNames.begin(), fNames.end(), visible[static_cast<size_t>(j)]->GetName()) != fNames.end())
                positions.Append(j);
    }
    if (positions.empty()) {
        controller->SelectColumn(-1, 0);
        return;
    }
    for (int32 i = 0; i < positions.Length(); ++i) controller->SelectColumn(positions[static_cast<size_t>(i)], i ? 1 : 0);
}
