// The service providers through which the host finds the field markers' text command hooks:
// each hook sits on its provider's boss.

#include "TBID.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "text/TextCommandHookIDs.h"

namespace {

class TBTextPreProcessProvider : public CServiceProvider {
public:
    explicit TBTextPreProcessProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kTextCommandPreProcessService; }
};

class TBTextPostProcessProvider : public CServiceProvider {
public:
    explicit TBTextPostProcessProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kTextCommandPostProcessService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBTextPreProcessProvider, kTBTextPreProcessProviderImpl)
REGISTER_IMPLEMENTATION(TBTextPostProcessProvider, kTBTextPostProcessProviderImpl)
