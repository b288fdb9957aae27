/*
 * Asks ICU whether a code point is default-ignorable, such as U+200D.
 */
#include "base/UnicodeClass.h"

#include <unicode/uchar.h>

bool16 UnicodeClass::IsIgnoredCharacter(UTF32TextChar c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ? kTrue : kFalse;
}
