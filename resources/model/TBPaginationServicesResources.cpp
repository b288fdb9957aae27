// The pagination subsystem's services for the subsystems below it, on the utility boss: the
// searches over wrapper trees and the filling of text and items from a wrapper's products.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddPaginationServicesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBPRODUCTGROUPWRAPPERUTILS, kTBProductGroupWrapperUtilsImpl},
                          {IID_ITBPRODUCTPOPULATION, kTBProductPopulationImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddPaginationServicesResources)
