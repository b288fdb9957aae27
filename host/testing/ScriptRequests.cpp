#include "testing/ScriptRequests.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/IScriptUtils.h"

namespace {

ScriptRequests::Answer Access(IScript* script, ScriptID property, const ScriptData* put)
{
    ScriptRequests::Answer answer;
    InterfacePtr<IScriptRequestData> request(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
    Utils<IScriptUtils> utils;
    if (!script || !request || !utils) return answer;
    if (put)
        request->SetPropertyPut(property, *put);
    else
        request->SetPropertyGet(property);
    answer.fCode = utils->AccessProperty(script, property, request);
    answer.fValues = request->GetReturnDataCount();
    if (answer.fValues == 1) answer.fValue = request->GetNthReturnData(0);
    answer.fReported = request->GetErrorReport(property);
    return answer;
}

}  // namespace

namespace ScriptRequests {

Answer Get(const UIDRef& object, ScriptID property)
{
    return Access(InterfacePtr<IScript>(object, IID_ISCRIPT).get(), property, nullptr);
}

Answer Put(const UIDRef& object, ScriptID property, const ScriptData& value)
{
    return Access(InterfacePtr<IScript>(object, IID_ISCRIPT).get(), property, &value);
}

namespace {

InterfacePtr<IScript> TextObject(const UIDRef& story, int32 start, int32 length)
{
    InterfacePtr<IScriptTextRange> range(
        static_cast<IScriptTextRange*>(CreateObject(kTextScriptBoss, IID_ISCRIPTTEXTRANGE)));
    if (!range) return InterfacePtr<IScript>();
    range->Set(story, start, length);
    return InterfacePtr<IScript>(range, IID_ISCRIPT);
}

}  // namespace

Answer GetText(const UIDRef& story, int32 start, int32 length, ScriptID property)
{
    return Access(TextObject(story, start, length).get(), property, nullptr);
}

Answer PutText(const UIDRef& story, int32 start, int32 length, ScriptID property, const ScriptData& value)
{
    return Access(TextObject(story, start, length).get(), property, &value);
}

}  // namespace ScriptRequests
