#pragma once
// The main action component's actions that only open one of the plug-in's dialogs on the data
// source the user works with: the panel selection's, the record panel's or the current panel's.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUIDialogActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);
};
