/*
 * Gives Lua scripts the host's object model: a host object becomes a userdata holding a proxy, and
 * its properties, methods and collections become closures in the metatable of its type. CacheDOM
 * reads the host's type descriptions into DOMObject trees, and RegisterDOM builds metatables whose
 * closures carry plain pointers into those trees, so the wrapper must outlive their use. A call
 * passes from a static entry through Guarded to a function that checks the proxy, converts the
 * arguments with GetScriptData, sends a request to a script provider and converts the answer with
 * push_ScriptReturnData.
 */
#include "TBLUADOMWrapper.h"
#include "TBLUAText.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptUtils.h"
#include "scripting/ScriptingIDs.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

using namespace ScriptInfo;

// Only the DOM type metatables carry this address under "_flavor".
const char kDOMFlavor[] = "domFlavor";
// Serves both as the registry name of the collections' metatable and as the Lua global through
// which scripts reach Collection.new.
const char kDOMCollectionType[] = "Collection";

// A proxy class and the script type of the same kind are passed together in DOMProxyFactory, so
// the two groups of constants must stay paired.
constexpr ClassID kDOMDataSourceProxyClass{0xA4203};
constexpr ClassID kDOMRecordProxyClass{0xA4207};
constexpr ClassID kDOMFieldProxyClass{0xA4209};
constexpr ScriptID kDOMDataSourceProxyType = 0x54424453;  // 'TBDS'
constexpr ScriptID kDOMRecordProxyType = 0x52454361;      // 'RECa'
constexpr ScriptID kDOMFieldProxyType = 0x464C4461;       // 'FLDa'

std::string DOMUTF8(const PMString& text) { return TBStringUtils::GetUTF8String(text); }

// The length travels with the bytes, so a Lua string with a zero byte inside is not cut short on
// the way in.
PMString DOMFromUTF8(const char* bytes, size_t length)
{
    return TBLUAText::ForScripting(bytes, length);
}

[[noreturn]] void DOMInternal(int line)
{
    char message[128];
    std::snprintf(message, sizeof(message), "exception at %s, LINE %d", "TBLUADOMWrapper.cpp", line);
    Fail(message);
}

// Fills at most two %s places. The second is looked for behind the inserted text, so a %s inside a
// is left alone: with "%s. %s", a = "x%s" and b = "y" the result is "x%s. y". A format with one
// place ignores b.
std::string DOMFormat(const char* format, const std::string& a, const std::string& b = std::string())
{
    std::string text = format;
    const size_t first = text.find("%s");
    if (first != std::string::npos) text.replace(first, 2, a);
    const size_t second = text.find("%s", first == std::string::npos ? 0 : first + a.size());
    if (second != std::string::npos) text.replace(second, 2, b);
    return text;
}

// For closures made by DOMSetClosure with a DOMObject as upvalue 1: the metamethods of a type and
// its getProperty and setProperty. Light userdata carries no type, so a closure registered with
// another kind of pointer would be misread here.
TBLUADOMWrapper::DOMObject* DOMObjectUpvalue(lua_State* L)
{
    auto* object = static_cast<TBLUADOMWrapper::DOMObject*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!object || !object->fWrapper) DOMInternal(__LINE__);
    return object;
}

// The collection functions share the wrapper itself as upvalue 1, not a DOMObject, because one
// metatable serves the collections of all types.
TBLUADOMWrapper* DOMWrapperUpvalue(lua_State* L)
{
    auto* wrapper = static_cast<TBLUADOMWrapper*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!wrapper) DOMInternal(__LINE__);
    return wrapper;
}

// The proxy of the userdata at `index` with the metatable `type`; Lua's type error otherwise.
TBLUAProxyDOMObject* DOMCheckProxy(lua_State* L, int index, const char* type)
{
    // luaL_testudata returns null for a value of another type instead of raising Lua's own error,
    // which lets the message name both types. The match is on the exact metatable: an object
    // pushed under another type name is refused, whatever host object it holds.
    auto** slot = static_cast<TBLUAProxyDOMObject**>(luaL_testudata(L, index, type));
    if (!slot) FailArgument(index, std::string(type) + " expected, got " + luaL_typename(L, index));
    // A script may call the finalizer itself: the object then refuses every call.
    if (!*slot) FailArgument(index, std::string("the ") + type + " was finalized");
    return *slot;
}

// The integer at `index` as the host's 32 bits take it: a number they cannot hold is refused,
// not wrapped onto another one (4294967297 is no item 1).
int32 DOMInt32(lua_State* L, int index)
{
    // A value that is no integer would come back as 0 here, so callers test lua_isinteger first.
    const lua_Integer value = lua_tointeger(L, index);
    if (value < std::numeric_limits<int32>::min() || value > std::numeric_limits<int32>::max())
        FailArgument(index, "number out of range");
    return static_cast<int32>(value);
}

// The metatable name proves that the userdata is a Collection; the cast then reaches the
// description of the collection, without which no item can be requested.
TBLUAProxyDOMCollection* DOMCheckCollection(lua_State* L, int index)
{
    auto* proxy = dynamic_cast<TBLUAProxyDOMCollection*>(DOMCheckProxy(L, index, kDOMCollectionType));
    if (!proxy || !proxy->GetCollection()) DOMInternal(__LINE__);
    return proxy;
}

// The error text of a request's answer in the host's words.
std::string DOMErrorText(const ScriptReturnData& answer)
{
    // The text the provider put in the answer is more specific and comes first; the host's general
    // text for the error code is the fallback.
    const PMString text = answer.GetErrorString();
    if (!text.IsEmpty()) return DOMUTF8(text);
    return DOMUTF8(PMString(ErrorUtils::PMGetErrorString(answer.GetErrorCode())));
}

Utils<IScriptDOMUtils> DOMUtils() { return Utils<IScriptDOMUtils>(); }

// Takes ownership of the proxy and leaves exactly one value on the stack. The userdata holds just
// a pointer, and the proxy lives until the type's __gc deletes it, so the caller must not keep or
// delete it.
void DOMPushProxy(lua_State* L, TBLUAProxyDOMObject* proxy, const std::string& typeName)
{
    auto** slot = static_cast<TBLUAProxyDOMObject**>(lua_newuserdata(L, sizeof(TBLUAProxyDOMObject*)));
    *slot = proxy;
    // luaL_newmetatable keeps metatables in the registry under their type name, so this finds what
    // RegisterDOM made.
    lua_getfield(L, LUA_REGISTRYINDEX, typeName.c_str());
    if (lua_istable(L, -1)) {
        lua_setmetatable(L, -2);
    } else {
        // A type never registered: the object offers no operations, nor a __gc that would
        // let the proxy and the objects it holds go, so it holds none.
        lua_pop(L, 1);
        *slot = nullptr;
        // The script still gets a userdata, but one without a metatable. luaL_checkdomdata does
        // not recognise it, so it cannot be passed on as an argument either.
        delete proxy;
    }
}

// The Lua forms of one kind of result, kept apart so the converter stays readable.
int DOMPushInteger(lua_State* L, lua_Integer value)
{
    lua_pushinteger(L, value);
    return 1;
}

}  // namespace

// ---- Proxies

TBLUAProxyDOMObject::TBLUAProxyDOMObject(IScript* script)
{
    // Asking for the interface gives the proxy a reference of its own, so the caller may release
    // its pointer afterwards. A null script leaves the list empty.
    if (script) fScripts.emplace_back(script, IID_ISCRIPT);
}

// One proxy over several host objects, as everyItem, itemByRange and Collection.new produce it.
// Property and method calls hand the whole list to the provider, while collection calls need a
// single object.
TBLUAProxyDOMObject::TBLUAProxyDOMObject(const ScriptObjects& scripts) : fScripts(scripts) {}

// The object owns its three lists. Their entries are also the upvalues of registered closures, so
// deleting an object ends the use of its metatable's functions.
TBLUADOMWrapper::DOMObject::~DOMObject()
{
    for (DOMProperty* property : fProperties) delete property;
    for (DOMMethod* method : fMethods) delete method;
    for (DOMCollection* collection : fCollections) delete collection;
}

TBLUADOMWrapper::TBLUADOMWrapper()
{
    // Counts over all wrappers of the process and starts at 1, which leaves 0 to mean a state in
    // which no wrapper has registered.
    static int64 serials = 0;
    fSerial = ++serials;
}

TBLUADOMWrapper::~TBLUADOMWrapper()
{
    // The objects go next and take their properties, methods and collections with them; the
    // enumerations are held only by the map and are deleted one by one.
    FlushTemporaryCaches();
    for (DOMObject* object : fObjects) delete object;
    for (auto& [id, enumeration] : fEnums) delete enumeration;
}

// ---- The cache and registration

