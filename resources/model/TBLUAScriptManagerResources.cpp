// The Lua engine in the host's script machinery: the manager's boss, which the host finds
// among its script managers, carries the runner of ".lua" files.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "scripting/ScriptingIDs.h"

namespace {

void AddLUAScriptManagerResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBLUAScriptManagerBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBLUAScriptManagerProviderImpl},
                           {IID_ISCRIPTMANAGER, kTLUAScriptManagerImpl},
                           {IID_ISCRIPTRUNNER, kTLUAScriptRunnerImpl},
                           {IID_ISCRIPTPREFERENCES, kScriptPreferencesImpl}}});
    AddTBStrings(r, {{"0x53500kTBLUAScriptRunnerProgressKey", "Running Lua script"},
                     {"0x53500kTBLUAScriptRunnerCancelledKey", "script cancelled"},
                     {"0x53500kTBLUAScriptRunnerNoStateKey", "Lua state could not be created"},
                     {"0x53500kTBLUAScriptRunnerUnreadableKey", "The script file could not be read: ~1"}});
}

}  // namespace

TB_RESOURCE_PART(AddLUAScriptManagerResources)
