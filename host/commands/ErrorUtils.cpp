#include "commands/ErrorUtils.h"

#include "commands/ErrorStringServiceRegistry.h"

namespace {

struct GlobalError {
    ErrorCode fCode = kSuccess;
    PMString fMessage;
};

// Never destroyed: a host quitting from an exit handler still resets the error after the
// statics made since it started have gone.
GlobalError& Global()
{
    static GlobalError& error = *new GlobalError;
    return error;
}

}  // namespace

namespace ErrorUtils {

void PMSetGlobalErrorCode(ErrorCode code, const PMString* message)
{
    Global().fCode = code;
    Global().fMessage = (message && code != kSuccess) ? *message : PMString();
}

ErrorCode PMGetGlobalErrorCode()
{
    return Global().fCode;
}

PMString PMGetGlobalErrorString()
{
    return Global().fMessage;
}

PMString PMGetErrorString(ErrorCode code)
{
    if (code == kSuccess) return PMString();
    return ErrorStringServiceRegistry::Get().LookUp(code);
}

}  // namespace ErrorUtils