void TBLUADOMWrapper::CacheDOM()
{
    // Objects are stored last, so an empty list means that no earlier attempt came to an end, and
    // the whole lookup is repeated. Once filled, the trees are never rebuilt, which keeps the
    // pointers held by closures valid.
    if (!fObjects.empty()) return;
    Utils<IScriptUtils> utils;
    // Manager, engine, context and type information each need the one before. The first that is
    // missing ends the attempt and leaves the object list empty, which RegisterDOM takes as
    // nothing to register.
    fManager.reset(utils ? utils->QueryScriptManager(kScriptDOMManagerBoss) : nullptr);
    if (!fManager) return;
    fEngine.reset(fManager->QueryDefaultEngine());
    if (!fEngine) return;
    InterfacePtr<IScriptPreferences> preferences(fEngine, IID_ISCRIPTPREFERENCES);
    // This context decides how names are formatted. The same one must be used later when names are
    // compared or looked up, or they would not match the registered ones.
    fContext = EngineContext(fManager.get(), preferences ? preferences->GetFormatIdentifier() : 0,
                             preferences ? preferences->GetLocale() : PMString(), fEngine.get());
    Utils<IScriptDOMUtils> dom;
    fInfo = dom ? dom->GetScriptInfoManager(fContext) : nullptr;
    if (!fInfo) return;
    fDOMUtils = InterfacePtr<IScriptDOMUtils>(dom.get(), IID_ISCRIPTDOMUTILS);

    for (const auto& element : fInfo->GetEnumElements()) {
        // Guards against an element that occurs twice, and against a repeated attempt after one
        // that found enumerations but no objects; without it the earlier entry would be
        // overwritten and leak.
        if (fEnums.count(element->GetElementID())) continue;
        auto* enumeration = new DOMEnum;
        enumeration->fName = element->GetFormattedName(fContext, kEnumElementType);
        enumeration->fElement = element->GetElementID();
        enumeration->fValues = element->GetValues();
        // The key is the element ID because a TypeInfo names its enumeration in fType by the same
        // ID; the lookups in both directions and TakesText depend on it.
        fEnums[enumeration->fElement] = enumeration;
    }
    for (const auto& element : fInfo->GetObjectElements()) {
        auto* object = new DOMObject;
        object->fWrapper = this;
        // This formatted name becomes the metatable's registry key and a Lua global, and
        // TypeNameOf must produce the same text to find it again.
        object->fName = DOMUTF8(element->GetFormattedName(fContext, kObjectElementType));
        object->fType = element->GetScriptID();
        object->fHostElement = element;
        for (const auto& packet : element->Properties(1)) {
            auto* property = new DOMProperty;
            property->fObject = object;
            property->fName = DOMUTF8(packet.fElement->GetFormattedName(fContext, kPropertyElementType));
            property->fReadOnly = packet.fReadOnly;
            property->fElement = packet.fElement->GetElementID();
            // The provider comes from the packet that ties the property to this object type, not
            // from the property element itself, so it is kept per object type.
            property->fProvider = packet.QueryScriptProvider();
            property->fHostElement = packet.fElement;
            object->fProperties.push_back(property);
        }
        for (const auto& packet : element->Methods(1)) {
            auto* method = new DOMMethod;
            method->fObject = object;
            method->fName = DOMUTF8(packet.fElement->GetFormattedName(fContext, kMethodElementType));
            // Two IDs are kept because the provider's call needs both: the script ID goes to
            // HandleMethodOnObjects, the element ID into the request.
            method->fMethodID = packet.fElement->GetScriptID();
            method->fElement = packet.fElement->GetElementID();
            method->fProvider = packet.QueryScriptProvider();
            method->fHostElement = packet.fElement;
            object->fMethods.push_back(method);
        }
        for (const ChildPacket& packet : element->Children()) {
            const ObjectScriptElement* child = fInfo->FindObjectByElement(packet.fChild);
            // A child type whose collection has no script ID cannot be addressed as a collection,
            // so the parent gets no function for it.
            if (!child || child->GetCollectionInfo().GetScriptID() == 0) continue;
            auto* collection = new DOMCollection;
            collection->fObject = object;
            // Only the child's script ID is kept; its element is looked up again by FindObject
            // when items are requested, added or counted.
            collection->fChildType = child->GetScriptID();
            // The name follows the policy for property names, since a collection is called on its
            // parent in the same way as a property.
            collection->fName = DOMUTF8(child->GetCollectionInfo().GetFormattedName(
                fManager->GetFormatNamePolicy(kPropertyElementType, fContext), fContext));
            collection->fProvider = packet.fProvider;
            object->fCollections.push_back(collection);
        }
        fObjects.push_back(object);
    }
}

namespace {

// Runs as __gc but can also be called by a script, so it tests the argument without raising an
// error. Clearing the slot makes a second run harmless and lets DOMCheckProxy report the object as
// finalized.
int DOMObjectDestructor(lua_State* L)
{
    TBLUADOMWrapper::DOMObject* object = DOMObjectUpvalue(L);
    auto** slot = static_cast<TBLUAProxyDOMObject**>(luaL_testudata(L, 1, object->fName.c_str()));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The text is the type's name alone; the check in front still refuses a finalized object or one of
// another type.
int DOMObjectToString(lua_State* L)
{
    TBLUADOMWrapper::DOMObject* object = DOMObjectUpvalue(L);
    TBLUAProxyDOMObject* proxy = DOMCheckProxy(L, 1, object->fName.c_str());
    if (!proxy) return 0;
    lua_pushstring(L, object->fName.c_str());
    return 1;
}

// An assignment to a field of a host object (frame.pointsize = 30) sets nothing: its properties
// are read and set by calling them. Refused naming the object and the name, so that a misspelt
// name is not taken for a size that was set.
int DOMObjectNewIndex(lua_State* L)
{
    TBLUADOMWrapper::DOMObject* object = DOMObjectUpvalue(L);
    // Any value can be a key, as in object[true] = 1. luaL_tolstring turns it into text without
    // changing the key itself and leaves that text on the stack.
    const std::string key = luaL_tolstring(L, 2, nullptr);
    for (const TBLUADOMWrapper::DOMProperty* property : object->fProperties)
        if (property->fName == key)
            Fail(object->fName + "." + key + " is set by calling it: object:" + key + "(value)");
    // Reached for methods and collections too, since only the property list is searched.
    Fail(object->fName + " has no property " + key);
}

// ---- The plug-ins' properties, named by their four-character codes ("TBpi")

ScriptID DOMPropertyCode(lua_State* L)
{
    // Reads argument 2. lua_isstring also accepts numbers, so 1234 passes as the four characters
    // "1234", while a text of any other length is refused.
    size_t length = 0;
    const char* code = lua_isstring(L, 2) ? lua_tolstring(L, 2, &length) : nullptr;
    if (!code || length != 4) FailArgument(2, "a property code of four characters expected");
    ScriptID id = 0;
    // The first character ends up in the highest byte: "TBpi" is 0x54, 0x42, 0x70, 0x69 and
    // becomes 0x54427069. Going through unsigned char keeps a byte above 127 from being
    // sign-extended over the bytes already placed.
    for (size_t i = 0; i < 4; ++i) id = (id << 8) | static_cast<unsigned char>(code[i]);
    return id;
}

// The one host object of the proxy at 1 that the property is asked of.
IScript* DOMPropertyTarget(lua_State* L, const TBLUADOMWrapper::DOMObject* object)
{
    // Unlike the DOM's own properties, which go to a provider with the whole list, these are asked
    // of one IScript, so a proxy that yields no single object is refused.
    TBLUAProxyDOMObject* proxy = DOMCheckProxy(L, 1, object->fName.c_str());
    IScript* script = proxy ? proxy->GetSingleScript() : nullptr;
    if (!script) Fail(object->fName + ": a property by its code is read and set on one object at a time");
    return script;
}

// Plug-in properties travel as texts, numbers, booleans and lists of them.
ScriptData DOMPlainData(lua_State* L, int index)
{
    // The recursion below pushes list items, which would shift a relative index such as -1.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        // An explicit nil is sent as an empty value. A call without a third argument is a
        // different case: its type is LUA_TNONE, which ends in the default branch as an error.
        case LUA_TNIL:
            return ScriptData();
        case LUA_TBOOLEAN:
            return ScriptData::Boolean(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) return ScriptData::Int32(static_cast<int32>(lua_tointeger(L, index)));
            return ScriptData::Double(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return ScriptData::String(DOMFromUTF8(text, length));
        }
        case LUA_TTABLE: {
            ScriptListData items;
            // Only the sequence part counts: entries from 1 up to the raw length are sent, and
            // text keys are not looked at.
            const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, index));
            for (lua_Integer i = 1; i <= count; ++i) {
                lua_rawgeti(L, index, i);
                // The nested call reads the item from the top of the stack and leaves it there, so
                // the pop after it keeps the stack level through the loop.
                items.push_back(DOMPlainData(L, -1));
                lua_pop(L, 1);
            }
            return ScriptData::List(items);
        }
        default:
            // The message names argument 3 even for an item deep in a list, since setProperty's
            // value is where the conversion starts.
            FailArgument(
                3, std::string("a text, number, boolean or list of them expected, got ") + luaL_typename(L, index));
    }
}

[[noreturn]] void DOMPropertyFailure(const TBLUADOMWrapper::DOMObject* object, const char* code, ErrorCode result)
{
    // The host's global error is cleared before the failure is raised; it has been turned into a
    // Lua message and must not stay behind to affect later host work.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (result == kScriptPropertyNotFoundErr) Fail(object->fName + " has no property " + code);
    const std::string text = DOMUTF8(ErrorUtils::PMGetErrorString(result));
    Fail(object->fName + ": property " + code + ": " + (text.empty() ? "the request failed" : text));
}

