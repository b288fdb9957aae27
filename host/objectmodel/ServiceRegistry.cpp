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
        if (!model.GetImplementation(cls, IID_IK2SERVICEPROVIDER).IsValid()) return;
        auto known = std::find_if(fProviders.begin(), fProviders.end(), [cls](const Provider& p) { return p.fClass == cls; });
        if (known == fProviders.end()) fProviders.push_back(Provider{cls, false, {}, false, nullptr});
    };
    for (const ClassDeclaration& decl : resources.fClasses) note(decl.fClass);
    for (const AddInDeclaration& addIn : resources.fAddIns) note(addIn.fClass);
}

void ServiceRegistry::Reset()
{
    // Released after the list is gone: a provider's destruction may ask the registry.
    std::vector<Provider> providers = std::move(fProviders);
    fProviders.clear();
    for (Provider& provider : providers)
        if (provider.fShared) provider.fShared->Release();
}

void ServiceRegistry::ReadPending()
{
    // By index: building a provider may register or query, and so grow the list.
    for (size_t i = 0; i < fProviders.size(); ++i) {
        if (fProviders[i].fRead) continue;
        fProviders[i].fRead = true;
        InterfacePtr<IK2ServiceProvider> provider(
            static_cast<IK2ServiceProvider*>(CreateObject(fProviders[i].fClass, IID_IK2SERVICEPROVIDER)));
        if (!provider) continue;
        K2Vector<ServiceID> services;
        if (provider->HasMultipleIDs())
            provider->GetServiceIDs(services);
        else
            services.push_back(provider->GetServiceID());
        Provider& entry = fProviders[i];
        entry.fServices.assign(services.begin(), services.end());
        entry.fDefault = provider->IsDefaultServiceProvider() != kFalse;
        if (provider->GetInstantiationPolicy() != IK2ServiceProvider::kNewInstancePerRequest)
            entry.fShared = provider.forget();
    }
}

std::vector<ServiceRegistry::Provider*> ServiceRegistry::ProvidersOf(ServiceID service)
{
    ReadPending();
    std::vector<Provider*> providers;
    for (Provider& provider : fProviders)
        if (std::find(provider.fServices.begin(), provider.fServices.end(), service) != provider.fServices.end())
            providers.push_back(&provider);
    return providers;
}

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
    const std::vector<Provider*> providers = ProvidersOf(service);
    if (n < 0 || n >= static_cast<int32>(providers.size())) return nullptr;
    return QueryInstance(*providers[n]);
}

ClassID ServiceRegistry::GetNthServiceProviderID(ServiceID service, int32 n)
{
    const std::vector<Provider*> providers = ProvidersOf(service);
    if (n < 0 || n >= static_cast<int32>(providers.size())) return kInvalidClass;
    return providers[n]->fClass;
}

IK2ServiceProvider* ServiceRegistry::QueryDefaultServiceProvider(ServiceID service)
{
    const std::vector<Provider*> providers = ProvidersOf(service);
    if (providers.empty()) return nullptr;
    auto flagged = std::find_if(providers.begin(), providers.end(), [](const Provider* p) { return p->fDefault; });
    return QueryInstance(flagged != providers.end() ? **flagged : *providers.front());
}

IK2ServiceProvider* ServiceRegistry::QueryServiceProviderByClassID(ServiceID service, ClassID cls)
{
    for (Provider* provider : ProvidersOf(service))
        if (provider->fClass == cls) return QueryInstance(*provider);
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
