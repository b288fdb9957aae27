/*
 * Converts text both ways between PMString and the byte strings Duktape keeps. ToCesu8 encodes
 * unit by unit and so has no failing input; FromCesu8 decodes by sequence, checks every one and
 * puts a replacement character where the bytes make no text. StringAt and PushString are the two
 * ends on the Duktape stack and go through these conversions.
 */
#include "DuktapeText.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // U+1F600 shows the split: less 0x10000 it is 0xF600, whose upper bits 0x3D give 0xD83D and
    // whose lower ten bits 0x200 give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The length of the sequence a lead byte starts, or 0 for a byte no sequence starts with.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could start only overlong forms of ASCII, so two-byte results need no range
    // test in FromCesu8.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

namespace DuktapeText {

std::string ToCesu8(const PMString& text)
{
    std::string out;
    out.reserve(text.Units().size());
    for (char16_t unit : text.Units()) {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

PMString FromCesu8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = SequenceLength(lead);
        // The length is tested against the end before any continuation byte is read, so a sequence
        // cut off at the end is invalid.
        bool valid = length != 0 && i + length <= bytes.size();
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms and values beyond Unicode are not text.
        if (valid && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) valid = false;
        // One byte is skipped, not the whole sequence, so the bytes 0xE2 0x41 give a replacement
        // character and then "A".
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A surrogate half in three bytes passes as one unit; its other half follows in the next
        // round, which rebuilds the pair.
        AppendCodePoint(out, cp);
        i += length;
    }
    PMString text{std::u16string_view(out)};
    // Script text is data, never a string-table key.
    text.SetTranslatable(kFalse);
    return text;
}

PMString StringAt(duk_context* ctx, duk_idx_t index)
{
    // The conversion replaces the stack value by its text, and the bytes belong to that value;
    // FromCesu8 copies them.
    duk_size_t length = 0;
    const char* bytes = duk_safe_to_lstring(ctx, index, &length);
    return FromCesu8(std::string_view(bytes, length));
}

void PushString(duk_context* ctx, const PMString& text)
{
    const std::string bytes = ToCesu8(text);
    duk_push_lstring(ctx, bytes.data(), bytes.size());
}

}  // namespace DuktapeText
