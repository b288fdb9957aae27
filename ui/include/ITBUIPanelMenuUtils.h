#pragma once
// What the dynamic menus and action components of a data source panel's menus ask about the
// panel the host hands them a widget of, on their own boss: the panel's widget, its model
// parts, and the removal of a range of run-time actions with their menu items.

#include "TBUIID.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;
class ITBDSV;
class ITBDSVUtils;
class ITBPanelUtils;
class ITBProject;
class ITBProjectUtils;
class ITBTableController;

class ITBUIPanelMenuUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIPANELMENUUTILS;

    // Every Query answers one reference for the caller, or nil; a widget outside a data
    // source panel gives nil throughout and the null reference.
    // The widget that answers for the panel holding `widget` (or the panel `widget`'s
    // palette shows): the visible one carrying the panel's model utilities.
    virtual IControlView* QueryPanelWidget(IPMUnknown* widget) const = 0;
    virtual ITBPanelUtils* QueryPanelUtils(IPMUnknown* widget) const = 0;
    virtual ITBProject* QueryProject(IPMUnknown* widget) const = 0;
    virtual ITBProjectUtils* QueryProjectUtils(IPMUnknown* widget) const = 0;
    // The view of that panel; the null reference when there is none.
    virtual UIDRef GetPanelDSVRef(IPMUnknown* widget) const = 0;
    virtual ITBTableController* QueryTableController(IPMUnknown* widget) const = 0;
    virtual ITBDSVUtils* QueryPanelDSVUtils(IPMUnknown* widget) const = 0;
    virtual ITBDSV* QueryPanelDSV(IPMUnknown* widget) const = 0;
    // Every action from `first` to `last` (both included) that the action manager knows is
    // removed, and every menu item of those IDs; nothing when `first` is above `last`.
    virtual void RemoveDynamicActions(ActionID first, ActionID last) const = 0;
};
