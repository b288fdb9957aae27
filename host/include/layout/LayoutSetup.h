#pragma once
// The layout module's boss classes and add-ins, as the host declares them. They are
// registered at every object-model start (StartObjectModel) once the module is loaded.

#include "objectmodel/Resources.h"

namespace LayoutSetup {
const PlugInResources& GetResources();
}  // namespace LayoutSetup
