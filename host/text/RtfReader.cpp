/*
 * Turns RTF bytes into plain UTF-16 text in one forward pass, dropping formatting and groups that
 * hold no document text. ReadText checks the header and runs a Reader, whose loop handles braces
 * and plain bytes itself and hands each backslash to ControlWord, which passes non-letters on to
 * ControlSymbol. All of them advance the shared position fAt and append to fText. The GroupState
 * in force is saved at an opening brace and restored at the closing one, while the count of
 * fallback characters still to drop lives in the Reader.
 */
#include "text/RtfReader.h"

// The reader itself knows no host object: ImportStory (RtfStoryImport.cpp) makes the story.

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// Windows-1252 where it differs from Latin-1 (0x80-0x9F); 0 where it has no character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80-0x9F have the same number in Unicode. Inside it the table decides: 0x80 is
// entry 0 and gives U+20AC, while 0x81 has no character and gives the replacement character
// U+FFFD.
char16_t FromCodePage(uint8 byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kCp1252High[byte - 0x80];
        return mapped ? mapped : char16_t(0xFFFD);
    }
    return byte;
}

// Groups whose content is no text of the document.
bool IsDestination(std::string_view word)
{
    static constexpr std::string_view kDestinations[] = {
        "fonttbl",   "colortbl", "stylesheet", "info",     "pict",      "object",   "header",   "headerl",
        "headerr",   "headerf",  "footer",     "footerl",  "footerr",   "footerf",  "footnote", "fldinst",
        "listtable", "listoverridetable",      "rsidtbl",  "generator", "xmlnstbl", "themedata",
        "colorschememapping",    "datastore",  "latentstyles", "filetbl", "revtbl", "pgdsctbl", "annotation",
        "atnid",     "atnauthor", "comment",   "shp",       "shpinst",   "nonshppict", "template", "bkmkstart",
        "bkmkend",   "xe",        "tc",        "userprops", "docvar",    "operator", "author",   "title",
        "subject",   "keywords",  "company",   "doccomm",   "mmathPr",   "fchars",   "lchars"};
    for (std::string_view d : kDestinations)
        if (word == d) return true;
    return false;
}

// The settings that end with their group. A nested group starts with a copy, so everything inside
// a skipped group is skipped as well.
struct GroupState {
    bool fSkip = false;
    int32 fFallback = 1;  // \ucN: characters standing in after a \uN
};

// Good for one Read: the position and the text are not reset. It refers to the bytes without
// copying them, so they must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<uint8>& bytes) : fBytes(bytes) {}

    bool Read(std::u16string* text, std::string* error)
    {
        std::vector<GroupState> groups;
        GroupState state;
        bool firstInGroup = false;
        bool sawRoot = false;
        while (fAt < fBytes.size()) {
            const uint8 c = fBytes[fAt];
            if (sawRoot && groups.empty()) break;  // what follows the document is no part of it
            if (c == '{') {
                ++fAt;
                sawRoot = true;
                // The state is saved but not reset, which is how the new group inherits it.
                groups.push_back(state);
                firstInGroup = true;
                continue;
            }
            if (c == '}') {
                ++fAt;
                if (groups.empty()) return Fail(error, "a group is closed that was never opened");
                state = groups.back();
                groups.pop_back();
                firstInGroup = false;
                continue;
            }
            if (!sawRoot) return Fail(error, "no RTF: the text does not start with \"{\\rtf\"");
            if (c == '\\') {
                ControlWord(state, firstInGroup);
                firstInGroup = false;
                continue;
            }
            ++fAt;
            firstInGroup = false;
            // Raw line ends in RTF are mere layout of the source; paragraphs come from control
            // words. Skipped text is dropped before the fallback count is looked at.
            if (c == '\r' || c == '\n' || state.fSkip) continue;
            if (fPendingFallback > 0) {
                --fPendingFallback;
                continue;
            }
            fText.push_back(FromCodePage(c));
        }
        *text = std::move(fText);
        // The text was handed over first, so a document cut short still yields what was read up to
        // there, along with the failure.
        if (!groups.empty()) return Fail(error, "the RTF ends inside an open group");
        return true;
    }

