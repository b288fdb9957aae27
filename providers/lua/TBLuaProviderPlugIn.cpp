// The Lua provider's plug-in object and its declarations: one boss class, a project of the
// Lua kind, that inherits the project boss of the model plug-in.

#include "TBID.h"
#include "TBLuaProviderID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

const PlugInResources& LuaProviderResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTBLuaProviderPluginID;
        r.fName = "Tabrova Zodi Lua Provider";
        r.fClasses.push_back({kTBLuaProviderBoss,
                              kTBProjectBoss,
                              {{IID_IK2SERVICEPROVIDER, kTBLuaServiceProviderImpl},
                               {IID_ITBDATAPROVIDER, kTBLuaDataProviderImpl},
                               {IID_ITBUIDATAPROVIDER, kTBLuaUIDataProviderImpl}}});
        return r;
    }();
    return resources;
}

class TBLuaProviderPlugIn : public PlugIn {
public:
    TBLuaProviderPlugIn() : PlugIn(&LuaProviderResources, &PlugInFactoryList) {}
};

TBLuaProviderPlugIn gPlugIn;

}  // namespace

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return &gPlugIn;
}
