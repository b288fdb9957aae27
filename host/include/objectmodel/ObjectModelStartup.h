#pragma once
// Bringing the object model up and down. Start: a clean model, the host's own
// implementations and resources; plug-ins follow through PlugInManager. Stop: the
// utility boss and shared service providers go first, then every registration, then
// the plug-in libraries, in reverse load order.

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

// Whether the next starts register the user-interface resources (true unless set).
void SetHostUserInterface(bool present);
bool HasHostUserInterface();

// Hands `resources` to the object model and the service registry and lets the utility
// boss be remade with the new add-ins.
void RegisterPlugInResources(const PlugInResources& resources);

// Everything an earlier start left is stopped first.
void StartObjectModel();
// Objects made from plug-in implementations must be gone by then.
void StopObjectModel();
