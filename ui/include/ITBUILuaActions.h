#pragma once
// The menu items that Lua menu scripts define, made host actions and menu items: installed
// into the menus before they show, enabled by the scripts' "onupdate" and run by their
// "onselect". The owner is the project whose entries count; with neither owner nor view,
// or a view without an owner, the session's entries (the versions panel's) count.

#include "TBUIID.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

class IActionStateList;
class ITBDSV;

class ITBUILuaActions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUILUAACTIONS;

    // Removes every Lua action and menu item of the range, then adds those of the owner's
    // (or else the session's) menu entries.
    virtual void InstallMenus(IPMUnknown* owner, ITBDSV* view) = 0;
    // Runs "onselect" of the entry with that action ID; an ID no entry has does nothing.
    virtual void PerformMenuAction(ActionID action, IPMUnknown* owner, ITBDSV* view) = 0;
    // Sets the enabled state of every listed action that belongs to an entry.
    virtual void UpdateMenuActionStates(IActionStateList* states, IPMUnknown* owner, ITBDSV* view) = 0;
    // Registers the action for the action component of this object and adds its menu item.
    virtual void AddMenuAction(const PMString& title, const PMString& menuPath, ActionID action,
                               const PMReal& position) = 0;
    virtual void AddMenuSeparator(const PMString& menuPath, ActionID action, const PMReal& position) = 0;
};
