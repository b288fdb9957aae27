// The provider a plug-in declares on the boss of a lazy start-up service
// (kLazyStartupShutdownProviderImpl): the boss then starts at the first idle slice.

#include "base/PMString.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/SessionIDs.h"

class LazyStartupShutdownProvider : public CServiceProvider {
public:
    explicit LazyStartupShutdownProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("LazyStartupShutdownService");
    }
    ServiceID GetServiceID() const override { return kLazyStartupShutdownService; }
};

REGISTER_HOST_IMPLEMENTATION(LazyStartupShutdownProvider, kLazyStartupShutdownProviderImpl)
