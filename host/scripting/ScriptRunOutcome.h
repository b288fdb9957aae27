#pragma once
// How every runner ends a run, so that all runners leave the same traces.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "scripting/ScriptData.h"

#include <vector>

class RunScriptParams;

namespace ScriptRunOutcome {

// A run that ended normally: its return values become the run's request data.
ErrorCode Succeeded(RunScriptParams& params, const std::vector<ScriptData>& returnValues);

// A failed run: the code, the message and the line go into the run parameters and the
// message, as shown text, with the code into the global error state; when the parameters
// ask for it and `mayAskUser`, the user sees it in an error alert. Answers `code`.
ErrorCode Failed(RunScriptParams& params, ErrorCode code, const PMString& message, int32 line, bool mayAskUser);

}  // namespace ScriptRunOutcome
