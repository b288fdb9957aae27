/*
 * Builds the formatting rules panel from the plug-in's view resource, registers it with the host's
 * panel manager and adds its show action to the Window menu. The steps run in order, and the
 * flyout menu and the menu item follow only when the registration succeeds. The provider class
 * answers with the service ID for panel registration.
 */
#include "TBUIFormattingRulesPanelRegister.h"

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

REGISTER_IMPLEMENTATION(TBUIFormattingRulesPanelRegister, kTBUIFormattingRulesPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesPanelRegisterProvider, kTBUIFormattingRulesPanelRegisterProviderImpl)

bool16 TBUIFormattingRulesPanelRegister::Register(IPanelMgr* panels)
{
    // A panel that already exists ends the call here, so a repeated call adds no second menu item.
    // Every path returns kTrue, so the result does not tell whether a panel was made.
    if (!panels || panels->DoesPanelExist(kTBUIFormattingRulesPanelWidgetID)) return kTrue;
    InterfacePtr<IControlView> panel(panels->CreatePanelControlView(
        RsrcSpec(std::string(), kTBUIPluginID, kViewRsrcType, kTBUIFormattingRulesPanelRsrcID)));
    if (!panel) return kTrue;
    const PMString name("Formatting Rules", PMString::kDontTranslateDuringCall);
    if (panels->RegisterPanel(8, panel.get(), kTrue, name, kTBUIFormattingRulesPanelShowAction, PMReal(960),
                              PMString(), 0x46525053, kTBUIPluginID, 20154) != kSuccess)
        return kTrue;
    // The panel's menu opens from its flyout button.
    panels->SetPanelFlyoutMenu(kTBUIFormattingRulesPanelWidgetID,
                               PMString(kTBUIFormattingRulesPanelMenuPath, PMString::kDontTranslateDuringCall));
    ISession* session = GetExecutionContextSession();
    // Without a session or an application the panel stays registered and only its menu item is
    // left out.
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus)
        menus->AddMenuItem(kTBUIFormattingRulesPanelShowAction,
                           PMString(kWindowMenuPath, PMString::kDontTranslateDuringCall), PMReal(960));
    return kTrue;
}

ServiceID TBUIFormattingRulesPanelRegisterProvider::GetServiceID() const
{
    return kPanelRegisterService;
}
