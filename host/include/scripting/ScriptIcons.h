#pragma once
// The script panel's icons, headless: the icon of a file is its runner's answer, and each
// question is recorded ("<file name>: icon <plug-in>/<resource>", or "no icon") so tests
// see what a panel would show. Emptied at every start of the object model.

#include "base/IDFile.h"
#include "scripting/IScriptRunner.h"

#include <string>
#include <vector>

namespace ScriptIcons {
// The icon of `file`'s runner; an invalid plug-in when no runner takes the file.
ScriptFileIcon GetFileIcon(const IDFile& file);
const std::vector<std::string>& GetRecord();
void Clear();
}  // namespace ScriptIcons
