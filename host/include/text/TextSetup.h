#pragma once
// The text module's boss classes and add-ins (the story list on documents), as the host
// declares them. Registered at every object-model start once the module is loaded.

#include "objectmodel/Resources.h"

namespace TextSetup {
const PlugInResources& GetResources();
}  // namespace TextSetup