private:
    bool Fail(std::string* error, const char* why)
    {
        if (error) *error = why;
        return false;
    }

    void Emit(const GroupState& state, char16_t c)
    {
        if (!state.fSkip) fText.push_back(c);
    }

    // At a backslash: one control word or symbol, with its effect.
    void ControlWord(GroupState& state, bool firstInGroup)
    {
        ++fAt;
        if (fAt >= fBytes.size()) return;
        const uint8 c = fBytes[fAt];
        if (!IsLetter(c)) {
            ++fAt;
            ControlSymbol(state, c, firstInGroup);
            return;
        }
        const size_t start = fAt;
        while (fAt < fBytes.size() && IsLetter(fBytes[fAt]) && fAt - start < 32) ++fAt;
        const std::string word(fBytes.begin() + static_cast<std::ptrdiff_t>(start),
                               fBytes.begin() + static_cast<std::ptrdiff_t>(fAt));
        bool hasParameter = false;
        bool negative = false;
        int64_t parameter = 0;
        if (fAt < fBytes.size() && fBytes[fAt] == '-') {
            negative = true;
            ++fAt;
        }
        while (fAt < fBytes.size() && fBytes[fAt] >= '0' && fBytes[fAt] <= '9') {
            hasParameter = true;
            // Further digits are consumed but no longer counted once the value reaches 100000000.
            // It therefore stays below 1000000000 and cannot overflow, however long the number is.
            if (parameter < 100000000) parameter = parameter * 10 + (fBytes[fAt] - '0');
            ++fAt;
        }
        if (negative) parameter = -parameter;
        // One space after a control word belongs to the word. A second one is text.
        if (fAt < fBytes.size() && fBytes[fAt] == ' ') ++fAt;

        // Such a word counts just at the start of its group; elsewhere it falls through and is
        // handled like other words.
        if (firstInGroup && IsDestination(word)) {
            state.fSkip = true;
            return;
        }
        // The raw bytes may contain braces or backslashes, so they are jumped over, also in a
        // skipped group such as a picture. A jump past the end simply ends the loop in Read.
        if (word == "bin") {
            fAt += static_cast<size_t>(std::max<int64_t>(hasParameter ? parameter : 0, 0));
            return;
        }
        if (word == "uc") {
            state.fFallback = static_cast<int32>(std::clamp<int64_t>(parameter, 0, 16));
            return;
        }
        if (word == "u" && hasParameter) {
            const int64_t unit = parameter < 0 ? parameter + 65536 : parameter;
            if (unit >= 0 && unit <= 0xFFFF) Emit(state, static_cast<char16_t>(unit));
            fPendingFallback = state.fSkip ? 0 : state.fFallback;
            return;
        }
        // Any other control word ends the wait for fallback characters, so the text after it is
        // kept.
        fPendingFallback = 0;
        // Table cells become tabs and rows become paragraphs. A word not listed here has no effect
        // on the text.
        static constexpr std::pair<std::string_view, char16_t> kCharacters[] = {
            {"par", u'\r'},        {"sect", u'\r'},     {"page", u'\r'},     {"line", u'\n'},
            {"tab", u'\t'},        {"emdash", 0x2014},  {"endash", 0x2013},  {"bullet", 0x2022},
            {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
            {"emspace", 0x2003},   {"enspace", 0x2002}, {"cell", u'\t'},     {"row", u'\r'}};
        for (const auto& [name, character] : kCharacters) {
            if (word == name) {
                Emit(state, character);
                return;
            }
        }
    }

    void ControlSymbol(GroupState& state, uint8 c, bool firstInGroup)
    {
        switch (c) {
        case '*':
            // Marks a destination that a reader may ignore if it doesn't know it; here its whole
            // group is skipped.
            if (firstInGroup) state.fSkip = true;
            return;
        case '\'': {
            const int high = fAt < fBytes.size() ? Hex(fBytes[fAt]) : -1;
            const int low = fAt + 1 < fBytes.size() ? Hex(fBytes[fAt + 1]) : -1;
            // Without two hex digits just the backslash and quote are consumed, and what follows
            // is read as usual.
            if (high < 0 || low < 0) return;
            fAt += 2;
            // An escaped byte counts as one fallback character, the same as a plain byte.
            // Otherwise \'e9 is 14 * 16 + 9 = 233, the letter U+00E9.
            if (fPendingFallback > 0) {
                --fPendingFallback;
                return;
            }
            Emit(state, FromCodePage(static_cast<uint8>(high * 16 + low)));
            return;
        }
        case '\\':
        case '{':
        case '}': Emit(state, c); return;
        case '~': Emit(state, 0x00A0); return;
        case '_': Emit(state, 0x2011); return;
        case '\r':
        case '\n': Emit(state, u'\r'); return;  // a backslash before a line end is \par
        default: return;                        // \- optional hyphen, \| and others
        }
    }

    static bool IsLetter(uint8 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static int Hex(uint8 c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const std::vector<uint8>& fBytes;
    size_t fAt = 0;
    int32 fPendingFallback = 0;
    std::u16string fText;
};

}  // namespace

namespace RtfReader {

bool IsRtf(const std::vector<uint8>& bytes)
{
    static constexpr char kHeader[] = "{\\rtf";
    // The size is compared first so that memcmp never reads past short input; the minus one leaves
    // out the literal's closing null.
    return bytes.size() >= sizeof kHeader - 1 && std::memcmp(bytes.data(), kHeader, sizeof kHeader - 1) == 0;
}

bool ReadText(const std::vector<uint8>& bytes, std::u16string* text, std::string* error)
{
    std::u16string read;
    if (!IsRtf(bytes)) {
        if (error) *error = "no RTF: the text does not start with \"{\\rtf\"";
        if (text) text->clear();
        return false;
    }
    const bool ok = Reader(bytes).Read(&read, error);
    // Set on failure too, so a caller that ignores the result may be holding part of a document.
    // Both pointers may be null.
    if (text) *text = std::move(read);
    return ok;
}

}  // namespace RtfReader
