#include "ConvertUTF.h"

namespace {

constexpr UTF32 kReplacementChar = 0xFFFD;
constexpr UTF32 kMaxLegalUTF32 = 0x10FFFF;
constexpr UTF32 kSurrogateHighStart = 0xD800;
constexpr UTF32 kSurrogateHighEnd = 0xDBFF;
constexpr UTF32 kSurrogateLowStart = 0xDC00;
constexpr UTF32 kSurrogateLowEnd = 0xDFFF;

bool IsSurrogate(UTF32 c)
{
    return c >= kSurrogateHighStart && c <= kSurrogateLowEnd;
}

// Bytes of the sequence a first byte announces, counting the five- and six-byte forms of
// old UTF-8 so that their bytes are stepped over as one illegal sequence.
int SequenceLength(UTF8 first)
{
    if (first < 0xC0) return 1;
    if (first < 0xE0) return 2;
    if (first < 0xF0) return 3;
    if (first < 0xF8) return 4;
    if (first < 0xFC) return 5;
    return 6;
}

// Well-formedness as the Unicode Standard's table of UTF-8 byte sequences gives it, except
// that the surrogate block after ED is let through: whether an encoded surrogate is
// acceptable depends on the conversion's mode, so the caller decides on the decoded value.
bool IsWellFormed(const UTF8* source, int length)
{
    if (length > 4) return false;
    const UTF8 first = source[0];
    if ((first >= 0x80 && first <= 0xC1) || first > 0xF4) return false;
    for (int i = 2; i < length; ++i)
        if (source[i] < 0x80 || source[i] > 0xBF) return false;
    if (length < 2) return true;
    const UTF8 second = source[1];
    if (second > 0xBF) return false;
    switch (first) {
    case 0xE0: return second >= 0xA0;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80;
    }
}

UTF32 DecodeUTF8(const UTF8* source, int length)
{
    static constexpr UTF8 kFirstByteMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    UTF32 c = source[0] & kFirstByteMask[length];
    for (int i = 1; i < length; ++i) c = (c << 6) | (source[i] & 0x3F);
    return c;
}

enum class Read { ok, exhausted, illegal };

// One character of UTF-8 at *source; the pointer is left alone unless `ok`.
Read ReadUTF8(const UTF8*& source, const UTF8* sourceEnd, ConversionFlags flags, UTF32& c)
{
    const int length = SequenceLength(*source);
    if (sourceEnd - source < length) return Read::exhausted;
    if (!IsWellFormed(source, length)) return Read::illegal;
    c = DecodeUTF8(source, length);
    if (IsSurrogate(c) && flags == strictConversion) return Read::illegal;
    source += length;
    return Read::ok;
}

// One character of UTF-16 at *source; the pointer is left alone unless `ok`.
Read ReadUTF16(const UTF16*& source, const UTF16* sourceEnd, ConversionFlags flags, UTF32& c)
{
    c = *source;
    if (c >= kSurrogateHighStart && c <= kSurrogateHighEnd) {
        if (source + 1 < sourceEnd && source[1] >= kSurrogateLowStart && source[1] <= kSurrogateLowEnd) {
            c = ((c - kSurrogateHighStart) << 10) + (source[1] - kSurrogateLowStart) + 0x10000;
            source += 2;
            return Read::ok;
        }
        if (flags == strictConversion) return Read::illegal;
    } else if (c >= kSurrogateLowStart && c <= kSurrogateLowEnd && flags == strictConversion) {
        return Read::illegal;
    }
    ++source;
    return Read::ok;
}

int UTF8Length(UTF32 c)
{
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

// Writes c, a character no greater than U+10FFFF; false (nothing written) when it does not fit.
bool WriteUTF8(UTF32 c, UTF8*& target, UTF8* targetEnd)
{
    static constexpr UTF8 kFirstByteMark[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    const int length = UTF8Length(c);
    if (targetEnd - target < length) return false;
    for (int i = length - 1; i > 0; --i) {
        target[i] = static_cast<UTF8>((c & 0x3F) | 0x80);
        c >>= 6;
    }
    target[0] = static_cast<UTF8>(c | kFirstByteMark[length]);
    target += length;
    return true;
}

bool WriteUTF16(UTF32 c, UTF16*& target, UTF16* targetEnd)
{
    if (c < 0x10000) {
        if (target >= targetEnd) return false;
        *target++ = static_cast<UTF16>(c);
        return true;
    }
    if (targetEnd - target < 2) return false;
    c -= 0x10000;
    *target++ = static_cast<UTF16>((c >> 10) + kSurrogateHighStart);
    *target++ = static_cast<UTF16>((c & 0x3FF) + kSurrogateLowStart);
    return true;
}

bool WriteUTF32(UTF32 c, UTF32*& target, UTF32* targetEnd)
{
    if (target >= targetEnd) return false;
    *target++ = c;
    return true;
}

// The shared loop: read one character, check it, write it, advance only when it was written.
template <typename In, typename Out, typename Reader, typename Writer>
ConversionResult Convert(const In** sourceStart, const In* sourceEnd, Out** targetStart, Out* targetEnd,
                         Reader read, Writer write)
{
    const In* source = *sourceStart;
    Out* target = *targetStart;
    ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        const In* characterStart = source;
        UTF32 c = 0;
        const Read status = read(source, sourceEnd, c);
        if (status == Read::exhausted) {
            result = sourceExhausted;
            break;
        }
        if (status == Read::illegal) {
            result = sourceIllegal;
            break;
        }
        if (!write(c, target, targetEnd)) {
            source = characterStart;
            result = targetExhausted;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// UTF-32 input: a value that is no character is illegal. Strict mode stops on a surrogate
// but steps over a value above U+10FFFF and goes on, reporting it at the end; lenient mode
// writes U+FFFD for either.
template <typename Out, typename Writer>
ConversionResult ConvertFromUTF32(const UTF32** sourceStart, const UTF32* sourceEnd, Out** targetStart,
                                  Out* targetEnd, ConversionFlags flags, Writer write)
{
    const UTF32* source = *sourceStart;
    Out* target = *targetStart;
    ConversionResult result = conversionOK;
    bool skipped = false;
    while (source < sourceEnd) {
        UTF32 c = *source;
        if (IsSurrogate(c) || c > kMaxLegalUTF32) {
            if (flags == strictConversion) {
                if (IsSurrogate(c)) {
                    result = sourceIllegal;
                    break;
                }
                skipped = true;
                ++source;
                continue;
            }
            c = kReplacementChar;
        }
        if (!write(c, target, targetEnd)) {
            result = targetExhausted;
            break;
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    // A skipped value outranks a full output: the caller must not take the text as complete.
    return skipped ? sourceIllegal : result;
}

}  // namespace

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags)
{
    return Convert(
        sourceStart, sourceEnd, targetStart, targetEnd,
        [flags](const UTF8*& s, const UTF8* e, UTF32& c) { return ReadUTF8(s, e, flags, c); }, WriteUTF16);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags)
{
    return Convert(
        sourceStart, sourceEnd, targetStart, targetEnd,
        [flags](const UTF8*& s, const UTF8* e, UTF32& c) { return ReadUTF8(s, e, flags, c); }, WriteUTF32);
}

// A lone surrogate that lenient mode lets through is written to UTF-8 as U+FFFD: an encoded
// surrogate is not UTF-8, and no reader downstream would take it.
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    return Convert(
        sourceStart, sourceEnd, targetStart, targetEnd,
        [flags](const UTF16*& s, const UTF16* e, UTF32& c) { return ReadUTF16(s, e, flags, c); },
        [](UTF32 c, UTF8*& t, UTF8* e) { return WriteUTF8(IsSurrogate(c) ? kReplacementChar : c, t, e); });
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags)
{
    return Convert(
        sourceStart, sourceEnd, targetStart, targetEnd,
        [flags](const UTF16*& s, const UTF16* e, UTF32& c) { return ReadUTF16(s, e, flags, c); }, WriteUTF32);
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags)
{
    return ConvertFromUTF32(sourceStart, sourceEnd, targetStart, targetEnd, flags, WriteUTF16);
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    return ConvertFromUTF32(sourceStart, sourceEnd, targetStart, targetEnd, flags, WriteUTF8);
}

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    if (source >= sourceEnd) return false;
    const int length = SequenceLength(*source);
    if (sourceEnd - source < length || !IsWellFormed(source, length)) return false;
    return !IsSurrogate(DecodeUTF8(source, length));
}
