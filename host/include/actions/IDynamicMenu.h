#pragma once
// A component whose menu items change: asked to rebuild them (through the action and menu
// managers) each time the menu holding its dynamic item is about to show.

#include "actions/ActionsIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDynamicMenu : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDYNAMICMENU;

    // `action` is the dynamic item's action; `widget` the control the menu is for, or null.
    virtual void RebuildMenu(ActionID action, IPMUnknown* widget) = 0;
};
