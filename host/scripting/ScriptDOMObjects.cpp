// The host's own part of the scripting object model (application, documents, page items and
// text frames), the object-model manager, and the utilities that serve requests.

#include "ScriptDOMState.h"

#include "base/UID.h"
#include "database/IDataBase.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ISpreadList.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/CScriptManager.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptUtils.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/ScriptObject.h"
#include "text/ITextModel.h"

#include <algorithm>

#include <memory>
#include <vector>

namespace {

using namespace ScriptInfo;

constexpr ScriptID kNameProperty = 0x706E616D;          // 'pnam'
constexpr ScriptID kIDProperty = 0x49442020;            // 'ID  '
constexpr ScriptID kLabelProperty = 0x706C626C;         // 'plbl'
constexpr ScriptID kContentTypeProperty = 0x63747970;   // 'ctyp'
constexpr ScriptID kLabelKeysProperty = 0x6C6B6579;     // 'lkey'
constexpr ScriptID kContentsProperty = 0x70636E74;      // 'pcnt'
constexpr ScriptID kExtractLabelMethod = 0x65786C62;    // 'exlb'
constexpr ScriptID kInsertLabelMethod = 0x696E6C62;     // 'inlb'
constexpr ScriptID kToSpecifierMethod = 0x746F7370;     // 'tosp'
constexpr ScriptID kKeyParameter = 0x6B657920;          // 'key '
constexpr ScriptID kValueParameter = 0x76616C75;        // 'valu'
constexpr ScriptID kTextContent = 0x63545854;           // 'cTXT'
constexpr ScriptID kGraphicContent = 0x63475246;        // 'cGRF'
constexpr ScriptID kUnassignedContent = 0x63554E41;     // 'cUNA'

PMString DOMText(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

std::vector<void (*)(ScriptInfoManager&)>& Describers()
{
    static std::vector<void (*)(ScriptInfoManager&)> describers;
    return describers;
}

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

ScriptObjects DOMDocuments(IScript*)
{
    // The front document first, then the others in opening order.
    DocumentManager& manager = DocumentManager::Get();
    ScriptObjects documents;
    const UIDRef front = manager.GetFrontDocument();
    if (front.GetDataBase()) documents.emplace_back(front, IID_ISCRIPT);
    for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
        const UIDRef document = manager.GetNthDocument(i);
        if (document == front) continue;
        documents.emplace_back(document, IID_ISCRIPT);
    }
    documents.erase(std::remove_if(documents.begin(), documents.end(), [](const auto& d) { return !d; }),
                    documents.end());
    return documents;
}

ScriptObjects DOMPageItems(IScript* document, bool textFramesOnly)
{
    ScriptObjects items;
    const UIDRef root = DOMObjectRef(document);
    InterfacePtr<ISpreadList> spreads(root, IID_ISPREADLIST);
    if (!spreads) return items;
    Utils<IPageItemTypeUtils> types;
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<IHierarchy> spread(UIDRef(root.GetDataBase(), spreads->GetNthSpreadUID(s)), IID_IHIERARCHY);
        if (!spread) continue;
        UIDList found(root.GetDataBase());
        spread->GetDescendents(&found, IID_ISCRIPT);
        for (int32 i = 0; i < found.Length(); ++i) {
            if (textFramesOnly && !(types && types->IsTextFrame(found.GetRef(i)))) continue;
            items.emplace_back(found.GetRef(i), IID_ISCRIPT);
        }
    }
    return items;
}

PMString DOMLabel(IScript* object, const PMString& key)
{
    InterfacePtr<IScriptLabel> label(object, IID_ISCRIPTLABEL);
    return label ? label->GetTag(key) : PMString();
}

EngineContext DOMContext()
{
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
    return EngineContext(manager.get(), kJavaScriptNameFormat, DOMText("en_US"));
}

ErrorCode DOMSetLabel(IScript* object, const PMString& key, const ScriptData& value, PMString& error)
{
    PMString text;
    if (value.GetPMString(text) != kSuccess) {
        error = DOMText("a label is text");
        return kScriptWrongTypeErr;
    }
    const ErrorCode result = Utils<IScriptUtils>()->SetScriptLabel(ScriptObject(object), DOMContext(), key, text);
    if (result != kSuccess) error = DOMText("the object takes no labels");
    return result;
}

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
            InterfacePtr<IScript> document(UIDRef(ref.GetDataBase(), ref.GetDataBase() ? ref.GetDataBase()->GetRootUID()
                                                                                         : kInvalidUID),
                                           IID_ISCRIPT);
            PMString text = DOMSpecifier(document.get());
            text.Append(".pageItems.itemByID(");
            text.AppendNumber(static_cast<int32>(ref.GetUID().Get()));
            text.Append(")");
            return text;
        }
    }
}

