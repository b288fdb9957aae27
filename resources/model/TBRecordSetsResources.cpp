// Record sets on page items: the persistent record-sets data beside the rule facade of
// every page item that can be a rule box, and the command that sets it.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"

namespace {

void AddRecordSetsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kSplineItemBoss, {{IID_ITBRECORDSETSPERSISTDATA, kTBRecordSetsPersistDataImpl}}});
    r.fAddIns.push_back({kGroupItemBoss, {{IID_ITBRECORDSETSPERSISTDATA, kTBRecordSetsPersistDataImpl}}});
    r.fClasses.push_back({kTBSetRecordSetsPIDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetRecordSetPIDataImpl},
                           {IID_ITBRECORDSETSCMDDATA, kTBRecordSetsCmdDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBSetRecordSetsKey", "Set Record Sets"}});
}

}  // namespace

TB_RESOURCE_PART(AddRecordSetsResources)
