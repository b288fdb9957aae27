#pragma once
// Building blocks the host program and tests start and end a session with:
//   StartObjectModel(); load the plug-ins;          the session's classes come with the host's
//   ISession* s = SessionSetup::CreateSession();   the execution context's session
//   s->OpenWorkspace(SessionSetup::GetDefaultWorkspaceFile());
//   StartupShutdown::RunStartup();  IdlePump::RunUntilQuiet(); ...
//   StartupShutdown::RunShutdown();  s->SaveWorkspace();  SessionSetup::EndSession();

#include "objectmodel/Resources.h"

#include <filesystem>

class ISession;

namespace SessionSetup {
// The session module's boss classes. Added to the host's resources when the library
// loads, so StartObjectModel registers them.
const PlugInResources& GetResources();
// "Workspace.tzdb" in the user preferences folder (under the sandbox root); empty when
// that folder cannot be made.
std::filesystem::path GetDefaultWorkspaceFile();
// Makes a new session boss the execution context's session (which holds its one
// reference) and answers it; null when the classes are not registered. A session
// already current is ended first.
ISession* CreateSession();
// Ends the current session without running shut-down or saving: idle tasks, posts, lazy
// notifications and start-up bookkeeping are dropped, the workspace closed, the session
// released.
void EndSession();
}  // namespace SessionSetup
