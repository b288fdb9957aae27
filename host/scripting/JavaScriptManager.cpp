#include "scripting/IScriptManager.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptPreferences.h"

namespace {

class JavaScriptManagerProvider : public CServiceProvider {
public:
    explicit JavaScriptManagerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("JavaScript", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kScriptManagerService; }
};

// One engine, made at the first question and kept as long as the manager (a shared
// provider, so for the whole run of the host).
class JavaScriptManager : public CPMUnknown<IScriptManager> {
public:
    explicit JavaScriptManager(IPMUnknown* boss) : CPMUnknown<IScriptManager>(boss) {}

    bool16 IsAvailable() const override { return kTrue; }
    int32 GetEngineCount() const override { return 1; }

    IPMUnknown* QueryNthEngine(int32 n) const override
    {
        if (n != 0) return nullptr;
        if (!fEngine) fEngine.reset(CreateObject(kJavaScriptEngineBoss, IID_ISCRIPTPREFERENCES));
        if (fEngine) fEngine->AddRef();
        return fEngine.get();
    }

    IPMUnknown* QueryDefaultEngine() const override { return QueryNthEngine(0); }

private:
    mutable InterfacePtr<IPMUnknown> fEngine;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(JavaScriptManagerProvider, kJavaScriptManagerProviderImpl)
REGISTER_HOST_IMPLEMENTATION(JavaScriptManager, kJavaScriptManagerImpl)
