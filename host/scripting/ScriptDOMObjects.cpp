// The object-model manager, the description each start of the object model makes with the
// modules' describers (the host's own types: HostScriptModel.cpp), and the utilities that
// serve requests.

#include "ScriptDOMState.h"

#include "base/UID.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Utils.h"
#include "scripting/CScriptManager.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptUtils.h"
#include "scripting/ScriptObject.h"

#include <memory>
#include <vector>

namespace {

using namespace ScriptInfo;

PMString DOMText(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// Being a static inside a function, the list is made at first use, so Add can be called from
// static initialisers whatever order they run in.
std::vector<void (*)(ScriptInfoManager&)>& Describers()
{
    static std::vector<void (*)(ScriptInfoManager&)> describers;
    return describers;
}

// The members do not go together: Reset drops the description and the count, while the application
// object stays until ReleaseApplication.
struct DOMStateData {
    std::unique_ptr<ScriptInfoManager> fDescription;
    InterfacePtr<IScript> fApplication;
    int fOpenRequests = 0;
};

DOMStateData& DOMData()
{
    static DOMStateData data;
    return data;
}

UIDRef DOMObjectRef(IScript* object) { return ScriptObject(object).GetUIDRef(); }

// Where a specifier finds the object in its document, after the document's own.
const char* DOMCollectionOf(ScriptID type)
{
    switch (type) {
        case kPageObjectScriptElement:
            return ".pages.itemByID(";
        case kSpreadObjectScriptElement:
            return ".spreads.itemByID(";
        default:
            return ".pageItems.itemByID(";
    }
}

// Builds the script expression that finds an object again, with the document's own expression as
// its start. A page with UID 230 in a document whose root UID is 1 gives
// app.documents.itemByID(1).pages.itemByID(230).
PMString DOMSpecifier(IScript* object)
{
    if (!object) return PMString();
    const UIDRef ref = DOMObjectRef(object);
    switch (object->GetObjectType()) {
        case kApplicationObjectScriptElement:
            return DOMText("app");
        case kDocumentObjectScriptElement: {
            PMString text = DOMText("app.documents.itemByID(");
            text.AppendNumber(static_cast<int32>(ref.GetUID().Get()));
            text.Append(")");
            return text;
        }
        default: {
            // The root UID of a database names the document object, so the recursion below goes
            // one level deep. An object outside any database gives no document, and the null check
            // at the top then makes the start an empty string.
            InterfacePtr<IScript> document(UIDRef(ref.GetDataBase(), ref.GetDataBase() ? ref.GetDataBase()->GetRootUID()
                                                                                         : kInvalidUID),
                                           IID_ISCRIPT);
            PMString text = DOMSpecifier(document.get());
            text.Append(DOMCollectionOf(object->GetObjectType()));
            text.AppendNumber(static_cast<int32>(ref.GetUID().Get()));
            text.Append(")");
            return text;
        }
    }
}

class ScriptDOMManagerProvider : public CServiceProvider {
public:
    explicit ScriptDOMManagerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = DOMText("Object Model");
    }
    ServiceID GetServiceID() const override { return kScriptManagerService; }
};

class ScriptDOMManager : public CScriptManager {
public:
    explicit ScriptDOMManager(IPMUnknown* boss) : CScriptManager(boss, kScriptEngineBoss) {}
    PMString GetName() const override { return DOMText("Object Model"); }
};

// The application belongs to no document, so a request on it works in whatever database its
// context carries.
class ApplicationScript : public CPMUnknown<IScript> {
public:
    explicit ApplicationScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    ScriptID GetObjectType() const override { return kApplicationObjectScriptElement; }
    IDataBase* GetDataBase(const RequestContext& context) const override { return context.GetDataBase(); }
};

class ScriptDOMUtils : public CPMUnknown<IScriptDOMUtils> {
public:
    explicit ScriptDOMUtils(IPMUnknown* boss) : CPMUnknown<IScriptDOMUtils>(boss) {}

    ScriptInfoManager* GetScriptInfoManager(const EngineContext& context) const override
    {
        InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
        // A context of another script manager gets null, so the result has to be checked. The
        // description remains owned by ScriptDOMState and is destroyed by Reset, so the pointer
        // must not be kept beyond that.
        if (!manager || context.GetManager() != manager.get()) return nullptr;
        return &ScriptDOMState::Description();
    }

