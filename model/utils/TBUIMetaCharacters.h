#pragma once
// The caret notation of settings fields: "^t" stands for a tab, "^p" for a paragraph end,
// and so on. Each pair is a meta-character and the character it stands for, in table
// order; a pair of zeros ends the table. Lookups take the first matching row, so U+0003
// (named by both "\" and "h") is written as "^\".

#include "base/BaseTypes.h"

#include <array>

struct TBUIMetaCharacter {
    UTF32TextChar fMeta;
    UTF32TextChar fActual;
};

extern const std::array<TBUIMetaCharacter, 36> kTBUIMetaCharacters;
