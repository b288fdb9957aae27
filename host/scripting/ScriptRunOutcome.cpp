/*
 * Turns the end of a script run into state its caller can read. Succeeded wraps the return values
 * in a new request data object for the run parameters, and falls back to Failed when that object
 * cannot be made.
 */
#include "ScriptRunOutcome.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/RunScriptParams.h"
#include "user/CAlert.h"

namespace ScriptRunOutcome {

ErrorCode Succeeded(RunScriptParams& params, const std::vector<ScriptData>& returnValues)
{
    InterfacePtr<IScriptRequestData> data(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
    // The last argument keeps this failure out of an alert, even when the parameters ask for one.
    if (!data) return Failed(params, kFailure, PMString("The script's answer could not be kept."), 0, false);
    for (const ScriptData& value : returnValues) data->AppendReturnData(value);
    params.SetScriptRequestData(data);
    return kSuccess;
}

ErrorCode Failed(RunScriptParams& params, ErrorCode code, const PMString& message, int32 line, bool mayAskUser)
{
    // A failed run must not answer kSuccess, so that code becomes kFailure before it reaches the
    // parameters, the global state and the caller.
    if (code == kSuccess) code = kFailure;
    PMString shown(message);
    shown.SetTranslatable(kFalse);
    params.SetScriptError(code, shown, line);
    ErrorUtils::PMSetGlobalErrorCode(code, &shown);
    if (params.GetShowErrorAlert() && mayAskUser) CAlert::ErrorAlert(shown);
    return code;
}

}  // namespace ScriptRunOutcome
