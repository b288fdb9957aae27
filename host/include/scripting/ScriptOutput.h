#pragma once
// Where scripts print: every line a script writes (JavaScript `print`, the rows a Lua run
// printed) is kept in order, and handed at once to the sink the host program set, so a
// terminal sees it as the script goes. Emptied at every start of the object model.

#include "base/PMString.h"

#include <functional>
#include <vector>

namespace ScriptOutput {
void WriteLine(const PMString& line);
const std::vector<PMString>& GetLines();
void Clear();
// Null for none; lines are kept either way.
void SetSink(std::function<void(const PMString&)> sink);
}  // namespace ScriptOutput