InterfacePtr<IScriptRequestData> DOMNewRequest()
{
    return InterfacePtr<IScriptRequestData>(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
}

int DOMGetPlugInProperty(lua_State* L)
{
    TBLUADOMWrapper::DOMObject* object = DOMObjectUpvalue(L);
    const ScriptID id = DOMPropertyCode(L);
    // Copied for use in error texts. DOMPropertyCode has already made sure that argument 2 is a
    // string of four characters.
    const std::string code = lua_tostring(L, 2);
    IScript* script = DOMPropertyTarget(L, object);
    InterfacePtr<IScriptRequestData> request = DOMNewRequest();
    Utils<IScriptUtils> utils;
    if (!request || !utils) DOMInternal(__LINE__);
    request->SetPropertyGet(id);
    const ErrorCode result = utils->AccessProperty(script, id, request);
    if (result != kSuccess) DOMPropertyFailure(object, code.c_str(), result);
    // Success without data is a valid answer and reads as nil, unlike a property that does not
    // exist, which raises an error.
    if (request->GetReturnDataCount() == 0) {
        lua_pushnil(L);
        return 1;
    }
    // A property reached by its code comes without a declared type, so none is passed on. As a
    // result an enumeration in the answer cannot be named, while texts, numbers, booleans and
    // lists of them need no type.
    return object->fWrapper->push_ScriptReturnData(L, object->fHostElement.get(), nullptr, request->GetNthReturnData(0),
                                                   TBLUADOMWrapper::kTable);
}

int DOMSetPlugInProperty(lua_State* L)
{
    TBLUADOMWrapper::DOMObject* object = DOMObjectUpvalue(L);
    const ScriptID id = DOMPropertyCode(L);
    const std::string code = lua_tostring(L, 2);
    IScript* script = DOMPropertyTarget(L, object);
    // Converted before the command sequence begins, so a value of the wrong kind is refused while
    // nothing is open that would have to be undone.
    const ScriptData value = DOMPlainData(L, 3);
    InterfacePtr<IScriptRequestData> request = DOMNewRequest();
    Utils<IScriptUtils> utils;
    if (!request || !utils) DOMInternal(__LINE__);
    request->SetPropertyPut(id, value);
    // However many commands the provider processes, the put is one undo step, and one that
    // fails leaves nothing of what it began.
    IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
    if (step) step->SetName(PMString("Set Script Property", PMString::kDontTranslateDuringCall));
    const ErrorCode result = utils->AccessProperty(script, id, request);
    if (result != kSuccess) {
        // The sequence has to be closed first, because DOMPropertyFailure does not return.
        CmdUtils::AbortCommandSequence(step);
        DOMPropertyFailure(object, code.c_str(), result);
    }
    CmdUtils::EndCommandSequence(step);
    return 0;
}

// Puts one function into a type's metatable, with upvalue as its light userdata upvalue 1. The
// stack is first cut back to base, and the metatable stays on it afterwards, so a caller making
// several calls must reset the stack after the last one.
void DOMSetClosure(lua_State* L, int base, const std::string& type, const std::string& key, void* upvalue,
                   lua_CFunction function)
{
    lua_settop(L, base);
    luaL_getmetatable(L, type.c_str());
    lua_pushstring(L, key.c_str());
    lua_pushlightuserdata(L, upvalue);
    lua_pushcclosure(L, function, 1);
    // The metatable has no metatable of its own, so this assignment is a plain store even after
    // __newindex has been set in it; that entry acts on the userdata.
    lua_settable(L, -3);
}

}  // namespace

// The static entries are what Lua calls; each hands its work to a function of the unnamed
// namespace, so the functions that raise errors through Fail are run by Guarded and not by Lua
// directly.
int TBLUADOMWrapper::l_generic_object_destructor(lua_State* L) { return Guarded<DOMObjectDestructor>(L); }
int TBLUADOMWrapper::l_generic_object_tostring(lua_State* L) { return Guarded<DOMObjectToString>(L); }
int TBLUADOMWrapper::l_generic_object_newindex(lua_State* L) { return Guarded<DOMObjectNewIndex>(L); }
int TBLUADOMWrapper::l_plugin_property_get(lua_State* L)
{
    return Guarded<DOMGetPlugInProperty>(L);
}
int TBLUADOMWrapper::l_plugin_property_set(lua_State* L)
{
    return Guarded<DOMSetPlugInProperty>(L);
}

void TBLUADOMWrapper::RegisterDOM(lua_State* L)
{
    // Does nothing more when the trees already exist, so registering in a second Lua state reuses
    // them and its closures point to the same objects.
    CacheDOM();
    if (!fInfo || fObjects.empty()) return;
    // The caller's values stay where they are: registration happens in the middle of its call.
    const int base = lua_gettop(L);
    // Several keys share one function: calling the collection equals item, as both receive the
    // collection as argument 1 and the index or name as argument 2, and count, length and the #
    // operator give the same number.
    static const luaL_Reg kCollectionFunctions[] = {
        {"middleItem", l_generic_collection_middleitem},
        {"lastItem", l_generic_collection_lastitem},
        {"firstItem", l_generic_collection_firstitem},
        {"everyItem", l_generic_collection_everyitem},
        {"item", l_generic_collection_item},
        {"itemByID", l_generic_collection_itembyid},
        {"itemByName", l_generic_collection_itembyname},
        {"itemByRange", l_generic_collection_itembyrange},
        {"anyItem", l_generic_collection_anyitem},
        {"nextItem", l_generic_collection_nextitem},
        {"previousItem", l_generic_collection_previousitem},
        {"count", l_generic_collection_count},
        {"length", l_generic_collection_count},
        {"add", l_generic_collection_add},
        {"new", l_generic_collection_new},
        {"__gc", l_generic_collection_destructor},
        {"__call", l_generic_collection_item},
        {"__len", l_generic_collection_count},
        {"__tostring", l_generic_collection_tostring},
        {nullptr, nullptr},
    };
    // If the state already has this metatable, the existing one is returned and its entries are
    // overwritten. This is how a later wrapper takes over a shared state, including the userdata
    // that already carry the metatable.
    luaL_newmetatable(L, kDOMCollectionType);
    // Every entry knows the wrapper, Collection.new included.
    lua_pushlightuserdata(L, this);
    luaL_setfuncs(L, kCollectionFunctions, 1);
    // The metatable is its own __index, so a method is found in the same table that holds the
    // metamethods.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    // Takes the table off the stack, which is then back at base for the loop.
    lua_setglobal(L, kDOMCollectionType);

    for (DOMObject* object : fObjects) {
        luaL_newmetatable(L, object->fName.c_str());
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        lua_setglobal(L, object->fName.c_str());
        // The general entries go in before the type's own names. A later assignment to the same
        // key wins, so a host member with one of these names would replace the general function,
        // and a collection would replace a property of its name.
        DOMSetClosure(L, base, object->fName, "__gc", object, l_generic_object_destructor);
        DOMSetClosure(L, base, object->fName, "__tostring", object, l_generic_object_tostring);
        DOMSetClosure(L, base, object->fName, "__newindex", object, l_generic_object_newindex);
        DOMSetClosure(L, base, object->fName, "getProperty", object, l_plugin_property_get);
        DOMSetClosure(L, base, object->fName, "setProperty", object, l_plugin_property_set);
        lua_settop(L, base);
        luaL_getmetatable(L, object->fName.c_str());
        // Marks the metatable as one of the object model's. Collection does not get the mark, so
        // ProxyAt does not take a collection for a host object.
        lua_pushstring(L, "_flavor");
        lua_pushlightuserdata(L, const_cast<char*>(kDOMFlavor));
        lua_rawset(L, -3);
        for (DOMProperty* property : object->fProperties)
            DOMSetClosure(L, base, object->fName, property->fName, property, l_generic_property_function);
        for (DOMMethod* method : object->fMethods)
            DOMSetClosure(L, base, object->fName, method->fName, method, l_generic_method_function);
        for (DOMCollection* collection : object->fCollections)
            DOMSetClosure(L, base, object->fName, collection->fName, collection, l_generic_collection_function);
        lua_settop(L, base);
    }
}

// The overloads differ in what the proxy covers: one host object here, a whole list in the other.
// Both return 1, the number of Lua results, even if the type is unknown and the userdata stays
// without operations.
int TBLUADOMWrapper::push_dom_wrapper(lua_State* L, IScript* script, const std::string& typeName)
{
    DOMPushProxy(L, new TBLUAProxyDOMObject(script), typeName);
    return 1;
}

int TBLUADOMWrapper::push_dom_wrapper(lua_State* L, const ScriptObjects& scripts, const std::string& typeName)
{
    DOMPushProxy(L, new TBLUAProxyDOMObject(scripts), typeName);
    return 1;
}

// Tells a host object's userdata from any other without knowing its type. Light userdata is turned
// away by the type test, and lua_getmetatable pushes nothing when there is no metatable, so the
// early return leaves the stack as it was.
int TBLUADOMWrapper::luaL_checkdomdata(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return 0;
    lua_pushstring(L, "_flavor");
    lua_rawget(L, -2);
    // The address of the constant is compared, not its text. An absent mark is nil, for which
    // lua_touserdata gives null, so it does not match.
    const bool isDOM = lua_touserdata(L, -1) == static_cast<const void*>(kDOMFlavor);
    lua_pop(L, 2);
    return isDOM ? 1 : 0;
}

// The lenient counterpart of DOMCheckProxy: it takes any host type and answers null, without an
// error, for another kind of value as well as for a finalized object.
TBLUAProxyDOMObject* TBLUADOMWrapper::ProxyAt(lua_State* L, int index)
{
    if (!luaL_checkdomdata(L, index)) return nullptr;
    auto** slot = static_cast<TBLUAProxyDOMObject**>(lua_touserdata(L, index));
    return slot ? *slot : nullptr;
}

std::string TBLUADOMWrapper::TypeNameOf(IScript* script) const
{
    // The type is asked of the object itself, so a result is pushed under its actual type even
    // where a more general one was declared.
    const ObjectScriptElement* type = fInfo ? fInfo->GetObjectType(script, fContext) : nullptr;
    return type ? DOMUTF8(type->GetFormattedName(fContext, kObjectElementType)) : std::string();
}

// ---- Properties and methods

