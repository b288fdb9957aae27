// "Lua" under the data provider service: how the project manager finds the provider's class.

#include "TBLuaProviderID.h"
#include "TBID.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBLuaServiceProvider : public CServiceProvider {
public:
    explicit TBLuaServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("Lua", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBLuaServiceProvider, kTBLuaServiceProviderImpl)
