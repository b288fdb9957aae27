// The table attribute suite: the abstract suite on the abstract selection boss, the concrete
// suite on the selections that can hold table cells (a caret in a cell is a text selection).

#include "TBID.h"
#include "TBResourceParts.h"

#include "selection/SelectionIDs.h"

namespace {

void AddTableAttrSuiteResources(PlugInResources& r)
{
    r.fAddIns.push_back({kAbstractSelectionBoss, {{IID_ITBTABLEATTRSUITE, kTBTableAttrSuiteASBImpl}}});
    r.fAddIns.push_back({kTextSuiteBoss, {{IID_ITBTABLEATTRSUITE, kTBTableAttrSuiteCSBImpl}}});
    r.fAddIns.push_back({kTableSuiteBoss, {{IID_ITBTABLEATTRSUITE, kTBTableAttrSuiteCSBImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTableAttrSuiteResources)
