#include "scripting/IScript.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PageItemScript : public CPMUnknown<IScript> {
public:
    explicit PageItemScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}

    ScriptID GetObjectType() const override { return kPageItemObjectScriptElement; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageItemScript, kPageItemScriptImpl)
