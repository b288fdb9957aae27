#pragma once
// Names, messages and paths as the folder store of the formatting rules passes them between
// the host's texts and the file system.

#include "base/PMString.h"
#include "base/WideString.h"

#include <filesystem>
#include <string>

namespace TBRuleFolderText {

// The name lower-cased as the rule cache keys it.
std::u16string Lowered(const WideString& name);
// The same into `lowered`, reusing its room.
void LowerInto(const WideString& name, std::u16string& lowered);
// Appends the name's UTF-8 form.
void AppendUTF8(const WideString& name, std::string& text);
// The key's translated text with "~1" and "~2" replaced, not translatable.
PMString Message(const char* key, const PMString& first, const PMString& second = PMString());
// Paths travel as the host's path text; the file system wants the file. Empty when the
// text is no path.
std::filesystem::path PathOf(const PMString& text);
PMString TextOf(const std::filesystem::path& path);

}  // namespace TBRuleFolderText
