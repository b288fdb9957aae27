#pragma once
// The actions module's add-ins to host classes, as the host declares them. They are
// registered at every object-model start (StartObjectModel) once the module is loaded.

#include "objectmodel/Resources.h"

namespace ActionsSetup {
const PlugInResources& GetResources();
}  // namespace ActionsSetup
