// Recognising the style codes of field text: field references, text tags, HTML tags and
// character references, and the characters paragraph, list and break tags stand for.

#include "TBTextStyler.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBTextTag.h"
#include "TBHTMLEntities.h"

#include "base/UnicodeUtils.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr char16_t kReturn = u'\r';
constexpr char16_t kTab = u'\t';
constexpr char16_t kIndentToHere = 0x0007;
constexpr char16_t kBullet = 0x2022;
// Both closing tags are in capitals because they are searched for in the upper-cased copy of the
// text. They also have the same length, eight units, and IsHTMLTag relies on that when it adds the
// size of kCloseTable for either block.
constexpr std::u16string_view kCloseTable = u"</TABLE>";
constexpr std::u16string_view kCloseStyle = u"</STYLE>";

std::u16string UpperCased(std::u16string_view text)
{
    // Unit by unit, so that positions in the copy are positions in the text.
    std::u16string upper(text);
    for (char16_t& c : upper) c = static_cast<char16_t>(u_toupper(c));
    return upper;
}

bool IsRecognitionWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool EqualsIgnoringCase(const PMString& a, std::u16string_view b)
{
    const std::u16string& units = a.Units();
    if (units.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (u_toupper(units[i]) != u_toupper(b[i])) return false;
    return true;
}

// ---- Character references

constexpr size_t kMaxReferenceLength = 12;

// The tables are destroyed with the plug-in's other statics when its library is unloaded:
// kept on the heap past that, nothing would point at them any more.
const std::unordered_map<std::string_view, const TBHTMLEntity*>& EntitiesByName()
{
    static const auto entities = [] {
        std::unordered_map<std::string_view, const TBHTMLEntity*> map;
        // The keys are views of the names in kTBHTMLEntities, not copies, so that table has to
        // outlive the map. Names are kept in their own case, and lookups are therefore
        // case-sensitive.
        for (const TBHTMLEntity& entity : kTBHTMLEntities) map.emplace(entity.fName, &entity);
        return map;
    }();
    return entities;
}

const std::unordered_map<UTF32TextChar, const TBHTMLEntity*>& EntitiesByCharacter()
{
    static const auto entities = [] {
        std::unordered_map<UTF32TextChar, const TBHTMLEntity*> map;
        // emplace keeps the first entry for a key: when two names share a character, the one
        // earlier in the table is the name EncodeReferences writes.
        for (const TBHTMLEntity& entity : kTBHTMLEntities) map.emplace(entity.fCharacter, &entity);
        return map;
    }();
    return entities;
}

// Only numbers that name a character: 0, surrogates and values past U+10FFFF would make
// text no encoding can carry.
bool IsValidCodePoint(uint64 value)
{
    return value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// The text between "&" and ";" decoded, or 0.
UTF32TextChar Decode(std::u16string_view name)
{
    // 0 can serve as the failure value because IsValidCodePoint refuses it as a character.
    if (name.empty()) return 0;
    if (name[0] == u'#') {
        // The hexadecimal form has a two-unit prefix and the decimal form one. "#x41" leaves the
        // digits "41" and gives 4 * 16 + 1 = 65, while "#65" reaches the same 65 in base ten.
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const std::u16string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        uint64 value = 0;
        for (char16_t d : digits) {
            int digit = -1;
            if (d >= u'0' && d <= u'9')
                digit = d - u'0';
            else if (hex && d >= u'a' && d <= u'f')
                digit = d - u'a' + 10;
            else if (hex && d >= u'A' && d <= u'F')
                digit = d - u'A' + 10;
            if (digit < 0) return 0;
            value = value * (hex ? 16 : 10) + static_cast<uint64>(digit);
            // Checking after each digit keeps the value small, so the next multiplication cannot
            // overflow however many digits follow.
            if (value > 0x10FFFF) return 0;
        }
        return IsValidCodePoint(value) ? static_cast<UTF32TextChar>(value) : 0;
    }
    std::string ascii;
    for (char16_t c : name) {
        // Refused before the narrowing cast below, which could otherwise turn a non-ASCII unit
        // into a different character and match a wrong name.
        if (c > 0x7F) return 0;
        ascii.push_back(static_cast<char>(c));
    }
    const auto& entities = EntitiesByName();
    const auto found = entities.find(ascii);
    return found == entities.end() ? 0 : found->second->fCharacter;
}

}  // namespace

// ---- Field references

void TBTextStyler::SearchAndReplaceFieldContent(ITBRecord* record, PMString& text)
{
    if (!record) return;
    std::u16string& units = text.Units();
    size_t open = units.find(u'{');
    while (open != std::u16string::npos) {
        const size_t close = units.find(u'}', open + 1);
        // An unclosed "{" or an empty "{}" ends the whole search, not just this reference;
        // replacements already made stay in the text.
        if (close == std::u16string::npos || close == open + 1) return;
        PMString name(units.substr(open + 1, close - open - 1));
        name.SetTranslatable(kFalse);
        ITBField* field = record->GetFieldByName(name);
        // An unknown name also ends the search, so references after it are left as written.
        if (!field) return;
        const std::u16string& value = field->GetFormattedContent().Units();
        units.replace(open, close - open + 1, value);
        // The search resumes after the inserted value, so braces inside a field's content are not
        // expanded and a field that names itself cannot loop. With X holding "{Y}", "a{X}b"
        // becomes "a{Y}b", and the next search starts at index 4, on the "b".
        open = units.find(u'{', open + value.size());
    }
}

// ---- Recognition

void TBTextStyler::RecogniseTags(PMString& text, bool16 recogniseHTML)
{
    // List numbering belongs to one field: a list left open by the last one must not number
    // this one's items.
    fTagInstances.clear();
    fListKind = 0;
    fListItemCounter = 0;
    // A reference into text, not a copy: text must stay untouched until the loop is done, and its
    // new content is assigned only at the end.
    const std::u16string& source = text.Units();
    // Tags are matched in this copy, while source text and parameters are cut from the original at
    // the same indices, so they keep their case.
    const std::u16string upper = UpperCased(source);
    std::u16string parsed;
    parsed.reserve(source.size());
    // Instances are large: room for every place a code can start, so that none is copied
    // as the list grows.
    std::u16string userStarts;
    for (const std::u16string& name : fUpperTagNames)
        if (!name.empty() && userStarts.find(name[0]) == std::u16string::npos) userStarts.push_back(name[0]);
    const auto isUserStart = [&userStarts](char16_t c) { return userStarts.find(c) != std::u16string::npos; };
    size_t possible = 0;
    for (char16_t c : upper) possible += c == u'<' || c == u'&' || isUserStart(c) ? 1 : 0;
    fTagInstances.reserve(possible);
    // The first ">" after the current position, found again only once passed: a field of
    // many "<" and no ">" is not searched to its end once per "<".
    size_t closeBracket = source.find(u'>');
    for (size_t i = 0; i < source.size();) {
        // The test includes a bracket at i itself, since a ">" at the current position cannot
        // close a tag that starts there or later.
        if (closeBracket != std::u16string::npos && closeBracket <= i) closeBracket = source.find(u'>', i + 1);
        // An instance is only made where a code can start: most characters are plain text.
        if (isUserStart(upper[i])) {
            TBTagInstance instance;
            // The user's tags are tried before HTML and whatever recogniseHTML says, so a user tag
            // that begins with "<" takes precedence over an HTML tag at the same place.
            if (IsUserDefinedTag(upper, i, instance)) {
                instance.fSourceText = PMString(source.substr(i, static_cast<size_t>(instance.fTagLength)));
                // Positions count units of the parsed text, from which the codes are gone, not of
                // the source. In "ab" followed by a tag, the tag's position is 2; a second tag
                // directly after it also gets 2 if the first adds no content.
                instance.fPosition = static_cast<int32>(parsed.size());
                instance.fContentLength = 0;
                i += static_cast<size_t>(instance.fTagLength);
                fTagInstances.push_back(std::move(instance));
                continue;
            }
        }
        if (recogniseHTML && source[i] == u'<') {
            TBTagInstance instance;
            if (IsHTMLTag(source, upper, i, closeBracket, instance)) {
                instance.fSourceText = PMString(source.substr(i, static_cast<size_t>(instance.fTagLength)));
                // Set before ProvideContentForTag, which may append characters and, for a
                // paragraph tag, moves this position past them. The content length has to be
                // measured after that call.
                instance.fPosition = static_cast<int32>(parsed.size());
                i += static_cast<size_t>(instance.fTagLength);
                ProvideContentForTag(instance, parsed);
                instance.fContentLength = static_cast<int32>(parsed.size()) - instance.fPosition;
                fTagInstances.push_back(std::move(instance));
                continue;
            }
        }
        UTF32TextChar character = 0;
        int32 length = 0;
        // A reference that does not decode is no error: the "&" falls through to the plain-text
        // branch and is copied as it stands.
        if (recogniseHTML && source[i] == u'&' && IsHTMLEntity(source, i, character, length)) {
            TBTagInstance instance;
            instance.fKind = TBTagInstance::kEntityTag;
            instance.fEntityCharacter = character;
            instance.fTagLength = length;
            instance.fSourceText = PMString(source.substr(i, static_cast<size_t>(length)));
            instance.fPosition = static_cast<int32>(parsed.size());
            UnicodeUtils::AppendCodePoint(parsed, character);
            // Measured rather than assumed to be 1, because a character past U+FFFF is appended as
            // two units.
            instance.fContentLength = static_cast<int32>(parsed.size()) - instance.fPosition;
            i += static_cast<size_t>(length);
            fTagInstances.push_back(std::move(instance));
            continue;
        }
        parsed.push_back(source[i]);
        ++i;
    }
    // From here on text holds only the displayed characters; the codes survive in fTagInstances,
    // in the order they were met.
    text.Units() = std::move(parsed);
}

bool TBTextStyler::IsUserDefinedTag(const std::u16string& upper, size_t position, TBTagInstance& instance) const
{
    // The first tag that matches wins, not the longest: the list order is the user's.
    for (size_t t = 0; t < fUpperTagNames.size(); ++t) {
        // The index is shared with fTextTags below, so both lists must keep the same order and
        // length. The names must be in capitals, since they are compared with the upper-cased
        // text.
        const std::u16string& name = fUpperTagNames[t];
        if (name.empty() || position + name.size() > upper.size()) continue;
        if (upper.compare(position, name.size(), name) != 0) continue;
        instance.fKind = TBTagInstance::kComplexTag;
        instance.fTagLength = static_cast<int32>(name.size());
        instance.fTextTag.CopyFrom(fTextTags.GetAt(static_cast<uint32>(t)));
        return true;
    }
    return false;
}

bool TBTextStyler::IsHTMLTag(const std::u16string& text, const std::u16string& upper, size_t position,
                             size_t closeBracket, TBTagInstance& instance)
{
    // Rows are tried in table order and the first that fits wins, so the order of the table
    // matters: the catch-all "<" has to come after the specific tags, or it would take them all. A
    // row with an empty tag text ends the table.
    for (const TBHTMLTagEntry& row : gHTMLTagTable) {
        const size_t length = row.fTagText.size();
        if (length == 0) break;
        if (position + length > text.size()) continue;
        if (std::u16string_view(upper).substr(position, length) != row.fTagText) continue;
        size_t tagLength = length;
        PMString parameters;
        if (row.fTakesAttributes) {
            // A row with attributes needs a ">" beyond its own text; without one the tag is not
            // recognised by this row and later rows are tried.
            if (closeBracket == std::u16string::npos || closeBracket < position + length) continue;
            // For a row text "<IMG" and the source "<IMG src='a'>" at position 0, the bracket is
            // at 12: the tag length is 13, and 13 - 4 - 1 = 8 units of attributes remain, the
            // leading space included.
            tagLength = closeBracket - position + 1;
            const size_t attributeLength = tagLength - length - 1;
            if (attributeLength > 0) {
                // "<BIG>" is no "<B" with attributes "IG": a longer tag text needs white
                // space before its attributes; the catch-all "<" takes anything.
                if (length > 1 && !IsRecognitionWhiteSpace(text[position + length])) continue;
                parameters = PMString(text.substr(position + length, attributeLength));
            }
        }
        instance.fKind = TBTagInstance::kSimpleTag;
        instance.fHTMLTag.fTagText = PMString(std::u16string(row.fTagText));
        instance.fHTMLTag.fTagID = row.fTagID;
        instance.fParameters = parameters;
        instance.fTagLength = static_cast<int32>(tagLength);
        // Tables and style blocks are taken whole, content and closing tag together, so the main
        // loop steps over them and recognises no codes inside. The raw content is kept in
        // fBlockContent.
        if (row.fTagID == kTable || row.fTagID == kStyleBlock) {
            const size_t start = position + tagLength;
            // A search that finds nothing gives npos, which the cast to int32 turns into -1, the
            // same failure value FindMatchingCloseTable returns.
            const int32 end = row.fTagID == kTable ? FindMatchingCloseTable(upper, static_cast<int32>(start))
                                                   : static_cast<int32>(upper.find(kCloseStyle, start));
            // A block that is never closed takes the rest of the text as its content.
            if (end < 0) {
                instance.fBlockContent = PMString(text.substr(start));
                instance.fTagLength += static_cast<int32>(text.size() - start);
            } else {
                instance.fBlockContent = PMString(text.substr(start, static_cast<size_t>(end) - start));
                // For "<TABLE>x</TABLE>" the opening tag gives 7, start is 7 and end is 8, so the
                // total is 7 + 1 + 8 = 16, the whole string.
                instance.fTagLength += end - static_cast<int32>(start) + static_cast<int32>(kCloseTable.size());
            }
        }
        return true;
    }
    return false;
}

int32 TBTextStyler::FindMatchingCloseTable(const std::u16string& upper, int32 from)
{
    // Counts the nested tables still open. In "a<TABLE>b</TABLE>c</TABLE>" searched from 0, the
    // opening at 1 raises the depth to 1, the close at 9 brings it back to 0, and the close at 18
    // is the match. The result is the index of the closing tag's "<", or -1.
    int32 depth = 0;
    size_t at = static_cast<size_t>(std::max(from, 0));
    for (;;) {
        const size_t close = upper.find(kCloseTable, at);
        if (close == std::u16string::npos) return -1;
        const size_t open = upper.find(u"<TABLE", at);
        if (open != std::u16string::npos && open < close) {
            ++depth;
            at = open + 1;
        } else if (depth == 0) {
            return static_cast<int32>(close);
        } else {
            --depth;
            at = close + 1;
        }
    }
}

// Pairs are appended in the order written, with names in their original case and duplicates kept;
// the list is not cleared first. An attribute without "=" gets an empty value: "src = 'a b' alt"
// gives src with "a b", then alt with nothing.
void TBTextStyler::ParseTagsParams(const PMString& parameters, K2Vector<std::pair<PMString, PMString>>& pairs)
{
    const std::u16string& text = parameters.Units();
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && IsRecognitionWhiteSpace(text[i])) ++i;
    };
    while (i < text.size()) {
        skipSpace();
        if (i >= text.size() || text[i] == u'>') break;
        const size_t nameStart = i;
        while (i < text.size() && !IsRecognitionWhiteSpace(text[i]) && text[i] != u'=' && text[i] != u'>') ++i;
        std::u16string name = text.substr(nameStart, i - nameStart);
        skipSpace();
        std::u16string value;
        if (i < text.size() && text[i] == u'=') {
            ++i;
            skipSpace();
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                const char16_t quote = text[i++];
                const size_t close = text.find(quote, i);
                // A quoted value may hold white space and ">", and a quote that is never closed
                // takes everything to the end.
                const size_t end = close == std::u16string::npos ? text.size() : close;
                value = text.substr(i, end - i);
                i = close == std::u16string::npos ? end : end + 1;
            } else {
                const size_t valueStart = i;
                while (i < text.size() && !IsRecognitionWhiteSpace(text[i]) && text[i] != u'>') ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        if (name.empty()) {
            if (i == nameStart) ++i;  // a stray "=" or quote: step over it
            continue;
        }
        // The slash of a self-closing tag ("<IMG src='a' />") is no attribute.
        if (name == u"/") continue;
        pairs.push_back({PMString(name), PMString(value)});
    }
}

