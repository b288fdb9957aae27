#pragma once
// The process-wide list of service providers behind IK2ServiceRegistry. Provider classes
// (classes that carry IK2ServiceProvider) are noted as each plug-in registers, in
// declaration order; what they provide is read at the first query after that, so that
// no provider boss is built while the host is still loading. Shared providers are kept
// from that reading until Reset. Each service's providers are kept once found, until a
// plug-in registers or the registry is reset.

#include "objectmodel/IDs.h"

#include <unordered_map>
#include <vector>

class IK2ServiceProvider;
struct PlugInResources;

class ServiceRegistry {
public:
    static ServiceRegistry& Get();

    // Notes the provider classes among the classes and add-ins of `resources`.
    void AddProviderClasses(const PlugInResources& resources);
    // Releases shared provider bosses and forgets every provider.
    void Reset();

    int32 GetServiceProviderCount(ServiceID service);
    IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 n);
    ClassID GetNthServiceProviderID(ServiceID service, int32 n);
    // The first provider that calls itself the default; without one, the first provider.
    IK2ServiceProvider* QueryDefaultServiceProvider(ServiceID service);
    IK2ServiceProvider* QueryServiceProviderByClassID(ServiceID service, ClassID cls);

private:
    ServiceRegistry() = default;
    struct Provider {
        ClassID fClass;
        bool fRead = false;
        std::vector<ServiceID> fServices;
        bool fDefault = false;
        IK2ServiceProvider* fShared = nullptr;  // one reference, for shared providers
    };
    void ReadPending();
    // Indexes into fProviders of the providers of `service`, in registration order. Valid
    // until the next registration or reset.
    const std::vector<size_t>& ProvidersOf(ServiceID service);
    static IK2ServiceProvider* QueryInstance(const Provider& provider);

    std::vector<Provider> fProviders;
    bool fAllRead = true;
    std::unordered_map<ServiceID, std::vector<size_t>> fByService;
};
