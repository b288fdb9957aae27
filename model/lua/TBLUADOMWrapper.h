#pragma once
// The host's scripting object model seen from Lua. The wrapper reads the host's description
// once (object types with their properties, methods and collections, and enumerations),
// keeps it as plain descriptors, and publishes one metatable and global per object type
// (named as the host formats it: "Application", "Document", ...) plus "Collection". Host
// objects reach Lua as userdata holding a proxy; every call on them is one host request.
//
// One wrapper per command processor (TBLUACommandProcessor::GetDOMWrapper); the Lua state
// it registered in is closed before the wrapper goes, since its metatables point at the
// descriptors.

#include "objectmodel/InterfacePtr.h"
#include "scripting/IScript.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptManager.h"
#include "scripting/ScriptDOM.h"

#include <map>
#include <string>
#include <vector>

class ITBField;
class ITBProject;
class ITBRecord;
struct lua_State;

// A host object, or several of one type (an aggregated object: what everyItem, itemByRange
// and Collection.new give), seen from Lua.
class TBLUAProxyDOMObject {
public:
    explicit TBLUAProxyDOMObject(IScript* script);
    explicit TBLUAProxyDOMObject(const ScriptObjects& scripts);
    virtual ~TBLUAProxyDOMObject() = default;
    TBLUAProxyDOMObject(const TBLUAProxyDOMObject&) = delete;
    TBLUAProxyDOMObject& operator=(const TBLUAProxyDOMObject&) = delete;

    const ScriptObjects& GetScripts() const { return fScripts; }
    // The one object; null for an aggregated one.
    IScript* GetSingleScript() const { return fScripts.size() == 1 ? fScripts[0].get() : nullptr; }

private:
    ScriptObjects fScripts;
};

class TBLUADOMWrapper {
public:
    struct DOMObject;
    struct DOMProperty {
        DOMObject* fObject = nullptr;
        std::string fName;
        int16 fReadOnly = 0;
        ScriptInfo::ScriptElementID fElement = 0;
        std::shared_ptr<ScriptDOMProvider> fProvider;
        // The host's element, kept with the descriptor so that no call looks it up again.
        std::shared_ptr<const ScriptInfo::PropertyScriptElement> fHostElement;
    };
    struct DOMMethod {
        DOMObject* fObject = nullptr;
        std::string fName;
        ScriptID fMethodID = 0;
        ScriptInfo::ScriptElementID fElement = 0;
        std::shared_ptr<ScriptDOMProvider> fProvider;
        std::shared_ptr<const ScriptInfo::MethodScriptElement> fHostElement;
    };
    struct DOMCollection {
        DOMObject* fObject = nullptr;
        ScriptID fChildType = 0;
        std::string fName;
        std::shared_ptr<ScriptDOMProvider> fProvider;
    };
    struct DOMObject {
        TBLUADOMWrapper* fWrapper = nullptr;
        std::string fName;
        ScriptID fType = 0;
        std::vector<DOMProperty*> fProperties;
        std::vector<DOMMethod*> fMethods;
        std::vector<DOMCollection*> fCollections;
        std::shared_ptr<const ScriptInfo::ObjectScriptElement> fHostElement;
        ~DOMObject();
    };
    struct DOMEnum {
        PMString fName;
        ScriptInfo::ScriptElementID fElement = 0;
        std::vector<ScriptInfo::EnumValue> fValues;
    };
    // The shape of an object-list result.
    enum eRequestedDataType : int32 { kAggregated = 0, kTable = 1, kSingle = 2 };

    // Proxies of a project's data source, one of its records and one of its fields, made by
    // the scripting component outside the system (absent: none).
    class DOMProxyFactory {
    public:
        DOMProxyFactory(ITBProject* project, ITBRecord* record, ITBField* field);
        ~DOMProxyFactory();
        DOMProxyFactory(const DOMProxyFactory&) = delete;
        DOMProxyFactory& operator=(const DOMProxyFactory&) = delete;
        // "Tabrova FIELD", "Tabrova RECORD" or "Tabrova DATASOURCE": that proxy with a reference
        // for the caller; null for another name or a proxy not made.
        IPMUnknown* QueryDOMOfType(const std::string& name) const;

