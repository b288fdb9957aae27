#pragma once
// Reading a Lua script file into text: UTF-16 when the file starts with a byte-order mark
// (either byte order), UTF-8 otherwise with a UTF-8 byte-order mark left out, and bytes that
// are no UTF-8 as ISO 8859-1.

#include "base/BaseTypes.h"

#include <string>

class IDFile;
class PMString;

namespace TBLUAScriptFile {

// False, with `text` untouched, when the file cannot be read.
bool16 Load(const IDFile& file, PMString& text);
// The file's bytes as they are; false, `bytes` untouched, when it cannot be read.
bool16 ReadBytes(const IDFile& file, std::string& bytes);

}  // namespace TBLUAScriptFile
