#pragma once
// The ICU collator for a field's language. A field names its language as the host does
// ("German"); the session's language list knows the locale ICU reads ("de_DE").

#include "base/PMString.h"

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

class TBLanguageCollator {
public:
    // Nil for the empty name, a language the session does not know, or a locale ICU
    // cannot collate for: such text compares without regard to case.
    static std::unique_ptr<icu::Collator> Create(const PMString& languageName);
};