namespace {

// One function reads and writes: object:name() reads, object:name(value) writes. The number of
// arguments decides, so object:name(nil) is a write, and it fails because nil converts to no type.
int DOMPropertyFunction(lua_State* L)
{
    auto* property = static_cast<TBLUADOMWrapper::DOMProperty*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!property || !property->fObject || !property->fObject->fWrapper) DOMInternal(__LINE__);
    TBLUADOMWrapper* wrapper = property->fObject->fWrapper;
    TBLUAProxyDOMObject* proxy = DOMCheckProxy(L, 1, property->fObject->fName.c_str());
    const ObjectScriptElement* objectType = property->fObject->fHostElement.get();
    const PropertyScriptElement* element = property->fHostElement.get();
    if (!objectType || !element || !property->fProvider || !proxy) DOMInternal(__LINE__);
    ScriptRequestBracket bracket(wrapper->GetDOMUtils());
    ScriptDOMRequest request;
    const ScriptObjects& scripts = proxy->GetScripts();
    if (lua_gettop(L) < 2) {
        request.SetPropertyGet(property->fElement);
        property->fProvider->AccessPropertyOnObjects(element->GetScriptID(), request, scripts);
        // Errors are taken from the answer below, so the host's global error is cleared before any
        // of the exits that follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // A read must give one answer for the whole list of objects, also when the proxy covers
        // several.
        if (request.GetNumReturnData(scripts) != 1)
            Fail(DOMFormat("GetNumReturnData, not returning 1 result property %s", property->fName));
        const ScriptReturnData answer = request.GetNthReturnData(scripts, 0);
        if (answer.GetErrorCode() != kSuccess)
            Fail(DOMFormat("Error getting property %s. %s", property->fName, DOMErrorText(answer)));
        // The type of a property can differ by direction: storage type 0 is used for values read,
        // 1 for values written. It lets an enumeration be turned into its name.
        return wrapper->push_ScriptReturnData(L, objectType, &element->GetStorageType(objectType, 0), answer.fValue,
                                              TBLUADOMWrapper::kTable);
    }
    // Tested before the value is converted, so the script hears about the property and not about
    // its argument.
    if (property->fReadOnly) Fail(DOMFormat("Property %s is read only", property->fName));
    request.SetPropertySet(property->fElement);
    ScriptData value;
    // A failed conversion is reported with what the property takes. For a property of real type
    // given a boolean, the last part reads "takes a number, not boolean".
    if (!wrapper->GetScriptData(L, 2, element->GetStorageType(objectType, 1), value))
        Fail(DOMFormat("Invalid value for parameter %s", property->fName) + ": " + property->fObject->fName + "." +
             property->fName + " takes " + wrapper->TakesText(element->GetStorageType(objectType, 1)) + ", not " +
             luaL_typename(L, 2));
    // The property that stands for all properties at once goes as the request's record, with its
    // keys and values; other properties are sent as a single value under their own ID.
    if (element->GetScriptID() == kAllPropertiesProperty) {
        ScriptRecordData record;
        value.GetRecord(record);
        request.SetRecord(record);
    } else {
        request.AppendData(element->GetScriptID(), value);
    }
    property->fProvider->AccessPropertyOnObjects(element->GetScriptID(), request, scripts);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (request.GetNumReturnData(scripts) == 1) {
        const ScriptReturnData answer = request.GetNthReturnData(scripts, 0);
        if (answer.GetErrorCode() != kSuccess)
            Fail(DOMFormat("Invalid value for parameter %s. %s", property->fName, DOMUTF8(answer.GetErrorString())));
    }
    // A write returns nothing to Lua; the answer is looked at just for an error.
    return 0;
}

int DOMMethodFunction(lua_State* L)
{
    auto* method = static_cast<TBLUADOMWrapper::DOMMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!method || !method->fObject || !method->fObject->fWrapper) DOMInternal(__LINE__);
    TBLUADOMWrapper* wrapper = method->fObject->fWrapper;
    TBLUAProxyDOMObject* proxy = DOMCheckProxy(L, 1, method->fObject->fName.c_str());
    const ObjectScriptElement* objectType = method->fObject->fHostElement.get();
    const MethodScriptElement* element = method->fHostElement.get();
    // The provider is not tested here but in CallMethod, because the to-specifier method is
    // answered without one.
    if (!objectType || !element || !proxy) DOMInternal(__LINE__);
    ScriptDOMRequest request;
    const ScriptObjects& scripts = proxy->GetScripts();
    return wrapper->CallMethod(L, objectType, element, method, scripts, request);
}

}  // namespace

int TBLUADOMWrapper::l_generic_property_function(lua_State* L) { return Guarded<DOMPropertyFunction>(L); }
int TBLUADOMWrapper::l_generic_method_function(lua_State* L) { return Guarded<DOMMethodFunction>(L); }

// Matches Lua arguments, from 2 on since 1 is the object, with the declared parameters in order.
// The index moves on only when a value was taken. Take an optional boolean followed by a required
// text, called with just "abc": the text does not convert to a boolean, so that parameter is left
// out, and "abc" is then taken by the second one.
void TBLUADOMWrapper::AppendParameters(lua_State* L, const std::vector<MethodParam>& parameters,
                                       const ObjectScriptElement* objectType, ScriptDOMRequest& request)
{
    int index = 2;
    const int top = lua_gettop(L);
    for (const MethodParam& parameter : parameters) {
        bool taken = false;
        if (index <= top) {
            ScriptData value;
            if (GetScriptData(L, index, parameter.GetParamType(objectType), value)) {
                // A record goes into the request as a whole and not under the parameter's ID, so a
                // later record would be set over an earlier one.
                if (value.GetType() == ScriptData::kRecord) {
                    ScriptRecordData record;
                    value.GetRecord(record);
                    request.SetRecord(record);
                    request.SetRecordFlag(1);
                } else {
                    request.AppendData(parameter.fID, value);
                }
                ++index;
                taken = true;
            }
        }
        // A value that does not convert is offered to the next parameter.
        if (!taken && !parameter.fOptional) request.AppendData(parameter.fID, parameter.fDefault);
    }
}

int TBLUADOMWrapper::CallMethod(lua_State* L, const ObjectScriptElement* objectType,
                                const MethodScriptElement* element, const DOMMethod* method,
                                const ScriptObjects& scripts, ScriptDOMRequest& request)
{
    AppendParameters(L, element->GetParameters(objectType), objectType, request);
    Utils<IScriptDOMUtils> utils = DOMUtils();
    // The object's specifier text is made directly by the host's utilities, so this method needs
    // no provider and leaves before the test for one.
    if (method->fElement == kToSpecifierMethodElement) {
        IScript* single = scripts.size() == 1 ? scripts[0].get() : nullptr;
        const PMString text = utils ? utils->GetObjectAsText(single, fContext, kScriptTextDefaultForm) : PMString();
        const std::string utf8 = DOMUTF8(text);
        lua_pushlstring(L, utf8.data(), utf8.size());
        return 1;
    }
    if (!method->fProvider) DOMInternal(__LINE__);
    request.SetMethodCall(method->fElement);
    method->fProvider->HandleMethodOnObjects(method->fMethodID, request, scripts);
    // As with properties, failure is read from the answer and not left in the host's global error.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (request.GetNumReturnData(scripts) < 1) Fail("GetNumReturnData, not returning at least one result on method");
    // For a proxy over several objects the provider may give several answers; the first one is the
    // call's result in Lua.
    const ScriptReturnData answer = request.GetNthReturnData(scripts, 0);
    if (answer.GetErrorCode() != kSuccess)
        Fail(DOMFormat("Call to %s failed. %s", DOMUTF8(element->GetFormattedName(fContext, kMethodElementType)),
                       DOMUTF8(answer.GetErrorString())));
    // The result's own declared type names its enumeration.
    return push_ScriptReturnData(L, objectType, &element->GetResultType(), answer.fValue, kTable);
}

// ---- Collections

namespace {

// Serves two forms of call. Without a selector it returns a Collection userdata for later item
// calls; with an integer or a text it fetches that item at once and creates no userdata for the
// collection.
int DOMCollectionFunction(lua_State* L)
{
    auto* collection = static_cast<TBLUADOMWrapper::DOMCollection*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!collection || !collection->fObject || !collection->fObject->fWrapper) DOMInternal(__LINE__);
    TBLUADOMWrapper* wrapper = collection->fObject->fWrapper;
    TBLUAProxyDOMObject* parent = DOMCheckProxy(L, 1, collection->fObject->fName.c_str());
    if (lua_gettop(L) > 1) {
        ScriptData data;
        // Stays 0 when the argument is neither a number nor a text; the call then falls through
        // and returns the collection itself.
        SpecifierForm form = 0;
        // Must come before lua_isstring, which is true for numbers too. The test is on Lua's
        // integer subtype: 2 is an index, while 2.0 is a float and is looked up as the name "2.0".
        if (lua_isinteger(L, 2)) {
            data.SetInt32(DOMInt32(L, 2));
            form = kFormIndex;
        } else if (lua_isstring(L, 2)) {
            size_t length = 0;
            const char* text = lua_tolstring(L, 2, &length);
            if (!text) FailArgument(2, "invalid string");
            data.SetPMString(DOMFromUTF8(text, length));
            form = kFormName;
        }
        if (form != 0) {
            // Lives on the C++ stack for the length of the request, so nothing is left for Lua's
            // garbage collector.
            TBLUAProxyDOMCollection temporary(parent->GetSingleScript(), collection);
            return wrapper->l_generic_collection_method(L, data, form, TBLUADOMWrapper::kSingle, &temporary);
        }
    }
    // The slot is typed as the base class, because DOMCheckProxy and the destructor read it that
    // way; DOMCheckCollection casts back to the derived class.
    auto** slot = static_cast<TBLUAProxyDOMObject**>(lua_newuserdata(L, sizeof(TBLUAProxyDOMObject*)));
    *slot = new TBLUAProxyDOMCollection(parent->GetSingleScript(), collection);
    luaL_getmetatable(L, kDOMCollectionType);
    lua_setmetatable(L, -2);
    return 1;
}

