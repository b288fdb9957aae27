/*
 * Builds the JavaScript side of the object model in a Duktape heap from the host's description.
 * Install sets up print, the prototypes of stored object types, the enumerations and the members
 * of `app`. Described members are generic functions that carry the IDs of their type and member: a
 * call finds the host object through a hidden key, converts the values to ScriptData, sends a
 * request to the member's provider and pushes the answer. Failures travel as C++ exceptions up to
 * Guarded, which turns them into script errors.
 */
#include "JavaScriptObjects.h"

#include "DuktapeText.h"

#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptRequestData.h"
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

using namespace ScriptInfo;

// Hidden properties of every object: the object it stands for, held (one reference, let go
// by the object's finalizer) so that an object of a document closed since is known as gone
// even when a later document takes the place of its database; or, for `app`, the mark of
// the application.
constexpr const char* kScriptKey = DUK_HIDDEN_SYMBOL("script");
// Install sets it to true. ScriptAt looks for it before the pointer, since `app` holds none.
constexpr const char* kApplicationKey = DUK_HIDDEN_SYMBOL("application");
// The members' functions carry the ScriptIDs of their type and member.
constexpr const char* kTypeKey = DUK_HIDDEN_SYMBOL("type");
// On the getter of a collection this is the ScriptID of the items' type.
constexpr const char* kMemberKey = DUK_HIDDEN_SYMBOL("member");
// A collection (an array) keeps its parent object and the type of its items.
constexpr const char* kParentKey = DUK_HIDDEN_SYMBOL("parent");
// Kept as a ScriptID and looked up in the description at each use, so no pointer into the
// description is stored in the heap.
constexpr const char* kItemTypeKey = DUK_HIDDEN_SYMBOL("itemType");

// An error of the script's own making, raised in the body of a function and thrown into the
// script by Guarded once every C++ object of the body is gone: the engine unwinds with a long
// jump, which must not pass over frames that still hold objects.
struct ScriptError {
    // The kind of error the script sees: DUK_ERR_ERROR from Fail, DUK_ERR_RANGE_ERROR from
    // PropertyArgument.
    duk_errcode_t fType;
    std::string fMessage;
};

// Must run below Guarded, which catches the exception; otherwise it would pass into the engine's
// own frames.
[[noreturn]] void Fail(const std::string& message)
{
    throw ScriptError{DUK_ERR_ERROR, message};
}

// Throws into the script an error that names the script line that made the call, not a line
// of this file.
[[noreturn]] void Throw(duk_context* ctx, duk_errcode_t type, const char* message)
{
    // The nearest caller that is script: a setter runs under the proxy's trap, a function of
    // ours, whose entry has no line.
    int32 line = 0;
    // Level -1 is the running function, so the search starts at its caller. It ends at the first
    // entry with a line other than 0, or past the last entry, and then the line stays 0.
    for (duk_int_t level = -2; line == 0; --level) {
        duk_inspect_callstack_entry(ctx, level);
        const bool entry = duk_is_object(ctx, -1) != 0;
        if (entry) {
            duk_get_prop_string(ctx, -1, "lineNumber");
            line = static_cast<int32>(duk_get_int(ctx, -1));
            duk_pop(ctx);
        }
        duk_pop(ctx);
        if (!entry) break;
    }
    // The message is an argument, not the format, so a percent sign in a property name comes out
    // as it is.
    duk_push_error_object(ctx, type, "%s", message);
    // An own lineNumber on the error hides the one Duktape works out from its record of the call.
    duk_push_string(ctx, "lineNumber");
    duk_push_int(ctx, line);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    (void)duk_throw(ctx);
    std::abort();  // duk_throw does not come back
}

// Turns Body into a function Duktape can call. The body is a template argument because a
// duk_c_function has no room for another parameter. An exception leaves Body by ordinary
// unwinding, which destroys its locals; what remains is an error code and a plain array, so the
// long jump in Throw passes over no destructor here.
template <duk_ret_t (*Body)(duk_context*)>
duk_ret_t Guarded(duk_context* ctx)
{
    char message[1024];
    duk_errcode_t type = DUK_ERR_ERROR;
    try {
        return Body(ctx);
    } catch (const ScriptError& error) {
        type = error.fType;
        // The text is copied because the exception object ends with its handler. snprintf cuts it
        // at 1023 bytes and adds the closing zero.
        std::snprintf(message, sizeof(message), "%s", error.fMessage.c_str());
    } catch (const std::exception& error) {
        std::snprintf(message, sizeof(message), "%s", error.what());
    }
    Throw(ctx, type, message);
}

using DuktapeText::PushString;
using DuktapeText::StringAt;

std::string UTF8(const PMString& text)
{
    return text.GetUTF8String();
}

// ---- The description

ScriptInfoManager* Description()
{
    // The answer may be null. Install and TypeOf can do without a description and test for that;
    // the functions a script calls go through DescriptionOrFail.
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
    Utils<IScriptDOMUtils> dom;
    return dom ? dom->GetScriptInfoManager(EngineContext(manager.get(), kJavaScriptNameFormat, PMString())) : nullptr;
}

ScriptInfoManager& DescriptionOrFail()
{
    ScriptInfoManager* description = Description();
    if (!description) Fail("the object model is not available");
    return *description;
}

// The result is also the key of the type's prototype in the stash: MakePrototypes stores under it
// and PushObject looks it up, so both must form it here. A null type gives "Object".
std::string TypeName(const ObjectScriptElement* type)
{
    return type ? UTF8(type->GetFormattedName(EngineContext(), kObjectElementType)) : std::string("Object");
}

std::string MemberName(const BaseScriptInfo& element, int32 kind)
{
    return UTF8(element.GetFormattedName(EngineContext(), kind));
}

// ---- Objects

// The database of the document that holds the object: a stored object's own, the story's
// for a text object; null for an object of no document.
IDataBase* HoldingDataBase(IScript* object)
{
    const UIDRef ref = ScriptObject(object).GetUIDRef();
    return ref.GetDataBase() ? ref.GetDataBase() : object->GetDataBase(RequestContext());
}

