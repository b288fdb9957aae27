/*
 * Turns script objects into the document objects behind them and back, words the messages of
 * members that fail, and adds members to the described types. RefOf is the gate: the other lookups
 * and NameOf go through it, so an object whose document has closed is answered as none. Failure
 * and Refuse build on NameOf and leave the global error code cleared, so a member that wants the
 * host's own reason has to read GlobalErrorText first. The Add functions append packets to a
 * type's lists while the description is being made.
 */
#include "ScriptDOMSupport.h"

#include "ScriptDOMState.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptRunContext.h"
#include "scripting/ScriptingIDs.h"
#include "text/IStyleInfo.h"
#include "user/CAlert.h"

#include <filesystem>
#include <system_error>

namespace ScriptDOMSupport {

using namespace ScriptInfo;

PMString Text(const std::string& text)
{
    // Marked as not to be translated, since the texts passed here are finished messages, user data
    // or script member names.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

UIDRef RefOf(IScript* object)
{
    const UIDRef ref = ScriptObject(object).GetUIDRef();
    // A script can hold an object longer than its document stays open, so the database is checked
    // against the open documents before a caller reads through it.
    return ref.GetDataBase() && DocumentManager::Get().IsOpen(ref.GetDataBase()) ? ref : UIDRef::gNull;
}

UIDRef DocumentOf(IScript* object)
{
    const UIDRef ref = RefOf(object);
    return ref.GetDataBase() ? UIDRef(ref.GetDataBase(), ref.GetDataBase()->GetRootUID()) : UIDRef::gNull;
}

InterfacePtr<IScript> ScriptOf(const UIDRef& object)
{
    return InterfacePtr<IScript>(object, IID_ISCRIPT);
}

ScriptData ObjectValue(const UIDRef& object)
{
    ScriptData value;
    value.SetObject(ScriptOf(object).get());
    return value;
}

ScriptData ObjectListValue(const UIDList& objects)
{
    ScriptObjectListData list;
    // Objects that offer no IScript are left out, so the list can be shorter than `objects` and
    // its positions need not match.
    for (int32 i = 0; i < objects.Length(); ++i)
        if (InterfacePtr<IScript> script = ScriptOf(objects.GetRef(i))) list.emplace_back(script.get());
    ScriptData value;
    value.SetObjectList(list);
    return value;
}

namespace {

std::string DocumentName(const UIDRef& document)
{
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    return "\"" + (named ? named->GetName().GetUTF8String() : std::string()) + "\"";
}

std::string TypeName(IScript* object)
{
    const ObjectScriptElement* type = ScriptDOMState::Description().GetObjectType(object, EngineContext());
    // A type that the description doesn't know is still named, as "Object", so a message can be
    // built for it.
    return type ? type->GetFormattedName(EngineContext(), kObjectElementType).GetUTF8String() : "Object";
}

}  // namespace

std::string NameOf(IScript* object)
{
    const UIDRef ref = RefOf(object);
    const std::string type = TypeName(object);
    // With the document closed there is nothing to look a name or number up in, so the type name
    // alone has to do.
    if (!ref.GetDataBase()) return type;
    const UIDRef document(ref.GetDataBase(), ref.GetDataBase()->GetRootUID());
    switch (object->GetObjectType()) {
        case kDocumentObjectScriptElement:
            return type + " " + DocumentName(document);
        case kPageObjectScriptElement: {
            InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
            PMString number;
            if (pages) pages->GetPageString(ref.GetUID(), &number);
            return type + " " + number.GetUTF8String() + " of " + DocumentName(document);
        }
        case kSpreadObjectScriptElement: {
            InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
            const int32 index = spreads ? spreads->GetSpreadIndex(ref.GetUID()) : -1;
            // The index counts from 0 and the message from 1: index 0 reads "1". A spread that
            // isn't found has index -1 and reads "0".
            return type + " " + std::to_string(index + 1) + " of " + DocumentName(document);
        }
        case kParagraphStyleObjectScriptElement:
        case kCharacterStyleObjectScriptElement: {
            InterfacePtr<IStyleInfo> style(ref, IID_ISTYLEINFO);
            return type + " \"" + (style ? style->GetName().GetUTF8String() : std::string()) + "\" of " +
                   DocumentName(document);
        }
        default:
            // Types without a name or number of their own are told apart by their UID.
            return type + " " + std::to_string(ref.GetUID().Get());
    }
}

std::string GlobalErrorText()
{
    // Code and string are both read before the code is cleared below; clearing first would lose
    // the reason. The string set with the error wins, and the general text for the code is used
    // only when that string is empty. With no error and no string the result is empty.
    ErrorCode code = ErrorUtils::PMGetGlobalErrorCode();
    std::string text = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
    if (text.empty() && code != kSuccess) text = ErrorUtils::PMGetErrorString(code).GetUTF8String();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return text;
}

std::string Because(const std::string& reason)
{
    // An empty reason adds nothing, so a message doesn't end in a bare colon: "cannot save" stays
    // as it is, while "disk full" makes it "cannot save: disk full".
    return reason.empty() ? std::string() : ": " + reason;
}

ScriptReturnData Failure(IScript* object, const std::string& reason)
{
    // The failure travels in the returned data; a global code left set could make later, unrelated
    // host steps look failed.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return ScriptReturnData{ScriptData(), kFailure, Text(NameOf(object) + ": " + reason)};
}

ErrorCode Refuse(IScript* object, const std::string& reason, PMString& error)
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    error = Text(NameOf(object) + ": " + reason);
    // The setter's result is the same code whatever the reason; only the text in `error` tells the
    // cases apart.
    return kScriptBadValueErr;
}

std::string SetMadeProperties(IScript* object, const ScriptInfo::ObjectScriptElement& type,
                              const ScriptMemberProvider& members, const ScriptRecordData& record, ScriptID skip)
{
    // Taken before any setter runs, because a setter may change the very name that NameOf reports.
    // It is the prefix that Refuse puts before a reason.
    const std::string madeName = NameOf(object) + ": ";
    // The outer loop runs over the declared properties, not the record's keys. A key that the type
    // doesn't declare is therefore passed over without an error.
    for (const auto& packet : type.Properties(1)) {
        const ScriptID id = packet.fElement->GetScriptID();
        const ScriptData* given = nullptr;
        for (size_t i = 0; i < record.fKeys.size(); ++i)
            if (record.fKeys[i] == id) given = &record.fValues[i];
        if (id == skip || !given) continue;
        PMString text;
        // The first refusal ends the walk. Properties set before it stay set, so a caller that
        // wants all or nothing must take them back itself, for instance with a Step.
        if (members.SetProperty(object, id, *given, text) == kSuccess) continue;
        std::string why = text.GetUTF8String();
        // Cuts the object's name off the reason, as the property's name takes its place:
        // "TextFrame 245: too small" becomes "too small", returned as "<property>: too small".
        if (why.rfind(madeName, 0) == 0) why.erase(0, madeName.size());
        return packet.fElement->GetFormattedName(EngineContext(), kPropertyElementType).GetUTF8String() + ": " + why;
    }
    return std::string();
}

bool ReadNumbers(const ScriptData& value, size_t count, std::vector<double>& numbers)
{
    ScriptListData list;
    // The length must match exactly: with a count of 4, a list of three or five items is refused
    // and `numbers` is left as it was.
    if (value.GetList(list) != kSuccess || list.size() != count) return false;
    numbers.clear();
    for (const ScriptData& item : list) {
        PMReal number;
        // GetPMReal takes whole numbers as well as fractions, so {0, 0, 10.5, 20} is accepted. An
        // item that is no number stops the reading with the earlier ones already in `numbers`; use
        // them only on true.
        if (item.GetPMReal(number) != kSuccess) return false;
        numbers.push_back(ToDouble(number));
    }
    return true;
}

std::string FileRefusal()
{
    return ScriptRunContext::MayUseFiles() ? std::string()
                                           : "a script that comes with data or documents opens and writes no files";
}

IDFile FileOf(const ScriptData& value)
{
    PMString path;
    // Only a text value is taken as a path; other kinds give the empty file.
    if (value.GetPMString(path) != kSuccess) return IDFile();
    return ScriptRunContext::ResolvePath(path);
}

bool MayWriteFile(const IDFile& file, const IDFile& own, std::string& reason)
{
    namespace fs = std::filesystem;
    // Passing an error code keeps the filesystem calls from throwing; a query that fails then
    // counts as "no".
    std::error_code error;
    const fs::path path = file.GetPath();
    const fs::path folder = path.parent_path();
    // A path that ends in a separator, such as "out/", has a folder but no file name.
    if (path.filename().empty()) {
        reason = "\"" + path.string() + "\" names no file";
        return false;
    }
    // A bare name such as "a.pdf" has no folder part, and this check is skipped for it.
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        reason = "the folder " + folder.string() + " does not exist";
        return false;
    }
    if (fs::is_directory(path, error)) {
        reason = path.string() + " is a folder";
        return false;
    }
    if (!fs::exists(path, error)) return true;
    // Compares the files themselves rather than their spelling, so a document saved over its own
    // file by another path raises no question.
    if (!own.IsEmpty() && fs::equivalent(path, own.GetPath(), error)) return true;
    const int16 answer = CAlert::ModalAlert(Text("The file " + path.string() + " exists. Replace it?"),
                                            Text("Replace"), Text("Cancel"), PMString(), 1, CAlert::kWarningIcon);
    // Answer 1 is the first button, Replace; any other answer keeps the file.
    if (answer == 1) return true;
    reason = "the file " + path.string() + " was kept: replacing it was cancelled";
    return false;
}