// An item request of the Collection at index 1.
int DOMItems(lua_State* L, const ScriptData& data, SpecifierForm form, TBLUADOMWrapper::eRequestedDataType shape)
{
    // The wrapper is reached through the collection's parent description, so these functions do
    // not need their upvalue.
    TBLUAProxyDOMCollection* collection = DOMCheckCollection(L, 1);
    return collection->GetCollection()->fObject->fWrapper->l_generic_collection_method(L, data, form, shape, collection);
}

// Sets form together with the data: an integer asks by index, anything else that Lua can turn into
// text asks by name. A float therefore counts as a name here as well.
ScriptData DOMTextOrIndex(lua_State* L, int index, SpecifierForm& form)
{
    ScriptData data;
    if (lua_isinteger(L, index)) {
        data.SetInt32(DOMInt32(L, index));
        form = kFormIndex;
        return data;
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    if (!text) FailArgument(index, "invalid string");
    data.SetPMString(DOMFromUTF8(text, length));
    form = kFormName;
    return data;
}

int DOMItem(lua_State* L)
{
    // Other values, nil included, are refused here with one message before the conversion looks at
    // them.
    if (!lua_isinteger(L, 2) && !lua_isstring(L, 2)) Fail("invalid index");
    SpecifierForm form = 0;
    const ScriptData data = DOMTextOrIndex(L, 2, form);
    return DOMItems(L, data, form, TBLUADOMWrapper::kSingle);
}

int DOMItemByID(lua_State* L)
{
    // IDs must have Lua's integer subtype; 12.0 and "12" are both refused.
    if (!lua_isinteger(L, 2)) FailArgument(2, "invalid item index");
    ScriptData data;
    data.SetInt32(DOMInt32(L, 2));
    return DOMItems(L, data, kFormID, TBLUADOMWrapper::kSingle);
}

int DOMItemByName(lua_State* L)
{
    size_t length = 0;
    // Numbers are turned into text, so itemByName(12) looks for an item named "12", whereas
    // item(12) takes 12 as an index.
    const char* text = lua_tolstring(L, 2, &length);
    if (!text) FailArgument(2, "invalid string");
    ScriptData data;
    data.SetPMString(DOMFromUTF8(text, length));
    return DOMItems(L, data, kFormName, TBLUADOMWrapper::kSingle);
}

// The form alone says which item is meant, so the data stays empty. A collection without such an
// item makes the call return nothing.
int DOMPositional(lua_State* L, SpecifierForm form) { return DOMItems(L, ScriptData(), form, TBLUADOMWrapper::kSingle); }
int DOMFirst(lua_State* L) { return DOMPositional(L, kFormFirst); }
int DOMLast(lua_State* L) { return DOMPositional(L, kFormLast); }
int DOMMiddle(lua_State* L) { return DOMPositional(L, kFormMiddle); }
int DOMAny(lua_State* L) { return DOMPositional(L, kFormAny); }

int DOMNeighbour(lua_State* L, SpecifierForm form)
{
    TBLUAProxyDOMCollection* collection = DOMCheckCollection(L, 1);
    ScriptData data;
    // The object from which to step travels as the request's data. Without a userdata at 2 the
    // request goes out with empty data.
    if (lua_isuserdata(L, 2)) collection->GetCollection()->fObject->fWrapper->LUA_2_DOM_OBJECT(L, 2, data);
    return DOMItems(L, data, form, TBLUADOMWrapper::kSingle);
}
int DOMNext(lua_State* L) { return DOMNeighbour(L, kFormNext); }
int DOMPrevious(lua_State* L) { return DOMNeighbour(L, kFormPrevious); }

int DOMEvery(lua_State* L)
{
    // Aggregation is the default: everyItem() gives one object whose calls go to all items
    // together, everyItem(false) a Lua table with one object per item.
    bool aggregate = true;
    if (lua_gettop(L) >= 2) {
        if (!lua_isboolean(L, 2))
            FailArgument(2, "only parameter is a boolean, true to aggregate all objects together");
        aggregate = lua_toboolean(L, 2) != 0;
    }
    return DOMItems(L, ScriptData(), kFormAll, aggregate ? TBLUADOMWrapper::kAggregated : TBLUADOMWrapper::kTable);
}

int DOMRange(lua_State* L)
{
    TBLUAProxyDOMCollection* collection = DOMCheckCollection(L, 1);
    ScriptListData ends;
    // The two ends are independent of each other: each may be an index, a name or a host object,
    // so a range can run from 1 to a named item.
    for (int index = 2; index <= 3; ++index) {
        ScriptData end;
        if (lua_isinteger(L, index) || lua_isstring(L, index)) {
            // The form of an end is dropped, because the request as a whole has the range form;
            // whether an end is an index or a name shows in the type of its data.
            SpecifierForm form = 0;
            end = DOMTextOrIndex(L, index, form);
        } else if (TBLUAProxyDOMObject* object = TBLUADOMWrapper::ProxyAt(L, index)) {
            end.SetObject(object->GetSingleScript());
        } else {
            Fail("itemByRange unsupported parameter type");
        }
        ends.push_back(end);
    }
    bool aggregate = true;
    // The fourth argument has the same meaning and default as the one of everyItem.
    if (lua_gettop(L) >= 4) {
        if (!lua_isboolean(L, 4))
            FailArgument(4, "boolean expected, true to aggregate all objects together, false to return a table of objects");
        aggregate = lua_toboolean(L, 4) != 0;
    }
    return collection->GetCollection()->fObject->fWrapper->l_generic_collection_method(
        L, ScriptData::List(ends), kFormRange, aggregate ? TBLUADOMWrapper::kAggregated : TBLUADOMWrapper::kTable,
        collection);
}

// The collection's own methods are described at its item type, so that type is looked up first and
// searched for the method by its formatted name. The missing text is the error when the type has
// no such method.
int DOMAddOrCount(lua_State* L, const char* name, const char* missing)
{
    TBLUAProxyDOMCollection* collection = DOMCheckCollection(L, 1);
    TBLUADOMWrapper* wrapper = collection->GetCollection()->fObject->fWrapper;
    ScriptInfoManager* info = wrapper->GetScriptInfoManager();
    const ObjectScriptElement* itemType = info ? info->FindObject(collection->GetCollection()->fChildType) : nullptr;
    if (!itemType) DOMInternal(__LINE__);
    // Parameters are read later from the same Lua stack, so a script's arguments after the
    // collection reach the host method unchanged.
    for (const auto& method : itemType->CollectionMethods())
        if (DOMUTF8(method->GetFormattedName(wrapper->GetEngineContext(), kMethodElementType)) == name)
            return wrapper->l_generic_collection_method_add_or_count(L, collection->GetSingleScript(), method.get(),
                                       collection->GetCollection()->fChildType);
    Fail(missing);
}
int DOMCount(lua_State* L) { return DOMAddOrCount(L, "count", "count method not found in collection"); }
int DOMAdd(lua_State* L) { return DOMAddOrCount(L, "add", "add event not found in collection"); }

int DOMNew(lua_State* L)
{
    // Called as Collection.new{a, b}, so argument 1 is the table and there is no collection to
    // lead to the wrapper; hence the upvalue.
    TBLUADOMWrapper* wrapper = DOMWrapperUpvalue(L);
    if (!lua_istable(L, 1)) FailArgument(1, "table of objects expected");
    ScriptObjects scripts;
    const ObjectScriptElement* firstType = nullptr;
    ScriptInfoManager* info = wrapper->GetScriptInfoManager();
    lua_pushnil(L);
    // Visits keys of any kind, and Lua promises no order for the traversal, so the order of the
    // objects in the result is not fixed by the table.
    while (lua_next(L, 1) != 0) {
        TBLUAProxyDOMObject* proxy = TBLUADOMWrapper::ProxyAt(L, -1);
        IScript* script = proxy ? proxy->GetSingleScript() : nullptr;
        if (!script) {
            // Key and value of the running traversal are both taken off before the error is
            // raised.
            lua_pop(L, 2);
            FailArgument(1, "object is not a dom object");
        }
        const ObjectScriptElement* type = info ? info->GetObjectType(script, wrapper->GetEngineContext()) : nullptr;
        if (!firstType) firstType = type;
        // One proxy has one metatable, so the objects must share the type that the first one sets.
        if (type != firstType) {
            lua_pop(L, 2);
            Fail("only objects of the same type can be added to a collection");
        }
        scripts.emplace_back(script, IID_ISCRIPT);
        lua_pop(L, 1);
    }
    if (scripts.empty()) return 0;
    // The result is an aggregated host object under its items' type name, not a userdata of the
    // Collection type, so it is used like the result of everyItem.
    return wrapper->push_dom_wrapper(L, scripts, wrapper->TypeNameOf(scripts[0].get()));
}

int DOMCollectionDestructor(lua_State* L)
{
    // As for host objects, a wrong argument or a second call passes without an error, and the
    // emptied slot marks the collection as finalized.
    auto** slot = static_cast<TBLUAProxyDOMObject**>(luaL_testudata(L, 1, kDOMCollectionType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

int DOMCollectionToString(lua_State* L)
{
    lua_pushstring(L, kDOMCollectionType);
    return 1;
}

}  // namespace

int TBLUADOMWrapper::l_generic_collection_function(lua_State* L) { return Guarded<DOMCollectionFunction>(L); }
int TBLUADOMWrapper::l_generic_collection_item(lua_State* L) { return Guarded<DOMItem>(L); }
int TBLUADOMWrapper::l_generic_collection_itembyid(lua_State* L) { return Guarded<DOMItemByID>(L); }
int TBLUADOMWrapper::l_generic_collection_itembyname(lua_State* L) { return Guarded<DOMItemByName>(L); }
int TBLUADOMWrapper::l_generic_collection_itembyrange(lua_State* L) { return Guarded<DOMRange>(L); }
int TBLUADOMWrapper::l_generic_collection_firstitem(lua_State* L) { return Guarded<DOMFirst>(L); }
int TBLUADOMWrapper::l_generic_collection_lastitem(lua_State* L) { return Guarded<DOMLast>(L); }
int TBLUADOMWrapper::l_generic_collection_middleitem(lua_State* L) { return Guarded<DOMMiddle>(L); }
int TBLUADOMWrapper::l_generic_collection_anyitem(lua_State* L) { return Guarded<DOMAny>(L); }
int TBLUADOMWrapper::l_generic_collection_nextitem(lua_State* L) { return Guarded<DOMNext>(L); }
int TBLUADOMWrapper::l_generic_collection_previousitem(lua_State* L) { return Guarded<DOMPrevious>(L); }
int TBLUADOMWrapper::l_generic_collection_everyitem(lua_State* L) { return Guarded<DOMEvery>(L); }
int TBLUADOMWrapper::l_generic_collection_count(lua_State* L) { return Guarded<DOMCount>(L); }
int TBLUADOMWrapper::l_generic_collection_add(lua_State* L) { return Guarded<DOMAdd>(L); }
int TBLUADOMWrapper::l_generic_collection_new(lua_State* L) { return Guarded<DOMNew>(L); }
int TBLUADOMWrapper::l_generic_collection_destructor(lua_State* L) { return Guarded<DOMCollectionDestructor>(L); }
int TBLUADOMWrapper::l_generic_collection_tostring(lua_State* L) { return Guarded<DOMCollectionToString>(L); }

// The common path of the item calls: it asks the provider for items of the child type in the given
// form. One value is returned to Lua, or none when nothing was found; shape decides how a list of
// objects appears.
int TBLUADOMWrapper::l_generic_collection_method(lua_State* L, const ScriptData& data, SpecifierForm form,
                                      eRequestedDataType shape, TBLUAProxyDOMCollection* collection)
{
    Utils<IScriptDOMUtils> utils = DOMUtils();
    ScriptRequestBracket bracket(utils.get());
    IScript* parent = collection->GetSingleScript();
    if (!parent) Fail("accessing object of an aggregated collection object");
    // The parent's type is taken from the object itself and may be more specific than the type
    // under which the script holds it.
    const ObjectScriptElement* parentType = fInfo ? fInfo->GetObjectType(parent, fContext) : nullptr;
    const ObjectScriptElement* itemType = fInfo ? fInfo->FindObject(collection->GetCollection()->fChildType) : nullptr;
    if (!parentType || !itemType || !collection->GetCollection()->fProvider) DOMInternal(__LINE__);
    ScriptDOMRequest request;
    request.SetParentElement(parentType->GetScriptID());
    request.SetTarget(itemType->GetScriptID(), form, data);
    collection->GetCollection()->fProvider->GetObject(request, parent);
    const ScriptReturnData answer = request.GetNthReturnData(parent, 0);
    // An item that is not there is no error: the call gives nothing.
    if (answer.GetErrorCode() != kSuccess || request.GetNumReturnData(parent) == 0) return 0;
    // Items are pushed under their own types, so no declared value type is needed.
    return push_ScriptReturnData(L, parentType, nullptr, answer.fValue, shape);
}

// Add and count run through the host's collection method on the parent and the item type. The Lua
// arguments behind the collection become the method's parameters, read as the item type declares
// them.
int TBLUADOMWrapper::l_generic_collection_method_add_or_count(lua_State* L, IScript* parent, const MethodScriptElement* method, ScriptID itemType)
{
    Utils<IScriptDOMUtils> utils = DOMUtils();
    ScriptRequestBracket bracket(utils.get());
    if (!parent) Fail("accessing object of an aggregated collection object");
    const ObjectScriptElement* itemElement = fInfo ? fInfo->FindObject(itemType) : nullptr;
    if (!itemElement || !utils) DOMInternal(__LINE__);
    ScriptDOMRequest request;
    AppendParameters(L, method->GetParameters(itemElement), itemElement, request);
    if (utils->DoCollectionMethod(parent, itemType, method->GetScriptID(), request) != kSuccess)
        Fail(DOMFormat("method failed '%s'", DOMUTF8(request.GetErrorString())));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // A missing answer is an error here, unlike an item request, since both methods must produce a
    // result.
    if (request.GetNumReturnData(parent) != 1) Fail("GetNumReturnData, not returning 1 result on method");
    return push_ScriptReturnData(L, itemElement, &method->GetResultType(), request.GetNthReturnData(parent, 0).fValue,
                                 kTable);
}

// ---- Conversions

int16 TBLUADOMWrapper::GetScriptData(lua_State* L, int index, const TypeInfo& type, ScriptData& out)
{
    // Conversions of tables push keys and values, which would make a relative index point
    // elsewhere.
    index = lua_absindex(L, index);
    if (type.fType == kVariableType) {
        // The first alternative that converts wins, so their order matters: the number 5 offered
        // to a text or an int32 becomes the text "5", because integers convert to text as well.
        for (const TypeInfo& alternative : type.GetVariableTypes())
            if (GetScriptData(L, index, alternative, out)) return 1;
        return 0;
    }
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            if (!text) FailArgument(index, "invalid string");
            return LUA_2_DOM_PMString(DOMFromUTF8(text, length), type, out);
        }
        case LUA_TNUMBER: {
            // A number the host's type cannot hold is refused rather than wrapped.
            const double limit = type.fType == kInt16Type   ? std::numeric_limits<int16>::max()
                                 : type.fType == kInt32Type ? std::numeric_limits<int32>::max()
                                                            : 0;
            // The check is done on the truncated value: for an int16, 32767.9 passes as 32767 and
            // 32768 is refused. The condition is negated as a whole so that NaN, for which both
            // comparisons are false, is refused too. A limit of 0 means that the type is not
            // checked here.
            const double number = lua_tonumber(L, index);
            if (limit != 0 && !(std::trunc(number) <= limit && std::trunc(number) >= -limit - 1))
                FailArgument(index, "number out of range");
            if (lua_isinteger(L, index)) return LUA_2_DOM_INT(lua_tointeger(L, index), type, out);
            return LUA_2_DOM_PMReal(PMReal(number), type, out);
        }
        case LUA_TBOOLEAN:
            // Booleans share the integer path as 1 or 0, so a numeric type accepts them too.
            return LUA_2_DOM_INT(lua_toboolean(L, index) ? 1 : 0, type, out);
        case LUA_TTABLE: {
            if (type.fType == ScriptInfo::kRecordType) return LUA_2_DOM_RECORD(L, index, type, out);
            // A list form of 1 stands for a single value, so a table is taken as a list where the
            // type has another list form or is a base type.
            if (type.fListForm != 1 || type.IsBaseType()) {
                int16 hasTextKeys = 0;
                LUA_2_DOM_ARRAY(L, index, type, out, hasTextKeys);
                // A table with text keys does not count as a list. The output may already be
                // filled then, so callers have to go by the return value.
                return hasTextKeys ? 0 : 1;
            }
            return 0;
        }
        case LUA_TUSERDATA:
        case LUA_TLIGHTUSERDATA:
            // Light userdata never matches a host object, since that test accepts only full
            // userdata.
            return LUA_2_DOM_OBJECT(L, index, out);
        default:
            return 0;
    }
}

// Texts convert to enumerations, text types and files. They are not parsed as numbers: "12" is
// refused for an integer type, although Lua itself would convert it.
int16 TBLUADOMWrapper::LUA_2_DOM_PMString(const PMString& text, const TypeInfo& type, ScriptData& out)
{
    if (type.IsEnumType(fContext)) {
        ScriptID value = 0;
        // The text has to match a value in its full form, enumeration name, dot and value name,
        // exactly as reads return it.
        if (!FindEnumByString(type.fType, DOMUTF8(text), value)) return 0;
        out.SetEnumeration(value);
        return 1;
    }
    switch (type.fType) {
        case kStringType:
        case kRealOrStringType:
        case kTextType:
            out.SetPMString(text);
            return 1;
        case kFileType: {
            IDFile file;
            // The path is taken in the host's notation and stored as the plain path of the file it
            // resolves to.
            FileUtils::PMStringToIDFile(text, file);
            out.SetFile(file.GetPath().string());
            return 1;
        }
        default:
            return 0;
    }
}

// The narrowing casts for int16 and int32 lose nothing, because GetScriptData has refused numbers
// outside those ranges. Enumeration types end in the default branch, so a number does not stand
// for an enumeration value.
int16 TBLUADOMWrapper::LUA_2_DOM_INT(int64 value, const TypeInfo& type, ScriptData& out)
{
    switch (type.fType) {
        case kInt16Type:
            out.SetInt16(static_cast<int16>(value));
            return 1;
        case kInt32Type:
            out.SetInt32(static_cast<int32>(value));
            return 1;
        case kInt64Type:
            out.SetInt64(value);
            return 1;
        case kBooleanType:
            out.SetBoolean(static_cast<int16>(value) != 0);
            return 1;
        case kStringType: {
            PMString text;
            text.AppendNumber(value);
            // The digits are marked as not translatable, so the host takes them as they are and
            // not as a key to look up.
            text.SetTranslatable(kFalse);
            out.SetPMString(text);
            return 1;
        }
        case kRealOrStringType:
        case kRealType:
            out.SetPMReal(PMReal(static_cast<double>(value)));
            return 1;
        default:
            return 0;
    }
}

int16 TBLUADOMWrapper::LUA_2_DOM_PMReal(const PMReal& value, const TypeInfo& type, ScriptData& out)
{
    const double real = ::ToDouble(value);
    // The integer types' ranges were checked by the caller; an int64 takes what a double holds.
    const bool whole = std::isfinite(real) && std::fabs(real) < 9.2e18;
    // Truncation is towards zero: 2.7 gives 2 and -2.7 gives -2.
    const int64 truncated = whole ? static_cast<int64>(std::trunc(real)) : 0;
    switch (type.fType) {
        case kInt16Type:
            out.SetInt16(static_cast<int16>(truncated));
            return 1;
        case kInt32Type:
            out.SetInt32(static_cast<int32>(truncated));
            return 1;
        case kInt64Type:
            // Only int64 needs the test, since no range check came before for this type.
            if (!whole) return 0;
            out.SetInt64(truncated);
            return 1;
        case kStringType: {
            PMString text;
            text.AppendNumber(value, -1, kFalse, kFalse);
            text.SetTranslatable(kFalse);
            out.SetPMString(text);
            return 1;
        }
        case kRealOrStringType:
        case kRealType:
            out.SetPMReal(value);
            return 1;
        default:
            return 0;
    }
}

// Describes in words what a conversion would accept, for error messages. It follows the type as
// GetScriptData does, through alternatives and lists: a list of reals reads "a list, each a
// number", a boolean or text "true or false or a text".
std::string TBLUADOMWrapper::TakesText(const TypeInfo& type) const
{
    if (type.fType == kVariableType) {
        std::string alternatives;
        for (const TypeInfo& alternative : type.GetVariableTypes())
            alternatives += (alternatives.empty() ? "" : " or ") + TakesText(alternative);
        return alternatives;
    }
    if (type.fListForm != 1) {
        // Works on a copy because the type belongs to the host's description; taking the list form
        // off makes the recursive call describe one item.
        TypeInfo element = type;
        element.fListForm = 1;
        return "a list, each " + TakesText(element);
    }
    // Lua has no globals of the host's enumerations: a value is its name as a text.
    if (const auto found = fEnums.find(type.fType); found != fEnums.end()) {
        // The texts are built in the form FindEnumByString compares with, so a script can copy one
        // from the message and it will be accepted.
        std::string names;
        for (const EnumValue& entry : found->second->fValues)
            names += (names.empty() ? "\"" : ", \"") + DOMUTF8(found->second->fName) + "." +
                     DOMUTF8(entry.GetFormattedName(fContext, kEnumValueElementType)) + "\"";
        return "one of the texts " + names;
    }
    switch (type.fType) {
        case kInt16Type:
        case kInt32Type:
        case kInt64Type:
            return "a whole number";
        case kRealType:
            return "a number";
        case kRealOrStringType:
            return "a number of points or a text with its unit";
        case kBooleanType:
            return "true or false";
        case kStringType:
        case kTextType:
            return "a text";
        case kFileType:
            return "a file's path";
        case ScriptInfo::kRecordType:
            return "a table of properties";
        default:
            break;
    }
    // What is left may be an object type, looked up by element ID; the general wording covers the
    // case that it is not found.
    if (const ObjectScriptElement* object = fInfo ? fInfo->FindObjectByElement(type.fType) : nullptr)
        return "a " + DOMUTF8(object->GetFormattedName(fContext, kObjectElementType));
    return "an object of the object model";
}

// Every key names a property of the record's type and every value is of its property's type:
// anything else is an error naming the type, the key and what it takes, so that a misspelt
// or mistyped property is never dropped unseen.
int16 TBLUADOMWrapper::LUA_2_DOM_RECORD(lua_State* L, int index, const TypeInfo& type, ScriptData& out)
{
    index = lua_absindex(L, index);
    // A record type refers to an object type whose properties are the allowed keys; without that
    // type no key could be checked.
    const ObjectScriptElement* recordType = type.GetRecordTypeObject(fContext);
    if (!recordType) DOMInternal(__LINE__);
    const std::string typeName = DOMUTF8(recordType->GetFormattedName(fContext, kObjectElementType));
    ScriptRecordData record;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // Has to come before lua_tolstring, which would turn a number key into a string in place
        // and confuse lua_next. Entries with such keys are passed over.
        if (lua_type(L, -2) != LUA_TSTRING) {
            lua_pop(L, 1);
            continue;
        }
        size_t length = 0;
        const char* key = lua_tolstring(L, -2, &length);
        const std::string name(key, length);
        const PropertyScriptElement* property =
            recordType->FindProperty(DOMFromUTF8(key, length), kPropertyElementType);
        if (!property) {
            // Collected only for the message, so that the script sees the valid names beside the
            // one it used.
            std::string known;
            for (const auto& packet : recordType->Properties(1))
                known += (known.empty() ? "" : ", ") +
                         DOMUTF8(packet.fElement->GetFormattedName(fContext, kPropertyElementType));
            Fail(typeName + " has no property " + name + "; its properties are " + known);
        }
        ScriptData value;
        // The type for writing, as in a single property's assignment; nested tables are converted
        // by the same rules.
        const TypeInfo& takes = property->GetStorageType(recordType, 1);
        if (!GetScriptData(L, -1, takes, value))
            Fail(typeName + "." + name + " takes " + TakesText(takes) + ", not " + luaL_typename(L, -1) +
                 (lua_type(L, -1) == LUA_TSTRING ? " \"" + std::string(lua_tostring(L, -1)) + "\"" : std::string()));
        // Keys and values are parallel lists: the entry at one position in the first belongs to
        // the same position in the second, so both must grow together.
        record.fKeys.push_back(property->GetScriptID());
        record.fValues.push_back(value);
        lua_pop(L, 1);
    }
    out.SetRecord(record);
    return 1;
}

