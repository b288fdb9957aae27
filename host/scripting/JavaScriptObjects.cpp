#include "JavaScriptObjects.h"

#include "DuktapeText.h"

#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptUtils.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptOutput.h"

#include <duktape.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace JavaScriptObjects {
namespace {

// Hidden properties of every object: the database and UID it stands for, and its type.
constexpr const char* kDataBaseKey = DUK_HIDDEN_SYMBOL("db");
constexpr const char* kUIDKey = DUK_HIDDEN_SYMBOL("uid");
constexpr const char* kFolderKey = DUK_HIDDEN_SYMBOL("scriptFolder");

// An error of the script's own making, raised in the body of a function and thrown into the
// script by Guarded once every C++ object of the body is gone: the engine unwinds with a long
// jump, which must not pass over frames that still hold objects.
struct ScriptError {
    duk_errcode_t fType;
    std::string fMessage;
};

// Throws into the script an error that names the script line that made the call, not a line
// of this file.
[[noreturn]] void Throw(duk_context* ctx, duk_errcode_t type, const char* message)
{
    int32 line = 0;
    duk_inspect_callstack_entry(ctx, -2);
    if (duk_is_object(ctx, -1)) {
        duk_get_prop_string(ctx, -1, "lineNumber");
        line = static_cast<int32>(duk_get_int(ctx, -1));
        duk_pop(ctx);
    }
    duk_pop(ctx);
    duk_push_error_object(ctx, type, "%s", message);
    duk_push_string(ctx, "lineNumber");
    duk_push_int(ctx, line);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    (void)duk_throw(ctx);
    std::abort();  // duk_throw does not come back
}

template <duk_ret_t (*Body)(duk_context*)>
duk_ret_t Guarded(duk_context* ctx)
{
    char message[512];
    duk_errcode_t type = DUK_ERR_ERROR;
    try {
        return Body(ctx);
    } catch (const ScriptError& error) {
        type = error.fType;
        std::snprintf(message, sizeof(message), "%s", error.fMessage.c_str());
    } catch (const std::exception& error) {
        std::snprintf(message, sizeof(message), "%s", error.what());
    }
    Throw(ctx, type, message);
}

using DuktapeText::PushString;
using DuktapeText::StringAt;

UIDRef ThisObject(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, kDataBaseKey);
    auto* db = static_cast<IDataBase*>(duk_get_pointer(ctx, -1));
    duk_get_prop_string(ctx, -2, kUIDKey);
    const UID uid(static_cast<uint32>(duk_get_uint(ctx, -1)));
    duk_pop_3(ctx);
    // A document closed since the object was made has no database any more.
    if (!db || !DocumentManager::Get().IsOpen(db)) throw ScriptError{DUK_ERR_ERROR, "the object no longer exists"};
    return UIDRef(db, uid);
}

void PushObject(duk_context* ctx, const char* type, const UIDRef& object);

void PushScriptData(duk_context* ctx, const ScriptData& value);

// The object model's description, which the Lua bridge reads too.
ScriptInfoManager* Description()
{
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
    Utils<IScriptDOMUtils> dom;
    return dom ? dom->GetScriptInfoManager(ScriptInfo::EngineContext(manager.get(), kJavaScriptNameFormat, PMString()))
               : nullptr;
}

std::string TypeName(IScript* object)
{
    ScriptInfoManager* description = Description();
    const ScriptInfo::ObjectScriptElement* type =
        description ? description->GetObjectType(object, ScriptInfo::EngineContext()) : nullptr;
    return type ? type->GetFormattedName(ScriptInfo::EngineContext(), ScriptInfo::kObjectElementType).GetUTF8String()
                : std::string();
}

// The members' getters carry the ScriptIDs of their type and member.
constexpr const char* kTypeKey = DUK_HIDDEN_SYMBOL("type");
constexpr const char* kMemberKey = DUK_HIDDEN_SYMBOL("member");

