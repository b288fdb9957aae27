#pragma once
// IDs of the actions module: the application's action manager. Numbers the plug-ins use
// keep their value; the module's own come from 0xF0F000-0xF0FFFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_IACTIONMANAGER{0xF0F001};  // IActionManager: the actions and their names (application)

// Implementations.
constexpr ImplementationID kActionManagerImpl{0xF0F010};  // IActionManager on the application boss
