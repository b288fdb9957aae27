#pragma once
// ICU's locale data, from its i18n library loaded at the first locale asked
// (LocaleDataLibrary.cpp): ulocdata_open, ulocdata_getDelimiter and ulocdata_close under names of
// our own, so that this module exports none of ICU's.

#include <unicode/ulocdata.h>

namespace LocaleDataLibrary {

ULocaleData* Open(const char* localeID, UErrorCode* status);
int32_t Delimiter(ULocaleData* data, ULocaleDataDelimiterType type, UChar* result, int32_t resultLength,
                  UErrorCode* status);
void Close(ULocaleData* data);

}  // namespace LocaleDataLibrary
