#pragma once
// The application: its state, and the subject of application-wide notifications. Panel,
// action and dialog managers are added to its boss by the modules that own them.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IApplication : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLICATION;

    enum ApplicationState : int32 {
        kStarting = 1,  // start-up services running
        kRunning = 2,
        kQuitting = 3,  // shut-down services running
    };

    virtual ApplicationState GetApplicationState() const = 0;
    virtual void SetApplicationState(ApplicationState state) = 0;

    // The release of the host the user runs ("17.0") and the platform it runs on ("linux"),
    // as a plug-in's update check names them.
    virtual PMString GetVersionName() const = 0;
    virtual PMString GetPlatformName() const = 0;
};
