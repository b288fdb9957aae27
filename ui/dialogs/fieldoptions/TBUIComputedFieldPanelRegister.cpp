/*
 * Creates the computed field palette and registers it with the panel manager, unless a panel with
 * its widget ID is already there.
 */
#include "TBUIComputedFieldPanelRegister.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIComputedFieldPanelRegister, kTBUIComputedFieldPanelRegisterImpl)

bool16 TBUIComputedFieldPanelRegister::Register(IPanelMgr* panelMgr)
{
    // Having nothing to do counts as success, as does a null manager; kFalse is left for a palette
    // that could not be created or registered.
    if (!panelMgr || panelMgr->DoesPanelExist(kTBUIComputedFieldPanelWidgetID)) return kTrue;
    InterfacePtr<IControlView> panel(
        panelMgr->CreatePanelControlView(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIComputedFieldPanelRsrcID)));
    if (!panel) return kFalse;
    panel->SetWidgetID(kTBUIComputedFieldPanelWidgetID);
    return panelMgr->RegisterPanel(0, panel, kTrue, PMString("0x53500kTBUIComputedFieldPanelNameKey"),
                                   kTBUIComputedFieldPanelAction, PMReal(0), PMString(), 0, kTBUIPluginID,
                                   0) == kSuccess
               ? kTrue
               : kFalse;
}
