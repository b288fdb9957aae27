#pragma once
// What performs an action: the component an action was added with. The manager makes a
// fresh object of the component's class for every question and every performance. Before a
// menu shows and before an action runs, components of custom-enabled actions set the
// states of theirs.

#include "actions/ActionsIDs.h"
#include "base/PMPoint.h"
#include "objectmodel/IPMUnknown.h"

class IActiveContext;
class IActionStateList;

// The mouse position given when an action is not performed by a click.
inline constexpr PMPoint kNoMousePoint(-32767, -32767);

class IActionComponent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONCOMPONENT;

    // Performs `action` in `context` (the front document the user works in); `widget` is the
    // control that invoked it, or null. A failure is left in the global error code.
    virtual void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) = 0;
    // Sets the states of the listed actions it knows.
    virtual void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                                    IPMUnknown* widget) = 0;
};
