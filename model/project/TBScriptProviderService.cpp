/*
 * Tells the host that this object provides the script provider service, by returning
 * kScriptProviderService.
 */
#include "TBScriptProviderService.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "scripting/ScriptingIDs.h"

REGISTER_IMPLEMENTATION(TBScriptProviderService, kTBScriptProviderServiceImpl)

ServiceID TBScriptProviderService::GetServiceID() const
{
    return kScriptProviderService;
}
