// The plug-in's script provider: the properties it adds to the host's scripting objects.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "scripting/ScriptingIDs.h"

namespace {

void AddScriptProviderResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBScriptProviderBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBScriptProviderServiceImpl}, {IID_ISCRIPTPROVIDER, kTBScriptProviderImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddScriptProviderResources)
