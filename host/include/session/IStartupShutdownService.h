#pragma once
// A service that runs at application start-up and quit. Its provider is registered for
// kStartupShutdownService (run at start-up in registration order) or for
// kLazyStartupShutdownService (run at the first idle slice); shut-down runs in reverse.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IStartupShutdownService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTARTUPSHUTDOWN;

    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
};
