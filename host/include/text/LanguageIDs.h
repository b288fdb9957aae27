#pragma once
// IDs of languages and language lists (text module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_ILANGUAGELIST{0x2D0D};               // ILanguageList: on the session workspace and document workspaces
constexpr ImplementationID kLanguageListImpl{0xF08700};  // ILanguageList on the session workspace
constexpr ImplementationID kLanguageImpl{0xF08701};      // ILanguage of a language boss
constexpr ClassID kLanguageBoss{0xF08702};               // one language of the session's list
constexpr ClassID kDocLanguageBoss{0xF08703};            // one language of a document's list (persistent)
constexpr ImplementationID kDocLanguageImpl{0xF08703};   // persistent ILanguage of a document's language
constexpr ImplementationID kDocLanguageListImpl{0xF08704};  // persistent ILanguageList on a document workspace
constexpr ClassID kAddLanguageCmdBoss{0x2D08};           // command: a language added to a document's list
constexpr ImplementationID kAddLanguageCmdImpl{0xF08705};
