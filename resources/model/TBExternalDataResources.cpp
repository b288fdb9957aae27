// The combined data source: a project boss that carries the Combined provider, announced
// under the data provider service, its external data manager and the list of the records
// gathered from its sources, which its rows point into.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddExternalDataResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBCombinedProjectBoss,
                          kTBProjectBoss,
                          {{IID_IK2SERVICEPROVIDER, kTBExternalDataProviderServiceRegisterImpl},
                           {IID_ITBDATAPROVIDER, kTBExternalDataProviderImpl},
                           {IID_ITBEXTERNALDATAMANAGER, kTBExternalDataManagerImpl},
                           {IID_ITBPRIMARYSOURCERECORDLIST, kTBRecordListImpl}}});
    // The title of the bar over a combined synchronisation, one step per source.
    AddTBStrings(r, {{"0x53500kTBSynchDataSourceMenuNameKey", "Synchronize with Data Source"}});
}

}  // namespace

TB_RESOURCE_PART(AddExternalDataResources)
