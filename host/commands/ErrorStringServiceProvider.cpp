// The provider a plug-in declares on its error-string service boss, so that
// ErrorUtils::PMGetErrorString finds the service through the service registry.

#include "commands/CommandsIDs.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class ErrorStringServiceProvider : public CServiceProvider {
public:
    explicit ErrorStringServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kErrorStringService; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ErrorStringServiceProvider, kErrorStringServiceProviderImpl)
