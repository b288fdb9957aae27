#pragma once
// The scripting object model's part of the script utilities, on the utility boss: the
// script-info manager that describes the model, the application's script object, the
// request handler of collection methods ("count", "add"), the text rendering of objects
// and the making of proxy script objects of other components.
//
// The description belongs to the object-model manager (class kScriptDOMManagerBoss): only
// its engine contexts get it. Modules and plug-ins add their object types at start-up.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptDOM.h"
#include "scripting/ScriptingIDs.h"

#include <functional>

// The description of the object model.
class ScriptInfoManager {
public:
    using ObjectElement = std::shared_ptr<ScriptInfo::ObjectScriptElement>;
    using EnumElement = std::shared_ptr<ScriptInfo::EnumScriptElement>;

    const std::vector<EnumElement>& GetEnumElements() const { return fEnums; }
    const std::vector<ObjectElement>& GetObjectElements() const { return fObjects; }
    // By the type's ScriptID; null when not described.
    const ScriptInfo::ObjectScriptElement* FindObject(ScriptID type) const;
    const ScriptInfo::ObjectScriptElement* FindObjectByElement(ScriptInfo::ScriptElementID element) const;
    const ScriptInfo::EnumScriptElement* FindEnum(ScriptInfo::ScriptElementID element) const;
    const ScriptInfo::PropertyScriptElement* FindProperty(ScriptInfo::ScriptElementID element) const;
    const ScriptInfo::MethodScriptElement* FindMethod(ScriptInfo::ScriptElementID element) const;
    // The type of `object` in requests: what it reports, made more precise by the
    // refinements modules registered (a page item that is a text frame is a text frame).
    const ScriptInfo::ObjectScriptElement* GetObjectType(IScript* object,
                                                         const ScriptInfo::EngineContext& context) const;

    void AddEnumElement(const EnumElement& element) { fEnums.push_back(element); }
    void AddObjectElement(const ObjectElement& element) { fObjects.push_back(element); }
    // A more precise type for objects of `reported`: `refine` answers 0 to keep it.
    void AddTypeRefinement(ScriptID reported, std::function<ScriptID(IScript*)> refine);
    // A fresh element identifier for a new element.
    ScriptInfo::ScriptElementID NewElementID() { return fNextElement++; }

private:
    ScriptInfo::ScriptElementID fNextElement = 0xF0D100;
    std::vector<EnumElement> fEnums;
    std::vector<ObjectElement> fObjects;
    std::vector<std::pair<ScriptID, std::function<ScriptID(IScript*)>>> fRefinements;
};

namespace ScriptDOMDescribers {
// Adds a module's object types to the description each time it is made (at the first
// request of each start of the object model). Call from a static initialiser.
bool Add(void (*describe)(ScriptInfoManager& description));
}  // namespace ScriptDOMDescribers

class IScriptDOMUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTDOMUTILS;

    // The description for requests of `context`; null unless its manager is the
    // object-model manager.
    virtual ScriptInfoManager* GetScriptInfoManager(const ScriptInfo::EngineContext& context) const = 0;
    // The application's script object (one reference).
    virtual IScript* QueryApplicationScript() const = 0;
    // Runs the collection method `method` of the collection of `itemType` items of `parent`
    // with the request's data; its answer goes to the request for `parent`. A failure has
    // the request's error string set.
    virtual ErrorCode DoCollectionMethod(IScript* parent, ScriptID itemType, ScriptID method,
                                         ScriptDOMRequest& request) const = 0;
    // How the object is written as a specifier in the form kScriptTextDefaultForm:
    // 'app.documents.itemByID(3).pageItems.itemByID(40)'.
    virtual PMString GetObjectAsText(IScript* object, const ScriptInfo::EngineContext& context,
                                     uint32 form) const = 0;
    // A new object of `proxyClass` below `parent` (one reference), answering as IScript;
    // null when no component provides the class.
    virtual IPMUnknown* CreateProxyScriptObject(const ScriptInfo::RequestContext& context, ClassID proxyClass,
                                                ScriptID type, IScript* parent, int32 flags) const = 0;

    // The default engine's request bracket: every request is opened and closed; the count
    // of open ones tells whether every way out closed its bracket.
    virtual void BeginRequest() const = 0;
    virtual void EndRequest() const = 0;
    virtual int32 GetOpenRequestCount() const = 0;
};

// Opens the request bracket for a scope.
class ScriptRequestBracket {
public:
    explicit ScriptRequestBracket(const IScriptDOMUtils* utils) : fUtils(utils)
    {
        if (fUtils) fUtils->BeginRequest();
    }
    ~ScriptRequestBracket()
    {
        if (fUtils) fUtils->EndRequest();
    }
    ScriptRequestBracket(const ScriptRequestBracket&) = delete;
    ScriptRequestBracket& operator=(const ScriptRequestBracket&) = delete;

private:
    const IScriptDOMUtils* fUtils;
};
