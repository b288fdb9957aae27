#pragma once
// The user interface's side of the host's start-up and quit: attaches the session-wide
// observers, makes sure a workspace folder is set (preparing the default one), reports a
// folder that has gone, offers to stop an active debug log, reads the UI-wide settings and
// keeps the selection-watch observer for the session.

#include "objectmodel/CPMUnknown.h"
#include "session/IStartupShutdownService.h"

class IObserver;

class TBUIStartupShutdownService : public CPMUnknown<IStartupShutdownService> {
public:
    explicit TBUIStartupShutdownService(IPMUnknown* boss);
    ~TBUIStartupShutdownService() override;

    void Startup() override;
    // The document list observer stays attached until the session ends.
    void Shutdown() override;

private:
    void ReleaseSelectionObserver();

    IObserver* fSelectionObserver = nullptr;
};
