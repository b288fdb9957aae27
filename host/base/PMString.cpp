/*
 * Holds text as UTF-16 units and converts it to and from UTF-8, numbers and streams. Positions and
 * counts are in units, so a character outside the basic plane counts as two. Real numbers are
 * formatted by one helper and then appended like other text, while parsing works on the units
 * directly. Each string has a translatable flag, which Translate clears when it runs, and the
 * translator itself is shared by all strings.
 */
#include "base/PMString.h"

#include "base/IPMStream.h"
#include "base/PMReal.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

PMString::Translator& TheTranslator()
{
    // Built on first use, so strings made while other static objects are being initialised can
    // already reach it. It stays empty until SetTranslator is called.
    static PMString::Translator translator;
    return translator;
}

bool IsDigit(textchar c)
{
    return c >= u'0' && c <= u'9';
}

// Adds one unit in the last place of a decimal text of digits and at most one point.
void IncrementDecimal(std::string& digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when all digits were 9: 9.99 has become 0.00, and the new leading 1 makes it
    // 10.00.
    digits.insert(digits.begin(), '1');
}

std::string FormatReal(double value, int32 precision, bool trailingZeros, bool round)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[512];  // the longest fixed text of a double is about 330 characters
    std::string text;
    // A negative precision asks for up to 15 significant digits, with an exponent where the
    // general format chooses one. The trailingZeros and round arguments play no part in this
    // branch.
    if (precision < 0) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        text.assign(buffer, result.ptr);
    } else {
        // More decimals than a double can carry would only pad with zeros.
        precision = std::min<int32>(precision, 400);
        // With no precision given, to_chars writes the shortest digits that read back as the same
        // double, and the rounding below works on that text. So 1.005 to two decimals gives 1.01,
        // although the binary value lies slightly under 1.005.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.assign(buffer, result.ptr);
        bool negative = text[0] == '-';
        // The sign is set aside so that IncrementDecimal sees digits and a point only, which also
        // makes halves round away from zero: -1.005 gives -1.01.
        if (negative) text.erase(0, 1);
        size_t point = text.find('.');
        if (point == std::string::npos) {
            point = text.size();
            text.push_back('.');
        }
        size_t keep = point + 1 + static_cast<size_t>(precision);
        if (text.size() > keep) {
            // The first dropped digit alone decides. It must be read before the resize removes it.
            bool up = round && text[keep] >= '5';
            text.resize(keep);
            if (up) IncrementDecimal(text);
        }
        // Looked up again because a carry can move the point: 9.99 to one decimal becomes 10.0,
        // with the point at index 2 instead of 1.
        point = text.find('.');
        if (trailingZeros) {
            // The count cannot go below zero, since the text was cut to at most this many decimals
            // above.
            text.append(point + 1 + static_cast<size_t>(precision) - text.size(), '0');
        } else {
            while (text.back() == '0' && text.size() > point + 1) text.pop_back();
        }
        // With precision 0, or once all decimals were stripped, a bare point is left at the end.
        if (text.back() == '.') text.pop_back();
        if (negative) text.insert(text.begin(), '-');
    }
    // The host never shows a negative zero ("-0", "-0.00").
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

