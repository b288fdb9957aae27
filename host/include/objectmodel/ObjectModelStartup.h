#pragma once
// Bringing the object model up and down. Start: a clean model, the host's own
// implementations and resources; plug-ins follow through PlugInManager. Stop: what host
// modules keep is let go, then the utility boss and shared service providers, then every
// registration, then the plug-in libraries, in reverse load order.

#include <string>
#include <vector>

struct PlugInResources;

// The host's own boss classes (the utility boss), registered at start like a plug-in's.
const PlugInResources& HostResources();

// Another host module's classes and add-ins, registered at every start after
// HostResources, in the order added (modules add theirs from a static initialiser).
using HostResourcesFn = const PlugInResources& (*)();
bool AddHostResources(HostResourcesFn resources);
// The same for what only a host with a user interface has (layout views, dialogs, panels):
// left out of every start while the host runs without one.
bool AddHostUserInterfaceResources(HostResourcesFn resources);

// What a host module keeps of the objects it made (made once, held for the whole start):
// let go at every stop, in the order added, while the object model and the utility boss
// still stand, so the objects' implementations can still run (modules add theirs from a
// static initialiser).
using HostStopFn = void (*)();
bool AddHostStop(HostStopFn stop);

// Whether the next starts register the user-interface resources (true unless set).
void SetHostUserInterface(bool present);
bool HasHostUserInterface();

// Hands `resources` to the object model and the service registry and lets the utility
// boss be remade with the new add-ins. Answers the declarations the object model refused.
// Resources registered this way, outside a plug-in's load, stand in for a plug-in's: their
// classes win over a plug-in's later declaration of the same class.
std::vector<std::string> RegisterPlugInResources(const PlugInResources& resources);
// The same for a loaded plug-in's or a host module's own resources: a class another one
// declared already is refused.
std::vector<std::string> RegisterLoadedResources(const PlugInResources& resources);

// Everything an earlier start left is stopped first.
void StartObjectModel();
// Objects made from plug-in implementations must be gone by then.
void StopObjectModel();
