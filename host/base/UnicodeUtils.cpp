/*
 * Converts between UTF-8 and UTF-16 and maps case one code point at a time. Ill-formed input does
 * not stop a conversion: it becomes U+FFFD and turns the optional `valid` result false. Surrogate
 * pairs are joined by CodePointAt and split by AppendCodePoint, which the other functions share.
 */
#include "base/UnicodeUtils.h"

#include <unicode/uchar.h>

namespace UnicodeUtils {

namespace {

// One code point in, one out, so mappings that lengthen text are not made: ToUpper leaves U+00DF
// as it is instead of giving "SS".
template <class Map>
std::u16string MapCodePoints(std::u16string_view text, Map map)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        UTF32TextChar cp = CodePointAt(text, i, &n);
        AppendCodePoint(out, static_cast<UTF32TextChar>(map(static_cast<UChar32>(cp))));
        i += n;
    }
    return out;
}

}  // namespace

std::u16string UTF8ToUTF16(std::string_view utf8, bool* valid)
{
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    bool ok = true;
    size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            // Runs of ASCII, the common case, are copied unit for unit.
            size_t end = i + 1;
            while (end < n && s[end] < 0x80) ++end;
            const size_t at = out.size();
            out.resize(at + (end - i));
            for (size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char16_t>(s[k]);
            i = end;
            continue;
        }
        UTF32TextChar cp;
        size_t len;
        // The high bits of the lead byte give the length: 0xE2 is 1110 0010, so three bytes, with
        // the low four bits as payload.
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A continuation byte, or 0xF8 and above, cannot start a sequence.
            ok = false;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the loop over the continuation bytes inside the input.
        if (i + len > n) {
            ok = false;
            out.push_back(0xFFFD);
            break;
        }
        bool good = true;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong; surrogates are refused as well.
        static constexpr UTF32TextChar kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!good || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ok = false;
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so good bytes after it survive: E2 41 42 gives U+FFFD
            // and then "AB".
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    if (valid) *valid = ok;
    return out;
}

std::string UTF16ToUTF8(std::u16string_view utf16, bool* valid)
{
    std::string out;
    out.reserve(utf16.size());
    bool ok = true;
    for (size_t i = 0; i < utf16.size();) {
        if (utf16[i] < 0x80) {
            size_t end = i + 1;
            while (end < utf16.size() && utf16[end] < 0x80) ++end;
            const size_t at = out.size();
            out.resize(at + (end - i));
            for (size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(utf16[k]);
            i = end;
            continue;
        }
        size_t units = 1;
        UTF32TextChar cp = CodePointAt(utf16, i, &units);
        i += units;
        // CodePointAt returns a surrogate only when it has no partner.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            ok = false;
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    if (valid) *valid = ok;
    return out;
}

void AppendCodePoint(std::u16string& text, UTF32TextChar cp)
{
    if (cp < 0x10000) {
        text.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give D83D and the low ten,
        // 0x200, give DE00.
        cp -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// `index` must be less than the text's size. An unpaired surrogate is returned as it stands and
// counts as one unit.
UTF32TextChar CodePointAt(std::u16string_view text, size_t index, size_t* units)
{
    char16_t hi = text[index];
    if (hi >= 0xD800 && hi <= 0xDBFF && index + 1 < text.size()) {
        char16_t lo = text[index + 1];
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
            if (units) *units = 2;
            return 0x10000 + ((static_cast<UTF32TextChar>(hi) - 0xD800) << 10) + (lo - 0xDC00);
        }
    }
    if (units) *units = 1;
    return hi;
}

std::u16string ToLower(std::u16string_view text)
{
    return MapCodePoints(text, [](UChar32 c) { return u_tolower(c); });
}

std::u16string ToUpper(std::u16string_view text)
{
    return MapCodePoints(text, [](UChar32 c) { return u_toupper(c); });
}

std::u16string FoldCase(std::u16string_view text)
{
    return MapCodePoints(text, [](UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); });
}

bool IsWhiteSpace(textchar unit)
{
    // Works on a single unit, so half of a surrogate pair is not white space.
    return u_isUWhiteSpace(unit) != 0;
}

}  // namespace UnicodeUtils
