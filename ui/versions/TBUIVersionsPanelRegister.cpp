/*
 * Creates the versions panel from its view resource, registers it with the panel manager and adds
 * its flyout menu and its Window menu item. The work ends when creation or registration fails, so
 * a menu item is added only for a registered panel. Register returns kTrue on every path, failure
 * included.
 */
#include "TBUIVersionsPanelRegister.h"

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

REGISTER_IMPLEMENTATION(TBUIVersionsPanelRegister, kTBUIVersionsPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TBUIVersionsPanelRegisterProvider, kTBUIVersionsPanelRegisterProviderImpl)

bool16 TBUIVersionsPanelRegister::Register(IPanelMgr* panels)
{
    // A later call finds the widget ID already known and leaves at once, so neither the panel nor
    // its menu item is made twice.
    if (!panels || panels->DoesPanelExist(kTBUIVersionsPanelWidgetID)) return kTrue;
    InterfacePtr<IControlView> panel(panels->CreatePanelControlView(
        RsrcSpec(std::string(), kTBUIPluginID, kViewRsrcType, kTBUIVersionsPanelRsrcID)));
    if (!panel) return kTrue;
    const PMString name("Versions", PMString::kDontTranslateDuringCall);
    if (panels->RegisterPanel(8, panel.get(), kTrue, name, kTBUIVersionsPanelShowAction, PMReal(970), PMString(),
                              0x56455253, kTBUIPluginID, 20154) != kSuccess)
        return kTrue;
    panels->SetPanelFlyoutMenu(kTBUIVersionsPanelWidgetID,
                               PMString(kTBUIVersionsPanelFlyoutMenuPath, PMString::kDontTranslateDuringCall));
    // Without an application or a menu manager the panel stays registered and only its menu item
    // is left out.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus)
        menus->AddMenuItem(kTBUIVersionsPanelShowAction, PMString("Main:&Window", PMString::kDontTranslateDuringCall),
                           PMReal(970));
    return kTrue;
}

ServiceID TBUIVersionsPanelRegisterProvider::GetServiceID() const
{
    return kPanelRegisterService;
}