// ---- The characters paragraph, list and break tags stand for

void TBTextStyler::ProvideContentForTag(TBTagInstance& instance, std::u16string& parsed)
{
    switch (instance.fHTMLTag.fTagID) {
        case kParagraphOn:
            ProvideParagraphContent(parsed);
            // The return, if one was added, is left before the tag's position, so a paragraph tag
            // has a content length of 0 and its position is the first character of the new
            // paragraph.
            instance.fPosition = static_cast<int32>(parsed.size());
            break;
        case kOrderedListOn:
            ProvideParagraphContent(parsed);
            fListKind = 1;
            fListItemCounter = 1;
            break;
        case kOrderedListOff:
            fListKind = 1;
            fListItemCounter = 0;
            break;
        case kUnOrderedListOn:
            ProvideParagraphContent(parsed);
            fListKind = 2;
            fListItemCounter = 1;
            break;
        case kUnOrderedListOff:
            fListKind = 2;
            fListItemCounter = 0;
            break;
        case kLineItemOn:
            ProvideListItemContent(instance, parsed);
            break;
        case kBreak:
            parsed.push_back(kReturn);
            break;
        default:
            break;
    }
}

void TBTextStyler::ProvideParagraphContent(std::u16string& parsed)
{
    // Starts a new paragraph only when one is needed: none at the very beginning, and none after
    // an existing return, so two paragraph tags in a row do not leave an empty paragraph.
    if (!parsed.empty() && parsed.back() != kReturn) parsed.push_back(kReturn);
}

