#pragma once
// The one service through which data source panels are made, found, restored and closed,
// and the panels submenu of the Window menu kept in step with them; on the utility boss.
// A panel and its view are tied by name only: the panel's action, from the range
// 0xF6900-0xF69FF, is named as the view.

#include "TBUIID.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;
class IPanelMgr;
class ITBProject;
struct RsrcSpec;

class ITBUIPanelUtilities : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIPANELUTILITIES;

    // A panel from `resource` under the lowest free widget ID (the action ID equal to it),
    // named `name`, registered and listed with the project's other panels; `floating` puts
    // it in a palette of its own, centred and shown. One reference, or nil with nothing left
    // behind (no free ID, no project, a host part missing, the host refusing).
    virtual IControlView* CreatePanel(const RsrcSpec& resource, const UIDRef& project, const PMString& name,
                                      bool16 floating) = 0;
    // At start-up: a panel for each listed view whose project loads. Views of projects gone,
    // unnamed or named as one that got its panel are deleted; a view whose project exists
    // but does not load now keeps its place for a later start.
    virtual void RestorePanels() = 0;
    // The view's panel closed and its menu entries updated; nothing when it has none.
    virtual void ClosePanelOfView(const UIDRef& view) = 0;
    virtual void ClosePanelByWidgetID(const WidgetID& widget) = 0;
    // The panels submenu with its fixed entries only.
    virtual void InstallPanelsMenu() = 0;
    virtual bool16 FindPanelOfView(const UIDRef& view, ActionID& action, WidgetID& widget) const = 0;
    // Whether a widget ID of the range is still free.
    virtual bool16 CanCreatePanel() const = 0;
    // The application's panel manager, one reference, or nil.
    virtual IPanelMgr* QueryPanelManager() const = 0;

    // The panel a widget sits in: the first child of the widget's nearest holder of widgets
    // that the holder shows (one reference), or nil.
    virtual IControlView* QueryPanelOfWidget(IControlView* widget) const = 0;
    // `root` itself when its own state is visible and it offers `iid`, else the first hit
    // among its children in order, whether `root` is visible or not (borrowed), or nil.
    virtual IControlView* FindVisibleWidgetWithInterface(IControlView* root, const PMIID& iid) const = 0;
    // Writes the report of panels, persisted views and projects to the debug log. True when
    // a project entry could not be reached or there is no debug log (nothing written then).
    virtual bool16 DumpPanelsAndProjects() = 0;
    // 0 without Shift, 1 with Shift alone, 2 with Shift and Option/Alt.
    virtual int32 GetModifierKeyState() const = 0;
    // The view panel commands act on: the only view; else the first with a selected row;
    // else the one whose visible panel's table was stamped last. False when none is.
    virtual bool16 GetActiveView(UIDRef& view) const = 0;
    // The project's suppressed-UI file, or the default one when the project has none, given
    // to the plug-in's suppressed-UI provider, which reads it again; nothing without the
    // project or the provider.
    virtual void OpenSuppressedUIFile(ITBProject* project) = 0;
    // The session's panel option that the main menu's toggle switches; false without it.
    virtual bool16 GetSessionPanelFlag() const = 0;

    // The first widget inside `panel`, searched depth first through the nested panels, that
    // offers `iid` (borrowed); nil when none does or without a panel. The panel itself is
    // not a candidate.
    virtual IControlView* FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const = 0;
    // The view of the data source panel in front: of the shown panels, the one whose table was
    // activated last. False when no panel of a view is shown.
    virtual bool16 GetFrontDSVUIDRef(UIDRef& view) const = 0;
};
