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
// The key's translated text with "~1" and "~2" replaced, not translatable.
PMString Message(const char* key, const PMString& first, const PMString& second = PMString());
// Paths travel as the host's path text; the file system wants the file. Empty when the
// text is no path.
std::filesystem::path PathOf(const PMString& text);
PMString TextOf(const std::filesystem::path& path);

}  // namespace TBRuleFolderText
