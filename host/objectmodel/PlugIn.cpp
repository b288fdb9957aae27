#include "objectmodel/PlugIn.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

PlugIn::PlugIn(ResourcesFn resources, FactoryListFn factories) : fResources(resources), fFactories(factories) {}
PlugIn::PlugIn(ResourcesFn resources, FactoryListFn factories, FactoryListFn foreign)
    : fResources(resources), fFactories(factories), fForeignFactories(foreign)
{
}

PlugIn::~PlugIn() = default;

void PlugIn::FixUpData(IDocument*) {}

ErrorCode PlugIn::Initialize(PluginID plugin)
{
    fImplementationCount = 0;
    fRefused.clear();
    fRefusedDeclarations.clear();
    ObjectModel& model = ObjectModel::Get();
    for (const FactoryListFn list : {fFactories, fForeignFactories}) {
        for (const InterfaceFactory* record = list ? list() : nullptr; record; record = record->fNext) {
            if (model.RegisterFactory(plugin, record))
                ++fImplementationCount;
            else
                fRefused.push_back(record->fImpl);
        }
    }
    fRefusedDeclarations =
        fStandIn ? RegisterPlugInResources(GetResources()) : RegisterLoadedResources(GetResources());
    return fRefused.empty() && fRefusedDeclarations.empty() ? kSuccess : kFailure;
}

const PlugInResources& PlugIn::GetResources() const
{
    static const PlugInResources none{};
    return fResources ? fResources() : none;
}

PluginID PlugIn::GetPluginID() const
{
    return GetResources().fPluginID;
}
