#pragma once
// Text the user interface shows as data (paths, names, values): never looked up as a
// string key.

#include "base/PMString.h"

inline PMString TBUIUntranslated(PMString text)
{
    text.SetTranslatable(kFalse);
    return text;
}
