/*
 * Builds the record panel's view from its resource, registers it with the panel manager, then
 * gives it a flyout menu and an item in the Window menu. The steps run in that order because the
 * later ones refer to a panel that must already be registered. The provider class beside it only
 * answers which kind of service this is.
 */
#include "TBUIRecordPanelRegister.h"

#include "TBUIID.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelRegister, kTBUIRecordPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TBUIRecordPanelRegisterProvider, kTBUIRecordPanelRegisterProviderImpl)

bool16 TBUIRecordPanelRegister::Register(IPanelMgr* panels)
{
    // A repeated call finds the widget ID already known and changes nothing. Each exit returns
    // kTrue, so the result does not tell whether a panel was registered.
    if (!panels || panels->DoesPanelExist(kTBUIRecordPanelWidgetID)) return kTrue;
    InterfacePtr<IControlView> panel(
        panels->CreatePanelControlView(RsrcSpec(std::string(), kTBUIPluginID, kViewRsrcType, kTBUIRecordPanelRsrcID)));
    if (!panel) return kTrue;
    const PMString name("Record Panel", PMString::kDontTranslateDuringCall);
    if (panels->RegisterPanel(8, panel.get(), kTrue, name, kTBUIRecordPanelShowAction, PMReal(950), PMString(),
                              0x52504E4C, kTBUIPluginID, 20154) != kSuccess)
        return kTrue;
    panels->SetPanelFlyoutMenu(kTBUIRecordPanelWidgetID, PMString(kFlyoutMenuName, PMString::kDontTranslateDuringCall));
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus)
        menus->AddMenuItem(kTBUIRecordPanelShowAction, PMString(kWindowMenuPath, PMString::kDontTranslateDuringCall),
                           PMReal(950));
    return kTrue;
}

ServiceID TBUIRecordPanelRegisterProvider::GetServiceID() const
{
    return kPanelRegisterService;
}
