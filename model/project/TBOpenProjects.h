#pragma once
// The projects open in the session: project bosses in the session workspace's database,
// found by name. Until the project core opens and closes projects through its commands,
// this is how projects come to be open and how the project manager finds them.

#include "base/UID.h"

class ITBProject;
class PMString;

namespace TBOpenProjects {
// A new project of that name in the session workspace (no records yet), or the one of that
// name already open; UIDRef::gNull without a workspace.
UIDRef OpenProject(const PMString& name);
// The open project of exactly that name (one reference), or nil.
ITBProject* QueryProjectByName(const PMString& name);
}  // namespace TBOpenProjects
