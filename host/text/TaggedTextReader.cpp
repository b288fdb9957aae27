/*
 * Turns the bytes of a tagged text into a new story. Decode makes UTF-16 of them, Parse splits
 * that into plain text, stretches of equal character state and paragraph starts, and ImportStory
 * replays the result as commands. The text has to be inserted first, because stretches and
 * paragraphs are offsets into it. Style names that the document does not know are passed over,
 * while a failed command ends the import with a null reference.
 */
#include "text/TaggedTextReader.h"

#include "text/AttributeBossList.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <boost/make_shared.hpp>

#include <optional>
#include <string>

namespace {

// What applies to a stretch of the text.
struct CharacterState {
    // No value here, or an empty string in the fields below, means that the text sets nothing of
    // that sort.
    std::optional<double> fSize;
    std::u16string fTypeface;
    std::u16string fCharStyle;
    // Append merges neighbouring text by this comparison, so a new field must take part in it or
    // differing text would be joined.
    bool operator==(const CharacterState&) const = default;
};

// Start and length count UTF-16 units of Parsed::fText. The stretches lie in order, without gaps
// or overlaps.
struct Stretch {
    int32 fStart = 0;
    int32 fLength = 0;
    CharacterState fState;
};

struct Paragraph {
    int32 fStart = 0;
    std::u16string fStyle;
};

struct Parsed {
    std::u16string fText;
    std::vector<Stretch> fStretches;
    // One paragraph exists from the outset, so ApplyTag can use back() even before there is any
    // text.
    std::vector<Paragraph> fParagraphs{Paragraph{}};
};

// The byte order mark decides: FF FE means low byte first, FE FF high byte first, and anything
// else is read as UTF-8. For example, FF FE 3C 00 gives "<".
std::u16string Decode(const std::vector<uint8>& bytes)
{
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool little = bytes[0] == 0xFF;
        std::u16string units;
        // An odd last byte has no partner and is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1]));
        return units;
    }
    const size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    const std::string utf8(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    return WideString(utf8.c_str()).Units();
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix)
{
    // A text shorter than the prefix compares as unequal, so no length test is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool HasHeader(const std::u16string& text)
{
    // What follows the hyphen is not looked at: "<ASCII-UNIX>" and "<UNICODE-LE>" both pass, and
    // the encoding comes from the bytes, not from this name.
    return StartsWith(text, u"<ASCII-") || StartsWith(text, u"<UNICODE-");
}

void Append(Parsed& parsed, const CharacterState& state, std::u16string_view units)
{
    if (units.empty()) return;
    const int32 at = static_cast<int32>(parsed.fText.size());
    parsed.fText.append(units);
    // A paragraph starts one past its carriage return. Adding "c\rd" to a text of length 2 finds
    // the return at i = 1 and records 2 + 1 + 1 = 4, the place of "d".
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] == u'\r') parsed.fParagraphs.push_back(Paragraph{at + static_cast<int32>(i) + 1, {}});
    // Text cut up by a tag that left the state alone grows the last stretch instead of opening
    // another.
    if (!parsed.fStretches.empty() && parsed.fStretches.back().fState == state)
        parsed.fStretches.back().fLength += static_cast<int32>(units.size());
    else
        parsed.fStretches.push_back(Stretch{at, static_cast<int32>(units.size()), state});
}

// ParaStyle marks the paragraph being read, whatever part of it has already been appended; the
// character tags affect only text appended afterwards. Tags not known here are ignored.
void ApplyTag(Parsed& parsed, CharacterState& state, const std::u16string& tag)
{
    const size_t colon = tag.find(u':');
    const std::u16string name = tag.substr(0, colon);
    // Only the first colon splits, so "ParaStyle:Group:Body" keeps "Group:Body" as its value. A
    // tag with nothing after the colon yields an empty value, which switches the setting off.
    const std::u16string value = colon == std::u16string::npos ? std::u16string() : tag.substr(colon + 1);
    if (name == u"ParaStyle") {
        parsed.fParagraphs.back().fStyle = value;
    } else if (name == u"CharStyle") {
        state.fCharStyle = value;
    } else if (name == u"cTypeface") {
        state.fTypeface = value;
    } else if (name == u"cSize") {
        // The old size goes first, so an empty, malformed or non-positive value leaves no size at
        // all: "12" sets 12, "12pt" sets none.
        state.fSize.reset();
        const std::string digits(value.begin(), value.end());
        char* end = nullptr;
        const double size = std::strtod(digits.c_str(), &end);
        if (!digits.empty() && end && *end == '\0' && size > 0.0) state.fSize = size;
    } else if (StartsWith(tag, u"0x") && tag.size() > 2) {
        const std::string hex(tag.begin() + 2, tag.end());
        char* end = nullptr;
        const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
        // Zero, surrogates and values beyond the Unicode range are dropped. 0x1F600 is appended as
        // a surrogate pair, and 0xD starts a paragraph through Append.
        if (end && *end == '\0' && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            std::u16string units;
            UnicodeUtils::AppendCodePoint(units, static_cast<UTF32TextChar>(code));
            Append(parsed, state, units);
        }
    }
}

// The ">" closing the tag that opens at `open`; tags nest in definitions.
size_t TagEnd(const std::u16string& input, size_t open)
{
    // The opening "<" raises the depth to 1. In "<a:<b>>" it reaches 2 at index 3, falls to 1 at
    // index 5 and to 0 at index 6, which is returned. An escaped bracket does not count, and an
    // unclosed tag gives npos.
    int32 depth = 0;
    for (size_t i = open; i < input.size(); ++i) {
        if (input[i] == u'\\') {
            ++i;
        } else if (input[i] == u'<') {
            ++depth;
        } else if (input[i] == u'>' && --depth == 0) {
            return i;
        }
    }
    return std::u16string::npos;
}