using ObjectElement = ScriptInfoManager::ObjectElement;

template <class Element, class... Args>
ProviderPacket<Element> DOMPacket(const std::shared_ptr<ScriptDOMProvider>& provider, int16 readOnly, Args&&... args)
{
    ProviderPacket<Element> packet;
    packet.fElement = std::make_shared<Element>(std::forward<Args>(args)...);
    packet.fReadOnly = readOnly;
    packet.fProvider = provider;
    return packet;
}

void DOMCollectionMethods(ScriptInfoManager& d, const ObjectElement& type)
{
    type->fCollectionMethods.push_back(std::make_shared<MethodScriptElement>(
        d.NewElementID(), kCountCollectionMethod, DOMText("count"), std::vector<MethodParam>{},
        TypeInfo(kInt32Type)));
    type->fCollectionMethods.push_back(std::make_shared<MethodScriptElement>(
        d.NewElementID(), kAddCollectionMethod, DOMText("add"), std::vector<MethodParam>{},
        TypeInfo(kObjectReferenceType)));
}

// The members page items and text frames share.
void DOMPageItemMembers(ScriptInfoManager& d, const ObjectElement& type, ScriptElementID contentType)
{
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kIDProperty, {[](IScript* o) {
                             return ScriptData::Int32(static_cast<int32>(DOMObjectRef(o).GetUID().Get()));
                         }});
    members->AddProperty(kNameProperty, {[](IScript* o) { return ScriptData::String(DOMLabel(o, DOMText("name"))); },
                                         [](IScript* o, const ScriptData& v, PMString& e) {
                                             return DOMSetLabel(o, DOMText("name"), v, e);
                                         }});
    members->AddProperty(kLabelProperty,
                         {[](IScript* o) {
                              return ScriptData::String(DOMLabel(o, DOMText(IScriptLabel::kDefaultScriptLabelKey)));
                          },
                          [](IScript* o, const ScriptData& v, PMString& e) {
                              return DOMSetLabel(o, DOMText(IScriptLabel::kDefaultScriptLabelKey), v, e);
                          }});
    members->AddProperty(kContentTypeProperty, {[](IScript* o) {
                             Utils<IPageItemTypeUtils> types;
                             const UIDRef item = DOMObjectRef(o);
                             ScriptData value;
                             value.SetEnumeration(types && types->IsTextFrame(item)      ? kTextContent
                                                  : types && types->IsGraphicFrame(item) ? kGraphicContent
                                                                                        : kUnassignedContent);
                             return value;
                         }});
    members->AddProperty(kLabelKeysProperty, {[](IScript* o) {
                             InterfacePtr<IScriptLabel> label(o, IID_ISCRIPTLABEL);
                             ScriptListData keys;
                             for (int32 i = 0; label && i < label->GetTagCount(); ++i)
                                 keys.push_back(ScriptData::String(label->GetNthTagKey(i)));
                             return ScriptData::List(keys);
                         }});
    members->AddMethod(kExtractLabelMethod, [](IScript* o, const ScriptDOMRequest& request) {
        ScriptData key;
        request.ExtractData(kKeyParameter, key);
        return ScriptReturnData{ScriptData::String(DOMLabel(o, key.GetPMString()))};
    });
    members->AddMethod(kInsertLabelMethod, [](IScript* o, const ScriptDOMRequest& request) {
        ScriptData key, value;
        request.ExtractData(kKeyParameter, key);
        request.ExtractData(kValueParameter, value);
        PMString error;
        const ErrorCode result = DOMSetLabel(o, key.GetPMString(), value, error);
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return ScriptReturnData{ScriptData(), result, error};
    });
    TypeInfo text(kStringType), enumeration(contentType);
    type->fProperties.push_back(DOMPacket<PropertyScriptElement>(members, 1, d.NewElementID(), kIDProperty,
                                                                 DOMText("id"), TypeInfo(kInt32Type)));
    type->fProperties.push_back(
        DOMPacket<PropertyScriptElement>(members, 0, d.NewElementID(), kNameProperty, DOMText("name"), text));
    type->fProperties.push_back(
        DOMPacket<PropertyScriptElement>(members, 0, d.NewElementID(), kLabelProperty, DOMText("label"), text));
    type->fProperties.push_back(DOMPacket<PropertyScriptElement>(members, 1, d.NewElementID(), kContentTypeProperty,
                                                                 DOMText("contentType"), enumeration));
    type->fProperties.push_back(DOMPacket<PropertyScriptElement>(
        members, 1, d.NewElementID(), kLabelKeysProperty, DOMText("labelKeys"), TypeInfo(kStringType, 2)));
    MethodParam key{kKeyParameter, DOMText("key"), text, kFalse, ScriptData::String(PMString())};
    MethodParam value{kValueParameter, DOMText("value"), text, kFalse, ScriptData::String(PMString())};
    type->fMethods.push_back(DOMPacket<MethodScriptElement>(members, 0, d.NewElementID(), kExtractLabelMethod,
                                                            DOMText("extractLabel"), std::vector<MethodParam>{key},
                                                            text));
    type->fMethods.push_back(DOMPacket<MethodScriptElement>(members, 0, d.NewElementID(), kInsertLabelMethod,
                                                            DOMText("insertLabel"),
                                                            std::vector<MethodParam>{key, value}, TypeInfo()));
    type->fMethods.push_back(DOMPacket<MethodScriptElement>(members, 0, kToSpecifierMethodElement, kToSpecifierMethod,
                                                            DOMText("toSpecifier"), std::vector<MethodParam>{},
                                                            text));
}

