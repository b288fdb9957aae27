#pragma once
// The tables module's boss classes, as the host declares them. Registered at every
// object-model start once the module is loaded.

#include "objectmodel/Resources.h"

namespace TablesSetup {
const PlugInResources& GetResources();
}  // namespace TablesSetup
