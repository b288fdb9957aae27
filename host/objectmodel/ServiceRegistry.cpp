/*
 * Keeps a list of the classes that carry IID_IK2SERVICEPROVIDER and answers which of them serve a
 * given service. AddProviderClasses notes classes without building anything; the first query
 * afterwards makes ReadPending create each new provider and ask it for its services. ProvidersOf
 * then filters the list into fByService, which holds positions in fProviders, so a change to the
 * list has to clear that cache. HostServiceRegistry has no state of its own and forwards its calls
 * to the one ServiceRegistry::Get() instance.
 */
#include "objectmodel/ServiceRegistry.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Resources.h"

#include <algorithm>

ServiceRegistry& ServiceRegistry::Get()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::AddProviderClasses(const PlugInResources& resources)
{
    const ObjectModel& model = ObjectModel::Get();
    auto note = [&](ClassID cls) {
        // A class without a provider implementation is skipped silently, so callers can pass every
        // class a plug-in declares.
        if (!model.GetImplementation(cls, IID_IK2SERVICEPROVIDER).IsValid()) return;
        // A class may be both declared and extended by an add-in, or come with several plug-ins;
        // it keeps its first position and is listed once.
        auto known =
            std::find_if(fProviders.begin(), fProviders.end(), [cls](const Provider& p) { return p.fClass == cls; });
        if (known != fProviders.end()) return;
        fProviders.push_back(Provider{cls, false, {}, false, nullptr});
        fAllRead = false;
        fByService.clear();
    };
    for (const ClassDeclaration& decl : resources.fClasses) note(decl.fClass);
    for (const AddInDeclaration& addIn : resources.fAddIns) note(addIn.fClass);
}

void ServiceRegistry::Reset()
{
    // Released after the list is gone: a provider's destruction may ask the registry.
    std::vector<Provider> providers = std::move(fProviders);
    fProviders.clear();
    fByService.clear();
    // An empty list has nothing left to read; AddProviderClasses turns this off again.
    fAllRead = true;
    for (Provider& provider : providers)
        if (provider.fShared) provider.fShared->Release();
}

void ServiceRegistry::ReadPending()
{
    if (fAllRead) return;
    // By index: building a provider may register or query, and so grow the list.
    for (size_t i = 0; i < fProviders.size(); ++i) {
        if (fProviders[i].fRead) continue;
        // Marked before the provider is built, so that a query from its constructor does not build
        // it again without end. A class that cannot be created stays marked and serves nothing.
        fProviders[i].fRead = true;
        InterfacePtr<IK2ServiceProvider> provider(
            static_cast<IK2ServiceProvider*>(CreateObject(fProviders[i].fClass, IID_IK2SERVICEPROVIDER)));
        if (!provider) continue;
        K2Vector<ServiceID> services;
        if (provider->HasMultipleIDs())
            provider->GetServiceIDs(services);
        else
            services.push_back(provider->GetServiceID());
        // Looked up again here because CreateObject and the calls on the provider may have grown
        // the vector and moved its entries.
        Provider& entry = fProviders[i];
        entry.fServices.assign(services.begin(), services.end());
        entry.fDefault = provider->IsDefaultServiceProvider() != kFalse;
        // A shared provider hands its reference to the entry, which Reset releases. One with the
        // new-instance policy is dropped at the end of this pass, and QueryInstance creates
        // another for each request.
        if (provider->GetInstantiationPolicy() != IK2ServiceProvider::kNewInstancePerRequest)
            entry.fShared = provider.forget();
        // A query made while this provider was being built saw it without its services.
        fByService.clear();
    }
    fAllRead = true;
}

// The reference points into fByService and the positions follow registration order. Use it before
// anything can register classes or clear the cache.
const std::vector<size_t>& ServiceRegistry::ProvidersOf(ServiceID service)
{
    ReadPending();
    auto cached = fByService.find(service);
    if (cached != fByService.end()) return cached->second;
    std::vector<size_t> providers;
    for (size_t i = 0; i < fProviders.size(); ++i) {
        const std::vector<ServiceID>& services = fProviders[i].fServices;
        if (std::find(services.begin(), services.end(), service) != services.end()) providers.push_back(i);
    }
    // An empty result is cached too, so a service nobody offers is searched for once.
    return fByService.emplace(service, std::move(providers)).first->second;
}

// Either way the caller receives a reference of its own to release.
IK2ServiceProvider* ServiceRegistry::QueryInstance(const Provider& provider)
{
    if (provider.fShared) {
        provider.fShared->AddRef();
        return provider.fShared;
    }
    return static_cast<IK2ServiceProvider*>(CreateObject(provider.fClass, IID_IK2SERVICEPROVIDER));
}

int32 ServiceRegistry::GetServiceProviderCount(ServiceID service)
{
    return static_cast<int32>(ProvidersOf(service).size());
}

IK2ServiceProvider* ServiceRegistry::QueryNthServiceProvider(ServiceID service, int32 n)
{
    const std::vector<size_t>& providers = ProvidersOf(service);
    // With two providers, 0 and 1 are valid; 2 and -1 give null.
    if (n < 0 || n >= static_cast<int32>(providers.size())) return nullptr;
    return QueryInstance(fProviders[providers[n]]);
}

ClassID ServiceRegistry::GetNthServiceProviderID(ServiceID service, int32 n)
{
    const std::vector<size_t>& providers = ProvidersOf(service);
    if (n < 0 || n >= static_cast<int32>(providers.size())) return kInvalidClass;
    return fProviders[providers[n]].fClass;
}

IK2ServiceProvider* ServiceRegistry::QueryDefaultServiceProvider(ServiceID service)
{
    const std::vector<size_t>& providers = ProvidersOf(service);
    if (providers.empty()) return nullptr;
    // The first flagged provider wins, else the earliest registered. For positions 0, 2 and 5 with
    // 5 flagged the answer is 5; with none flagged it is 0.
    auto flagged =
        std::find_if(providers.begin(), providers.end(), [this](size_t i) { return fProviders[i].fDefault; });
    return QueryInstance(fProviders[flagged != providers.end() ? *flagged : providers.front()]);
}

IK2ServiceProvider* ServiceRegistry::QueryServiceProviderByClassID(ServiceID service, ClassID cls)
{
    for (size_t i : ProvidersOf(service))
        if (fProviders[i].fClass == cls) return QueryInstance(fProviders[i]);
    return nullptr;
}

namespace {

// The registry as an interface, for the session to declare under IID_IK2SERVICEREGISTRY.
class HostServiceRegistry : public CPMUnknown<IK2ServiceRegistry> {
public:
    explicit HostServiceRegistry(IPMUnknown* boss) : CPMUnknown<IK2ServiceRegistry>(boss) {}

    int32 GetServiceProviderCount(ServiceID service) const override
    {
        return ServiceRegistry::Get().GetServiceProviderCount(service);
    }
    IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 n) const override
    {
        return ServiceRegistry::Get().QueryNthServiceProvider(service, n);
    }
    ClassID GetNthServiceProviderID(ServiceID service, int32 n) const override
    {
        return ServiceRegistry::Get().GetNthServiceProviderID(service, n);
    }
    IK2ServiceProvider* QueryDefaultServiceProvider(ServiceID service) const override
    {
        return ServiceRegistry::Get().QueryDefaultServiceProvider(service);
    }
    IK2ServiceProvider* QueryServiceProviderByClassID(ServiceID service, ClassID cls) const override
    {
        return ServiceRegistry::Get().QueryServiceProviderByClassID(service, cls);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(HostServiceRegistry, kServiceRegistryImpl)