    private:
        IPMUnknown* fDataSource = nullptr;
        IPMUnknown* fRecord = nullptr;
        IPMUnknown* fField = nullptr;
    };

    TBLUADOMWrapper();
    ~TBLUADOMWrapper();
    TBLUADOMWrapper(const TBLUADOMWrapper&) = delete;
    TBLUADOMWrapper& operator=(const TBLUADOMWrapper&) = delete;

    void FlushTemporaryCaches() {}
    void CacheDOM();
    // Builds the cache and the metatables and globals in `L`; without the host's manager,
    // engine or description nothing at all.
    void RegisterDOM(lua_State* L);
    bool IsRegistered() const { return !fObjects.empty(); }
    // Tells wrappers apart over the process's life (an address may come again).
    int64 GetSerial() const { return fSerial; }
    int push_dom_wrapper(lua_State* L, IScript* script, const std::string& typeName);
    int push_dom_wrapper(lua_State* L, const ScriptObjects& scripts, const std::string& typeName);
    // 1 when the value at `index` is a DOM object; the stack is left as it was.
    static int luaL_checkdomdata(lua_State* L, int index);
    // The proxy of the DOM object (or Collection) at `index`; null for any other value.
    static TBLUAProxyDOMObject* ProxyAt(lua_State* L, int index);
    static IPMUnknown* QueryScriptingProxy(const std::string& name, ITBProject* project, ITBRecord* record,
                                           ITBField* field);

    const std::vector<DOMObject*>& GetObjects() const { return fObjects; }
    const ScriptInfo::EngineContext& GetEngineContext() const { return fContext; }
    ScriptInfoManager* GetScriptInfoManager() const { return fInfo; }
    IScriptDOMUtils* GetDOMUtils() const { return fDOMUtils.get(); }
    // The formatted name of `script`'s type; empty when the description has none.
    std::string TypeNameOf(IScript* script) const;

    // Conversions (1 success, 0 failure). A number the declared integer type cannot hold
    // raises the argument error "number out of range" as Fail does.
    int16 GetScriptData(lua_State* L, int index, const ScriptInfo::TypeInfo& type, ScriptData& out);
    int16 LUA_2_DOM_PMString(const PMString& text, const ScriptInfo::TypeInfo& type, ScriptData& out);
    int16 LUA_2_DOM_INT(int64 value, const ScriptInfo::TypeInfo& type, ScriptData& out);
    int16 LUA_2_DOM_PMReal(const PMReal& value, const ScriptInfo::TypeInfo& type, ScriptData& out);
    int16 LUA_2_DOM_RECORD(lua_State* L, int index, const ScriptInfo::TypeInfo& type, ScriptData& out);
    // What a value of the type is, in words: "a number", "one of Justification.LEFT_ALIGN, ...".
    std::string TakesText(const ScriptInfo::TypeInfo& type) const;
    int16 LUA_2_DOM_ARRAY(lua_State* L, int index, const ScriptInfo::TypeInfo& type, ScriptData& out,
                          int16& hasTextKeys);
    int16 LUA_2_DOM_OBJECT(lua_State* L, int index, ScriptData& out);
    // Pushes the Lua form of `value`: the number of values pushed (0 or 1).
    int push_ScriptReturnData(lua_State* L, const ScriptInfo::ObjectScriptElement* objectType,
                              const ScriptInfo::TypeInfo* valueType, const ScriptData& value, eRequestedDataType shape);
    int16 FindEnumByScriptID(ScriptInfo::ScriptElementID enumId, ScriptID value, std::string& text) const;
    int16 FindEnumByString(ScriptInfo::ScriptElementID enumId, const std::string& text, ScriptID& value) const;

