#pragma once
// Texts the demos hand the model as they are: names, keys and values, never looked up for
// translation.

#include "base/PMString.h"

inline PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}
