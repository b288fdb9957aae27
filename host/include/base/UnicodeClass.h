#pragma once
// Unicode character classes the text engine consults.

#include "base/BaseTypes.h"

class UnicodeClass {
public:
    // Characters that show nothing and are passed over when text is compared or matched
    // (the Default_Ignorable_Code_Point property: joiners, variation selectors, the
    // zero-width no-break space, soft hyphens and the like).
    static bool16 IsIgnoredCharacter(UTF32TextChar c);
};
