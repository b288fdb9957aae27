/*
 * Finds the string key for an error code by asking services in turn until one gives a key that is
 * not empty. Services registered here directly are asked first, then the providers that plug-ins
 * declared in the session's service registry. The direct ones are held by one reference each, from
 * Register until Unregister or Reset.
 */
#include "commands/ErrorStringServiceRegistry.h"

#include "commands/IErrorStringService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>

namespace {

// A null service, an unknown code and an empty key all come back as the empty string, so callers
// need just one test to go on to the next service.
PMString AskService(const IErrorStringService* service, ErrorCode code)
{
    if (!service || !service->HasUserErrorString(code)) return PMString();
    return service->GetUserErrorString(code);
}

// The providers of kErrorStringService that the plug-ins declared, in registration order.
PMString AskRegisteredProviders(ErrorCode code)
{
    ISession* session = GetExecutionContextSession();
    if (!session) return PMString();
    InterfacePtr<IK2ServiceRegistry> registry(session, IID_IK2SERVICEREGISTRY);
    if (!registry) return PMString();
    const int32 count = registry->GetServiceProviderCount(kErrorStringService);
    for (int32 n = 0; n < count; ++n) {
        // The query hands over a reference, which the pointer gives back at the end of each turn.
        InterfacePtr<IK2ServiceProvider> provider(registry->QueryNthServiceProvider(kErrorStringService, n));
        InterfacePtr<IErrorStringService> service(provider, IID_IERRORSTRINGSERVICE);
        PMString key = AskService(service, code);
        if (!key.empty()) return key;
    }
    return PMString();
}

}  // namespace

ErrorStringServiceRegistry& ErrorStringServiceRegistry::Get()
{
    // Never destroyed: the services it holds may belong to plug-ins unloaded before exit.
    static auto* registry = new ErrorStringServiceRegistry;
    return *registry;
}

ErrorStringServiceRegistry::~ErrorStringServiceRegistry() = default;

void ErrorStringServiceRegistry::Register(IErrorStringService* service)
{
    // Registering a service twice keeps one entry and one reference, so a single Unregister undoes
    // both.
    if (!service || std::find(fServices.begin(), fServices.end(), service) != fServices.end()) return;
    service->AddRef();
    fServices.push_back(service);
}

void ErrorStringServiceRegistry::Unregister(IErrorStringService* service)
{
    auto found = std::find(fServices.begin(), fServices.end(), service);
    if (found == fServices.end()) return;
    // The entry goes before the release, which may destroy the service: the list does not hold a
    // dead pointer meanwhile.
    fServices.erase(found);
    service->Release();
}

void ErrorStringServiceRegistry::Reset()
{
    std::vector<IErrorStringService*> services;
    // The list is emptied first, so a service that calls Unregister while being released finds no
    // entry and is not released twice, and the loop's vector stays unchanged.
    services.swap(fServices);
    for (IErrorStringService* service : services) service->Release();
}

PMString ErrorStringServiceRegistry::LookUp(ErrorCode code) const
{
    for (const IErrorStringService* service : fServices) {
        PMString key = AskService(service, code);
        if (!key.empty()) return key;
    }
    return AskRegisteredProviders(code);
}