// Converts the entries of a table into a list. Text keys do not stop it; they are reported through
// hasTextKeys, and the caller decides whether the table was a list at all.
int16 TBLUADOMWrapper::LUA_2_DOM_ARRAY(lua_State* L, int index, const TypeInfo& type, ScriptData& out,
                                      int16& hasTextKeys)
{
    index = lua_absindex(L, index);
    hasTextKeys = 0;
    // The items' own type: the list's with the list form taken off.
    TypeInfo itemType = type;
    itemType.fListForm = 1;
    ScriptListData values;
    size_t position = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) hasTextKeys = 1;
        // A struct is a list whose places have types of their own: with the fields text and real,
        // the entry at position 0 is converted as text and the one at position 1 as a real.
        // Entries beyond the declared fields, and those of ordinary lists, take the common item
        // type.
        const TypeInfo& valueType = type.fType == kStructType && position < type.GetStructFields().size()
                                        ? type.GetStructFields()[position]
                                        : itemType;
        ScriptData value;
        if (GetScriptData(L, -1, valueType, value)) values.push_back(value);
        // Counts the entries visited and not those converted, so the type of a later struct entry
        // does not depend on whether an earlier one converted.
        ++position;
        lua_pop(L, 1);
    }
    out.SetList(values);
    return 1;
}

