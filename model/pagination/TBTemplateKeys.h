#pragma once
// Keys of template attributes and messages, looked up as they stand or read as the user
// reads them in a message.

#include "base/PMString.h"

inline PMString TemplateKey(const char* key)
{
    return PMString(key, PMString::kDontTranslateDuringCall);
}

inline PMString TemplateKeyText(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}
