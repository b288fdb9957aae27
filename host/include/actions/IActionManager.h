#pragma once
// The application's actions: every action a menu item, a shortcut or a panel can invoke,
// by ID. An action's name is a string key, translated where it is shown; an action named
// "-" is a menu separator. Each action has an area (what it belongs to, as the keyboard
// shortcuts list shows it) and enabling flags (kCustomEnabling: its component decides).
// The plug-ins reach the manager through the application (ISession::QueryApplication).

#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IActiveContext;
class IActionStateList;

class IActionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONMANAGER;

    // Adds an action, or renames one already added. An action added with a component class
    // (its objects answer IActionComponent) can be performed.
    virtual void AddAction(ActionID action, const PMString& name, ClassID component = kInvalidClass) = 0;
    virtual void AddAction(ActionID action, const PMString& name, ClassID component, const PMString& area,
                           uint32 enablingFlags) = 0;
    virtual void RemoveAction(ActionID action) = 0;
    virtual bool16 IsValidAction(ActionID action) const = 0;
    // The name as added, untranslated; empty for an action never added or removed.
    virtual PMString GetActionName(ActionID action) const = 0;
    virtual PMString GetActionArea(ActionID action) const = 0;
    virtual uint32 GetEnablingFlags(ActionID action) const = 0;
    virtual ClassID GetActionComponent(ActionID action) const = 0;
    // Actions `first` to `last` (both included) that a plug-in adds at run time for one
    // component: an ID of the range added without a component gets this one.
    virtual void AddDynamicActionRange(ActionID first, ActionID last, ClassID component) = 0;
    // Every action, in ID order.
    virtual std::vector<ActionID> GetActions() const = 0;

    // Fills in the states of the listed actions: unknown and suppressed-disabled actions
    // are disabled; an action disabled by its flags (no front document) too; the components
    // of custom-enabled actions set theirs.
    virtual void UpdateActionStates(IActiveContext* context, IActionStateList* states,
                                    const PMPoint& mousePoint = kNoMousePoint, IPMUnknown* widget = nullptr) = 0;
    // Has the action's component perform it, once its state says it is enabled. An action
    // unknown here, without a component, or disabled is not performed: the global error
    // code says so.
    virtual void PerformAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint,
                               IPMUnknown* widget) = 0;
};
