#include "objectmodel/ObjectModelStartup.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/UtilsBoss.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HostModuleResources {
    HostResourcesFn fResources;
    bool fUserInterfaceOnly;
};

std::vector<HostModuleResources>& ModuleResources()
{
    static std::vector<HostModuleResources> modules;
    return modules;
}

std::vector<HostStopFn>& ModuleStops()
{
    static std::vector<HostStopFn> stops;
    return stops;
}

bool gHostUserInterface = true;

}  // namespace

const PlugInResources& HostResources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "Host",
        {ClassDeclaration{kUtilsBoss, kInvalidClass, {}},
         ClassDeclaration{kFileNameObjectBoss, kInvalidClass, {{IID_IFILENAMEOBJECT, kFileNameObjectImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

bool AddHostResources(HostResourcesFn resources)
{
    if (resources) ModuleResources().push_back({resources, false});
    return resources != nullptr;
}

bool AddHostUserInterfaceResources(HostResourcesFn resources)
{
    if (resources) ModuleResources().push_back({resources, true});
    return resources != nullptr;
}

bool AddHostStop(HostStopFn stop)
{
    if (stop) ModuleStops().push_back(stop);
    return stop != nullptr;
}

void SetHostUserInterface(bool present)
{
    gHostUserInterface = present;
}

bool HasHostUserInterface()
{
    return gHostUserInterface;
}

namespace {

std::vector<std::string> Register(const PlugInResources& resources, bool standIn)
{
    std::vector<std::string> refused = ObjectModel::Get().RegisterResources(resources, standIn);
    ServiceRegistry::Get().AddProviderClasses(resources);
    ResetUtilsBoss();
    return refused;
}

}  // namespace

std::vector<std::string> RegisterPlugInResources(const PlugInResources& resources)
{
    return Register(resources, true);
}

std::vector<std::string> RegisterLoadedResources(const PlugInResources& resources)
{
    return Register(resources, false);
}

namespace {

// The host's own declarations clashing is a fault of this build: no run may go on with a
// class that answers other interfaces than its code expects.
void RegisterHostModuleResources(const PlugInResources& resources)
{
    const std::vector<std::string> refused = RegisterLoadedResources(resources);
    if (refused.empty()) return;
    for (const std::string& text : refused) std::fprintf(stderr, "host object model: %s\n", text.c_str());
    std::abort();
}

}  // namespace

void StartObjectModel()
{
    StopObjectModel();
    RegisterHostImplementations();
    RegisterHostModuleResources(HostResources());
    for (const HostModuleResources& module : ModuleResources())
        if (gHostUserInterface || !module.fUserInterfaceOnly) RegisterHostModuleResources(module.fResources());
}

void StopObjectModel()
{
    for (HostStopFn stop : ModuleStops()) stop();
    ResetUtilsBoss();
    ServiceRegistry::Get().Reset();
    ObjectModel::Get().Reset();
    PlugInManager::Get().UnloadAll();
}