// The object a JavaScript object at `index` stands for; null for a value that is none.
InterfacePtr<IScript> ScriptAt(duk_context* ctx, duk_idx_t index)
{
    if (!duk_is_object(ctx, index)) return InterfacePtr<IScript>();
    // Made absolute because the pushes below would shift a negative index.
    index = duk_normalize_index(ctx, index);
    duk_get_prop_string(ctx, index, kApplicationKey);
    const bool application = duk_get_boolean(ctx, -1) != 0;
    duk_pop(ctx);
    if (application) {
        Utils<IScriptDOMUtils> dom;
        return InterfacePtr<IScript>(dom ? dom->QueryApplicationScript() : nullptr);
    }
    duk_get_prop_string(ctx, index, kScriptKey);
    // duk_get_pointer gives null for a missing key, so a plain object or an array counts as no
    // host object. That differs from a host object whose document is closed, which fails below.
    auto* script = static_cast<IScript*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    if (!script) return InterfacePtr<IScript>();
    // A document closed since the object was made has left it without a database.
    IDataBase* held = HoldingDataBase(script);
    if (!held || !DocumentManager::Get().IsOpen(held)) Fail("the object no longer exists");
    return InterfacePtr<IScript>(script, IID_ISCRIPT);
}

// The finalizer of the objects PushObject makes. Duktape may run a finalizer more than once for an
// object, so the pointer is cleared after the release and a second run finds nothing to let go.
duk_ret_t ReleaseScript(duk_context* ctx)
{
    duk_get_prop_string(ctx, 0, kScriptKey);
    if (auto* script = static_cast<IScript*>(duk_get_pointer(ctx, -1))) script->Release();
    duk_pop(ctx);
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kScriptKey);
    return 0;
}

// The host object a member was called on, not null on return. `this` being no host object and
// `this` belonging to a closed document end in the same message.
InterfacePtr<IScript> ThisScript(duk_context* ctx)
{
    duk_push_this(ctx);
    InterfacePtr<IScript> script = ScriptAt(ctx, -1);
    duk_pop(ctx);
    if (!script) Fail("the object no longer exists");
    return script;
}

const ObjectScriptElement* TypeOf(IScript* object)
{
    ScriptInfoManager* description = Description();
    return description ? description->GetObjectType(object, EngineContext()) : nullptr;
}

// The set trap of a host object's proxy (target, key, value, receiver): a name its type has is
// set as ever; any other (a misspelt "pointsize") is refused naming the object and the name,
// where plain JavaScript would keep it as a property of the script's own and the script would
// go on as if it had set the size.
duk_ret_t SetMember(duk_context* ctx)
{
    duk_dup(ctx, 1);
    // duk_has_prop takes the copied key off the stack and searches the prototype chain too, where
    // the members of stored objects are. A read-only name thus counts as known and gets its own
    // refusal from SetDescribedProperty. A symbol skips the search.
    const bool known = duk_is_symbol(ctx, 1) || duk_has_prop(ctx, 0);
    if (!known) {
        const std::string key = duk_safe_to_string(ctx, 1);
        InterfacePtr<IScript> script = ScriptAt(ctx, 0);
        Fail(TypeName(script ? TypeOf(script.get()) : nullptr) + " has no property " + key);
    }
    // The put goes to the target; a put on the proxy would call this trap again.
    duk_dup(ctx, 1);
    duk_dup(ctx, 2);
    duk_put_prop(ctx, 0);
    // A set trap answers true for done; in strict code a false answer would be an error.
    duk_push_true(ctx);
    return 1;
}

// Replaces the host object on top of the stack by a proxy of it that refuses names its type
// lacks (SetMember). What the object's functions find on `this` is put on the proxy too.
void GuardMembers(duk_context* ctx)
{
    // The stack runs: object, script, mark, then a second reference to the object and the handler,
    // which duk_push_proxy replaces by the proxy. The two swaps bring the mark and then the script
    // above the proxy to be stored, and the last line removes the object from under it. One of the
    // two keys is undefined, which ScriptAt reads as missing.
    duk_get_prop_string(ctx, -1, kScriptKey);
    duk_get_prop_string(ctx, -2, kApplicationKey);
    duk_dup(ctx, -3);
    duk_push_object(ctx);
    // Four arguments, as a set trap is given.
    duk_push_c_function(ctx, &Guarded<SetMember>, 4);
    duk_put_prop_string(ctx, -2, "set");
    duk_push_proxy(ctx, 0);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, kApplicationKey);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, kScriptKey);
    duk_remove(ctx, -2);
}

// Pushes the JavaScript object of `object`: `app` for the application, an object with the
// prototype of its type for a stored object, undefined for one JavaScript cannot hold.
void PushObject(duk_context* ctx, IScript* object)
{
    if (!object) {
        duk_push_undefined(ctx);
        return;
    }
    if (object->GetObjectType() == kApplicationObjectScriptElement) {
        // `app` is one object per heap and is fetched from the global object, so a script that
        // assigned to `app` gets its own value here.
        duk_push_global_object(ctx);
        duk_get_prop_string(ctx, -1, "app");
        duk_remove(ctx, -2);
        return;
    }
    if (!HoldingDataBase(object)) {
        duk_push_undefined(ctx);
        return;
    }
    // Each call makes a new object, so two reads of the same page give objects that === tells
    // apart.
    duk_push_object(ctx);
    // This is the reference ReleaseScript gives back. The finalizer goes on this inner object
    // before GuardMembers wraps it, so one wrapper releases once.
    object->AddRef();
    duk_push_pointer(ctx, object);
    duk_put_prop_string(ctx, -2, kScriptKey);
    duk_push_c_function(ctx, &ReleaseScript, 1);
    duk_set_finalizer(ctx, -2);
    duk_push_global_stash(ctx);
    // The stash has no entry for a type MakePrototypes leaves out. The lookup then gives
    // undefined, which duk_set_prototype takes as no prototype.
    duk_get_prop_string(ctx, -1, TypeName(TypeOf(object)).c_str());
    duk_set_prototype(ctx, -3);
    duk_pop(ctx);
    GuardMembers(ctx);
}

// ---- Values from JavaScript, by the type the description declares

bool IsIntegral(double number)
{
    // Refuses NaN and the infinities as well. 7 passes; 3.5 and 2147483648 do not. The range is
    // that of int32 even where the declared type is 64 bits wide, so a cast to int32 after this
    // test keeps the value.
    return std::isfinite(number) && std::trunc(number) == number && number >= std::numeric_limits<int32>::min() &&
           number <= std::numeric_limits<int32>::max();
}

// Fills `out` and answers true, or answers false with the reason in `why`. Both ways the stack
// keeps its height, which ToList, ToRecord and the trial of alternatives rely on for their
// indexes.
bool ToScriptData(duk_context* ctx, duk_idx_t index, const TypeInfo& type, ScriptData& out, std::string& why);

