// The rule boxes the removal of page items of deleted records looks for: page items carry
// the formatting rule applied to them.

#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "layout/LayoutIDs.h"

namespace {

void AddDeletedRecordItemsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kSplineItemBoss, {{IID_ITBRULEFACADE, kTBRuleFacadeImpl}}});
    r.fAddIns.push_back({kGroupItemBoss, {{IID_ITBRULEFACADE, kTBRuleFacadeImpl}}});
    r.fAddIns.push_back({kSplineItemBoss, {{IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl}}});
    r.fAddIns.push_back({kGroupItemBoss, {{IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDeletedRecordItemsResources)
