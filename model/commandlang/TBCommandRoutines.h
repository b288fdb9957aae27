#pragma once
// Small routines that several single-record commands share: integer and file-size results,
// the digit test and the forgiving byte search the PDF page counter reads files with.

#include "base/BaseTypes.h"

class TBCommandAndParams;

namespace TBCommandRoutines {

// The command's result becomes the decimal value, with "-" for negative values.
void SetIntegerResult(TBCommandAndParams& command, int32 value);
void SetFileSizeResult(TBCommandAndParams& command, uint64 size);
// '0' to '9' only.
bool16 IsDecimalDigit(textchar c);
// The first byte of a match of `needle` in [begin, end), or nil. Letters match whatever
// their case and white space of the searched bytes is skipped, so "/count" finds
// "/ Count"; after a mismatch the search restarts at the mismatching byte, not behind the
// start of the abandoned match.
const char* istrstr(const char* begin, const char* end, const char* needle);

}  // namespace TBCommandRoutines
