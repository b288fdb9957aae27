#pragma once
// The commands module's part of starting and ending a session: its add-ins to the
// session's classes (registered with every object-model start), and its reset.

struct PlugInResources;

namespace CommandsSetup {
// The compound command class; ICommandHistory on the session boss, ICommandMgr on the
// session workspace.
const PlugInResources& GetResources();
// Aborts open commands and sequences, drops scheduled commands, interceptors and
// error-string services, and clears the global error (a session ends, a test starts).
void Reset();
}  // namespace CommandsSetup
