#pragma once
// The actions module's add-ins to host classes, as the host declares them. They are
// registered at every object-model start (StartObjectModel) once the module is loaded.

#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Resources.h"

namespace ActionsSetup {
const PlugInResources& GetResources();

// Declares an action of the host that every session's action manager starts with, performed
// by `component`. Modules call it once while loading (a static initialiser); answers true.
bool DeclareHostAction(ActionID action, const char* name, ClassID component);

// The widget the main menu's requests carry (the menu built, its states asked, its item
// performed) when the user chooses from the menu bar: the panel the user works in. The user
// interface module, which knows the panels, sets the finder while loading; without one, or
// while no panel is in front, the requests carry none.
void SetMainMenuWidgetFinder(IPMUnknown* (*finder)());
IPMUnknown* FindMainMenuWidget();
}  // namespace ActionsSetup
