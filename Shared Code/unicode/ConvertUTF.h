#pragma once
// Buffer-to-buffer conversion between the three Unicode encoding forms, in the calling
// convention of the Unicode consortium's reference routines: each converter advances the
// input pointer to the first unit it did not convert and the output pointer past the last
// unit it wrote, so a conversion that ran out of room (targetExhausted) continues without
// loss when called again with fresh output space.
//
// Stricter than the reference routines on two points: values above U+10FFFF and
// surrogate values are never valid characters, so they are illegal in every direction
// (a surrogate encoded in UTF-8 passes only a lenient UTF-8 to UTF-16 conversion).

#include <cstdint>

using UTF8 = uint8_t;
using UTF16 = uint16_t;
using UTF32 = uint32_t;

enum ConversionResult : int32_t {
    conversionOK = 0,     // every input unit converted
    sourceExhausted = 1,  // the input ends inside a multi-byte UTF-8 sequence
    targetExhausted = 2,  // the output is full
    sourceIllegal = 3,    // illegal input
};

enum ConversionFlags : int32_t { strictConversion = 0, lenientConversion = 1 };

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// True when [source, sourceEnd) begins with one whole, well-formed UTF-8 character.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);
