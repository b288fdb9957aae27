#pragma once
// How to run one script, and what the run left: the caller sets the flags, the runner
// fills in the script's answer (request data) when the script ended normally, or its
// error (code, message, line) when it failed.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptRequestData.h"

class RunScriptParams {
public:
    RunScriptParams() = default;

    // Shows the script's error to the user (an error alert) when the run fails, unless
    // the engine's preferences say never to interact.
    void SetShowErrorAlert(bool16 show) { fShowErrorAlert = show; }
    bool16 GetShowErrorAlert() const { return fShowErrorAlert; }
    // Asked for the script debugger. The headless host has none: the wish is kept so that
    // runners and tests can see it, and the script runs as usual.
    void SetInvokeDebugger(bool16 invoke) { fInvokeDebugger = invoke; }
    bool16 GetInvokeDebugger() const { return fInvokeDebugger; }

    // After a run that ended normally: the script's answer (one reference); null otherwise.
    void SetScriptRequestData(IScriptRequestData* data);
    IScriptRequestData* QueryScriptRequestData() const;

    // After a failed run: its code, the message and the script line (0 when unknown).
    void SetScriptError(ErrorCode code, const PMString& message, int32 line);
    ErrorCode GetErrorCode() const { return fErrorCode; }
    const PMString& GetErrorMessage() const { return fErrorMessage; }
    int32 GetErrorLine() const { return fErrorLine; }

private:
    bool16 fShowErrorAlert = kFalse;
    bool16 fInvokeDebugger = kFalse;
    InterfacePtr<IScriptRequestData> fRequestData;
    ErrorCode fErrorCode = kSuccess;
    PMString fErrorMessage;
    int32 fErrorLine = 0;
};
