#include "TBUIPanelMenuUtils.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelMenuUtils, kTBUIPanelMenuUtilsImpl)

namespace {

// The panel utilities that name the widget's view: the widget's own when it sits in a data
// source panel; else those of the panel its palette shows (a flyout's button is no widget of
// the panel).
ITBPanelUtils* PanelMenuQueryPanelUtils(IPMUnknown* widget)
{
    if (!widget) return nullptr;
    if (InterfacePtr<ITBPanelUtils> own(widget, IID_ITBPANELUTILS); own) return own.forget();
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    Utils<ITBUIPanelUtilities> panels;
    if (!view || !panels) return nullptr;
    InterfacePtr<IControlView> panel(panels->QueryPanelOfWidget(view.get()));
    IControlView* marked = panel ? panels->FindVisibleWidgetWithInterface(panel.get(), IID_IPANELUTILSMARKER) : nullptr;
    return marked ? InterfacePtr<ITBPanelUtils>(marked, IID_ITBPANELUTILS).forget() : nullptr;
}

}  // namespace

UIDRef TBUIPanelMenuUtils::GetPanelDSVRef(IPMUnknown* widget) const
{
    InterfacePtr<ITBPanelUtils> utils(PanelMenuQueryPanelUtils(widget));
    return utils ? utils->GetDSVUIDRef() : UIDRef();
}

ITBDSV* TBUIPanelMenuUtils::QueryPanelDSV(IPMUnknown* widget) const
{
    const UIDRef view = GetPanelDSVRef(widget);
    return view.GetDataBase() ? InterfacePtr<ITBDSV>(view, IID_ITBDSV).forget() : nullptr;
}

ITBDSVUtils* TBUIPanelMenuUtils::QueryPanelDSVUtils(IPMUnknown* widget) const
{
    const UIDRef view = GetPanelDSVRef(widget);
    return view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS).forget() : nullptr;
}

void TBUIPanelMenuUtils::RemoveDynamicActions(ActionID first, ActionID last) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus) return;
    for (uint32 id = first.Get(); id <= last.Get(); ++id) {
        const ActionID action(id);
        if (actions->IsValidAction(action)) actions->RemoveAction(action);
        menus->RemoveMenuItem(action);
    }
}
