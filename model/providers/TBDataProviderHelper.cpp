/*
 * Looks up data providers through the session's service registry. Both public functions pass a
 * visitor to one shared walk, which ends early when the visitor answers true: the class lookup
 * stops at its match, while the name listing answers false throughout to reach the end.
 */
#include "TBDataProviderHelper.h"

#include "ITBDataProvider.h"
#include "TBID.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cstring>
#include <functional>

namespace {

// The caller takes over the reference from QueryInterface; WalkProviders leaves its release to an
// InterfacePtr.
IK2ServiceRegistry* QueryServiceRegistry()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    return static_cast<IK2ServiceRegistry*>(session->QueryInterface(IID_IK2SERVICEREGISTRY));
}

// Calls `visit` with each provider and its index until it answers true; false without a
// registry.
bool WalkProviders(const std::function<bool(ITBDataProvider&, int32, IK2ServiceRegistry&)>& visit)
{
    InterfacePtr<IK2ServiceRegistry> registry(QueryServiceRegistry());
    if (!registry) return false;
    const int32 count = registry->GetServiceProviderCount(kTBDataProviderService);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IK2ServiceProvider> service(registry->QueryNthServiceProvider(kTBDataProviderService, i));
        InterfacePtr<ITBDataProvider> provider(service, IID_ITBDATAPROVIDER);
        // Skipped services still use up an index: if service 1 lacks the interface, visitors see 0
        // and 2, which keeps the index valid for GetNthServiceProviderID.
        if (!provider) continue;
        if (visit(*provider, i, *registry)) return true;
    }
    return false;
}

}  // namespace

namespace TBDataProviderHelper {

bool16 GetDataProviderClassID(const PMString& name, ClassID& id)
{
    const bool found = WalkProviders([&](ITBDataProvider& provider, int32 index, IK2ServiceRegistry& registry) {
        const char* providerName = provider.GetName();
        // A provider without a name can never match, not even an empty `name`.
        if (!providerName || !(name == PMString(providerName, PMString::kDontTranslateDuringCall))) return false;
        id = registry.GetNthServiceProviderID(kTBDataProviderService, index);
        return true;
    });
    return found ? kTrue : kFalse;
}

void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames)
{
    WalkProviders([&](ITBDataProvider& provider, int32, IK2ServiceRegistry&) {
        const char* name = provider.GetName();
        // A null name is listed as an empty string; the replacement also keeps null away from
        // strcmp.
        if (!name) name = "";
        if (std::strcmp(name, "Lua") == 0 || std::strcmp(name, "LUA") == 0) return false;
        PMString displayName;
        provider.GetDisplayName(displayName);
        names.push_back(PMString(name, PMString::kDontTranslateDuringCall));
        displayNames.push_back(displayName);
        return false;
    });
}

}  // namespace TBDataProviderHelper
