// A table's population data: an object of its own that callers create to read or write a
// table's label, and the same interface on the tables, which the set-population-data
// command names as its target.

#include "TBID.h"
#include "TBResourceParts.h"
#include "tables/TablesIDs.h"

namespace {

void AddTablePopulationResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBTablePopulationDataBoss,
         kInvalidClass,
         {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}, {IID_ITBDSVFILTER, kTBDSVFilterImpl}}});
    r.fAddIns.push_back({kTableModelBoss, {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTablePopulationResources)