// Tries the host's own objects first and then the system's data objects. Return value 0 means that
// the userdata is neither, or has been finalized.
int16 TBLUADOMWrapper::LUA_2_DOM_OBJECT(lua_State* L, int index, ScriptData& out)
{
    if (TBLUAProxyDOMObject* proxy = ProxyAt(L, index)) {
        out.SetObject(proxy->GetSingleScript());
        return 1;
    }
    // The system's own FIELD, RECORD and DATASOURCE objects go as the component's proxies.
    for (const char* type : {"Tabrova FIELD", "Tabrova RECORD", "Tabrova DATASOURCE"}) {
        auto** slot = static_cast<TBLUAData**>(luaL_testudata(L, index, type));
        // An emptied slot means that the object is finalized; it is treated like a value of
        // another type.
        if (!slot || !*slot) continue;
        // The data object supplies what the factory needs for the chain down to its own kind, and
        // the type name picks the link that is wanted.
        InterfacePtr<IPMUnknown> proxy(
            QueryScriptingProxy(type, (*slot)->GetProject(), (*slot)->GetRecord(), (*slot)->GetField()));
        InterfacePtr<IScript> script(proxy, IID_ISCRIPT);
        // Without a script object the value counts as not convertible, so the caller reports it in
        // its own words, whereas PushScriptingProxy raises an error.
        if (!script) return 0;
        out.SetObject(script.get());
        return 1;
    }
    return 0;
}

