// The update suites on the host's selection bosses (the abstract suite on the abstract
// boss, each concrete suite on the boss of its kind of selection) and the cell-selection
// pickup they make.

#include "TBID.h"
#include "TBResourceParts.h"

#include "selection/SelectionIDs.h"

namespace {

void AddUpdateSuiteResources(PlugInResources& r)
{
    r.fAddIns.push_back({kAbstractSelectionBoss, {{IID_ITBUPDATESUITE, kTBUpdateSuiteASBImpl}}});
    r.fAddIns.push_back({kLayoutSuiteBoss, {{IID_ITBUPDATESUITE, kTBPIUpdateSuiteCSBImpl}}});
    r.fAddIns.push_back({kTextSuiteBoss, {{IID_ITBUPDATESUITE, kTBTextUpdateSuiteCSBImpl}}});
    r.fAddIns.push_back({kTableSuiteBoss, {{IID_ITBUPDATESUITE, kTBTableUpdateSuiteCSBImpl}}});
    r.fClasses.push_back(
        {kTBCellSelectionPickupBoss, kInvalidClass, {{IID_ITBCELLSELECTIONPICKUP, kTBCellSelectionPickupImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddUpdateSuiteResources)
