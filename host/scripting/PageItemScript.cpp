#include "scripting/IScript.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PageItemScript : public CPMUnknown<IScript> {
public:
    explicit PageItemScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}

    ScriptID GetObjectType() const override { return kPageItemObjectScriptElement; }
};

class DocumentScript : public CPMUnknown<IScript> {
public:
    explicit DocumentScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}

    ScriptID GetObjectType() const override { return kDocumentObjectScriptElement; }
};

class TableScript : public CPMUnknown<IScript> {
public:
    explicit TableScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}

    ScriptID GetObjectType() const override { return kTableObjectScriptElement; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageItemScript, kPageItemScriptImpl)
REGISTER_HOST_IMPLEMENTATION(DocumentScript, kDocumentScriptImpl)
REGISTER_HOST_IMPLEMENTATION(TableScript, kTableScriptImpl)
