// The XML object a script gets from a field's content: the text parsed once by the XPath
// utilities of the XML module.

#include "ITBXPathUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/UtilsBoss.h"

#include <lua.hpp>

#include <string>

namespace {

constexpr const char* kXMLType = "Tabrova XML";

// The parsed text and the utilities that parsed it, held as long as the object.
class TBLUAXML {
public:
    explicit TBLUAXML(ITBXPathUtils* utilities) : fUtilities(utilities) {}
    ~TBLUAXML()
    {
        if (fDocument) fUtilities->ReleaseDocument(fDocument);
    }
    TBLUAXML(const TBLUAXML&) = delete;
    TBLUAXML& operator=(const TBLUAXML&) = delete;

    bool Parse(const char* bytes, size_t length, PMString& error)
    {
        fText.assign(bytes, length);
        fDocument = fUtilities->ParseDocument(fText.data(), static_cast<int32>(fText.size()), error);
        return fDocument != nullptr;
    }
    const std::string& GetText() const { return fText; }

private:
    InterfacePtr<ITBXPathUtils> fUtilities;
    std::string fText;
    void* fDocument = nullptr;
};

TBLUAXML** Slot(lua_State* state)
{
    return static_cast<TBLUAXML**>(luaL_testudata(state, 1, kXMLType));
}

int CollectXML(lua_State* state)
{
    TBLUAXML** slot = Slot(state);
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

int XMLToString(lua_State* state)
{
    TBLUAXML** slot = Slot(state);
    if (!slot || !*slot) FailArgument(1, "invalid xml");
    lua_pushlstring(state, (*slot)->GetText().data(), (*slot)->GetText().size());
    return 1;
}

// The type's metatable, whose queries are not built yet, with what every object needs.
void PushXMLMetatable(lua_State* state)
{
    TBLUACommandProcessor::PushNotYetMetatable(state, "XML");
    const luaL_Reg own[] = {{"__gc", CollectXML}, {"__tostring", Guarded<XMLToString>}};
    for (const luaL_Reg& entry : own) {
        lua_pushstring(state, entry.name);
        if (lua_rawget(state, -2) != LUA_TFUNCTION) {
            lua_pushcfunction(state, entry.func);
            lua_setfield(state, -3, entry.name);
        }
        lua_pop(state, 1);
    }
}

}  // namespace

int32 TBLUACommandProcessor::l_XML_constructor(lua_State* state, const char* bytes, size_t length)
{
    auto* utilities = static_cast<ITBXPathUtils*>(UtilsBoss::QueryUtils(IID_ITBXPATHUTILS));
    if (!utilities) Fail("xml data provider not available");
    auto* xml = new TBLUAXML(utilities);
    PMString error;
    if (!xml->Parse(bytes, length, error)) {
        delete xml;
        Fail("error parsing xml - " + error.GetUTF8String());
    }
    auto** slot = static_cast<TBLUAXML**>(lua_newuserdata(state, sizeof(TBLUAXML*)));
    *slot = xml;
    PushXMLMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}