void MemberOfCurrentFunction(duk_context* ctx, const ScriptInfo::ObjectScriptElement*& type, ScriptID& member)
{
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kTypeKey);
    duk_get_prop_string(ctx, -2, kMemberKey);
    ScriptInfoManager* description = Description();
    type = description ? description->FindObject(static_cast<ScriptID>(duk_get_uint(ctx, -2))) : nullptr;
    member = static_cast<ScriptID>(duk_get_uint(ctx, -1));
    duk_pop_3(ctx);
    if (!type) throw ScriptError{DUK_ERR_ERROR, "the object model is not available"};
}

duk_ret_t DescribedProperty(duk_context* ctx)
{
    const ScriptInfo::ObjectScriptElement* type = nullptr;
    ScriptID property = 0;
    MemberOfCurrentFunction(ctx, type, property);
    ScriptObjects objects;
    objects.emplace_back(ThisObject(ctx), IID_ISCRIPT);
    for (const auto& packet : type->Properties(1)) {
        if (packet.fElement->GetScriptID() != property || !packet.fProvider) continue;
        ScriptDOMRequest request;
        request.SetPropertyGet(packet.fElement->GetElementID());
        packet.fProvider->AccessPropertyOnObjects(property, request, objects);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        PushScriptData(ctx, request.GetNthReturnData(objects, 0).fValue);
        return 1;
    }
    duk_push_undefined(ctx);
    return 1;
}

duk_ret_t DescribedCollection(duk_context* ctx)
{
    const ScriptInfo::ObjectScriptElement* type = nullptr;
    ScriptID child = 0;
    MemberOfCurrentFunction(ctx, type, child);
    InterfacePtr<IScript> parent(ThisObject(ctx), IID_ISCRIPT);
    ScriptInfoManager* description = Description();
    duk_push_array(ctx);
    for (const ScriptInfo::ChildPacket& packet : type->Children()) {
        const ScriptInfo::ObjectScriptElement* element = description->FindObjectByElement(packet.fChild);
        auto* collection = dynamic_cast<ScriptCollectionProvider*>(packet.fProvider.get());
        if (!element || element->GetScriptID() != child || !collection || !collection->fItems) continue;
        duk_uarridx_t index = 0;
        for (const auto& item : collection->fItems(parent.get())) {
            PushObject(ctx, TypeName(item.get()).c_str(), ScriptObject(item.get()).GetUIDRef());
            duk_put_prop_index(ctx, -2, index++);
        }
    }
    return 1;
}

duk_ret_t ApplicationDocuments(duk_context* ctx)
{
    DocumentManager& manager = DocumentManager::Get();
    duk_push_array(ctx);
    for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
        PushObject(ctx, "Document", manager.GetNthDocument(i));
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    return 1;
}

// A four-character code ("TBpi") as the script ID it spells.
bool ScriptIDOf(const std::string& code, ScriptID& id)
{
    if (code.size() != 4) return false;
    id = 0;
    for (const char c : code) id = (id << 8) | static_cast<unsigned char>(c);
    return true;
}

ScriptID PropertyArgument(duk_context* ctx)
{
    const std::string code = duk_require_string(ctx, 0);
    ScriptID id = 0;
    if (!ScriptIDOf(code, id)) throw ScriptError{DUK_ERR_RANGE_ERROR, "a property code has four characters"};
    return id;
}

void PushScriptData(duk_context* ctx, const ScriptData& value)
{
    switch (value.GetType()) {
        case ScriptData::kBoolean:
            duk_push_boolean(ctx, value.GetBoolean());
            return;
        case ScriptData::kInt32:
            duk_push_int(ctx, value.GetInt32());
            return;
        case ScriptData::kDouble:
            duk_push_number(ctx, value.GetDouble());
            return;
        case ScriptData::kString:
            PushString(ctx, value.GetPMString());
            return;
        case ScriptData::kList: {
            ScriptListData items;
            value.GetList(items);
            duk_push_array(ctx);
            for (size_t i = 0; i < items.size(); ++i) {
                PushScriptData(ctx, items[i]);
                duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
            }
            return;
        }
        default:
            duk_push_undefined(ctx);
            return;
    }
}

