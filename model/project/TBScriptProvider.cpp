#include "TBScriptProvider.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "TBID.h"

#include "base/K2Vector.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/ScriptObject.h"

REGISTER_IMPLEMENTATION(TBScriptProvider, kTBScriptProviderImpl)

namespace {

// 'TBpi': the tag data of a page item.
constexpr ScriptID kTBPageItemDataProperty = 0x54427069;

// The strings of a put's list; false for a value that is no list or holds a value that is
// no string.
bool ReadPageItemDataStrings(ScriptID property, const IScriptRequestData* request, K2Vector<PMString>& strings)
{
    ScriptData value;
    ScriptListData list;
    if (request->ExtractRequestData(property, value) != kSuccess || value.GetList(list) != kSuccess) return false;
    for (const ScriptData& element : list) {
        PMString text;
        if (element.GetPMString(text) != kSuccess) return false;
        strings.push_back(text);
    }
    return true;
}

// Clearing moves the placed count and is undone like any other change of the tag.
ErrorCode ClearPageItemData(IScript* object)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> clear(commands ? commands->QueryClearPageItemDataCmd(::GetUIDRef(object)) : nullptr);
    if (!clear) return kFailure;
    return commands->ProcessCommand(clear.get()) == kSuccess ? kSuccess : kFailure;
}

}  // namespace

ErrorCode TBScriptProvider::AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    if (property == kTBPageItemDataProperty) return AccessPageItemDataProperty(property, request, object);
    return kScriptPropertyNotFoundErr;
}

ErrorCode TBScriptProvider::AccessPageItemDataProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    if (!request || !object || object->GetObjectType() != kPageItemObjectScriptElement)
        return kScriptPropertyNotFoundErr;
    InterfacePtr<ITBPageItemData> tag(object, IID_ITBPAGEITEMDATA);
    if (request->IsPropertyPut()) {
        // A value the tag cannot take is refused whole: read as far as it goes, it would
        // clear the tag or set part of it.
        K2Vector<PMString> strings;
        if (!ReadPageItemDataStrings(property, request, strings)) return kScriptWrongTypeErr;
        if (!tag) return kSuccess;
        if (strings.empty()) return ClearPageItemData(object);
        return tag->ScriptingIn(strings) ? kSuccess : kScriptWrongTypeErr;
    }
    if (!request->IsPropertyGet()) return kFailure;
    K2Vector<PMString> strings;
    if (tag) tag->ScriptingOut(strings);
    ScriptListData list;
    for (const PMString& text : strings) list.push_back(ScriptData::String(text));
    request->AppendReturnData(object, property, ScriptData::List(list));
    return kSuccess;
}