void DescribeHostObjects(ScriptInfoManager& d)
{
    const ScriptElementID contentType = d.NewElementID();
    d.AddEnumElement(std::make_shared<EnumScriptElement>(
        contentType, DOMText("ContentType"),
        std::vector<EnumValue>{{kTextContent, DOMText("TEXT_TYPE")},
                               {kGraphicContent, DOMText("GRAPHIC_TYPE")},
                               {kUnassignedContent, DOMText("UNASSIGNED")}}));

    auto application = std::make_shared<ObjectScriptElement>(d.NewElementID(), kApplicationObjectScriptElement,
                                                             DOMText("Application"), PMString());
    auto document = std::make_shared<ObjectScriptElement>(d.NewElementID(), kDocumentObjectScriptElement,
                                                          DOMText("Document"), DOMText("documents"));
    auto pageItem = std::make_shared<ObjectScriptElement>(d.NewElementID(), kPageItemObjectScriptElement,
                                                          DOMText("PageItem"), DOMText("pageItems"));
    auto textFrame = std::make_shared<ObjectScriptElement>(d.NewElementID(), kTextFrameObjectScriptElement,
                                                           DOMText("TextFrame"), DOMText("textFrames"));

    auto applicationMembers = std::make_shared<ScriptMemberProvider>();
    applicationMembers->AddProperty(kNameProperty, {[](IScript*) { return ScriptData::String(DOMText("Tabrova Host")); }});
    application->fProperties.push_back(DOMPacket<PropertyScriptElement>(
        applicationMembers, 1, d.NewElementID(), kNameProperty, DOMText("name"), TypeInfo(kStringType)));

    auto documents = std::make_shared<ScriptCollectionProvider>();
    documents->fItems = &DOMDocuments;
    documents->fName = [](IScript* o) {
        InterfacePtr<IDocument> doc(DOMObjectRef(o), IID_IDOCUMENT);
        return doc ? doc->GetName() : PMString();
    };
    documents->fID = [](IScript* o) { return static_cast<int32>(DOMObjectRef(o).GetUID().Get()); };
    documents->fAdd = [](IScript*, const ScriptDOMRequest&, PMString& error) -> IScript* {
        UIDRef made;
        if (DocumentManager::Get().NewDocument(NewDocumentSettings(), &made) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            error = DOMText("cannot make a document");
            return nullptr;
        }
        InterfacePtr<IScript> script(made, IID_ISCRIPT);
        return script.forget();
    };
    application->fChildren.push_back({document->GetElementID(), documents});

    auto documentMembers = std::make_shared<ScriptMemberProvider>();
    documentMembers->AddProperty(kNameProperty, {[documents](IScript* o) { return ScriptData::String(documents->fName(o)); }});
    documentMembers->AddProperty(kIDProperty, {[documents](IScript* o) { return ScriptData::Int32(documents->fID(o)); }});
    document->fProperties.push_back(DOMPacket<PropertyScriptElement>(documentMembers, 1, d.NewElementID(),
                                                                     kNameProperty, DOMText("name"),
                                                                     TypeInfo(kStringType)));
    document->fProperties.push_back(DOMPacket<PropertyScriptElement>(documentMembers, 1, d.NewElementID(),
                                                                     kIDProperty, DOMText("id"), TypeInfo(kInt32Type)));
    document->fMethods.push_back(DOMPacket<MethodScriptElement>(documentMembers, 0, kToSpecifierMethodElement,
                                                                kToSpecifierMethod, DOMText("toSpecifier"),
                                                                std::vector<MethodParam>{}, TypeInfo(kStringType)));
    for (const auto& [child, textOnly] : {std::pair{pageItem, false}, std::pair{textFrame, true}}) {
        auto items = std::make_shared<ScriptCollectionProvider>();
        items->fItems = [textOnly = textOnly](IScript* parent) { return DOMPageItems(parent, textOnly); };
        items->fName = [](IScript* o) { return DOMLabel(o, DOMText("name")); };
        items->fID = [](IScript* o) { return static_cast<int32>(DOMObjectRef(o).GetUID().Get()); };
        document->fChildren.push_back({child->GetElementID(), items});
        DOMPageItemMembers(d, child, contentType);
    }
    for (const auto& type : {document, pageItem, textFrame}) DOMCollectionMethods(d, type);

    // A cell is reached from the code that has it (a cell finder's "cell"), not by a collection.
    auto cell = std::make_shared<ObjectScriptElement>(d.NewElementID(), kCellObjectScriptElement, DOMText("Cell"),
                                                      PMString());
    auto cellMembers = std::make_shared<ScriptMemberProvider>();
    cellMembers->AddProperty(kContentsProperty, {[](IScript* o) {
                                 InterfacePtr<IScriptTextRange> range(o, IID_ISCRIPTTEXTRANGE);
                                 InterfacePtr<ITextModel> story(range ? range->GetStory() : UIDRef::gNull,
                                                                IID_ITEXTMODEL);
                                 // The cell's text without its closing end-of-cell character.
                                 const int32 length = range ? std::max<int32>(0, range->GetLength() - 1) : 0;
                                 return ScriptData::String(
                                     story ? PMString(story->GetText(range->GetStart(), length)) : PMString());
                             }});
    cell->fProperties.push_back(DOMPacket<PropertyScriptElement>(cellMembers, 1, d.NewElementID(), kContentsProperty,
                                                                 DOMText("contents"), TypeInfo(kStringType)));
    cell->fMethods.push_back(DOMPacket<MethodScriptElement>(cellMembers, 0, kToSpecifierMethodElement,
                                                            kToSpecifierMethod, DOMText("toSpecifier"),
                                                            std::vector<MethodParam>{}, TypeInfo(kStringType)));
    d.AddObjectElement(cell);
    d.AddObjectElement(application);
    d.AddObjectElement(document);
    d.AddObjectElement(pageItem);
    d.AddObjectElement(textFrame);
    d.AddTypeRefinement(kPageItemObjectScriptElement, [](IScript* object) -> ScriptID {
        Utils<IPageItemTypeUtils> types;
        return types && types->IsTextFrame(DOMObjectRef(object)) ? kTextFrameObjectScriptElement : 0;
    });
}