PMString Untranslatable(PMString text)
{
    // Keeps Translate from looking up a number as if it were a phrase. Appending a number to an
    // existing string leaves that string's flag alone.
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

PMString::PMString(const char* utf8) : fUnits(utf8 ? UnicodeUtils::UTF8ToUTF16(utf8) : std::u16string()) {}

PMString::PMString(const char* utf8, TranslateFlag flag) : PMString(utf8)
{
    // This uses up the flag as well, so a later Translate does nothing.
    if (flag == kTranslateDuringCall) Translate();
}

PMString::PMString(const std::string& utf8) : fUnits(UnicodeUtils::UTF8ToUTF16(utf8)) {}

PMString::PMString(const std::string& utf8, TranslateFlag flag) : PMString(utf8)
{
    if (flag == kTranslateDuringCall) Translate();
}

PMString::PMString(std::u16string_view units) : fUnits(units) {}

PMString::PMString(const char16_t* units) : fUnits(units ? units : u"") {}

PMString::PMString(const WideString& text) : fUnits(text.Units()) {}

PMString& PMString::Append(const PMString& text)
{
    fUnits += text.fUnits;
    return *this;
}

PMString& PMString::Append(const char* utf8)
{
    if (utf8) fUnits += UnicodeUtils::UTF8ToUTF16(utf8);
    return *this;
}

PMString& PMString::AppendW(textchar unit)
{
    // Takes the unit as it is, even half of a surrogate pair. Whole code points go through the
    // UTF32TextChar overload.
    fUnits.push_back(unit);
    return *this;
}

PMString& PMString::AppendW(UTF32TextChar codePoint)
{
    UnicodeUtils::AppendCodePoint(fUnits, codePoint);
    return *this;
}

PMString& PMString::AppendNumber(int32 value)
{
    return Append(std::to_string(value).c_str());
}

PMString& PMString::AppendNumber(int64 value)
{
    return Append(std::to_string(value).c_str());
}

PMString& PMString::AppendNumber(double value, int32 precision, bool16 trailingZeros, bool16 round)
{
    return Append(FormatReal(value, precision, trailingZeros != kFalse, round != kFalse).c_str());
}

PMString& PMString::AppendNumber(const PMReal& value, int32 precision, bool16 trailingZeros, bool16 round)
{
    return AppendNumber(value.GetValue(), precision, trailingZeros, round);
}

PMString PMString::AsNumber(int32 value)
{
    return Untranslatable(PMString().AppendNumber(value));
}

PMString PMString::AsNumber(double value, int32 precision, bool16 trailingZeros, bool16 round)
{
    return Untranslatable(PMString().AppendNumber(value, precision, trailingZeros, round));
}

PMString PMString::AsNumber(const PMReal& value, int32 precision, bool16 trailingZeros, bool16 round)
{
    return AsNumber(value.GetValue(), precision, trailingZeros, round);
}

void PMString::Insert(const PMString& text, int32 position)
{
    // A position out of range moves to the nearer end, whereas Remove ignores such a call.
    position = std::clamp<int32>(position, 0, CharCount());
    fUnits.insert(static_cast<size_t>(position), text.fUnits);
}

void PMString::Remove(int32 position, int32 count)
{
    if (position < 0 || position >= CharCount() || count <= 0) return;
    // A count that runs past the end removes just what is there.
    fUnits.erase(static_cast<size_t>(position), static_cast<size_t>(count));
}

void PMString::Truncate(int32 count)
{
    // The count says how many units to drop from the end, not how many to keep: 2 on "abcde"
    // leaves "abc".
    if (count <= 0) return;
    fUnits.resize(count >= CharCount() ? 0 : fUnits.size() - static_cast<size_t>(count));
}

void PMString::SetCString(const char* utf8)
{
    fUnits = utf8 ? UnicodeUtils::UTF8ToUTF16(utf8) : std::u16string();
}

void PMString::SetXString(const textchar* units, int32 count)
{
    // No terminator is looked for, so units must hold at least count entries. A negative count
    // gives an empty string.
    fUnits.assign(units, units + std::max<int32>(count, 0));
}

void PMString::SetUTF8String(std::string_view utf8)
{
    fUnits = UnicodeUtils::UTF8ToUTF16(utf8);
}

PMString PMString::Substring(int32 position, int32 count) const
{
    PMString result;
    result.fTranslatable = fTranslatable;
    // A position equal to the length is allowed and gives an empty string. Beyond it substr would
    // throw, hence the test. The result has the source's flag in either case.
    if (position < 0 || position > CharCount()) return result;
    // A negative count means everything up to the end.
    size_t n = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    result.fUnits = fUnits.substr(static_cast<size_t>(position), n);
    return result;
}

int32 PMString::IndexOfString(const PMString& what, int32 start) const
{
    // An empty search string is found at start itself, even at the end of the text;
    // LastIndexOfString gives the length for one.
    if (start < 0 || start > CharCount()) return -1;
    auto pos = fUnits.find(what.fUnits, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int32>(pos);
}

int32 PMString::LastIndexOfString(const PMString& what) const
{
    auto pos = fUnits.rfind(what.fUnits);
    return pos == std::u16string::npos ? -1 : static_cast<int32>(pos);
}

int32 PMString::IndexOfWChar(textchar unit, int32 start) const
{
    if (start < 0 || start > CharCount()) return -1;
    auto pos = fUnits.find(unit, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int32>(pos);
}

bool PMString::StartsWith(const PMString& prefix, bool caseSensitive) const
{
    // Without this test Substring would return a shorter piece. An empty prefix matches every
    // string.
    if (prefix.CharCount() > CharCount()) return false;
    return Substring(0, prefix.CharCount()).Compare(caseSensitive, prefix) == 0;
}

bool PMString::EndsWith(const PMString& suffix, bool caseSensitive) const
{
    if (suffix.CharCount() > CharCount()) return false;
    return Substring(CharCount() - suffix.CharCount()).Compare(caseSensitive, suffix) == 0;
}

int32 PMString::Compare(bool16 caseSensitive, const PMString& other) const
{
    // The order follows unit values, not the rules of a language: with case respected, "Z" (0x5A)
    // sorts before "a" (0x61). The result is exactly -1, 0 or 1.
    if (caseSensitive) return fUnits.compare(other.fUnits) < 0 ? -1 : (fUnits == other.fUnits ? 0 : 1);
    std::u16string a = UnicodeUtils::FoldCase(fUnits);
    std::u16string b = UnicodeUtils::FoldCase(other.fUnits);
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void PMString::ToLower()
{
    fUnits = UnicodeUtils::ToLower(fUnits);
}

void PMString::ToUpper()
{
    fUnits = UnicodeUtils::ToUpper(fUnits);
}

void PMString::StripWhiteSpace(StripType type)
{
    auto isSpace = [](textchar c) { return UnicodeUtils::IsWhiteSpace(c); };
    if (type == kAllWhiteSpace) {
        // This mode removes spaces inside the text too, so "a b" becomes "ab".
        fUnits.erase(std::remove_if(fUnits.begin(), fUnits.end(), isSpace), fUnits.end());
        return;
    }
    if (type == kTrailingWhiteSpace || type == kLeadingAndTrailingWhiteSpace) {
        while (!fUnits.empty() && isSpace(fUnits.back())) fUnits.pop_back();
    }
    if (type == kLeadingWhiteSpace || type == kLeadingAndTrailingWhiteSpace) {
        size_t n = 0;
        while (n < fUnits.size() && isSpace(fUnits[n])) ++n;
        fUnits.erase(0, n);
    }
}

// Reads optional white space, one sign and digits, and ignores what follows, so " -12pt" gives
// -12. Text with no digit gives 0 and sets the error; a number out of range is clamped without an
// error.
int32 PMString::GetAsNumber(bool* conversionError) const
{
    size_t i = 0;
    while (i < fUnits.size() && UnicodeUtils::IsWhiteSpace(fUnits[i])) ++i;
    bool negative = false;
    if (i < fUnits.size() && (fUnits[i] == u'-' || fUnits[i] == u'+')) negative = fUnits[i++] == u'-';
    const size_t first = i;
    // Clamped at 2^31, the magnitude of the int32 minimum; the maximum is applied below.
    int64 value = 0;
    constexpr int64 kLimit = -static_cast<int64>(std::numeric_limits<int32>::min());
    for (; i < fUnits.size() && IsDigit(fUnits[i]); ++i) {
        // Clamping at each digit keeps the next multiplication within int64, however many digits
        // follow.
        value = std::min(value * 10 + (fUnits[i] - u'0'), kLimit);
    }
    if (conversionError) *conversionError = i == first;
    if (i == first) return 0;
    // The limit itself is valid when negated, so -2147483648 passes, while 2147483648 without a
    // sign comes out as 2147483647.
    if (negative) return static_cast<int32>(-value);
    return static_cast<int32>(std::min<int64>(value, std::numeric_limits<int32>::max()));
}

double PMString::GetAsDouble(bool* conversionError) const
{
    size_t i = 0;
    while (i < fUnits.size() && UnicodeUtils::IsWhiteSpace(fUnits[i])) ++i;
    // Only the accepted characters are copied here for from_chars, which ignores the locale. The
    // sign is kept apart because from_chars rejects a leading plus.
    std::string ascii;
    bool negative = false;
    if (i < fUnits.size() && (fUnits[i] == u'-' || fUnits[i] == u'+')) negative = fUnits[i++] == u'-';
    size_t digits = 0;
    auto takeDigits = [&] {
        for (; i < fUnits.size() && IsDigit(fUnits[i]); ++i, ++digits) ascii.push_back(static_cast<char>(fUnits[i]));
    };
    takeDigits();
    if (i < fUnits.size() && fUnits[i] == u'.') {
        ascii.push_back('.');
        ++i;
        takeDigits();
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers and "."
    // is an error.
    if (conversionError) *conversionError = digits == 0;
    if (digits == 0) return 0.0;
    if (i < fUnits.size() && (fUnits[i] == u'e' || fUnits[i] == u'E')) {
        // The exponent is gathered separately and joined only once it has a digit, so "2em" reads
        // as 2 and the rest is ignored.
        size_t k = i + 1;
        std::string exponent = "e";
        if (k < fUnits.size() && (fUnits[k] == u'-' || fUnits[k] == u'+')) exponent.push_back(static_cast<char>(fUnits[k++]));
        if (k < fUnits.size() && IsDigit(fUnits[k])) {
            for (; k < fUnits.size() && IsDigit(fUnits[k]); ++k) exponent.push_back(static_cast<char>(fUnits[k]));
            ascii += exponent;
        }
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    // So 1e999 ends as infinity and 1e-999 as zero. Neither sets conversionError, which was
    // settled by the digit count.
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; tell overflow (a leading digit before the
        // point, or a positive exponent) from underflow.
        size_t e = ascii.find('e');
        bool bigExponent = e != std::string::npos && ascii[e + 1] != '-';
        bool wholePart = ascii.find_first_not_of("0.") < std::min(ascii.find('.'), e);
        value = (bigExponent || (e == std::string::npos && wholePart)) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::string PMString::GetUTF8String() const
{
    return UnicodeUtils::UTF16ToUTF8(fUnits);
}

void PMString::Translate()
{
    if (!fTranslatable) return;
    // Cleared before the translator is looked for, so a string translated while none is set will
    // not be tried again unless it is marked translatable anew.
    fTranslatable = false;
    auto& translator = TheTranslator();
    if (!translator) return;
    std::u16string text;
    // The translator writes to a separate string, so a failed lookup leaves the text unchanged.
    if (translator(fUnits, text)) fUnits = std::move(text);
}

void PMString::SetTranslator(Translator translator)
{
    TheTranslator() = std::move(translator);
}

void PMString::ReadWrite(IPMStream* stream)
{
    // Each unit as XferInt16 streams it (big-endian unless swapping), moved in blocks:
    // strings are most of what attributes and records stream.
    const bool swapping = stream->GetSwapping() != kFalse;
    constexpr size_t kBlock = 1024;
    uint8 bytes[2 * kBlock];
    int32 length = CharCount();
    // Writes the number of units, or on reading replaces length with the stored one. The
    // translatable flag is not streamed.
    stream->XferInt32(length);
    if (stream->IsWriting()) {
        for (size_t done = 0; done < fUnits.size();) {
            const size_t count = std::min(kBlock, fUnits.size() - done);
            for (size_t i = 0; i < count; ++i) {
                const auto unit = static_cast<uint16>(fUnits[done + i]);
                // The unit 0x0041 goes out as 00 41, or as 41 00 when swapping.
                bytes[2 * i + (swapping ? 1 : 0)] = static_cast<uint8>(unit >> 8);
                bytes[2 * i + (swapping ? 0 : 1)] = static_cast<uint8>(unit & 0xFF);
            }
            stream->XferBytes(bytes, static_cast<int32>(2 * count));
            done += count;
        }
        return;
    }
    fUnits.clear();
    // A damaged length must not allocate gigabytes: read until the stream gives out.
    fUnits.reserve(static_cast<size_t>(std::clamp<int32>(length, 0, 1 << 16)));
    // A zero or negative length skips the loop and leaves the string empty. Text longer than the
    // reserved 65536 units still loads, as the string grows.
    for (int32 left = length; left > 0 && stream->GetStreamState() == IPMStream::kStreamStateGood;) {
        const size_t count = std::min(kBlock, static_cast<size_t>(left));
        const auto read = static_cast<size_t>(std::max(stream->XferBytes(bytes, static_cast<int32>(2 * count)), 0));
        // Whole units only: 5 bytes read where 8 were wanted give two units, the odd byte is
        // dropped, and one zero unit is added below.
        for (size_t i = 0; i < read / 2; ++i) {
            const uint8 high = bytes[2 * i + (swapping ? 1 : 0)];
            const uint8 low = bytes[2 * i + (swapping ? 0 : 1)];
            fUnits.push_back(static_cast<textchar>(static_cast<uint16>((high << 8) | low)));
        }
        // The unit the stream gave out in reads as zero, as a short read of one unit does.
        if (read < 2 * count) {
            fUnits.push_back(0);
            break;
        }
        left -= static_cast<int32>(count);
    }
}

std::ostream& operator<<(std::ostream& os, const PMString& s)
{
    return os << s.GetUTF8String();
}