ScriptData ScriptDataAt(duk_context* ctx, duk_idx_t index)
{
    index = duk_normalize_index(ctx, index);
    if (duk_is_boolean(ctx, index)) return ScriptData::Boolean(duk_get_boolean(ctx, index) != 0);
    if (duk_is_number(ctx, index)) {
        const double number = duk_get_number(ctx, index);
        const bool integral = std::isfinite(number) && std::trunc(number) == number &&
                              number >= std::numeric_limits<int32>::min() &&
                              number <= std::numeric_limits<int32>::max();
        return integral ? ScriptData::Int32(static_cast<int32>(number)) : ScriptData::Double(number);
    }
    if (duk_is_array(ctx, index)) {
        ScriptListData items;
        const duk_size_t count = duk_get_length(ctx, index);
        for (duk_size_t i = 0; i < count; ++i) {
            duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
            items.push_back(ScriptDataAt(ctx, -1));
            duk_pop(ctx);
        }
        return ScriptData::List(items);
    }
    if (duk_is_null_or_undefined(ctx, index)) return ScriptData();
    return ScriptData::String(StringAt(ctx, index));
}

[[noreturn]] void ThrowAccessError(ErrorCode code, const std::string& property)
{
    if (code == kScriptPropertyNotFoundErr) throw ScriptError{DUK_ERR_ERROR, "no such property"};
    const std::string text = PMString(ErrorUtils::PMGetErrorString(code)).GetUTF8String();
    throw ScriptError{DUK_ERR_ERROR, "property " + property + ": " + (text.empty() ? "the request failed" : text)};
}

InterfacePtr<IScriptRequestData> NewRequest()
{
    return InterfacePtr<IScriptRequestData>(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
}

duk_ret_t GetProperty(duk_context* ctx)
{
    const ScriptID property = PropertyArgument(ctx);
    const std::string code = duk_get_string(ctx, 0);
    InterfacePtr<IScript> script(ThisObject(ctx), IID_ISCRIPT);
    InterfacePtr<IScriptRequestData> request(NewRequest());
    Utils<IScriptUtils> utils;
    if (!script || !request || !utils) ThrowAccessError(kScriptPropertyNotFoundErr, code);
    request->SetPropertyGet(property);
    const ErrorCode result = utils->AccessProperty(script, property, request);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ThrowAccessError(result, code);
    }
    if (request->GetReturnDataCount() == 0) {
        duk_push_undefined(ctx);
        return 1;
    }
    PushScriptData(ctx, request->GetNthReturnData(0));
    return 1;
}

duk_ret_t SetProperty(duk_context* ctx)
{
    const ScriptID property = PropertyArgument(ctx);
    const std::string code = duk_get_string(ctx, 0);
    const UIDRef object = ThisObject(ctx);
    const ScriptData value = ScriptDataAt(ctx, 1);
    InterfacePtr<IScript> script(object, IID_ISCRIPT);
    InterfacePtr<IScriptRequestData> request(NewRequest());
    Utils<IScriptUtils> utils;
    if (!script || !request || !utils) ThrowAccessError(kScriptPropertyNotFoundErr, code);
    request->SetPropertyPut(property, value);
    // However many commands the provider processes, the user undoes the put as one step,
    // and a put that fails leaves nothing of what it began.
    IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
    if (step) step->SetName(PMString("Set Script Property", PMString::kDontTranslateDuringCall));
    const ErrorCode result = utils->AccessProperty(script, property, request);
    if (result != kSuccess) {
        CmdUtils::AbortCommandSequence(step);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ThrowAccessError(result, code);
    }
    CmdUtils::EndCommandSequence(step);
    return 0;
}

void DefineGetter(duk_context* ctx, const char* name, duk_c_function getter)
{
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE);
}

void PutFunction(duk_context* ctx, const char* name, duk_c_function function, duk_idx_t argumentCount)
{
    duk_push_c_function(ctx, function, argumentCount);
    duk_put_prop_string(ctx, -2, name);
}

void DefineMemberGetter(duk_context* ctx, const PMString& name, duk_c_function getter, ScriptID type, ScriptID member)
{
    duk_push_string(ctx, name.GetUTF8String().c_str());
    duk_push_c_function(ctx, getter, 0);
    duk_push_uint(ctx, type);
    duk_put_prop_string(ctx, -2, kTypeKey);
    duk_push_uint(ctx, member);
    duk_put_prop_string(ctx, -2, kMemberKey);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE);
}

