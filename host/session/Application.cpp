// The application (kApplicationImpl).

#include "session/IApplication.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

// Keeps a single piece of state; the two names are constants, built as a new PMString on each
// call.
class Application : public CPMUnknown<IApplication> {
public:
    explicit Application(IPMUnknown* boss) : CPMUnknown<IApplication>(boss) {}

    ApplicationState GetApplicationState() const override { return fState; }
    void SetApplicationState(ApplicationState state) override { fState = state; }
    PMString GetVersionName() const override { return PMString("17.0", PMString::kDontTranslateDuringCall); }
    PMString GetPlatformName() const override { return PMString("linux", PMString::kDontTranslateDuringCall); }

private:
    // A new application reports kStarting until SetApplicationState is called; the setter stores
    // whatever it is given, in any order of states.
    ApplicationState fState = kStarting;
};

REGISTER_HOST_IMPLEMENTATION(Application, kApplicationImpl)
