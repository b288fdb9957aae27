#include "TBDeleteStoryResponder.h"

#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBTextCommandPostProcess.h"
#include "TBTextCommandPreProcess.h"

#include "base/PMString.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"

namespace {

// The host finds the responder through this provider, for the delete-story signal.
class TBDeleteStoryServiceProvider : public CServiceProvider {
public:
    explicit TBDeleteStoryServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("Delete Story Responder Service", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kDeleteStoryRespService; }
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) const override { ids.push_back(kDeleteStoryRespService); }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBDeleteStoryResponder, kTBDeleteStoryResponderImpl)
REGISTER_IMPLEMENTATION(TBDeleteStoryServiceProvider, kTBDeleteStoryServiceProviderImpl)

void TBDeleteStoryResponder::Respond(ISignalMgr* signalManager)
{
    Utils<ILayoutUIUtils> layout;
    if (!layout || !signalManager || signalManager->GetSignal() != kDeleteStoryRespService) return;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ICommand> command(signalManager, IID_ICOMMAND);
    if (!manager || !command || command->GetCommandState() == ICommand::kDone) return;
    const UIDList& stories = command->GetItemListReference();
    InterfacePtr<IDocument> front(layout->QueryFrontDocument());
    if (!front || ::GetDataBase(front) != stories.GetDataBase()) return;
    if (TBTextCommandPreProcess::IsSuspended() || TBTextCommandPostProcess::IsSuspended()) return;
    manager->StoryDeleted(stories);
}
