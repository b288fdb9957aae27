// Where Lua objects hand out host scripting objects: the global getdom, page items, the
// scripting component's proxies of the system's own data, and script-object variables.

#include "TBLUACommandProcessor.h"
#include "TBLUADOMWrapper.h"
#include "TBLUAGuarded.h"

#include "database/IDataBase.h"
#include "layout/IPageItemTypeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptDOMUtils.h"

#include <lua.hpp>

#include <cstdio>
#include <string>

namespace {

// The registry entry naming the wrapper whose metatables a state holds.
const char* const kDOMEntryRegisteredKey = "tabrova.domwrapper";

[[noreturn]] void DOMEntryInternal(int line)
{
    char message[128];
    std::snprintf(message, sizeof(message), "exception at %s, LINE %d", "TBLUADOMEntries.cpp", line);
    Fail(message);
}

// The processor is found from the Lua state, so this works only while a state that belongs to a
// processor is running; in other states it fails before a wrapper is asked for.
TBLUADOMWrapper* DOMEntryWrapper(lua_State* state)
{
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor) Fail("command called out of context");
    return processor->GetDOMWrapper(state);
}

int GetDOMEntry(lua_State* state)
{
    TBLUADOMWrapper* wrapper = DOMEntryWrapper(state);
    InterfacePtr<IScript> application(Utils<IScriptDOMUtils>() ? Utils<IScriptDOMUtils>()->QueryApplicationScript()
                                                               : nullptr);
    if (!application) DOMEntryInternal(__LINE__);
    // The result carries the metatable registered under the name Application, so that type must
    // have been found by the wrapper for the object to have operations.
    return wrapper->push_dom_wrapper(state, application.get(), "Application");
}

}  // namespace

TBLUADOMWrapper* TBLUACommandProcessor::GetDOMWrapper(lua_State* state)
{
    if (!fDOMWrapper) fDOMWrapper = new TBLUADOMWrapper;
    // A processor makes a state per run, and runs of an execution context share one state:
    // a state gets the metatables of this wrapper once, whoever registered before.
    lua_getfield(state, LUA_REGISTRYINDEX, kDOMEntryRegisteredKey);
    // lua_tointeger gives 0 for the nil of a state that was never registered, and serials start at
    // 1, so a new state does not match. A serial is compared rather than an address because a
    // later wrapper may be allocated where a deleted one stood.
    const bool registered = lua_tointeger(state, -1) == fDOMWrapper->GetSerial();
    lua_pop(state, 1);
    if (!registered) {
        fDOMWrapper->RegisterDOM(state);
        // The serial is stored only after a registration that succeeded; otherwise the next call
        // tries again.
        if (fDOMWrapper->IsRegistered()) {
            lua_pushinteger(state, fDOMWrapper->GetSerial());
            lua_setfield(state, LUA_REGISTRYINDEX, kDOMEntryRegisteredKey);
        }
    }
    return fDOMWrapper;
}

void TBLUACommandProcessor::DeleteDOMWrapper()
{
    // Closures registered in a Lua state hold plain pointers to objects this wrapper owns. They
    // must not run after this point until GetDOMWrapper has made another wrapper and registered it
    // in that state, which overwrites them.
    delete fDOMWrapper;
    fDOMWrapper = nullptr;
}

int TBLUACommandProcessor::getdom(lua_State* state)
{
    return Guarded<GetDOMEntry>(state);
}

int TBLUACommandProcessor::l_generic_pageitem_dom(lua_State* state, const UIDRef& item, int nameIndex)
{
    // The name picks the metatable. It starts from the item's kind, and a text argument at
    // nameIndex replaces it; a name that was never registered yields an object without operations.
    std::string typeName = "PageItem";
    Utils<IPageItemTypeUtils> types;
    if (types && !types->IsGraphicFrame(item) && types->IsTextFrame(item)) typeName = "TextFrame";
    if (lua_gettop(state) >= nameIndex) {
        if (lua_type(state, nameIndex) != LUA_TSTRING) FailArgument(nameIndex, "invalid string");
        typeName = lua_tostring(state, nameIndex);
    }
    // The item must have a script object even when the name then swaps it for the document or the
    // application.
    InterfacePtr<IScript> object(item, IID_ISCRIPT);
    if (!object) DOMEntryInternal(__LINE__);
    if (typeName == "Document" || typeName == "document") {
        typeName = "Document";
        // The document is the root object of the item's database; with no database an invalid UID
        // is used instead of following the null pointer.
        IDataBase* db = item.GetDataBase();
        object = InterfacePtr<IScript>(UIDRef(db, db ? db->GetRootUID() : kInvalidUID), IID_ISCRIPT);
        if (!object) DOMEntryInternal(__LINE__);
    } else if (typeName == "Application" || typeName == "application") {
        typeName = "Application";
        Utils<IScriptDOMUtils> utils;
        object = InterfacePtr<IScript>(utils ? utils->QueryApplicationScript() : nullptr);
        if (!object) DOMEntryInternal(__LINE__);
    }
    return DOMEntryWrapper(state)->push_dom_wrapper(state, object.get(), typeName);
}

int TBLUACommandProcessor::PushScriptingProxy(lua_State* state, const char* name, const char* typeName,
                                              ITBProject* project, ITBRecord* record, ITBField* field)
{
    // Two names are at work: name chooses which proxy the factory hands back, typeName the
    // metatable it gets in Lua.
    TBLUADOMWrapper* wrapper = DOMEntryWrapper(state);
    InterfacePtr<IPMUnknown> proxy(TBLUADOMWrapper::QueryScriptingProxy(name, project, record, field));
    InterfacePtr<IScript> script(proxy, IID_ISCRIPT);
    if (!script) Fail("scripting module not available");
    return wrapper->push_dom_wrapper(state, script.get(), typeName);
}

bool TBLUACommandProcessor::PushScriptObjectVariable(lua_State* state, const Variable& variable) const
{
    // False means that nothing was pushed, true that exactly one value was.
    if (!variable.fScript) return false;
    // The wrapper belongs to the processor, whatever the variable's constness says.
    const_cast<TBLUACommandProcessor*>(this)->GetDOMWrapper(state)->push_dom_wrapper(state, variable.fScript, "Cell");
    return true;
}