// The prototypes live in the heap's stash under the type's name: one per object type of the
// description that stands for a stored object (documents and what they hold).
void MakePrototypes(duk_context* ctx)
{
    ScriptInfoManager* description = Description();
    if (!description) return;
    const ScriptInfo::EngineContext context;
    duk_push_global_stash(ctx);
    for (const auto& type : description->GetObjectElements()) {
        const ScriptID id = type->GetScriptID();
        if (id == kApplicationObjectScriptElement || id == kCellObjectScriptElement) continue;
        duk_push_object(ctx);
        for (const auto& packet : type->Properties(1))
            DefineMemberGetter(ctx, packet.fElement->GetFormattedName(context, ScriptInfo::kPropertyElementType),
                               &Guarded<DescribedProperty>, id, packet.fElement->GetScriptID());
        for (const ScriptInfo::ChildPacket& packet : type->Children())
            if (const auto* child = description->FindObjectByElement(packet.fChild);
                child && child->GetCollectionInfo().GetScriptID() != 0)
                DefineMemberGetter(ctx, child->GetCollectionInfo().GetFormattedName(0, context),
                                   &Guarded<DescribedCollection>, id, child->GetScriptID());
        PutFunction(ctx, "getProperty", &Guarded<GetProperty>, 1);
        PutFunction(ctx, "setProperty", &Guarded<SetProperty>, 2);
        duk_put_prop_string(ctx, -2,
                            type->GetFormattedName(context, ScriptInfo::kObjectElementType).GetUTF8String().c_str());
    }
    duk_pop(ctx);
}

void PushObject(duk_context* ctx, const char* type, const UIDRef& object)
{
    duk_push_object(ctx);
    duk_push_pointer(ctx, object.GetDataBase());
    duk_put_prop_string(ctx, -2, kDataBaseKey);
    duk_push_uint(ctx, object.GetUID().Get());
    duk_put_prop_string(ctx, -2, kUIDKey);
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, type);
    duk_set_prototype(ctx, -3);
    duk_pop(ctx);
}

// print(...): its arguments as text, separated by spaces, as one line of the script output.
duk_ret_t Print(duk_context* ctx)
{
    const duk_idx_t count = duk_get_top(ctx);
    PMString line;
    for (duk_idx_t i = 0; i < count; ++i) {
        if (i > 0) line.Append(" ");
        line.Append(StringAt(ctx, i));
    }
    ScriptOutput::WriteLine(line);
    return 0;
}

// app.open(path): the document of the file, opened when it is not open yet.
duk_ret_t Open(duk_context* ctx)
{
    const std::string path = PMString(StringAt(ctx, 0)).GetUTF8String();
    std::filesystem::path file = std::filesystem::u8path(path);
    if (file.is_relative()) {
        duk_push_global_stash(ctx);
        duk_get_prop_string(ctx, -1, kFolderKey);
        file = std::filesystem::u8path(duk_get_string(ctx, -1)) / file;
        duk_pop_2(ctx);
    }
    UIDRef document;
    if (DocumentManager::Get().OpenDocument(IDFile(file), &document) != kSuccess || !document.GetDataBase()) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw ScriptError{DUK_ERR_ERROR, "cannot open " + path};
    }
    PushObject(ctx, "Document", document);
    return 1;
}

}  // namespace

void Install(duk_context* ctx, const IDFile& scriptFolder)
{
    MakePrototypes(ctx);
    duk_push_global_stash(ctx);
    duk_push_string(ctx, scriptFolder.GetPathString().c_str());
    duk_put_prop_string(ctx, -2, kFolderKey);
    duk_pop(ctx);

    duk_push_global_object(ctx);
    PutFunction(ctx, "print", &Guarded<Print>, DUK_VARARGS);
    duk_get_prop_string(ctx, -1, "app");
    PutFunction(ctx, "open", &Guarded<Open>, 1);
    DefineGetter(ctx, "documents", &Guarded<ApplicationDocuments>);
    duk_pop_2(ctx);
}

}  // namespace JavaScriptObjects
