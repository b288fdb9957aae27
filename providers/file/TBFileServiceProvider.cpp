// "File" under the data provider service: how the project manager finds the provider's class.

#include "TBFileProviderID.h"
#include "TBID.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBFileServiceProvider : public CServiceProvider {
public:
    explicit TBFileServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("File", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFileServiceProvider, kTBFileServiceProviderImpl)
