/*
 * Shows the computed field palette for its menu action, creating and registering it when the panel
 * manager does not have it yet. DoAction reacts to that one action and leaves the work to the
 * static ShowComputedFieldPanel, which needs no component instance. A palette registered earlier
 * by any route is found by its widget ID and goes straight to being shown.
 */
#include "TBUIComputedFieldPanelActionComponent.h"

#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIComputedFieldPanelActionComponent, kTBUIComputedFieldPanelActionComponentImpl)

ErrorCode TBUIComputedFieldPanelActionComponent::ShowComputedFieldPanel()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (!panels) return kFailure;
    // Made only when first asked for: a session that never uses it counts no such panel.
    if (!panels->DoesPanelExist(kTBUIComputedFieldPanelWidgetID)) {
        InterfacePtr<IControlView> panel(
            panels->CreatePanelControlView(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIComputedFieldPanelRsrcID)));
        if (!panel) return kFailure;
        // Set before registration, because the existence check above and the final show both look
        // the panel up by this ID.
        panel->SetWidgetID(kTBUIComputedFieldPanelWidgetID);
        if (panels->RegisterPanel(0, panel, kTrue, PMString("0x53500kTBUIComputedFieldPanelNameKey"),
                                  kTBUIComputedFieldPanelAction, PMReal(0), PMString(), 0, kTBUIPluginID,
                                  0) != kSuccess) {
            panels->RemovePanel(::GetUID(panel.get()));
            return kFailure;
        }
    }
    // Reached by a new and by an existing palette alike, so the result returned is that of the
    // showing itself.
    return panels->ShowPanelByWidgetID(kTBUIComputedFieldPanelWidgetID, kFalse);
}

void TBUIComputedFieldPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    if (action == kTBUIComputedFieldPanelAction) ShowComputedFieldPanel();
}
