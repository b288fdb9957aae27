#pragma once
// IDs of the actions module: the application's action and menu managers, action states,
// suppressed UI. Numbers the plug-ins use keep their value; the module's own come from
// 0xF0F000-0xF0FFFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_IMENUMANAGER{0xD204};        // IMenuManager (application, beside the action manager)
constexpr PMIID IID_ISUPPRESSEDUI{0xF0F002};     // ISuppressedUI: what a provider hides or disables
constexpr PMIID IID_IDYNAMICMENU{0xF0F003};      // IDynamicMenu (an action component's boss): rebuilt items
constexpr PMIID IID_IACTIONMANAGER{0xF0F001};    // IActionManager: the actions and their names (application)
constexpr PMIID IID_IACTIONCOMPONENT{0xF0F800};  // IActionComponent: performs the actions it was added for

// Services.
constexpr ServiceID kSuppressedUIService{0x16402};  // providers of ISuppressedUI, asked in registration order

// Implementations.
constexpr ImplementationID kActionManagerImpl{0xF0F010};  // IActionManager on the application boss
constexpr ImplementationID kMenuManagerImpl{0xF0F011};    // IMenuManager on the application boss

// Enabling flags of an action: when the host enables it without asking its component.
constexpr uint32 kAlwaysEnabled = 0;
constexpr uint32 kDisableIfLowMem = 0x2;           // disabled when memory runs short (never, here)
constexpr uint32 kDisableIfNoFrontDocument = 0x4;  // disabled while no document is in front
constexpr uint32 kCustomEnabling = 0x100;          // the component's UpdateActionStates decides
constexpr uint32 kDefaultPlugInEnabling = kCustomEnabling | kDisableIfLowMem;  // 0x102

// Action states (IActionStateList): bits.
constexpr int16 kDisabledAction = 0;
constexpr int16 kEnabledAction = 0x1;
constexpr int16 kSelectedAction = 0x2;  // shown with a check mark

// The host's own actions. Their components live in the module whose objects they change.
constexpr ActionID kInvalidActionID{0};
constexpr ActionID kReplaceWithOriginalAssetActionID{0x2063B};  // links of an HTTP asset scheme back at their asset

// The links module's component and command of kReplaceWithOriginalAssetActionID.
constexpr ClassID kReplaceWithOriginalAssetActionBoss{0xF0F801};  // IActionComponent
constexpr ClassID kReplaceWithOriginalAssetCmdBoss{0xF0F802};     // command: the item list's resources at their assets
constexpr ImplementationID kReplaceWithOriginalAssetActionImpl{0xF0F810};
constexpr ImplementationID kReplaceWithOriginalAssetCmdImpl{0xF0F811};
