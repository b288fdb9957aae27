#include "objectmodel/ObjectModelStartup.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/UtilsBoss.h"

#include <vector>

namespace {

std::vector<HostResourcesFn>& ModuleResources()
{
    static std::vector<HostResourcesFn> modules;
    return modules;
}

}  // namespace

const PlugInResources& HostResources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "Host",
        {ClassDeclaration{kUtilsBoss, kInvalidClass, {}}},
        {},
        {},
        {},
    };
    return resources;
}

bool AddHostResources(HostResourcesFn resources)
{
    if (resources) ModuleResources().push_back(resources);
    return resources != nullptr;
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
    for (HostResourcesFn module : ModuleResources()) RegisterPlugInResources(module());
}

void StopObjectModel()
{
    ResetUtilsBoss();
    ServiceRegistry::Get().Reset();
    ObjectModel::Get().Reset();
    PlugInManager::Get().UnloadAll();
}
