#pragma once
// The outcome of a script run: its code (0 when the script ran and reported no error),
// the message that goes with it, and the script's return values.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "scripting/ScriptData.h"

class TBScriptEventResult {
public:
    TBScriptEventResult() = default;
    // The result of a run that failed to start.
    TBScriptEventResult(int32 code, const PMString& message) : fCode(code), fMessage(message) {}

    int32 fCode = 0;
    PMString fMessage;
    K2Vector<ScriptData> fReturnValues;
};