// Returns how many values it pushed, 1 or 0, and callers that build tables must check this.
// objectType names the keys of records, valueType the enumeration, and shape matters only for
// lists of objects.
int TBLUADOMWrapper::push_ScriptReturnData(lua_State* L, const ObjectScriptElement* objectType,
                                           const TypeInfo* valueType, const ScriptData& value,
                                           eRequestedDataType shape)
{
    switch (value.GetType()) {
        case ScriptData::kEmpty:
            lua_pushnil(L);
            return 1;
        case ScriptData::kBoolean:
            lua_pushboolean(L, value.GetBoolean() ? 1 : 0);
            return 1;
        case ScriptData::kString: {
            const std::string text = DOMUTF8(value.GetPMString());
            lua_pushlstring(L, text.data(), text.size());
            return 1;
        }
        case ScriptData::kInt16: {
            int16 number = 0;
            if (value.GetInt16(number) != kSuccess) Fail("GetInt16 failed");
            return DOMPushInteger(L, number);
        }
        case ScriptData::kInt32:
            return DOMPushInteger(L, value.GetInt32());
        case ScriptData::kInt64: {
            int64 number = 0;
            if (value.GetInt64(number) != kSuccess) Fail("GetInt64 failed");
            return DOMPushInteger(L, number);
        }
        case ScriptData::kDouble:
            lua_pushnumber(L, value.GetDouble());
            return 1;
        case ScriptData::kObject: {
            // Holds the queried reference until the new proxy has taken its own.
            InterfacePtr<IScript> object(value.QueryObject());
            if (!object) {
                lua_pushnil(L);
                return 1;
            }
            return push_dom_wrapper(L, object.get(), TypeNameOf(object.get()));
        }
        case ScriptData::kObjectList: {
            ScriptObjectListData objects;
            if (value.GetObjectList(objects) != kSuccess) Fail("GetObjectList failed");
            if (shape == kSingle) {
                // Exactly one object is expected for a single item; with none or several the call
                // gives nothing instead of picking one.
                if (objects.size() != 1 || !objects[0].fObject) return 0;
                return push_dom_wrapper(L, objects[0].fObject, TypeNameOf(objects[0].fObject));
            }
            if (shape == kTable) {
                lua_newtable(L);
                lua_Integer key = 1;
                for (const ScriptObjectData& object : objects) {
                    // The key advances only for objects that are stored, so the table has no holes
                    // and its length is the number of objects.
                    if (!object.fObject) continue;
                    push_dom_wrapper(L, object.fObject, TypeNameOf(object.fObject));
                    lua_rawseti(L, -2, key++);
                }
                return 1;
            }
            // The first object gives the metatable for the whole aggregate, so it must exist even
            // though later null entries are merely left out.
            if (shape != kAggregated || objects.empty() || !objects[0].fObject) return 0;
            ScriptObjects scripts;
            for (const ScriptObjectData& object : objects)
                if (object.fObject) scripts.emplace_back(object.fObject, IID_ISCRIPT);
            return push_dom_wrapper(L, scripts, TypeNameOf(objects[0].fObject));
        }
        case ScriptData::kList: {
            ScriptListData items;
            if (value.GetList(items) != kSuccess) Fail("GetList failed");
            // The items have the list's type with the list form taken off, the same rule as in
            // LUA_2_DOM_ARRAY for the other direction.
            TypeInfo itemType = valueType ? *valueType : TypeInfo();
            itemType.fListForm = 1;
            lua_createtable(L, static_cast<int>(items.size()), 0);
            lua_Integer key = 1;
            for (const ScriptData& item : items) {
                // An item that pushed nothing would make the store below take the table itself for
                // the value, so anything but one value is an error.
                if (push_ScriptReturnData(L, objectType, valueType ? &itemType : nullptr, item, shape) != 1)
                    Fail("failed to push return data");
                lua_rawseti(L, -2, key++);
            }
            return 1;
        }
        case ScriptData::kFile: {
            std::string path;
            if (value.GetFile(path) != kSuccess) Fail("GetFile failed");
            // Goes back to the host's notation for paths, the one LUA_2_DOM_PMString accepts, so a
            // path that was read can be written again.
            const std::string text = DOMUTF8(FileUtils::SysFileToPMString(IDFile(std::filesystem::u8path(path))));
            lua_pushlstring(L, text.data(), text.size());
            return 1;
        }
        case ScriptData::kEnumeration: {
            ScriptID id = 0;
            if (value.GetEnumeration(id) != kSuccess) {
                lua_pushstring(L, "###");
                return 1;
            }
            std::string text;
            // The value's ID is looked up inside the declared enumeration, so without a declared
            // type it cannot be named. The script then gets an explanatory text and no error.
            if (valueType && FindEnumByScriptID(valueType->fType, id, text)) {
                lua_pushlstring(L, text.data(), text.size());
            } else {
                lua_pushstring(L, "failed to get enumeration of property");
            }
            return 1;
        }
        case ScriptData::kRecord: {
            // The record carries only property IDs; the object type is needed to turn them into
            // names.
            if (!objectType) Fail("objectElement does not exist on object");
            ScriptRecordData record;
            if (value.GetRecord(record) != kSuccess) Fail("GetRecord failed");
            lua_newtable(L);
            for (size_t i = 0; i < record.fKeys.size(); ++i) {
                const PropertyScriptElement* property = objectType->FindProperty(record.fKeys[i]);
                // A key that the object type does not know has no name in Lua and is left out.
                if (!property) continue;
                const std::string key = DOMUTF8(property->GetFormattedName(fContext, kPropertyElementType));
                lua_pushlstring(L, key.data(), key.size());
                // The key is already on the stack, so a value that pushes nothing is replaced by
                // nil to keep the pair complete; storing nil simply leaves the key out of the
                // table.
                if (push_ScriptReturnData(L, objectType, &property->GetStorageType(objectType, 0), record.fValues[i],
                                          shape) != 1)
                    lua_pushnil(L);
                lua_settable(L, -3);
            }
            return 1;
        }
        default:
            Fail("DOM type not supported by Lua");
    }
}

// The counterpart of FindEnumByString: it builds the text, enumeration name, dot and value name,
// that the other one accepts. Return value 0 means an unknown enumeration or a value that is not
// in it, and text is then unchanged.
int16 TBLUADOMWrapper::FindEnumByScriptID(ScriptElementID enumId, ScriptID value, std::string& text) const
{
    const auto found = fEnums.find(enumId);
    if (found == fEnums.end()) return 0;
    for (const EnumValue& entry : found->second->fValues)
        if (entry.fID == value) {
            text = DOMUTF8(found->second->fName) + "." +
                   DOMUTF8(entry.GetFormattedName(fContext, kEnumValueElementType));
            return 1;
        }
    return 0;
}

int16 TBLUADOMWrapper::FindEnumByString(ScriptElementID enumId, const std::string& text, ScriptID& value) const
{
    const auto found = fEnums.find(enumId);
    if (found == fEnums.end()) return 0;
    // Each candidate is formatted and compared as a whole, so case and the enumeration's name
    // count, and a bare value name finds nothing.
    for (const EnumValue& entry : found->second->fValues)
        if (DOMUTF8(found->second->fName) + "." + DOMUTF8(entry.GetFormattedName(fContext, kEnumValueElementType)) ==
            text) {
            value = entry.fID;
            return 1;
        }
    return 0;
}

// ---- Proxies of the system's own data

TBLUADOMWrapper::DOMProxyFactory::DOMProxyFactory(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // Builds a chain in which each proxy is the parent of the next: application, data source,
    // record, field. It stops at the first link that is not given or cannot be made; the
    // destructor and QueryDOMOfType count on the members not reached being null.
    Utils<IScriptDOMUtils> utils;
    if (!project || !utils) return;
    const RequestContext context;
    InterfacePtr<IScript> application(utils->QueryApplicationScript());
    fDataSource = utils->CreateProxyScriptObject(context, kDOMDataSourceProxyClass, kDOMDataSourceProxyType,
                                                 application.get(), 0);
    if (!fDataSource) return;
    const PMString name = project->GetProjectName();
    // The data source is identified by the project's name and holds no pointer to the project.
    if (InterfacePtr<IStringData> text(fDataSource, IID_ISTRINGDATA); text) text->Set(name);
    if (!record) return;
    InterfacePtr<IScript> dataSource(fDataSource, IID_ISCRIPT);
    fRecord = utils->CreateProxyScriptObject(context, kDOMRecordProxyClass, kDOMRecordProxyType, dataSource.get(), 0);
    if (!fRecord) return;
    if (InterfacePtr<IStringData> text(fDataSource, IID_ISTRINGDATA); text) text->Set(name);
    if (InterfacePtr<ITBScriptingProxyReference> reference(fRecord, ITBScriptingProxyReference::kDefaultIID);
        reference) {
        // The record's proxy refers to the record object itself, so it is of use only while that
        // record exists.
        reference->SetReference(record);
        reference->SetSecondaryReference(nullptr);
    }
    if (!field) return;
    InterfacePtr<IScript> recordScript(fRecord, IID_ISCRIPT);
    fField = utils->CreateProxyScriptObject(context, kDOMFieldProxyClass, kDOMFieldProxyType, recordScript.get(), 0);
    if (!fField) return;
    // The field's proxy gets both its position, looked up by name in the record, and a reference
    // to the field object.
    if (InterfacePtr<IIntData> index(fField, IID_IINTDATA); index) index->Set(record->GetFieldIndexByName(field->GetName()));
    if (InterfacePtr<ITBScriptingProxyReference> reference(fField, ITBScriptingProxyReference::kDefaultIID); reference)
        reference->SetReference(field);
}

// Gives back the factory's own references, the child before its parent. A proxy handed out by
// QueryDOMOfType survives this through the reference added there.
TBLUADOMWrapper::DOMProxyFactory::~DOMProxyFactory()
{
    for (IPMUnknown* proxy : {fField, fRecord, fDataSource})
        if (proxy) proxy->Release();
}

// The result belongs to the caller, who must release it. Null comes back for an unknown name as
// well as for a link of the chain that was not made.
IPMUnknown* TBLUADOMWrapper::DOMProxyFactory::QueryDOMOfType(const std::string& name) const
{
    IPMUnknown* proxy = name == "Tabrova FIELD"        ? fField
                        : name == "Tabrova RECORD"     ? fRecord
                        : name == "Tabrova DATASOURCE" ? fDataSource
                                                       : nullptr;
    if (proxy) proxy->AddRef();
    return proxy;
}

IPMUnknown* TBLUADOMWrapper::QueryScriptingProxy(const std::string& name, ITBProject* project, ITBRecord* record,
                                                 ITBField* field)
{
    // The factory lives only for this call. Asking for a record also creates its data source, and
    // when the function returns, the factory's references are released while the one added for the
    // caller remains.
    DOMProxyFactory factory(project, record, field);
    return factory.QueryDOMOfType(name);
}
