/*
 * Answers the host's query for a service ID with that of the suppressed-UI service.
 */
#include "TBUISuppressedUIServiceProvider.h"

#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUISuppressedUIServiceProvider, kTBUISuppressedUIServiceProviderImpl)

ServiceID TBUISuppressedUIServiceProvider::GetServiceID() const
{
    return kSuppressedUIService;
}
