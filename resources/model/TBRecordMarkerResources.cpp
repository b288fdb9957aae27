// The record-marker attribute, the record marker service on the utility boss, and the
// record markers' text command pre-process with the session's count of its disablers.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "text/TextCommandHookIDs.h"

namespace {

void AddRecordMarkerResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBRecordMarkerAttrBoss,
                          kInvalidClass,
                          {{IID_ITBRECORDMARKERATTRDATA, kTBRecordMarkerAttrDataImpl},
                           {IID_ITBRECORDSETSPERSISTDATA, kTBRecordSetsPersistDataImpl},
                           {IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBRECORDMARKERFACADE, kETBRecordMarkerFacadeImpl}}});
    r.fAddIns.push_back({kSessionBoss, {{IID_ITBRECORDMARKERDISABLECOUNT, kIntDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRecordMarkerResources)
