#pragma once
// Wires the plug-in into the host session at start-up (placed-count undo on the
// workspace, idle tasks, the document-list observer, the command interceptor, the paste
// warning) and takes it out again at quit.

#include "objectmodel/CPMUnknown.h"
#include "session/IStartupShutdownService.h"

class TBStartupShutdownService : public CPMUnknown<IStartupShutdownService> {
public:
    explicit TBStartupShutdownService(IPMUnknown* boss);

    void Startup() override;
    // The document-list observer's detach and the paste warning are left as they are.
    void Shutdown() override;
};
