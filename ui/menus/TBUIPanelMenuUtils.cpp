#include "TBUIPanelMenuUtils.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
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
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelMenuUtils, kTBUIPanelMenuUtilsImpl)

namespace {

// The widget that answers for the widget's panel: the marked panel widget itself or the one
// around it; else the visible marked one of the panel its palette shows (a flyout's button
// is no widget of the panel). One reference for the caller.
IControlView* PanelMenuQueryPanelWidget(IPMUnknown* widget)
{
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (!view) return nullptr;
    if (InterfacePtr<IPMUnknown> marker(view, IID_IPANELUTILSMARKER); marker && view->IsVisible()) return view.forget();
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    InterfacePtr<IPMUnknown> around(parent ? parent->QueryParentFor(IID_IPANELUTILSMARKER) : nullptr);
    InterfacePtr<IControlView> aroundView(around, IID_ICONTROLVIEW);
    if (aroundView && aroundView->IsVisible()) return aroundView.forget();
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IControlView> panel(panels ? panels->QueryPanelOfWidget(view.get()) : nullptr);
    IControlView* marked = panel ? panels->FindVisibleWidgetWithInterface(panel.get(), IID_IPANELUTILSMARKER) : nullptr;
    return marked ? InterfacePtr<IControlView>(marked, IID_ICONTROLVIEW).forget() : nullptr;
}

ITBPanelUtils* PanelMenuQueryPanelUtils(IPMUnknown* widget)
{
    if (!widget) return nullptr;
    // A widget carrying the utilities but no control view still names its panel.
    if (InterfacePtr<ITBPanelUtils> own(widget, IID_ITBPANELUTILS); own) return own.forget();
    InterfacePtr<IControlView> found(PanelMenuQueryPanelWidget(widget));
    return found ? InterfacePtr<ITBPanelUtils>(found, IID_ITBPANELUTILS).forget() : nullptr;
}

}  // namespace

IControlView* TBUIPanelMenuUtils::QueryPanelWidget(IPMUnknown* widget) const
{
    return PanelMenuQueryPanelWidget(widget);
}

ITBPanelUtils* TBUIPanelMenuUtils::QueryPanelUtils(IPMUnknown* widget) const
{
    return PanelMenuQueryPanelUtils(widget);
}

ITBProject* TBUIPanelMenuUtils::QueryProject(IPMUnknown* widget) const
{
    InterfacePtr<ITBPanelUtils> utils(PanelMenuQueryPanelUtils(widget));
    return utils ? utils->QueryProject() : nullptr;
}

ITBProjectUtils* TBUIPanelMenuUtils::QueryProjectUtils(IPMUnknown* widget) const
{
    InterfacePtr<ITBProject> project(QueryProject(widget));
    return project ? InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS).forget() : nullptr;
}

UIDRef TBUIPanelMenuUtils::GetPanelDSVRef(IPMUnknown* widget) const
{
    InterfacePtr<ITBPanelUtils> utils(PanelMenuQueryPanelUtils(widget));
    return utils ? utils->GetDSVUIDRef() : UIDRef();
}

ITBTableController* TBUIPanelMenuUtils::QueryTableController(IPMUnknown* widget) const
{
    InterfacePtr<ITBDSVUtils> view(QueryPanelDSVUtils(widget));
    return view ? view->QueryTableController() : nullptr;
}

ITBDSVUtils* TBUIPanelMenuUtils::QueryPanelDSVUtils(IPMUnknown* widget) const
{
    const UIDRef view = GetPanelDSVRef(widget);
    return view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS).forget() : nullptr;
}

ITBDSV* TBUIPanelMenuUtils::QueryPanelDSV(IPMUnknown* widget) const
{
    const UIDRef view = GetPanelDSVRef(widget);
    return view.GetDataBase() ? InterfacePtr<ITBDSV>(view, IID_ITBDSV).forget() : nullptr;
}

void TBUIPanelMenuUtils::RemoveDynamicActions(ActionID first, ActionID last) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus) return;
    // Counted wider than an ID: a range ending at the last ID ends.
    for (uint64 id = first.Get(); id <= last.Get(); ++id) {
        const ActionID action(static_cast<uint32>(id));
        if (actions->IsValidAction(action)) actions->RemoveAction(action);
        menus->RemoveMenuItem(action);
    }
}
