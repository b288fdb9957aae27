#pragma once
// The menu entries that Lua menu scripts own, reached from the action components of the
// plug-in's menus: their enabled states and their work, for the data source of a panel.

#include "TBUIID.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

class IActionStateList;
class ITBDSV;
class ITBProject;

class ITBUILuaActions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUILUAACTIONS;

    // Sets the enabled state of the entries of `states` that belong to Lua menu scripts.
    virtual void UpdateMenuStates(IActionStateList* states, ITBProject* project, ITBDSV* view) = 0;
    // Runs the Lua menu entry with the action ID, if there is one.
    virtual void DoMenuAction(ActionID action, ITBProject* project, ITBDSV* view) = 0;
    // Brings the menu items that Lua menu scripts define for the project and view (either
    // may be nil; with neither, the workspace's) up to date in their menus.
    virtual void RebuildLuaMenuItems(ITBProject* project, ITBDSV* view) = 0;
};