bool ToList(duk_context* ctx, duk_idx_t index, const TypeInfo& type, ScriptData& out, std::string& why)
{
    if (!duk_is_array(ctx, index)) {
        why = "a list (an array) is expected";
        return false;
    }
    TypeInfo item = type;
    // 1 marks a single value. Without it the recursion would ask for a list again at each item.
    item.fListForm = 1;
    ScriptListData values;
    const duk_size_t count = duk_get_length(ctx, index);
    for (duk_size_t i = 0; i < count; ++i) {
        // A copy of the item is pushed, so a conversion to text in place changes the copy and not
        // the script's array.
        duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
        ScriptData value;
        const bool converted = ToScriptData(ctx, -1, item, value, why);
        duk_pop(ctx);
        if (!converted) {
            // The place goes in front of the inner reason, as in "item 2: a whole number is
            // expected", with items counted from 0.
            why = "item " + std::to_string(i) + ": " + why;
            return false;
        }
        values.push_back(value);
    }
    out.SetList(values);
    return true;
}

bool ToRecord(duk_context* ctx, duk_idx_t index, const TypeInfo& type, ScriptData& out, std::string& why)
{
    const ObjectScriptElement* object = DescriptionOrFail().FindObjectByElement(type.fRecordObject);
    // Arrays and functions are objects to Duktape too and are ruled out separately. A record type
    // the description does not know also ends here.
    if (!object || !duk_is_object(ctx, index) || duk_is_array(ctx, index) || duk_is_function(ctx, index)) {
        why = "an object of " + TypeName(object) + " properties is expected";
        return false;
    }
    ScriptRecordData record;
    duk_enum(ctx, index, DUK_ENUM_OWN_PROPERTIES_ONLY);
    // duk_next leaves the key at -2 and the value at -1 above the enumerator, and nothing once the
    // properties run out. Hence two pops in each round and one for the enumerator on the way out.
    while (duk_next(ctx, -1, 1)) {
        const std::string key = duk_safe_to_string(ctx, -2);
        PMString name;
        name.SetUTF8String(key);
        // One unknown name or unfit value refuses the whole record, and this happens during
        // conversion, before any property has been set.
        const PropertyScriptElement* property = object->FindProperty(name, kPropertyElementType);
        ScriptData value;
        bool converted = property != nullptr;
        if (!property)
            why = TypeName(object) + " has no property " + key;
        else if (!(converted = ToScriptData(ctx, -1, property->GetStorageType(object, 1), value, why)))
            why = TypeName(object) + "." + key + ": " + why;
        duk_pop_2(ctx);
        if (!converted) {
            duk_pop(ctx);
            return false;
        }
        record.fKeys.push_back(property->GetScriptID());
        record.fValues.push_back(value);
    }
    duk_pop(ctx);
    out.SetRecord(record);
    return true;
}

bool ToEnumeration(duk_context* ctx, duk_idx_t index, const EnumScriptElement& enumeration, ScriptData& out,
                   std::string& why)
{
    // Takes the full text and the bare name alike. "SaveOptions.NO" starts with the prefix
    // "SaveOptions.", loses those 12 characters and matches as "NO". The comparison minds upper
    // and lower case.
    const std::string prefix = MemberName(enumeration, kEnumElementType) + ".";
    if (duk_is_string(ctx, index)) {
        std::string text = UTF8(StringAt(ctx, index));
        if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
        for (const EnumValue& value : enumeration.GetValues())
            if (UTF8(value.fName) == text) {
                out.SetEnumeration(value.fID);
                return true;
            }
    }
    why = "one of";
    // Lists the choices for the script's author, as in "one of SaveOptions.NO SaveOptions.YES
    // SaveOptions.ASK is expected".
    for (const EnumValue& value : enumeration.GetValues()) why += " " + prefix + UTF8(value.fName);
    why += " is expected";
    return false;
}

bool ToScriptData(duk_context* ctx, duk_idx_t index, const TypeInfo& type, ScriptData& out, std::string& why)
{
    index = duk_normalize_index(ctx, index);
    ScriptInfoManager& description = DescriptionOrFail();
    // The alternatives are tried in order and the first that fits wins. A number also fits a text
    // type, so it becomes a text if that alternative stands before a numeric one. If none fits,
    // `why` holds the reason of the last one tried.
    if (type.fType == kVariableType) {
        for (const TypeInfo& alternative : type.GetVariableTypes())
            if (ToScriptData(ctx, index, alternative, out, why)) return true;
        return false;
    }
    // Comes after the alternatives, which have list forms of their own, and before the lookups
    // below, because a list of enumerations or objects carries the item's type in fType.
    if (type.fListForm != 1) return ToList(ctx, index, type, out, why);
    // Enumerations and object types are told by element IDs from the description and not by fixed
    // codes, so they are looked up before the switch.
    if (const EnumScriptElement* enumeration = description.FindEnum(type.fType))
        return ToEnumeration(ctx, index, *enumeration, out, why);
    if (type.fType == kObjectReferenceType || description.FindObjectByElement(type.fType)) {
        // null is the object model's "nothing" (a frame with no next frame reads as null): the
        // setter, not the conversion, says whether it takes nothing.
        if (duk_is_null_or_undefined(ctx, index)) {
            out = ScriptData();
            return true;
        }
        // Gives null for a value that is no host object, which is reported through `why`; an
        // object of a closed document fails outright, without a trial of further alternatives.
        InterfacePtr<IScript> object = ScriptAt(ctx, index);
        if (!object) {
            why = "an object of the object model is expected";
            return false;
        }
        out.SetObject(object.get());
        return true;
    }
    const bool number = duk_is_number(ctx, index) != 0;
    const double value = number ? duk_get_number(ctx, index) : 0.0;
    switch (type.fType) {
        case kRecordType:
            return ToRecord(ctx, index, type, out, why);
        case kBooleanType:
            if (duk_is_boolean(ctx, index)) {
                out.SetBoolean(duk_get_boolean(ctx, index) != 0);
                return true;
            }
            why = "true or false is expected";
            return false;
        case kInt16Type:
        case kInt32Type:
        case kInt64Type:
            if (!number || !IsIntegral(value)) {
                why = "a whole number is expected";
                return false;
            }
            if (type.fType == kInt16Type)
                out.SetInt16(static_cast<int16>(value));
            else if (type.fType == kInt64Type)
                out.SetInt64(static_cast<int64>(value));
            else
                out.SetInt32(static_cast<int32>(value));
            return true;
        case kRealType:
        case kRealOrStringType:
            if (number) {
                out.SetDouble(value);
                return true;
            }
            // The text is passed on unread; whether it makes a usable number is left to the
            // provider.
            if (type.fType == kRealOrStringType && duk_is_string(ctx, index)) {
                out.SetPMString(StringAt(ctx, index));
                return true;
            }
            why = "a number is expected";
            return false;
        case kStringType:
        case kTextType:
        case kFileType:
            // A number is welcome as a text: 12 arrives as "12". Booleans and objects are refused,
            // although StringAt could convert them.
            if (!duk_is_string(ctx, index) && !number) {
                why = "a text is expected";
                return false;
            }
            if (type.fType == kFileType)
                out.SetFile(UTF8(StringAt(ctx, index)));
            else
                out.SetPMString(StringAt(ctx, index));
            return true;
        default:
            why = "the value's type is not one JavaScript gives";
            return false;
    }
}

