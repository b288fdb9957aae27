// The Lua integration's doors for the subsystems below it: its runs on the utility boss and
// the script options every project holds.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddLUAResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBLUARUNS, kTBLUARunsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBLUASCRIPTOPTIONS, kTBLUAScriptOptionsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBLUACACHE, kTBLuaCacheImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBLUAACTIONS, kTBLUAActionsImpl}}});
    r.fAddIns.push_back({kSessionBoss, {{IID_ITBLUAACTIONS, kTBLUAActionsImpl}}});
    // The menus that Lua menu scripts add their items to.
    AddTBStrings(r, {{"0x53500kTBUpdateDocumentSubMenuName", "Update Document"},
                     {"0x53500kTBReportsMenuName", "Reports"},
                     {"0x53500kTBVersionsMenuNameKey", "Versions Panel"}});
}

}  // namespace

TB_RESOURCE_PART(AddLUAResources)
