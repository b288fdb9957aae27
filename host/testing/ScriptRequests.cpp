#include "testing/ScriptRequests.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptUtils.h"

namespace {

ScriptRequests::Answer Access(const UIDRef& object, ScriptID property, const ScriptData* put)
{
    ScriptRequests::Answer answer;
    InterfacePtr<IScript> script(object, IID_ISCRIPT);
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
    return Access(object, property, nullptr);
}

Answer Put(const UIDRef& object, ScriptID property, const ScriptData& value)
{
    return Access(object, property, &value);
}

}  // namespace ScriptRequests
