#pragma once
// The named character references of HTML 4 (the Latin-1, symbol and special sets), less
// "lceil" and the apostrophe: 251 names, each with the character it stands for. Names
// are case-sensitive ("Agrave" and "agrave" differ); no two rows share a character.

#include "base/BaseTypes.h"

#include <array>

struct TBHTMLEntity {
    const char* fName;
    UTF32TextChar fCharacter;
};

extern const std::array<TBHTMLEntity, 251> kTBHTMLEntities;
