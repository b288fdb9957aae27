#pragma once
// The named character references of HTML 4 (the Latin-1, symbol and special sets), less
// "lceil" and the apostrophe: 251 names, each with the character it stands for and that
// character's "U+" text. Names are case-sensitive ("Agrave" and "agrave" differ); no two
// rows share a character. The one table for decoding, encoding and the tag report.

#include "base/BaseTypes.h"

#include <array>

struct TBHTMLEntity {
    const char* fName;
    const char* fUnicode;  // "U+" and four upper-case hexadecimal digits
    UTF32TextChar fCharacter;
};

extern const std::array<TBHTMLEntity, 251> kTBHTMLEntities;