// ---- Values to JavaScript

void PushScriptData(duk_context* ctx, const ScriptData& value, const TypeInfo& type);

const EnumScriptElement* EnumerationOf(const TypeInfo& type, ScriptID value)
{
    ScriptInfoManager& description = DescriptionOrFail();
    // The declared type decides if it is an enumeration. Otherwise, as with the untyped answers of
    // GetProperty, the first enumeration that has the value is used, so an ID found in two of them
    // shows under the first one's name.
    if (const EnumScriptElement* declared = description.FindEnum(type.fType)) return declared;
    for (const auto& enumeration : description.GetEnumElements())
        for (const EnumValue& candidate : enumeration->GetValues())
            if (candidate.fID == value) return enumeration.get();
    return nullptr;
}

// Pushes the same text that MakeEnumerations puts into the global objects, so a script can compare
// a property with SaveOptions.NO by ==. A value the enumeration lacks becomes undefined.
void PushEnumeration(duk_context* ctx, ScriptID value, const TypeInfo& type)
{
    if (const EnumScriptElement* enumeration = EnumerationOf(type, value))
        for (const EnumValue& candidate : enumeration->GetValues())
            if (candidate.fID == value) {
                duk_push_string(ctx, (MemberName(*enumeration, kEnumElementType) + "." + UTF8(candidate.fName)).c_str());
                return;
            }
    duk_push_undefined(ctx);
}

void PushRecord(duk_context* ctx, const ScriptRecordData& record, const TypeInfo& type)
{
    const ObjectScriptElement* object = DescriptionOrFail().FindObjectByElement(type.fRecordObject);
    duk_push_object(ctx);
    // fKeys and fValues run in parallel. A key the type lacks is left out, and an unknown record
    // type gives an empty object.
    for (size_t i = 0; object && i < record.fKeys.size(); ++i) {
        const PropertyScriptElement* property = object->FindProperty(record.fKeys[i]);
        if (!property) continue;
        PushScriptData(ctx, record.fValues[i], property->GetStorageType(object, 0));
        duk_put_prop_string(ctx, -2, MemberName(*property, kPropertyElementType).c_str());
    }
}

void PushScriptData(duk_context* ctx, const ScriptData& value, const TypeInfo& type)
{
    // The value's own type picks the case. The declared type serves to name enumerations and to
    // find a record's properties, also inside lists, so a plain number or text comes out right
    // whatever type was declared.
    switch (value.GetType()) {
        case ScriptData::kBoolean:
            duk_push_boolean(ctx, value.GetBoolean());
            return;
        case ScriptData::kInt32:
            duk_push_int(ctx, value.GetInt32());
            return;
        case ScriptData::kInt16:
        case ScriptData::kInt64: {
            // JavaScript numbers are doubles: 64-bit values up to 2^53 in size are exact, larger
            // ones may be rounded.
            int64 number = 0;
            if (value.GetType() == ScriptData::kInt16) {
                int16 small = 0;
                value.GetInt16(small);
                number = small;
            } else {
                value.GetInt64(number);
            }
            duk_push_number(ctx, static_cast<double>(number));
            return;
        }
        case ScriptData::kDouble:
            duk_push_number(ctx, value.GetDouble());
            return;
        case ScriptData::kString:
            PushString(ctx, value.GetPMString());
            return;
        case ScriptData::kFile: {
            std::string path;
            value.GetFile(path);
            PushString(ctx, PMString(path, PMString::kDontTranslateDuringCall));
            return;
        }
        case ScriptData::kList: {
            ScriptListData items;
            value.GetList(items);
            TypeInfo item = type;
            // List items are pushed as single values of the same declared type, the reverse of
            // ToList.
            item.fListForm = 1;
            duk_push_array(ctx);
            for (size_t i = 0; i < items.size(); ++i) {
                PushScriptData(ctx, items[i], item);
                duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
            }
            return;
        }
        case ScriptData::kObject: {
            // PushObject takes a reference of its own, so this one may end with the block.
            InterfacePtr<IScript> object(value.QueryObject());
            PushObject(ctx, object.get());
            return;
        }
        case ScriptData::kObjectList: {
            ScriptObjectListData objects;
            value.GetObjectList(objects);
            duk_push_array(ctx);
            duk_uarridx_t at = 0;
            for (const ScriptObjectData& object : objects) {
                PushObject(ctx, object.fObject);
                duk_put_prop_index(ctx, -2, at++);
            }
            return;
        }
        case ScriptData::kEnumeration: {
            ScriptID id = 0;
            value.GetEnumeration(id);
            PushEnumeration(ctx, id, type);
            return;
        }
        case ScriptData::kRecord: {
            ScriptRecordData record;
            value.GetRecord(record);
            PushRecord(ctx, record, type);
            return;
        }
        default:
            // A value of a type without a case above reads as undefined.
            duk_push_undefined(ctx);
            return;
    }
}

// ---- Members

// The type and member ScriptIDs the running function carries.
const ObjectScriptElement* MemberOfCurrentFunction(duk_context* ctx, ScriptID& member)
{
    // Reads the two IDs from the function object, which is how one C++ function serves many
    // members. They are resolved at each call, and the result is not null.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kTypeKey);
    duk_get_prop_string(ctx, -2, kMemberKey);
    const ObjectScriptElement* type = DescriptionOrFail().FindObject(static_cast<ScriptID>(duk_get_uint(ctx, -2)));
    member = static_cast<ScriptID>(duk_get_uint(ctx, -1));
    duk_pop_3(ctx);
    if (!type) Fail("the object model is not available");
    return type;
}

const ProviderPacket<PropertyScriptElement>& PropertyPacket(const ObjectScriptElement& type, ScriptID id)
{
    // Packets without a provider are passed over, as both callers use fProvider without a test.
    for (const auto& packet : type.Properties(1))
        if (packet.fElement->GetScriptID() == id && packet.fProvider) return packet;
    Fail("no such property");
}

