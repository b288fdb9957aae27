#include "TBScriptProvider.h"

#include "ITBPageItemData.h"
#include "TBID.h"

#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScript.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/ScriptObject.h"

REGISTER_IMPLEMENTATION(TBScriptProvider, kTBScriptProviderImpl)

namespace {

// 'TBpi': the tag data of a page item.
constexpr ScriptID kTBPageItemDataProperty = 0x54427069;

// The strings of a put's list, up to the first value that is not a string; a value that is
// no list gives none.
K2Vector<PMString> ReadStrings(ScriptID property, const IScriptRequestData* request)
{
    K2Vector<PMString> strings;
    ScriptData value;
    ScriptListData list;
    if (request->ExtractRequestData(property, value) != kSuccess || value.GetList(list) != kSuccess) return strings;
    for (const ScriptData& element : list) {
        PMString text;
        if (element.GetPMString(text) != kSuccess) break;
        strings.push_back(text);
    }
    return strings;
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
        // An unreadable value reaches the tag as an empty list, which clears it, as a script
        // that puts nothing asks.
        const K2Vector<PMString> strings = ReadStrings(property, request);
        if (tag) tag->ScriptingIn(strings);
        return kSuccess;
    }
    if (!request->IsPropertyGet()) return kFailure;
    K2Vector<PMString> strings;
    if (tag) tag->ScriptingOut(strings);
    ScriptListData list;
    for (const PMString& text : strings) list.push_back(ScriptData::String(text));
    request->AppendReturnData(object, property, ScriptData::List(list));
    return kSuccess;
}
