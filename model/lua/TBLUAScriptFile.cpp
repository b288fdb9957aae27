/*
 * Reads a whole script file and decodes it, changing the caller's output only once the read has
 * succeeded.
 */
#include "TBLUAScriptFile.h"

#include "TBLUACommandProcessor.h"

#include "base/IDFile.h"
#include "base/PMString.h"

#include <fstream>
#include <iterator>
#include <string>

bool16 TBLUAScriptFile::ReadBytes(const IDFile& file, std::string& bytes)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFalse;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kFalse;
    bytes.swap(read);
    return kTrue;
}

bool16 TBLUAScriptFile::Load(const IDFile& file, PMString& text)
{
    std::string bytes;
    if (!ReadBytes(file, bytes)) return kFalse;
    text = TBLUACommandProcessor::DecodeScriptBytes(bytes);
    return kTrue;
}
