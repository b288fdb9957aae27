// The record-marker attribute and the record marker service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRecordMarkerResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBRecordMarkerAttrBoss, kInvalidClass, {{IID_ITBRECORDMARKERATTRDATA, kTBRecordMarkerAttrDataImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBRECORDMARKERFACADE, kETBRecordMarkerFacadeImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRecordMarkerResources)
