#pragma once
// Runs the user's start-up scripts: every "jsx" script in "Scripts:Startup Scripts" of
// the workspace folder, once the host has started.

#include "objectmodel/CPMUnknown.h"
#include "session/IStartupShutdownService.h"

class TBLazyStartupShutdownService : public CPMUnknown<IStartupShutdownService> {
public:
    explicit TBLazyStartupShutdownService(IPMUnknown* boss);

    void Startup() override;
    void Shutdown() override {}
};
