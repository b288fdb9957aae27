#include "TBUIDSVResourceDefs.h"

#include "ITBDSVUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"

REGISTER_IMPLEMENTATION(TBUIDSVResourceDefs, kTBUIDSVResourceDefsImpl)

void TBUIDSVResourceDefs::GetPanelResource(RsrcSpec& resource) const
{
    resource = RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIDataSourcePanelRsrcID);
}

IControlView* TBUIDSVResourceDefs::FindPanelView() const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<ITBDSVUtils> view(this, IID_ITBDSVUTILS);
    if (!panels || !actions || !view) return nullptr;
    const PMString name = view->GetName();
    for (int32 i = 0; i < panels->GetPanelCount(); ++i) {
        IPanelMgr::PanelRegistration registration;
        if (!panels->GetNthPanelRegistration(i, registration)) continue;
        const uint32 id = registration.fAction.Get();
        if (id < kTBUIFirstPanelWidgetID.Get() || id > kTBUILastPanelWidgetID.Get()) continue;
        if (actions->GetActionName(registration.fAction) == name)
            return panels->GetPanelFromWidgetID(registration.fWidget);
    }
    return nullptr;
}
