/*
 * Makes the Lua engine known to the host: the provider answers for the script manager service, and
 * the manager ties itself to kScriptEngineBoss and names the engine.
 */
#include "TBLUAScriptManager.h"

#include "TBID.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBLUAScriptManagerProvider : public CServiceProvider {
public:
    explicit TBLUAScriptManagerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override
    {
        // The name is literal text, marked so that it is not looked up as a translation key.
        if (name) *name = PMString("Lua", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kScriptManagerService; }
};

}  // namespace

TBLUAScriptManager::TBLUAScriptManager(IPMUnknown* boss) : CScriptManager(boss, kScriptEngineBoss) {}

PMString TBLUAScriptManager::GetName() const
{
    return PMString("Tabrova LUA Manager", PMString::kDontTranslateDuringCall);
}

REGISTER_IMPLEMENTATION(TBLUAScriptManagerProvider, kTBLUAScriptManagerProviderImpl)
REGISTER_IMPLEMENTATION(TBLUAScriptManager, kTLUAScriptManagerImpl)
