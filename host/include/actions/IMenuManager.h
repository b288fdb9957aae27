#pragma once
// The application's menus (on the application, beside the action manager). A menu is
// named by its path from a root, levels separated by ":" ("Main:&Window:Sub"); "&" marks
// the level's shortcut letter and is not shown. Levels are string keys, translated where
// shown. Items sit at real positions, lowest first; an item's text is its action's name.
// A separator is an item whose path ends in ":-" (in the menu before it), or whose action is
// named "-". Main menus hang under "Main"; any other root is
// a context menu or a panel's flyout, shown by name at a point.
//
// Building a menu is what happens as it is about to show: the components of its dynamic
// items rebuild them, every item's state is asked (IActionManager::UpdateActionStates),
// and suppressed UI leaves hidden actions and menus out and greys disabled ones.

#include "actions/ActionsIDs.h"
#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IMenuManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMENUMANAGER;

    // One entry of a built menu.
    struct BuiltItem {
        PMString fText;  // translated, without "&"; "-" for a separator
        PMReal fPosition;
        ActionID fAction;  // kInvalidActionID for a submenu
        int16 fState = kEnabledAction;
        std::vector<BuiltItem> fItems;  // a submenu's
    };

    // Puts `action`'s item into the menu at `menuPath`, made with the levels it lacks (a
    // new level sits at position 0 until an item of action 0 places it). Action 0 makes
    // the submenu the path's last level names, at `position`. A dynamic item has its
    // component's IDynamicMenu asked to rebuild before the menu shows (an unnamed one only
    // asks and does not show itself, as a menu the rebuild fills whole). Adding an action
    // already in that menu moves it.
    virtual void AddMenuItem(ActionID action, const PMString& menuPath, const PMReal& position,
                             bool16 dynamic = kFalse) = 0;
    // Every item of `action`, in every menu.
    virtual void RemoveMenuItem(ActionID action) = 0;
    // Empties the menu at `menuPath`; with `removeMenu`, the menu goes too.
    virtual void RemoveMenu(const PMString& menuPath, bool16 removeMenu = kFalse) = 0;
    virtual bool16 HasMenu(const PMString& menuPath) const = 0;
    // The actions of the menu's own items, in position order (empty for no such menu).
    virtual std::vector<ActionID> GetMenuActions(const PMString& menuPath) const = 0;

    // Where `action`'s items sit, in the tree's order: each menu's path as it shows (levels
    // translated, without "&") and the item's position.
    struct ItemPlace {
        PMString fMenuPath;
        PMReal fPosition;
    };
    virtual std::vector<ItemPlace> FindItemPlaces(ActionID action) const = 0;

    // The menu at `menuPath` as it shows now; `widget` is the control it is for, or null.
    virtual std::vector<BuiltItem> BuildMenu(const PMString& menuPath, const PMPoint& where = PMPoint(),
                                             IPMUnknown* widget = nullptr) = 0;

    // Shows the context menu or flyout `menuName` at `where` (global coordinates) for
    // `widget`: the headless user chooses an item (by its path under the menu or its text)
    // or dismisses it; the chosen enabled item's action is performed with the point and the
    // widget. Answers the action performed, kInvalidActionID when none was (dismissed, no
    // such item, disabled: recorded).
    virtual ActionID PopUpMenu(const PMString& menuName, const PMPoint& where, IPMUnknown* widget) = 0;
    // Chooses an item as the user does, by its whole path: the menu's path and the item's
    // text ("Main:&File:Open..."). Answers as PopUpMenu.
    virtual ActionID ChooseMenuItem(const PMString& itemPath) = 0;

    // Every root's built tree, one item a line, indented by level: position, text, the
    // action and the state.
    virtual std::string Dump() = 0;
};
