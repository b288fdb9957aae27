// The session workspace (kWorkspaceImpl).

#include "session/IWorkspace.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

// Adds nothing to what CPMUnknown supplies for IWorkspace; it gives kWorkspaceImpl a class to
// register.
class Workspace : public CPMUnknown<IWorkspace> {
public:
    explicit Workspace(IPMUnknown* boss) : CPMUnknown<IWorkspace>(boss) {}
};

REGISTER_HOST_IMPLEMENTATION(Workspace, kWorkspaceImpl)
