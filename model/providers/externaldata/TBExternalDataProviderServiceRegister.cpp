// "Combined" under the data provider service: how the project manager finds the class of
// combined data sources.

#include "TBID.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBExternalDataProviderServiceRegister : public CServiceProvider {
public:
    explicit TBExternalDataProviderServiceRegister(IPMUnknown* boss) : CServiceProvider(boss) {}
    // The registry lists providers by their own GetName: the service's name stays as given.
    void GetName(PMString*) const override {}
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
    int32 GetThreadingPolicy() const override { return 2; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBExternalDataProviderServiceRegister, kTBExternalDataProviderServiceRegisterImpl)
