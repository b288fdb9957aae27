#pragma once
// Text that is never looked up in the string tables: names, keys, paths, data and the
// messages made from them. Without the flag a later Translate() could replace it.

#include "base/PMString.h"

inline PMString Untranslatable(PMString text)
{
    text.SetTranslatable(kFalse);
    return text;
}