duk_ret_t GetDescribedProperty(duk_context* ctx)
{
    ScriptID id = 0;
    const ObjectScriptElement* type = MemberOfCurrentFunction(ctx, id);
    const auto& packet = PropertyPacket(*type, id);
    ScriptObjects objects;
    // The list holds `this` alone, so the answer to read is number 0.
    objects.push_back(ThisScript(ctx));
    ScriptDOMRequest request;
    request.SetPropertyGet(packet.fElement->GetElementID());
    packet.fProvider->AccessPropertyOnObjects(id, request, objects);
    // A provider may leave the global error code set. The failure reaches the script as an
    // exception, so the code is cleared before the answer is examined; Fail would leave no later
    // chance.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const ScriptReturnData answer = request.GetNthReturnData(objects, 0);
    if (answer.GetErrorCode() != kSuccess)
        Fail(MemberName(*packet.fElement, kPropertyElementType) + ": " + UTF8(answer.GetErrorString()));
    PushScriptData(ctx, answer.fValue, packet.fElement->GetStorageType(type, 0));
    return 1;
}

// Converts first, then sends the put to the provider. The argument is at index 0, and the helpers
// called before its conversion leave the stack as they found it.
duk_ret_t SetDescribedProperty(duk_context* ctx)
{
    ScriptID id = 0;
    const ObjectScriptElement* type = MemberOfCurrentFunction(ctx, id);
    const auto& packet = PropertyPacket(*type, id);
    const std::string name = MemberName(*packet.fElement, kPropertyElementType);
    // Tested before the conversion, so a read-only property is refused as such even if the value
    // would not fit either.
    if (packet.fReadOnly) Fail(TypeName(type) + "." + name + " is read only");
    ScriptData value;
    std::string why;
    if (!ToScriptData(ctx, 0, packet.fElement->GetStorageType(type, 1), value, why)) Fail(name + ": " + why);
    ScriptObjects objects;
    objects.push_back(ThisScript(ctx));
    ScriptDOMRequest request;
    request.SetPropertySet(packet.fElement->GetElementID());
    // The `properties` record goes in as the request's record, where its provider finds several
    // values under their own keys. Any other value goes in under the property's ScriptID.
    if (id == kAllPropertiesProperty) {
        ScriptRecordData record;
        value.GetRecord(record);
        request.SetRecord(record);
    } else {
        request.AppendData(id, value);
    }
    packet.fProvider->AccessPropertyOnObjects(id, request, objects);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const ScriptReturnData answer = request.GetNthReturnData(objects, 0);
    // A provider may set a value without leaving an answer, so an answer is read only if there is
    // one.
    if (request.GetNumReturnData(objects) > 0 && answer.GetErrorCode() != kSuccess)
        Fail(name + ": " + UTF8(answer.GetErrorString()));
    return 0;
}

// The call's arguments in the request, one per parameter in order; a record goes in as the
// request's record. A parameter left out (or undefined) sends its default unless it may be
// left out.
void AppendArguments(duk_context* ctx, const std::vector<MethodParam>& parameters, const ObjectScriptElement* type,
                     const std::string& method, ScriptDOMRequest& request)
{
    // Must run while the stack holds nothing but the arguments, since their count and positions
    // are read from it. Arguments beyond the described parameters are passed over.
    const duk_idx_t given = duk_get_top(ctx);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const MethodParam& parameter = parameters[i];
        const duk_idx_t index = static_cast<duk_idx_t>(i);
        // undefined counts as left out; null does not and goes on to the conversion, where an
        // object parameter accepts it as nothing.
        if (index >= given || duk_is_undefined(ctx, index)) {
            if (!parameter.fOptional) request.AppendData(parameter.fID, parameter.fDefault);
            continue;
        }
        ScriptData value;
        std::string why;
        if (!ToScriptData(ctx, index, parameter.GetParamType(type), value, why))
            Fail(method + ": " + UTF8(parameter.fName) + ": " + why);
        if (value.GetType() == ScriptData::kRecord) {
            ScriptRecordData record;
            value.GetRecord(record);
            request.SetRecord(record);
            request.SetRecordFlag(1);
        } else {
            request.AppendData(parameter.fID, value);
        }
    }
}

duk_ret_t CallDescribedMethod(duk_context* ctx)
{
    ScriptID id = 0;
    const ObjectScriptElement* type = MemberOfCurrentFunction(ctx, id);
    // The first method with the ID is used. The conversion of the arguments comes before the
    // provider is called, so an unfit argument fails with nothing done.
    for (const auto& packet : type->Methods(1)) {
        if (packet.fElement->GetScriptID() != id) continue;
        const std::string name = MemberName(*packet.fElement, kMethodElementType);
        InterfacePtr<IScript> object = ThisScript(ctx);
        // This method is answered here through IScriptDOMUtils, so it stands before the test that
        // requires a provider.
        if (packet.fElement->GetElementID() == kToSpecifierMethodElement) {
            Utils<IScriptDOMUtils> dom;
            PushString(ctx, dom ? dom->GetObjectAsText(object.get(), EngineContext(), kScriptTextDefaultForm)
                                : PMString());
            return 1;
        }
        if (!packet.fProvider) Fail("no such method");
        ScriptDOMRequest request;
        AppendArguments(ctx, packet.fElement->GetParameters(type), type, name, request);
        request.SetMethodCall(packet.fElement->GetElementID());
        ScriptObjects objects;
        objects.push_back(std::move(object));
        packet.fProvider->HandleMethodOnObjects(id, request, objects);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // A provider has to leave an answer even when it has nothing to tell; none at all is
        // reported as a failure.
        if (request.GetNumReturnData(objects) < 1) Fail(name + ": the method gave no answer");
        const ScriptReturnData answer = request.GetNthReturnData(objects, 0);
        if (answer.GetErrorCode() != kSuccess) Fail(name + ": " + UTF8(answer.GetErrorString()));
        PushScriptData(ctx, answer.fValue, packet.fElement->GetResultType());
        return 1;
    }
    Fail("no such method");
}

// ---- Collections: arrays of their items, with the collection's functions

ScriptCollectionProvider* CollectionOf(const ObjectScriptElement& parent, const ObjectScriptElement& item)
{
    // A child entry whose provider is of another class does not end the search. Null means the
    // parent has no collection of that item type.
    for (const ChildPacket& packet : parent.Children())
        if (packet.fChild == item.GetElementID())
            if (auto* collection = dynamic_cast<ScriptCollectionProvider*>(packet.fProvider.get())) return collection;
    return nullptr;
}

