#pragma once
// The services module's add-ins to host classes, registered when the library loads.

#include "objectmodel/Resources.h"

namespace ServicesSetup {
const PlugInResources& GetResources();
}  // namespace ServicesSetup
