#pragma once
// IDs of the actions module: the application's action manager. Numbers the plug-ins use
// keep their value; the module's own come from 0xF0F000-0xF0FFFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_IACTIONMANAGER{0xF0F001};  // IActionManager: the actions and their names (application)
constexpr PMIID IID_IACTIONCOMPONENT{0xF0F800};  // IActionComponent: performs the actions it was added for

// Implementations.
constexpr ImplementationID kActionManagerImpl{0xF0F010};  // IActionManager on the application boss

// The host's own actions. Their components live in the module whose objects they change.
constexpr ActionID kReplaceWithOriginalAssetActionID{0x2063B};  // links of an HTTP asset scheme back at their asset

// The links module's component and command of kReplaceWithOriginalAssetActionID.
constexpr ClassID kReplaceWithOriginalAssetActionBoss{0xF0F801};  // IActionComponent
constexpr ClassID kReplaceWithOriginalAssetCmdBoss{0xF0F802};     // command: the item list's resources at their assets
constexpr ImplementationID kReplaceWithOriginalAssetActionImpl{0xF0F810};
constexpr ImplementationID kReplaceWithOriginalAssetCmdImpl{0xF0F811};