[[maybe_unused]] const bool gHostObjectsDescribed = ScriptDOMDescribers::Add(&DescribeHostObjects);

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
        if (!manager || context.GetManager() != manager.get()) return nullptr;
        return &ScriptDOMState::Description();
    }

    IScript* QueryApplicationScript() const override
    {
        IScript* application = ScriptDOMState::Application();
        if (application) application->AddRef();
        return application;
    }

    ErrorCode DoCollectionMethod(IScript* parent, ScriptID itemType, ScriptID method,
                                 ScriptDOMRequest& request) const override
    {
        ScriptInfoManager& description = ScriptDOMState::Description();
        const ObjectScriptElement* parentType = description.GetObjectType(parent, EngineContext());
        const ObjectScriptElement* child = description.FindObject(itemType);
        if (!parentType || !child) {
            request.SetErrorString(DOMText("no such collection"));
            return kFailure;
        }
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

    void BeginRequest() const override { ++ScriptDOMState::OpenRequests(); }
    void EndRequest() const override { --ScriptDOMState::OpenRequests(); }
    int32 GetOpenRequestCount() const override { return ScriptDOMState::OpenRequests(); }
};

}  // namespace

namespace ScriptDOMDescribers {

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
    return data.fApplication.get();
}

int& OpenRequests() { return DOMData().fOpenRequests; }

void Reset()
{
    DOMStateData& data = DOMData();
    data.fDescription.reset();
    // Made by the object model that is going: let go without asking it.
    (void)data.fApplication.forget();
    data.fOpenRequests = 0;
}

}  // namespace ScriptDOMState

REGISTER_HOST_IMPLEMENTATION(ScriptDOMManagerProvider, kScriptDOMManagerProviderImpl)
REGISTER_HOST_IMPLEMENTATION(ScriptDOMManager, kScriptDOMManagerImpl)
REGISTER_HOST_IMPLEMENTATION(ApplicationScript, kApplicationScriptImpl)
REGISTER_HOST_IMPLEMENTATION(ScriptDOMUtils, kScriptDOMUtilsImpl)
