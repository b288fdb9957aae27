#pragma once
// IDs of the session's language list (text module range). Kept apart from TextIDs.h for
// now; they belong there.

#include "objectmodel/IDs.h"

constexpr PMIID IID_ILANGUAGELIST{0x2D0D};               // ILanguageList: the session's languages, on the session workspace
constexpr ImplementationID kLanguageListImpl{0xF08700};  // ILanguageList on the session workspace
constexpr ImplementationID kLanguageImpl{0xF08701};      // ILanguage of a language boss
constexpr ClassID kLanguageBoss{0xF08702};               // one language of the session's list
