#pragma once
// Script paths mapped to C++ callbacks, for tests and the host program: a mapped path
// runs its callback in place of any engine, whatever its extension, whether or not the
// file exists. The map is emptied at every start of the object model.

#include "base/BaseTypes.h"
#include "base/IDFile.h"

#include <functional>

class RunScriptParams;

namespace ScriptCallbacks {

// The callback answers the run's code. It may set the run's request data itself; a
// callback that answers kSuccess without doing so leaves empty request data.
using Callback = std::function<ErrorCode(const IDFile& script, RunScriptParams& params)>;

void Map(const IDFile& script, Callback callback);
void Unmap(const IDFile& script);
void Clear();
bool16 IsMapped(const IDFile& script);
// kFailure when `script` is not mapped.
ErrorCode Run(const IDFile& script, RunScriptParams& params);

}  // namespace ScriptCallbacks
