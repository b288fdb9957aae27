#pragma once
// Reading a Lua script file into text: UTF-16 when the file starts with a byte-order mark
// (either byte order), UTF-8 otherwise, with a UTF-8 byte-order mark left out.

#include "base/BaseTypes.h"

class IDFile;
class PMString;

namespace TBLUAScriptFile {

// False, with `text` untouched, when the file cannot be read.
bool16 Load(const IDFile& file, PMString& text);

}  // namespace TBLUAScriptFile