// The sequence runs from construction to Abort or to the end of the scope, so the Step must
// outlive the commands it is to cover. The pointer may be null; the methods then leave the
// sequence calls out.
Step::Step(const char* name) : fSequence(CmdUtils::BeginAbortableCmdSeq())
{
    if (fSequence) fSequence->SetName(Text(name));
}

Step::~Step()
{
    if (fSequence) CmdUtils::EndCommandSequence(fSequence);
}

void Step::Abort()
{
    if (fSequence) CmdUtils::AbortCommandSequence(fSequence);
    // Cleared so that the destructor doesn't end a sequence that was already aborted, and a second
    // Abort only clears the error code.
    fSequence = nullptr;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void AddProperty(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider,
                 int16 readOnly, ScriptID id, const char* name, const TypeInfo& storage)
{
    ProviderPacket<PropertyScriptElement> packet;
    // Each call takes a new element identifier from the description, while the ScriptID is the
    // caller's and may be shared by several types.
    packet.fElement = std::make_shared<PropertyScriptElement>(d.NewElementID(), id, Text(name), storage);
    packet.fReadOnly = readOnly;
    packet.fProvider = provider;
    type->fProperties.push_back(packet);
}

void AddMethod(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider,
               ScriptID id, const char* name, std::vector<MethodParam> parameters, const TypeInfo& result)
{
    ProviderPacket<MethodScriptElement> packet;
    packet.fElement =
        std::make_shared<MethodScriptElement>(d.NewElementID(), id, Text(name), std::move(parameters), result);
    packet.fProvider = provider;
    type->fMethods.push_back(packet);
}

void AddToSpecifier(const ObjectElement& type, const std::shared_ptr<ScriptDOMProvider>& provider)
{
    ProviderPacket<MethodScriptElement> packet;
    // Uses a fixed element identifier instead of a new one, so the method is the same element on
    // each type it is added to; that is why no description is passed in.
    packet.fElement = std::make_shared<MethodScriptElement>(kToSpecifierMethodElement, kToSpecifierMethod,
                                                            Text("toSpecifier"), std::vector<MethodParam>{},
                                                            TypeInfo(kStringType));
    packet.fProvider = provider;
    type->fMethods.push_back(packet);
}

MethodParam Parameter(ScriptID id, const char* name, const TypeInfo& type, bool16 optional, const ScriptData& value)
{
    return MethodParam{id, Text(name), type, optional, value};
}

TypeInfo RecordOf(const ObjectElement& type)
{
    TypeInfo record(kRecordType);
    // The record type refers to the object type by its element identifier.
    record.fRecordObject = type->GetElementID();
    return record;
}

void AddCollectionMethods(ScriptInfoManager& d, const ObjectElement& type, std::vector<MethodParam> addParameters)
{
    // Collection methods are stored as bare elements, without the provider packet that a type's
    // own methods carry.
    type->fCollectionMethods.push_back(std::make_shared<MethodScriptElement>(
        d.NewElementID(), kCountCollectionMethod, Text("count"), std::vector<MethodParam>{}, TypeInfo(kInt32Type)));
    type->fCollectionMethods.push_back(std::make_shared<MethodScriptElement>(
        d.NewElementID(), kAddCollectionMethod, Text("add"), std::move(addParameters),
        TypeInfo(kObjectReferenceType)));
}

}  // namespace ScriptDOMSupport
