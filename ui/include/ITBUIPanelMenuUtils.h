#pragma once
// What the dynamic menus and action components of a data source panel's menus ask about the
// panel the host hands them a widget of, on their own boss: the panel's view, its model
// parts, and the removal of a range of run-time actions with their menu items.

#include "TBUIID.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSV;
class ITBDSVUtils;

class ITBUIPanelMenuUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIPANELMENUUTILS;

    // The view of the data source panel that holds `widget` (or that `widget`'s palette
    // shows); the null reference when there is none.
    virtual UIDRef GetPanelDSVRef(IPMUnknown* widget) const = 0;
    // That view's parts, one reference for the caller, or nil.
    virtual ITBDSV* QueryPanelDSV(IPMUnknown* widget) const = 0;
    virtual ITBDSVUtils* QueryPanelDSVUtils(IPMUnknown* widget) const = 0;
    // Every action from `first` to `last` (both included) that the action manager knows is
    // removed, and every menu item of those IDs.
    virtual void RemoveDynamicActions(ActionID first, ActionID last) const = 0;
};
