#pragma once
// The global error state: how a failure crosses host boundaries. A command fails by
// leaving a non-zero code at the end of its Do; whoever handles a failure sets the code
// back to kSuccess. Main thread only.

#include "base/BaseTypes.h"
#include "base/PMString.h"

namespace ErrorUtils {
// Sets the code and the message that goes with it (none when `message` is null).
// kSuccess clears both.
void PMSetGlobalErrorCode(ErrorCode code, const PMString* message = nullptr);
ErrorCode PMGetGlobalErrorCode();
// The message set with the current code; empty when none was given.
PMString PMGetGlobalErrorString();
// The string key the registered error-string services give `code` (translatable, not yet
// translated); empty when no service knows the code.
PMString PMGetErrorString(ErrorCode code);
}  // namespace ErrorUtils

// Puts the global error code and its message back as they were when it was made, at the end
// of its scope: work that may fail on the way (a move whose failure is judged by its own
// result) then leaves a failure the caller is handling, or a success, as it found it.
class GlobalErrorStatePreserver {
public:
    GlobalErrorStatePreserver()
        : fCode(ErrorUtils::PMGetGlobalErrorCode()), fMessage(ErrorUtils::PMGetGlobalErrorString())
    {
    }
    ~GlobalErrorStatePreserver() { ErrorUtils::PMSetGlobalErrorCode(fCode, fMessage.empty() ? nullptr : &fMessage); }
    GlobalErrorStatePreserver(const GlobalErrorStatePreserver&) = delete;
    GlobalErrorStatePreserver& operator=(const GlobalErrorStatePreserver&) = delete;

private:
    ErrorCode fCode;
    PMString fMessage;
};