void TBTextStyler::ProvideListItemContent(const TBTagInstance& instance, std::u16string& parsed)
{
    K2Vector<std::pair<PMString, PMString>> attributes;
    ParseTagsParams(instance.fParameters, attributes);
    for (const auto& attribute : attributes) {
        // An item with a style attribute gets a new paragraph but no number, bullet or tab, and
        // the counter does not advance, so the next numbered item continues the sequence.
        if (EqualsIgnoringCase(attribute.first, u"style")) {
            ProvideParagraphContent(parsed);
            return;
        }
    }
    if (fListKind == 1) {
        ProvideParagraphContent(parsed);
        // The counter is read before it advances: an ordered list with items a and b at the start
        // of a field becomes "1", tab, indent, "a", then return, "2", tab, indent, "b".
        const std::string number = std::to_string(fListItemCounter++);
        parsed.append(number.begin(), number.end());
    } else if (fListKind == 2) {
        ProvideParagraphContent(parsed);
        parsed.push_back(kBullet);
    } else {
        // An item met before any list tag adds nothing, not even a paragraph.
        return;
    }
    parsed.push_back(kTab);
    parsed.push_back(kIndentToHere);
}

// ---- Character references

bool16 TBTextStyler::IsHTMLEntity(const std::u16string& text, size_t position, UTF32TextChar& character, int32& length)
{
    if (position >= text.size() || text[position] != u'&') return kFalse;
    // One unit more than the longest name, to leave room for the semicolon. The bounded window
    // keeps a text with many "&" and no ";" from being searched to its end each time.
    const std::u16string_view window = std::u16string_view(text).substr(position + 1, kMaxReferenceLength + 1);
    const size_t semicolon = window.find(u';');
    if (semicolon == std::u16string_view::npos || semicolon < 1 || semicolon > kMaxReferenceLength) return kFalse;
    const UTF32TextChar decoded = Decode(window.substr(0, semicolon));
    if (!decoded) return kFalse;
    character = decoded;
    // Adds the "&" and the ";" to the name's length: in "&amp;" the semicolon is at index 3 of the
    // window, so the length is 5.
    length = static_cast<int32>(semicolon) + 2;
    return kTrue;
}

