#pragma once
// The items Lua menu scripts add to four menus, brought up to date as each is about to show:
// a panel's popup (the panel's data source), a right-click menu (the view it was opened on),
// the application's menus and the versions panel's context menu (the workspace's items),
// the last after its three fixed items are laid out again.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUILUADynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUILUADynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

private:
    void RebuildForPanel(IPMUnknown* widget);
    void RebuildForRightClick(IPMUnknown* widget);
    void RebuildForWorkspace();
    // Auto version, remove overrides and delete at 1, 2 and 3, each once however often the
    // menu is rebuilt.
    void LayOutVersionsPanelMenu();
};
