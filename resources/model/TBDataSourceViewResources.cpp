// The data source view boss as far as scratch views need it, and the project's answer to
// which class its views are made of.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddDataSourceViewResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBDSVBoss,
                          kInvalidClass,
                          {{IID_ITBDSV, kTBDSVImpl},
                           {IID_ITBDSVDATA, kTBDSVDataImpl},
                           {IID_ITBDSVCACHE, kTBDSVCacheImpl},
                           {IID_ITBDSVUTILS, kTBDSVUtilsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBDSVBOSSID, kTBDSVBossIDImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDataSourceViewResources)
