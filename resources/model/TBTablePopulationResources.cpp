// A table's population data: an object of its own that callers create to read or write a
// table's label, and the same interface on the tables, which the set-population-data
// command names as its target; and fill down on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "tables/TablesIDs.h"

namespace {

void AddTablePopulationResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBTablePopulationDataBoss,
         kInvalidClass,
         {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}, {IID_ITBDSVFILTER, kTBDSVFilterImpl}}});
    r.fAddIns.push_back({kTableModelBoss, {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTABLEFILL, kTBTableFillImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTablePopulationResources)
