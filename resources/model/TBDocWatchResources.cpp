// Documents watched from opening to closing: the document watch responder with its service
// provider, the observer on every document, and on the session the document-list observer
// and the command interceptor.

#include "TBID.h"
#include "TBResourceParts.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddDocWatchResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBDocWchResponderBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBDocWchServiceProviderImpl}, {IID_IRESPONDER, kTBDocWchResponderImpl}}});
    r.fAddIns.push_back({kDocBoss, {{IID_ITBDOCOBSERVER, kTBDocObserverImpl}}});
    r.fAddIns.push_back({kSessionBoss,
                         {{IID_ITBDOCUMENTLISTOBSERVER, kTBDocumentListObserverImpl},
                          {IID_ITBCOMMANDINTERCEPTOR, kTBCommandInterceptorImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDocWatchResources)