// The input must begin with "<", which HasHeader has made sure of. A header that never closes
// leaves no text.
Parsed Parse(const std::u16string& input)
{
    Parsed parsed;
    CharacterState state;
    // The header is the first tag; it says nothing the reader needs.
    size_t i = TagEnd(input, 0);
    i = i == std::u16string::npos ? input.size() : i + 1;
    std::u16string pending;
    // Waiting text belongs to the state it was read under, so this must run before a tag changes
    // that state.
    const auto flush = [&] {
        Append(parsed, state, pending);
        pending.clear();
    };
    bool atStart = true;  // line ends right after the header and its definitions are not text
    while (i < input.size()) {
        const char16_t c = input[i];
        // A backslash before any other character is ordinary text and is kept.
        if (c == u'\\' && i + 1 < input.size() &&
            (input[i + 1] == u'<' || input[i + 1] == u'>' || input[i + 1] == u'\\')) {
            pending.push_back(input[i + 1]);
            i += 2;
            atStart = false;
            continue;
        }
        if (c == u'<') {
            const size_t close = TagEnd(input, i);
            // An unclosed tag ends the reading; what came before it is still flushed after the
            // loop.
            if (close == std::u16string::npos) break;
            flush();
            ApplyTag(parsed, state, input.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // CR, LF and CR LF each count as one paragraph end, stored as a single carriage
            // return.
            const size_t next = c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n' ? i + 2 : i + 1;
            if (!atStart) pending.push_back(u'\r');
            i = next;
            continue;
        }
        atStart = false;
        pending.push_back(c);
        ++i;
    }
    flush();
    return parsed;
}

bool Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held && CmdUtils::ProcessCommand(held) == kSuccess;
}

UID FindStyle(IDataBase* db, IStyleInfo::StyleKind kind, const std::u16string& name)
{
    if (name.empty()) return kInvalidUID;
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
    if (!manager) return kInvalidUID;
    // The names in the text separate groups with colons and must be converted before the lookup.
    const PMString path = StyleUtils::ToHostPath(PMString(WideString(std::u16string_view(name))));
    return manager->FindByName(path);
}

// The list is empty when neither size nor typeface is set, which ImportStory tests before applying
// it. The character style is not part of it.
boost::shared_ptr<AttributeBossList> Attributes(const CharacterState& state)
{
    auto list = boost::make_shared<AttributeBossList>();
    if (state.fSize) {
        InterfacePtr<ITextAttrRealNumber> size(
            static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
        if (size) {
            size->Set(*state.fSize);
            list->ApplyAttribute(size);
        }
    }
    if (!state.fTypeface.empty()) {
        InterfacePtr<ITextAttrString> typeface(
            static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
        if (typeface) {
            typeface->Set(PMString(WideString(std::u16string_view(state.fTypeface))));
            list->ApplyAttribute(typeface);
        }
    }
    return list;
}

}  // namespace

namespace TaggedTextReader {

bool IsTaggedText(const std::vector<uint8>& bytes)
{
    return HasHeader(Decode(bytes));
}

UIDRef ImportStory(IDataBase* db, const std::vector<uint8>& bytes)
{
    const std::u16string input = Decode(bytes);
    if (!db || !HasHeader(input)) return UIDRef::gNull;
    Parsed parsed = Parse(input);
    // The story's own final mark ends the last paragraph.
    if (!parsed.fText.empty() && parsed.fText.back() == u'\r') {
        parsed.fText.pop_back();
        // The last stretch shrinks with the text and goes away at length zero, so no empty range
        // is applied.
        if (!parsed.fStretches.empty() && --parsed.fStretches.back().fLength == 0) parsed.fStretches.pop_back();
    }

    const UIDRef story = StoryUtils::CreateStory(db);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return UIDRef::gNull;
    // An empty text skips the insertion, and the blank story is still returned.
    if (!parsed.fText.empty() &&
        !Process(commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string_view(parsed.fText)))))
        return UIDRef::gNull;
    for (const Stretch& stretch : parsed.fStretches) {
        const auto list = Attributes(stretch.fState);
        if (list->CountBosses() > 0 &&
            !Process(commands->ApplyCmd(stretch.fStart, stretch.fLength, list, kCharAttrStrandBoss)))
            return UIDRef::gNull;
        const UID style = FindStyle(db, IStyleInfo::kCharacterStyle, stretch.fState.fCharStyle);
        if (style.IsValid() &&
            !Process(commands->ApplyStyleCmd(stretch.fStart, stretch.fLength, style, kCharAttrStrandBoss)))
            return UIDRef::gNull;
    }
    for (const Paragraph& paragraph : parsed.fParagraphs) {
        const UID style = FindStyle(db, IStyleInfo::kParagraphStyle, paragraph.fStyle);
        // For "ab\r" the paragraphs start at 0 and 3, but the text is now 2 long, so the second is
        // skipped. For "a\r\r" the start at 2 equals the length and stands for a real, empty last
        // paragraph.
        if (style.IsValid() && paragraph.fStart <= static_cast<int32>(parsed.fText.size()) &&
            !Process(commands->ApplyStyleCmd(paragraph.fStart, 0, style, kParaAttrStrandBoss)))
            return UIDRef::gNull;
    }
    return story;
}

}  // namespace TaggedTextReader