// The collection `this` is: its parent and its items' type.
InterfacePtr<IScript> CollectionParent(duk_context* ctx, const ObjectScriptElement*& itemType)
{
    duk_push_this(ctx);
    // Reads the keys GetDescribedCollection puts on the array. A missing parent key gives null
    // from ScriptAt and ends in the message below, while a parent in a closed document fails
    // inside ScriptAt.
    duk_get_prop_string(ctx, -1, kItemTypeKey);
    itemType = DescriptionOrFail().FindObject(static_cast<ScriptID>(duk_get_uint(ctx, -1)));
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, kParentKey);
    InterfacePtr<IScript> parent = ScriptAt(ctx, -1);
    duk_pop_2(ctx);
    if (!itemType || !parent) Fail("the collection no longer exists");
    return parent;
}

std::string CollectionName(const ObjectScriptElement& itemType)
{
    return UTF8(itemType.GetCollectionInfo().GetFormattedName(0, EngineContext()));
}

// One item of the collection by a specifier; undefined when there is none.
duk_ret_t PushItem(duk_context* ctx, SpecifierForm form, const ScriptData& data)
{
    // Asks the provider at the time of the call, so it finds items added after the array was made,
    // which the array's own elements do not show. A lookup that finds nothing is no error: a
    // script can test the result of itemByName for undefined.
    const ObjectScriptElement* itemType = nullptr;
    InterfacePtr<IScript> parent = CollectionParent(ctx, itemType);
    const ObjectScriptElement* parentType = TypeOf(parent.get());
    ScriptCollectionProvider* collection = parentType ? CollectionOf(*parentType, *itemType) : nullptr;
    if (!collection) Fail("the collection no longer exists");
    ScriptDOMRequest request;
    request.SetParentElement(parentType->GetScriptID());
    request.SetTarget(itemType->GetScriptID(), form, data);
    collection->GetObject(request, parent.get());
    const ScriptReturnData answer = request.GetNthReturnData(parent.get(), 0);
    if (answer.GetErrorCode() != kSuccess) {
        duk_push_undefined(ctx);
        return 1;
    }
    PushScriptData(ctx, answer.fValue, TypeInfo(itemType->GetElementID()));
    return 1;
}

// item(n) counts from 0 (a negative n from the end); item(name) as itemByName.
duk_ret_t CollectionItem(duk_context* ctx)
{
    if (duk_is_number(ctx, 0)) {
        const double index = duk_get_number(ctx, 0);
        if (!IsIntegral(index)) Fail("item takes a whole number or a name");
        const int32 position = static_cast<int32>(index);
        // The index form counts from 1, and negative positions count from the end: item(0) asks
        // for 1, item(2) for 3, and item(-1) stays -1, the last item.
        return PushItem(ctx, kFormIndex, ScriptData::Int32(position >= 0 ? position + 1 : position));
    }
    // Whatever is not a number is taken by its text, so item(true) looks for an item named "true".
    return PushItem(ctx, kFormName, ScriptData::String(StringAt(ctx, 0)));
}

duk_ret_t CollectionItemByName(duk_context* ctx)
{
    return PushItem(ctx, kFormName, ScriptData::String(StringAt(ctx, 0)));
}

duk_ret_t CollectionItemByID(duk_context* ctx)
{
    if (!duk_is_number(ctx, 0) || !IsIntegral(duk_get_number(ctx, 0))) Fail("itemByID takes a whole number");
    return PushItem(ctx, kFormID, ScriptData::Int32(static_cast<int32>(duk_get_number(ctx, 0))));
}

duk_ret_t CollectionFirstItem(duk_context* ctx)
{
    return PushItem(ctx, kFormFirst, ScriptData());
}

duk_ret_t CollectionLastItem(duk_context* ctx)
{
    return PushItem(ctx, kFormLast, ScriptData());
}