// A null result means the character is left alone, both by EncodeReferences, which then copies it
// unchanged, and by ApplyFontToEntity, which then tries no fallback font for it.
const TBHTMLEntity* TBTextStyler::ShouldBeHTMLEntity(UTF32TextChar c)
{
    // Letters of the Nordic alphabets that their users' content keeps as they are.
    if (c == 0x00E5 || c == 0x00C5 || c == 0x00C4 || c == 0x00D6 || c == 0x00E4 || c == 0x00F6) return nullptr;
    const auto& entities = EntitiesByCharacter();
    const auto found = entities.find(c);
    return found == entities.end() ? nullptr : found->second;
}

void TBTextStyler::DecodeEntities(PMString& text)
{
    DecodeReferences(text);
}

void TBTextStyler::EncodeEntities(PMString& text)
{
    EncodeReferences(text);
}

PMString TBTextStyler::CellMarkupToText(const PMString& markup)
{
    const std::u16string& units = markup.Units();
    std::u16string plain;
    plain.reserve(units.size());
    // True while the output is empty or ends in a space, so leading white space is dropped and
    // each run becomes one space.
    bool blank = true;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c == u'<') {
            const size_t close = units.find(u'>', i);
            // A "<" without a ">" drops the rest of the markup.
            if (close == std::u16string::npos) break;
            i = close;
            // A tag counts as white space, which keeps the words on either side apart: "<p>a
            // b</p>c" becomes "a b c".
            c = u' ';
        }
        const bool white = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
        if (white && blank) continue;
        plain.push_back(white ? u' ' : c);
        blank = white;
    }
    while (!plain.empty() && plain.back() == u' ') plain.pop_back();
    PMString text(plain);
    // Decoded only after the tags are removed, so "&lt;b&gt;" ends up as the visible text "<b>"
    // instead of being stripped as a tag.
    DecodeReferences(text);
    return text;
}

void TBTextStyler::DecodeReferences(PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string decoded;
    decoded.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        UTF32TextChar character = 0;
        int32 length = 0;
        if (units[i] == u'&' && IsHTMLEntity(units, i, character, length)) {
            UnicodeUtils::AppendCodePoint(decoded, character);
            // Moves past the whole reference, and the decoded character is not examined again:
            // "&amp;lt;" becomes "&lt;", not "<".
            i += static_cast<size_t>(length);
        } else {
            decoded.push_back(units[i++]);
        }
    }
    text.Units() = std::move(decoded);
}

void TBTextStyler::EncodeReferences(PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string encoded;
    encoded.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        // length receives the number of units the character takes, so a surrogate pair is looked
        // up, copied and stepped over as one character.
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &length);
        if (const TBHTMLEntity* entity = ShouldBeHTMLEntity(c)) {
            encoded.push_back(u'&');
            for (const char* n = entity->fName; *n; ++n) encoded.push_back(static_cast<char16_t>(*n));
            encoded.push_back(u';');
        } else {
            encoded.append(units, i, length);
        }
        i += length;
    }
    text.Units() = std::move(encoded);
}
