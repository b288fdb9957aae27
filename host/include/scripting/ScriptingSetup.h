#pragma once
// The scripting module's boss classes and add-ins, as the host declares them. They are
// registered at every object-model start (StartObjectModel) once the module is loaded;
// each start also empties the script arguments and the callback map.

#include "objectmodel/Resources.h"

namespace ScriptingSetup {
const PlugInResources& GetResources();
}  // namespace ScriptingSetup
