#pragma once
// The application's actions: every action a menu item, a shortcut or a panel can invoke,
// by ID. An action's name is a string key, translated where it is shown. The plug-ins
// reach the manager through the application (ISession::QueryApplication).

#include "actions/ActionsIDs.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/PMPoint.h"
#include "objectmodel/IPMUnknown.h"

class IActiveContext;

class IActionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONMANAGER;

    // Adds an action, or renames one already added. An action added with a component class
    // (its objects answer IActionComponent) can be performed.
    virtual void AddAction(ActionID action, const PMString& name, ClassID component = kInvalidClass) = 0;
    virtual void RemoveAction(ActionID action) = 0;
    virtual bool16 IsValidAction(ActionID action) const = 0;
    // The name as added, untranslated; empty for an action never added or removed.
    virtual PMString GetActionName(ActionID action) const = 0;
    // Has the action's component perform it. An action unknown here or without a component
    // is not performed: the global error code says so.
    virtual void PerformAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint,
                               IPMUnknown* widget) = 0;
};
