/*
 * Makes JavaScript known to the host as a scripting language: a service provider gives its name
 * and service ID, and a script manager hands the engine's boss to CScriptManager.
 */
#include "scripting/CScriptManager.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class JavaScriptManagerProvider : public CServiceProvider {
public:
    explicit JavaScriptManagerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override
    {
        // The name is an identifier, so it is kept from being translated; a null `name` is passed
        // over.
        if (name) *name = PMString("JavaScript", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kScriptManagerService; }
};

class JavaScriptManager : public CScriptManager {
public:
    explicit JavaScriptManager(IPMUnknown* boss) : CScriptManager(boss, kJavaScriptEngineBoss) {}

    PMString GetName() const override { return PMString("JavaScript", PMString::kDontTranslateDuringCall); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(JavaScriptManagerProvider, kJavaScriptManagerProviderImpl)
REGISTER_HOST_IMPLEMENTATION(JavaScriptManager, kJavaScriptManagerImpl)
