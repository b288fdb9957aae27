#pragma once
// The actions module's add-ins to host classes, as the host declares them. They are
// registered at every object-model start (StartObjectModel) once the module is loaded.

#include "objectmodel/IDs.h"
#include "objectmodel/Resources.h"

namespace ActionsSetup {
const PlugInResources& GetResources();

// Declares an action of the host that every session's action manager starts with, performed
// by `component`. Modules call it once while loading (a static initialiser); answers true.
bool DeclareHostAction(ActionID action, const char* name, ClassID component);
}  // namespace ActionsSetup
