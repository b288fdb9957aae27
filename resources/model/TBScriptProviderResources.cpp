// The plug-in's script providers: the properties it adds to the host's scripting objects, and
// those of its text attributes.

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
    r.fClasses.push_back({kTBTextAttrScriptProviderBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBScriptProviderServiceImpl},
                           {IID_ISCRIPTPROVIDER, kTBTextAttrScriptProviderImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddScriptProviderResources)