    // Lua functions of the metatables.
    static int l_generic_object_destructor(lua_State* L);
    static int l_generic_object_tostring(lua_State* L);
    // An assignment to a field of the object, refused by its name.
    static int l_generic_object_newindex(lua_State* L);
    // getProperty(code) and setProperty(code, value): the plug-ins' own properties of the
    // object, by their four-character codes; a set is one undo step.
    static int l_plugin_property_get(lua_State* L);
    static int l_plugin_property_set(lua_State* L);
    static int l_generic_property_function(lua_State* L);
    static int l_generic_method_function(lua_State* L);
    static int l_generic_collection_function(lua_State* L);
    static int l_generic_collection_item(lua_State* L);
    static int l_generic_collection_itembyid(lua_State* L);
    static int l_generic_collection_itembyname(lua_State* L);
    static int l_generic_collection_itembyrange(lua_State* L);
    static int l_generic_collection_firstitem(lua_State* L);
    static int l_generic_collection_lastitem(lua_State* L);
    static int l_generic_collection_middleitem(lua_State* L);
    static int l_generic_collection_anyitem(lua_State* L);
    static int l_generic_collection_nextitem(lua_State* L);
    static int l_generic_collection_previousitem(lua_State* L);
    static int l_generic_collection_everyitem(lua_State* L);
    static int l_generic_collection_count(lua_State* L);
    static int l_generic_collection_add(lua_State* L);
    static int l_generic_collection_new(lua_State* L);
    static int l_generic_collection_destructor(lua_State* L);
    static int l_generic_collection_tostring(lua_State* L);

    // One item request of `collection`'s parent; nothing pushed when the host has no such item.
    int l_generic_collection_method(lua_State* L, const ScriptData& data, SpecifierForm form,
                                    eRequestedDataType shape, class TBLUAProxyDOMCollection* collection);
    // The collection method "add" or "count" of the `itemType` items of `parent`.
    int l_generic_collection_method_add_or_count(lua_State* L, IScript* parent,
                                                 const ScriptInfo::MethodScriptElement* method, ScriptID itemType);
    // A method call on `scripts` with the Lua arguments from index 2 on.
    int CallMethod(lua_State* L, const ScriptInfo::ObjectScriptElement* objectType,
                   const ScriptInfo::MethodScriptElement* element, const DOMMethod* method,
                   const ScriptObjects& scripts, ScriptDOMRequest& request);

private:
    // Appends the method's parameters from the Lua values from index 2 on.
    void AppendParameters(lua_State* L, const std::vector<ScriptInfo::MethodParam>& parameters,
                          const ScriptInfo::ObjectScriptElement* objectType, ScriptDOMRequest& request);

    std::map<ScriptInfo::ScriptElementID, DOMEnum*> fEnums;
    std::vector<DOMObject*> fObjects;
    InterfacePtr<IScriptManager> fManager;
    InterfacePtr<IPMUnknown> fEngine;
    ScriptInfoManager* fInfo = nullptr;
    InterfacePtr<IScriptDOMUtils> fDOMUtils;
    ScriptInfo::EngineContext fContext;
    int64 fSerial;
};

// A collection of one parent object.
class TBLUAProxyDOMCollection : public TBLUAProxyDOMObject {
public:
    TBLUAProxyDOMCollection(IScript* parent, TBLUADOMWrapper::DOMCollection* collection)
        : TBLUAProxyDOMObject(parent), fCollection(collection)
    {
    }
    TBLUADOMWrapper::DOMCollection* GetCollection() const { return fCollection; }

private:
    TBLUADOMWrapper::DOMCollection* fCollection;
};

// The reference interface of the scripting component's proxies: what data they stand for.
class ITBScriptingProxyReference : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x5358E};
    virtual void SetReference(void* object) = 0;
    virtual void* GetReference() const = 0;
    virtual void SetSecondaryReference(void* object) = 0;
};
