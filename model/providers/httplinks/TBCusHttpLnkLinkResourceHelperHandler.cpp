#include "TBCusHttpLnkLinkResourceHelperHandler.h"

#include "TBID.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceHelperHandler, kTBCusHttpLnkLinkResourceHelperHandlerImpl)

TBCusHttpLnkLinkResourceHelperHandler::TBCusHttpLnkLinkResourceHelperHandler(IPMUnknown* boss)
    : HTTPAssetLinkResourceHelperHandler(boss)
{
}

// Putting the original asset back is the host's own action; it reports its own failures.
void TBCusHttpLnkLinkResourceHelperHandler::ReplaceWithOriginalAsset() const
{
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    if (!actions) return;
    actions->PerformAction(session->GetActiveContext(), kReplaceWithOriginalAssetActionID, kNoMousePoint, nullptr);
}
