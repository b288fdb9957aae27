// The File provider's plug-in object and its declarations: one boss class, a project of
// the File kind, that inherits the project boss of the model plug-in.

#include "TBFileProviderID.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

const PlugInResources& FileProviderResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTBFileProviderPluginID;
        r.fName = "Tabrova Zodi File Provider";
        r.fClasses.push_back({kTBFileProviderBoss,
                              kTBProjectBoss,
                              {{IID_IK2SERVICEPROVIDER, kTBFileServiceProviderImpl},
                               {IID_ITBDATAPROVIDER, kTBFileDataProviderImpl},
                               {IID_ITBUIDATAPROVIDER, kTBFileUIDataProviderImpl}}});
        return r;
    }();
    return resources;
}

class TBFileProviderPlugIn : public PlugIn {
public:
    TBFileProviderPlugIn() : PlugIn(&FileProviderResources, &PlugInFactoryList) {}
};

TBFileProviderPlugIn gPlugIn;

}  // namespace

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return &gPlugIn;
}
