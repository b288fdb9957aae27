// The record-marker attribute, the record marker service on the utility boss, and the
// count of live disablers of the record markers' text command pre-process, on the session.
// Stories carry an observer that takes no action.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "text/TextCommandHookIDs.h"
#include "text/TextIDs.h"

namespace {

void AddRecordMarkerResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBRecordMarkerAttrBoss,
                          kInvalidClass,
                          {{IID_ITBRECORDMARKERATTRDATA, kTBRecordMarkerAttrDataImpl},
                           {IID_ITBRECORDSETSPERSISTDATA, kTBRecordSetsPersistDataImpl},
                           {IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl},
                           {IID_IATTRREPORT, kTBRecordMarkerAttrReportImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBRECORDMARKERFACADE, kETBRecordMarkerFacadeImpl}}});
    r.fAddIns.push_back({kSessionBoss, {{IID_ITBRECORDMARKERDISABLECOUNT, kIntDataImpl}}});
    // An observer of stories for the text model's protocol; it takes no action.
    r.fAddIns.push_back({kTextStoryBoss, {{IID_ITBTEXTMODELOBSERVER, kTBTextModelObserverImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRecordMarkerResources)