// Serves add and count. The parent and item type come from `this`, the arguments from the stack by
// the description of the collection method, and DoCollectionMethod does the work.
duk_ret_t CollectionMethod(duk_context* ctx, ScriptID method)
{
    const ObjectScriptElement* itemType = nullptr;
    InterfacePtr<IScript> parent = CollectionParent(ctx, itemType);
    Utils<IScriptDOMUtils> dom;
    const std::string name = CollectionName(*itemType) + (method == kAddCollectionMethod ? ".add" : ".count");
    ScriptDOMRequest request;
    for (const auto& element : itemType->CollectionMethods())
        if (element->GetScriptID() == method)
            AppendArguments(ctx, element->GetParameters(itemType), itemType, name, request);
    if (!dom || dom->DoCollectionMethod(parent.get(), itemType->GetScriptID(), method, request) != kSuccess) {
        // Cleared before Fail, which does not return; the message comes from the request, not from
        // the global code.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        Fail(name + ": " + UTF8(request.GetErrorString()));
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The item type is declared for both methods. That does no harm to count, because
    // PushScriptData goes by the type of the value itself.
    PushScriptData(ctx, request.GetNthReturnData(parent.get(), 0).fValue, TypeInfo(itemType->GetElementID()));
    return 1;
}

duk_ret_t CollectionAdd(duk_context* ctx)
{
    return CollectionMethod(ctx, kAddCollectionMethod);
}

duk_ret_t CollectionCount(duk_context* ctx)
{
    return CollectionMethod(ctx, kCountCollectionMethod);
}

// Puts the function on the object at the top of the stack as an ordinary enumerable property, so
// for...in over a collection visits "add", "count" and the rest besides the indexes.
void PutFunction(duk_context* ctx, const char* name, duk_c_function function, duk_idx_t argumentCount)
{
    duk_push_c_function(ctx, function, argumentCount);
    duk_put_prop_string(ctx, -2, name);
}

// The collection of `this` of the items' type the getter carries.
duk_ret_t GetDescribedCollection(duk_context* ctx)
{
    ScriptID child = 0;
    const ObjectScriptElement* type = MemberOfCurrentFunction(ctx, child);
    // The member ID of a collection getter names the child type, so it is looked up as an object
    // type.
    const ObjectScriptElement* itemType = DescriptionOrFail().FindObject(child);
    ScriptCollectionProvider* collection = itemType ? CollectionOf(*type, *itemType) : nullptr;
    InterfacePtr<IScript> parent = ThisScript(ctx);
    if (!collection) Fail("no such collection");
    duk_push_array(ctx);
    duk_uarridx_t index = 0;
    // The array is filled anew at each read, with one JavaScript object per item. A script that
    // loops over a long collection does better to keep it in a variable. Without fItems the array
    // is empty.
    for (const auto& item : collection->fItems ? collection->fItems(parent.get()) : ScriptObjects()) {
        PushObject(ctx, item.get());
        duk_put_prop_index(ctx, -2, index++);
    }
    // The parent is kept as its JavaScript object, so the host object behind it stays referenced
    // for as long as the array lives.
    duk_push_this(ctx);
    duk_put_prop_string(ctx, -2, kParentKey);
    duk_push_uint(ctx, child);
    duk_put_prop_string(ctx, -2, kItemTypeKey);
    PutFunction(ctx, "add", &Guarded<CollectionAdd>, DUK_VARARGS);
    PutFunction(ctx, "count", &Guarded<CollectionCount>, 0);
    PutFunction(ctx, "item", &Guarded<CollectionItem>, 1);
    PutFunction(ctx, "itemByName", &Guarded<CollectionItemByName>, 1);
    PutFunction(ctx, "itemByID", &Guarded<CollectionItemByID>, 1);
    PutFunction(ctx, "firstItem", &Guarded<CollectionFirstItem>, 0);
    PutFunction(ctx, "lastItem", &Guarded<CollectionLastItem>, 0);
    return 1;
}

// ---- Plug-in properties by their four-character codes

// A four-character code ("TBpi") as the script ID it spells.
bool ScriptIDOf(const std::string& code, ScriptID& id)
{
    if (code.size() != 4) return false;
    id = 0;
    // The first character ends in the highest byte: "TBpi" gives 0x54, then 0x5442, 0x544270 and
    // at last 0x54427069.
    for (const char c : code) id = (id << 8) | static_cast<unsigned char>(c);
    return true;
}

ScriptID PropertyArgument(duk_context* ctx)
{
    // duk_require_string raises its own error for a value that is not a string, by a long jump.
    // GetProperty and SetProperty therefore call this first, while they hold no C++ object it
    // could pass over.
    const std::string code = duk_require_string(ctx, 0);
    ScriptID id = 0;
    if (!ScriptIDOf(code, id)) throw ScriptError{DUK_ERR_RANGE_ERROR, "a property code has four characters"};
    return id;
}

// Plug-in properties travel as texts, numbers, booleans and lists of them.
ScriptData PlainDataAt(duk_context* ctx, duk_idx_t index)
{
    index = duk_normalize_index(ctx, index);
    if (duk_is_boolean(ctx, index)) return ScriptData::Boolean(duk_get_boolean(ctx, index) != 0);
    if (duk_is_number(ctx, index)) {
        const double number = duk_get_number(ctx, index);
        // JavaScript has one number type, so the value decides: 12 and 12.0 both go as an int32,
        // 12.5 goes as a double. A whole number outside the int32 range goes as a double too.
        return IsIntegral(number) ? ScriptData::Int32(static_cast<int32>(number)) : ScriptData::Double(number);
    }
    if (duk_is_array(ctx, index)) {
        ScriptListData items;
        const duk_size_t count = duk_get_length(ctx, index);
        for (duk_size_t i = 0; i < count; ++i) {
            duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
            // Lists may hold lists; each item is converted by the same rules and popped before the
            // next.
            items.push_back(PlainDataAt(ctx, -1));
            duk_pop(ctx);
        }
        return ScriptData::List(items);
    }
    // null and undefined become an empty value. What is left goes as its text, a plain object
    // included.
    if (duk_is_null_or_undefined(ctx, index)) return ScriptData();
    return ScriptData::String(StringAt(ctx, index));
}

// Turns a failed access into a script error. Callers clear the global error code first and pass
// the code they got, and an error without a text still gets a message.
[[noreturn]] void ThrowAccessError(ErrorCode code, const std::string& property)
{
    if (code == kScriptPropertyNotFoundErr) Fail("no such property");
    const std::string text = UTF8(ErrorUtils::PMGetErrorString(code));
    Fail("property " + property + ": " + (text.empty() ? "the request failed" : text));
}

InterfacePtr<IScriptRequestData> NewRequest()
{
    return InterfacePtr<IScriptRequestData>(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
}

duk_ret_t GetProperty(duk_context* ctx)
{
    const ScriptID property = PropertyArgument(ctx);
    // Cannot be null here, as PropertyArgument has already required a string.
    const std::string code = duk_get_string(ctx, 0);
    InterfacePtr<IScript> script = ThisScript(ctx);
    InterfacePtr<IScriptRequestData> request(NewRequest());
    Utils<IScriptUtils> utils;
    if (!request || !utils) ThrowAccessError(kScriptPropertyNotFoundErr, code);
    request->SetPropertyGet(property);
    const ErrorCode result = utils->AccessProperty(script, property, request);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ThrowAccessError(result, code);
    }
    if (request->GetReturnDataCount() == 0) {
        // Success without any return data reads as undefined.
        duk_push_undefined(ctx);
        return 1;
    }
    PushScriptData(ctx, request->GetNthReturnData(0), TypeInfo());
    return 1;
}

duk_ret_t SetProperty(duk_context* ctx)
{
    const ScriptID property = PropertyArgument(ctx);
    const std::string code = duk_get_string(ctx, 0);
    // The value, `this` and the request are dealt with before the command sequence begins. Each of
    // them can fail, and a failure after the beginning would leave the sequence open.
    const ScriptData value = PlainDataAt(ctx, 1);
    InterfacePtr<IScript> script = ThisScript(ctx);
    InterfacePtr<IScriptRequestData> request(NewRequest());
    Utils<IScriptUtils> utils;
    if (!request || !utils) ThrowAccessError(kScriptPropertyNotFoundErr, code);
    request->SetPropertyPut(property, value);
    // However many commands the provider processes, the user undoes the put as one step,
    // and a put that fails leaves nothing of what it began.
    IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
    if (step) step->SetName(PMString("Set Script Property", PMString::kDontTranslateDuringCall));
    const ErrorCode result = utils->AccessProperty(script, property, request);
    if (result != kSuccess) {
        // The abort comes first, then the error code is cleared, and the throw stands last because
        // it does not return.
        CmdUtils::AbortCommandSequence(step);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ThrowAccessError(result, code);
    }
    CmdUtils::EndCommandSequence(step);
    return 0;
}

// ---- Building the objects

void DefineMember(duk_context* ctx, const std::string& name, duk_c_function getter, duk_c_function setter,
                  ScriptID type, ScriptID member)
{
    // Pushes a function and hangs the two IDs on it, where MemberOfCurrentFunction finds them.
    // Getter and setter each get their own copy.
    const auto push = [&](duk_c_function function, duk_idx_t arguments) {
        duk_push_c_function(ctx, function, arguments);
        duk_push_uint(ctx, type);
        duk_put_prop_string(ctx, -2, kTypeKey);
        duk_push_uint(ctx, member);
        duk_put_prop_string(ctx, -2, kMemberKey);
    };
    duk_push_string(ctx, name.c_str());
    push(getter, 0);
    duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE;
    // Collections pass a null setter and are defined with a getter alone.
    if (setter) {
        push(setter, 1);
        flags |= DUK_DEFPROP_HAVE_SETTER;
    }
    // Counted from the top, the object lies below the name and the getter, at -3, or at -4 when a
    // setter lies above them. The definition takes these off the stack and leaves the object on
    // top.
    duk_def_prop(ctx, setter ? -4 : -3, flags);
}

void DefineMethod(duk_context* ctx, const std::string& name, ScriptID type, ScriptID member)
{
    // With DUK_VARARGS the stack holds just what the script passed, so AppendArguments can tell a
    // missing argument by the count.
    duk_push_c_function(ctx, &Guarded<CallDescribedMethod>, DUK_VARARGS);
    duk_push_uint(ctx, type);
    duk_put_prop_string(ctx, -2, kTypeKey);
    duk_push_uint(ctx, member);
    duk_put_prop_string(ctx, -2, kMemberKey);
    duk_put_prop_string(ctx, -2, name.c_str());
}

// The members of `type` on the object on top of the stack: its properties (set where they
// may be, refused by name where not), methods and collections.
void DefineMembers(duk_context* ctx, const ScriptInfoManager& description, const ObjectScriptElement& type)
{
    const ScriptID id = type.GetScriptID();
    // Read-only properties get the setter too, so that an assignment meets SetDescribedProperty
    // and its message with the type and property name.
    for (const auto& packet : type.Properties(1))
        DefineMember(ctx, MemberName(*packet.fElement, kPropertyElementType), &Guarded<GetDescribedProperty>,
                     &Guarded<SetDescribedProperty>, id, packet.fElement->GetScriptID());
    for (const auto& packet : type.Methods(1))
        DefineMethod(ctx, MemberName(*packet.fElement, kMethodElementType), id, packet.fElement->GetScriptID());
    // A child type without collection information, or unknown to the description, has no name to
    // appear under and is passed over.
    for (const ChildPacket& packet : type.Children())
        if (const auto* child = description.FindObjectByElement(packet.fChild);
            child && child->GetCollectionInfo().GetScriptID() != 0)
            DefineMember(ctx, CollectionName(*child), &Guarded<GetDescribedCollection>, nullptr, id,
                         child->GetScriptID());
}

// The prototypes live in the heap's stash under the type's name: one per object type of the
// description that stands for a stored object (documents and what they hold).
void MakePrototypes(duk_context* ctx, const ScriptInfoManager& description)
{
    duk_push_global_stash(ctx);
    for (const auto& type : description.GetObjectElements()) {
        const ScriptID id = type->GetScriptID();
        // Install puts the application's members on `app` itself, so a prototype would have no
        // use. Cells get none either.
        if (id == kApplicationObjectScriptElement || id == kCellObjectScriptElement) continue;
        duk_push_object(ctx);
        DefineMembers(ctx, description, *type);
        // Besides the described members, each prototype gets the two functions that reach plug-in
        // properties by code; `app` does not get them.
        PutFunction(ctx, "getProperty", &Guarded<GetProperty>, 1);
        PutFunction(ctx, "setProperty", &Guarded<SetProperty>, 2);
        duk_put_prop_string(ctx, -2, TypeName(type.get()).c_str());
    }
    duk_pop(ctx);
}

// Each enumeration as a global object of its values' texts: SaveOptions.NO is "SaveOptions.NO".
void MakeEnumerations(duk_context* ctx, const ScriptInfoManager& description)
{
    duk_push_global_object(ctx);
    for (const auto& enumeration : description.GetEnumElements()) {
        const std::string name = MemberName(*enumeration, kEnumElementType);
        duk_push_object(ctx);
        for (const EnumValue& value : enumeration->GetValues()) {
            // The text is the form ToEnumeration accepts and PushEnumeration gives, so a value can
            // make the trip both ways.
            duk_push_string(ctx, (name + "." + UTF8(value.fName)).c_str());
            duk_put_prop_string(ctx, -2, UTF8(value.fName).c_str());
        }
        duk_put_prop_string(ctx, -2, name.c_str());
    }
    duk_pop(ctx);
}

// print(...): its arguments as text, separated by spaces, as one line of the script output.
duk_ret_t Print(duk_context* ctx)
{
    // Without arguments an empty line is written. Objects and numbers are printed by their text,
    // through StringAt.
    const duk_idx_t count = duk_get_top(ctx);
    PMString line;
    for (duk_idx_t i = 0; i < count; ++i) {
        if (i > 0) line.Append(" ");
        line.Append(StringAt(ctx, i));
    }
    ScriptOutput::WriteLine(line);
    return 0;
}

}  // namespace

