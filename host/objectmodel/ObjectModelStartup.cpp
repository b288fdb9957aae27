#include "objectmodel/ObjectModelStartup.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/UtilsBoss.h"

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

void RegisterPlugInResources(const PlugInResources& resources)
{
    ObjectModel::Get().RegisterResources(resources);
    ServiceRegistry::Get().AddProviderClasses(resources);
    ResetUtilsBoss();
}

void StartObjectModel()
{
    StopObjectModel();
    RegisterHostImplementations();
    RegisterPlugInResources(HostResources());
    for (const HostModuleResources& module : ModuleResources())
        if (gHostUserInterface || !module.fUserInterfaceOnly) RegisterPlugInResources(module.fResources());
}

void StopObjectModel()
{
    for (HostStopFn stop : ModuleStops()) stop();
    ResetUtilsBoss();
    ServiceRegistry::Get().Reset();
    ObjectModel::Get().Reset();
    PlugInManager::Get().UnloadAll();
}
