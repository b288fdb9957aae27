#pragma once
// The data source panel of a view made as the user makes one (MakeView with its open-panel
// flag), the floating panel given to it by the view list, and the panel's table.

#include "ITBDSV.h"
#include "ITBUIDSVResourceDefs.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUITableController.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/RsrcSpec.h"

// A view's registered panel (borrowed: the panel manager keeps it), closed on request.
class ViewPanel {
public:
    IControlView* get() const { return fPanel; }
    explicit operator bool() const { return fPanel != nullptr; }

    // The panel closed as the panel service closes it; nothing when it is gone already.
    void Close()
    {
        Utils<ITBUIPanelUtilities> panels;
        InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
        if (fPanel && manager && manager->DoesPanelExist(fWidget)) panels->ClosePanelByWidgetID(fWidget);
        fPanel = nullptr;
    }
    void reset() { fPanel = nullptr; }

    // The panel the service lists for `view`; false when it has none.
    bool TakeOf(const UIDRef& view)
    {
        fPanel = nullptr;
        Utils<ITBUIPanelUtilities> panels;
        InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
        ActionID action;
        if (!manager || !panels->FindPanelOfView(view, action, fWidget)) return false;
        fPanel = manager->GetPanelFromWidgetID(fWidget);
        return fPanel != nullptr;
    }

    // The window the panel shows in (one reference), or nil.
    IWindow* QueryWindow() const
    {
        InterfacePtr<IWidgetParent> parent(fPanel, IID_IWIDGETPARENT);
        return parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr;
    }

    // The widget of the panel with this ID, or nil.
    IControlView* Widget(WidgetID id) const
    {
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id) : nullptr;
    }

private:
    IControlView* fPanel = nullptr;
    WidgetID fWidget;
};

// The view `view` started and its panel taken into `panel`: the panel's table, or nil when
// the view has no panel.
inline IControlView* StartPanelTable(const UIDRef& view, ViewPanel& panel)
{
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!dsv) return nullptr;
    dsv->Initialise(kFalse);
    if (!panel.TakeOf(view)) return nullptr;
    return panel.Widget(ITBUITableController::kTableWidgetID);
}

// The panel of a view whose panel was closed, made again by the panel service as restoring
// makes it, floating: its table, or nil.
inline IControlView* ReopenPanelTable(const UIDRef& view, const UIDRef& project, const char* name, ViewPanel& panel)
{
    InterfacePtr<ITBUIDSVResourceDefs> definitions(view, IID_ITBUIDSVRESOURCEDEFS);
    Utils<ITBUIPanelUtilities> panels;
    if (!definitions || !panels) return nullptr;
    RsrcSpec resource;
    definitions->GetPanelResource(resource);
    InterfacePtr<IControlView> made(panels->CreatePanel(resource, project, PMString(name), kTrue));
    return made ? StartPanelTable(view, panel) : nullptr;
}