// To be called once `app` is an object on the global object of the heap, since its members are
// added to that object. The steps follow each other: prototypes and enumerations, then the mark
// and members of `app`, then its proxy.
void Install(duk_context* ctx)
{
    duk_push_global_object(ctx);
    // Put in place before the description is asked for, so print is there even when the object
    // model is not.
    PutFunction(ctx, "print", &Guarded<Print>, DUK_VARARGS);
    duk_pop(ctx);
    ScriptInfoManager* description = Description();
    if (!description) return;
    MakePrototypes(ctx, *description);
    MakeEnumerations(ctx, *description);
    const ObjectScriptElement* application = description->FindObject(kApplicationObjectScriptElement);
    if (!application) return;
    duk_push_global_object(ctx);
    duk_get_prop_string(ctx, -1, "app");
    // The mark has to be there before GuardMembers, which copies it to the proxy.
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, kApplicationKey);
    // The members go on before the proxy is made. DefineMethod uses a plain put, which the proxy's
    // trap would refuse for a name not yet there; for the same reason a name added to `app` after
    // Install is refused.
    DefineMembers(ctx, *description, *application);
    GuardMembers(ctx);
    // The proxy takes the place of the plain object, so scripts and PushObject get the guarded
    // `app` from here on.
    duk_put_prop_string(ctx, -2, "app");
    duk_pop(ctx);
}

}  // namespace JavaScriptObjects
