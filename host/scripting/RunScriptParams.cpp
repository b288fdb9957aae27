/*
 * Carries a script's request data in and its error out; QueryScriptRequestData adds a reference,
 * which the caller must release when the result is not null.
 */
#include "scripting/RunScriptParams.h"

void RunScriptParams::SetScriptRequestData(IScriptRequestData* data)
{
    fRequestData = InterfacePtr<IScriptRequestData>(data, IID_ISCRIPTREQUESTDATA);
}

IScriptRequestData* RunScriptParams::QueryScriptRequestData() const
{
    if (fRequestData) fRequestData->AddRef();
    return fRequestData.get();
}

void RunScriptParams::SetScriptError(ErrorCode code, const PMString& message, int32 line)
{
    fErrorCode = code;
    fErrorMessage = message;
    fErrorLine = line;
}
