// The data source view boss as far as scratch views need it, and the project's answer to
// which class its views are made of.

#include "TBDSVRowIDs.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddDataSourceViewResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBDSVBoss,
                          kInvalidClass,
                          {{IID_ITBDSV, kTBDSVImpl},
                           {IID_ITBDSVDATA, kTBDSVDataImpl},
                           {IID_ITBDSVCACHE, kTBDSVCacheImpl},
                           {IID_ITBDSVUTILS, kTBDSVUtilsImpl},
                           {IID_ITBDSVRECORDORGANIZER, kTBDSVRecordOrganizerImpl},
                           {IID_ITBDSVSEARCHRESULTS, kTBDSVSearchResultsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBDSVBOSSID, kTBDSVBossIDImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBDSVUTILITIES, kTBDSVUtilitiesImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDataSourceViewResources)
