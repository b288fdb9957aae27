// What the watched documents reach in other subsystems, declared here until those subsystems
// declare their own: a document's version data, a page item's tag data, a story's rule-set
// facade with its set-applied-rule-set command, a table's observer.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "tables/TablesIDs.h"
#include "text/TextIDs.h"
#include "layout/MultiStateIDs.h"

namespace {

void AddDocWatchNeighbourResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBVERSIONDATA, kTBVersionDataImpl}}});
    r.fAddIns.push_back({kSplineItemBoss, {{IID_ITBPAGEITEMDATA, kTBPageItemDataImpl}}});
    r.fAddIns.push_back({kMultiStateObjectItemBoss, {{IID_ITBPAGEITEMDATA, kTBPageItemDataImpl}}});
    r.fAddIns.push_back({kTextStoryBoss, {{IID_ITBRULESETFACADE, kTBRuleSetFacadeImpl}}});
    r.fAddIns.push_back({kTableModelBoss, {{IID_ITBTABLEMODELOBSERVER, kTBTableModelObserverImpl}}});
    r.fClasses.push_back(
        {kTBFormattingRulesSetAppliedRuleSetCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kTBFormattingRulesSetAppliedRuleSetCmdImpl}, {IID_IWIDESTRINGDATA, kWideStringDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBUpdateRuleSetKey", "Update Rule Set"}});
}

}  // namespace

TB_RESOURCE_PART(AddDocWatchNeighbourResources)
