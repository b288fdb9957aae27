#pragma once
// The projects open in the session: project bosses in the session workspace's database,
// found by name. Until the project core opens projects through its commands, this is how
// projects come to be open and how the project manager finds them; the close-project
// command takes them out again.

#include "TBID.h"
#include "base/UID.h"

class ITBProject;
class PMString;

namespace TBOpenProjects {
// A new project of that name in the session workspace (no records yet), an object of
// `projectClass` (the class of its data provider, derived from the project boss), or the
// one of that name already open; UIDRef::gNull without a workspace.
UIDRef OpenProject(const PMString& name, ClassID projectClass = kTBProjectBoss);
// The open project of that name, case ignored (one reference), or nil.
ITBProject* QueryProjectByName(const PMString& name);
// The project boss or a class derived from it (a provider's).
bool IsProjectClass(ClassID cls);
// Every open project, in the order they were opened; empty without a workspace.
UIDList GetOpenProjects();
// Whether a data source view of the workspace shows the project: its project name finds
// this very project.
bool IsShownByAView(const ITBProject* project);
}  // namespace TBOpenProjects
