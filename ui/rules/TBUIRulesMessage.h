#pragma once
// Messages of the formatting rules UI: a string key translated, then every "~1" replaced by
// a value (a rule's or a set's name) that is never looked up as a key itself.

#include "TBUIUntranslated.h"
#include "base/PMString.h"

#include <string>

inline PMString TBUIRulesMessage(const char* key, const PMString& value)
{
    PMString text(key);
    text.Translate();
    const std::string pattern = "~1";
    std::string utf8 = text.GetUTF8String();
    const std::string replacement = value.GetUTF8String();
    for (size_t at = utf8.find(pattern); at != std::string::npos; at = utf8.find(pattern, at + replacement.size()))
        utf8.replace(at, pattern.size(), replacement);
    return TBUIUntranslated(PMString(utf8.c_str(), PMString::kDontTranslateDuringCall));
}
