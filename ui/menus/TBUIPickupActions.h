#pragma once
// The main menu's pickups, which turn untagged content of the document selection into field
// markers and records of the data source chosen in a panel, and the customer price update.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUIPickupActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    // The "AutoPickupVariant" setting: 0 (also when unset) the pickup dialog, 1 the direct text
    // pickup, 2 the table pickup.
    static int32 GetAutoPickupVariant();
};