    IScript* QueryApplicationScript() const override
    {
        IScript* application = ScriptDOMState::Application();
        // The state keeps its own reference; the one added here is the caller's to release.
        if (application) application->AddRef();
        return application;
    }

    ErrorCode DoCollectionMethod(IScript* parent, ScriptID itemType, ScriptID method,
                                 ScriptDOMRequest& request) const override
    {
        ScriptInfoManager& description = ScriptDOMState::Description();
        // The parent's type is the refined one, so a page item is searched with the collections of
        // its narrower type. The item type is looked up by script ID, because the packets below
        // name their child by element ID.
        const ObjectScriptElement* parentType = description.GetObjectType(parent, EngineContext());
        const ObjectScriptElement* child = description.FindObject(itemType);
        if (!parentType || !child) {
            request.SetErrorString(DOMText("no such collection"));
            return kFailure;
        }
        // A packet for the right child whose provider is no ScriptCollectionProvider is passed
        // over, and the search goes on.
        for (const ChildPacket& packet : parentType->Children())
            if (packet.fChild == child->GetElementID())
                if (auto* collection = dynamic_cast<ScriptCollectionProvider*>(packet.fProvider.get()))
                    return collection->DoCollectionMethod(parent, method, request);
        request.SetErrorString(DOMText("no such collection"));
        return kFailure;
    }

    PMString GetObjectAsText(IScript* object, const EngineContext&, uint32) const override
    {
        return DOMSpecifier(object);
    }

    IPMUnknown* CreateProxyScriptObject(const RequestContext&, ClassID proxyClass, ScriptID, IScript*,
                                        int32) const override
    {
        return static_cast<IPMUnknown*>(CreateObject(proxyClass, IID_ISCRIPT));
    }

    // Begin and End must come in pairs, since one count serves all callers. Nested requests raise
    // it further, and it is back at 0 when the outermost ends.
    void BeginRequest() const override { ++ScriptDOMState::OpenRequests(); }
    void EndRequest() const override { --ScriptDOMState::OpenRequests(); }
    int32 GetOpenRequestCount() const override { return ScriptDOMState::OpenRequests(); }
};

}  // namespace

namespace ScriptDOMDescribers {

// The result lets a call initialise a variable at namespace scope, and so run at load. A describer
// added once the description is built takes effect only after the next Reset.
bool Add(void (*describe)(ScriptInfoManager& description))
{
    Describers().push_back(describe);
    return true;
}

}  // namespace ScriptDOMDescribers

namespace ScriptDOMState {

ScriptInfoManager& Description()
{
    DOMStateData& data = DOMData();
    // Built at first use and again after each Reset, by the describers in the order they were
    // added. The manager is stored before they run, so a describer that calls Description() gets
    // the one being filled and does not start a second build.
    if (!data.fDescription) {
        data.fDescription = std::make_unique<ScriptInfoManager>();
        for (auto* describe : Describers()) describe(*data.fDescription);
    }
    return *data.fDescription;
}

IScript* Application()
{
    DOMStateData& data = DOMData();
    if (!data.fApplication)
        data.fApplication.reset(static_cast<IScript*>(CreateObject(kApplicationScriptBoss, IID_ISCRIPT)));
    // Lent without a further reference; QueryApplicationScript adds one for callers that keep it.
    return data.fApplication.get();
}

int& OpenRequests() { return DOMData().fOpenRequests; }

// The registered describers stay, so the next call of Description() builds a fresh one from them.
// Element pointers taken from the old description are dead after this.
void Reset()
{
    DOMStateData& data = DOMData();
    data.fDescription.reset();
    data.fOpenRequests = 0;
}

void ReleaseApplication()
{
    DOMData().fApplication.reset();
}

}  // namespace ScriptDOMState

// Made from this start's registrations: it goes while they still stand.
[[maybe_unused]] static const bool gApplicationReleasedAtStop = AddHostStop(&ScriptDOMState::ReleaseApplication);

REGISTER_HOST_IMPLEMENTATION(ScriptDOMManagerProvider, kScriptDOMManagerProviderImpl)
REGISTER_HOST_IMPLEMENTATION(ScriptDOMManager, kScriptDOMManagerImpl)
REGISTER_HOST_IMPLEMENTATION(ApplicationScript, kApplicationScriptImpl)
REGISTER_HOST_IMPLEMENTATION(ScriptDOMUtils, kScriptDOMUtilsImpl)
