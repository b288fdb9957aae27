/*
 * Starts the registered services in two waves and shuts them down in the reverse order. RunStartup
 * runs the first wave and makes the lazy wave due, RunLazyStartup runs that wave once, and
 * RunShutdown works back through the list both waves filled. They share one static State and move
 * the application's state from starting to running to quitting.
 */
#include "session/StartupShutdown.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IStartupShutdownService.h"

#include <vector>

namespace {

// A default-made State means nothing has started, which Reset relies on.
struct State {
    bool fStarted = false;
    bool fLazyDue = false;
    // Every service whose Startup ran, in that order; each holds the instance that
    // started, so a provider made per request shuts down the object that started.
    std::vector<InterfacePtr<IStartupShutdownService>> fRunning;
};

State& Current()
{
    static State state;
    return state;
}

// Gathers the instances before any of them starts, so a Startup that registers another provider
// does not disturb the indexes. Providers without the interface are skipped.
std::vector<InterfacePtr<IStartupShutdownService>> QueryServices(ServiceID service)
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    std::vector<InterfacePtr<IStartupShutdownService>> services;
    const int32 count = registry.GetServiceProviderCount(service);
    for (int32 n = 0; n < count; ++n) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(service, n));
        InterfacePtr<IStartupShutdownService> instance(provider, IID_ISTARTUPSHUTDOWN);
        if (instance) services.push_back(instance);
    }
    return services;
}

// Does nothing without a session or application; the services still run then.
void SetApplicationState(IApplication::ApplicationState state)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    if (application) application->SetApplicationState(state);
}

void StartAll(ServiceID service)
{
    for (InterfacePtr<IStartupShutdownService>& instance : QueryServices(service)) {
        // Noted before it runs: a service that fails half-way still gets its Shutdown.
        Current().fRunning.push_back(instance);
        instance->Startup();
    }
}

}  // namespace

void StartupShutdown::RunStartup()
{
    State& state = Current();
    if (state.fStarted) return;
    // Set before any service runs, so a Startup that calls RunStartup again returns at once.
    state.fStarted = true;
    SetApplicationState(IApplication::kStarting);
    StartAll(kStartupShutdownService);
    // Set after the first wave: a RunLazyStartup called from one of its Startups does nothing.
    state.fLazyDue = true;
    SetApplicationState(IApplication::kRunning);
}

bool StartupShutdown::IsLazyStartupDue()
{
    return Current().fLazyDue;
}

void StartupShutdown::RunLazyStartup()
{
    State& state = Current();
    if (!state.fLazyDue) return;
    state.fLazyDue = false;
    StartAll(kLazyStartupShutdownService);
}

int32 StartupShutdown::RunShutdown()
{
    State& state = Current();
    // A lazy wave that has not run yet is cancelled.
    state.fLazyDue = false;
    SetApplicationState(IApplication::kQuitting);
    int32 count = 0;
    while (!state.fRunning.empty()) {
        InterfacePtr<IStartupShutdownService> instance = state.fRunning.back();
        // Taken off the list before its Shutdown, so a nested RunShutdown goes on with the rest.
        // With A, B and C started, C goes first and the count ends at 3.
        state.fRunning.pop_back();
        instance->Shutdown();
        ++count;
    }
    state.fStarted = false;
    return count;
}

bool StartupShutdown::IsStarted()
{
    return Current().fStarted;
}

void StartupShutdown::Reset()
{
    Current() = State();
}
