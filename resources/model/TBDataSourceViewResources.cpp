// The data source view boss as far as scratch views need it, its name and lock flag, the
// workspace's list of every view, and the project's answer to which class its views are
// made of.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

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
                           {IID_ITBDSVSEARCHRESULTS, kTBDSVSearchResultsImpl},
                           {IID_ISTRINGDATA, kPersistStringDataImpl},
                           {IID_IINTDATA, kPersistIntDataImpl},
                           {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}});
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBDSVBOSSLIST, kTBDSVBossListImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBDSVBOSSID, kTBDSVBossIDImpl}}});
    r.fAddIns.push_back(
        {kUtilsBoss, {{IID_ITBDSVUTILITIES, kTBDSVUtilitiesImpl}, {IID_ITBTABLEROWUTILS, kTBTableRowUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDataSourceViewResources)
