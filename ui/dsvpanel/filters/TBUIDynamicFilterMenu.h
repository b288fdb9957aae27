#pragma once
// The saved subsets submenu of the data source panels' popup menu: one item per saved subset
// of the view whose panel the menu is shown for, made again each time the menu is about to
// show, below the submenu's two fixed items (delete all, create from a field).

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicFilterMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicFilterMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    // `widget` leads to the panel; the action is not used.
    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

    // The submenu with its fixed items, in the panels' popup menu; once per application.
    static void InstallMenu();
};
