/*
 * Splits a pickup template into field names and literals, and uses the literals as landmarks to
 * cut one record's text into named fields. ParseStart works forwards from the beginning of the
 * text and ParseEnd backwards from its end; both append to the record they are given, so one
 * record can take fields from two templates. Field positions count from the start of the parsed
 * text until AddPositions shifts them. The delimiter functions stand apart: Positions turns a
 * delimiter into sets of characters, and FindNext searches text for them.
 */
#include "TBAutoPickupParse.h"

namespace {

constexpr textchar kObjectReplacement = 0xFFFC;
constexpr textchar kMarkerCharacter = 0xFEFF;

}  // namespace

// The length is taken from the content as found, before SetContent drops marker characters. Four
// characters with one marker among them give fLength 4 and three characters in fContent; the
// length must stay 4 to cover the right range in the story.
TBParsedField::TBParsedField(const PMString& name, const PMString& content, int32 position)
    : fLength(content.CharCount()), fName(name), fPosition(position)
{
    SetContent(content);
}

void TBParsedField::SetContent(const PMString& content)
{
    fContent = content;
    std::u16string& units = fContent.Units();
    std::erase(units, kMarkerCharacter);
}

void TBParsedRecord::AddPositions(int32 offset)
{
    // The offset is added to what is there, so a second call shifts the fields again.
    for (TBParsedField& field : fFields) field.fPosition += offset;
}

TBParsedField* TBParsedRecord::GetFieldByName(const PMString& name)
{
    for (TBParsedField& field : fFields)
        if (field.fName.IsEqual(name, false)) return &field;
    return nullptr;
}

// Collects characters into one element and stores it at each bracket. "[Name]: [Price]" gives the
// field Name, the literal ": " and the field Price. An opening bracket inside a name ends that
// name, so "[a[b]" gives the fields a and b.
TBParseElements TBParseElements::FromTemplate(const PMString& converted)
{
    TBParseElements elements;
    TBParseElement building;
    bool inBrackets = false;
    const auto store = [&] {
        if (!building.IsEmpty()) elements.push_back(building);
        building = TBParseElement();
    };
    for (const textchar c : converted.Units()) {
        if (c == u'[') {
            store();
            inBrackets = true;
        } else if (c == u']' && inBrackets) {
            store();
            inBrackets = false;
        } else {
            building.fType = inBrackets ? TBParseElement::kFieldName : TBParseElement::kText;
            building.fText.AppendW(c);
        }
    }
    store();
    return elements;
}

int32 TBParseElements::GetNext(int32 index, TBParseElement::eType type) const
{
    const int32 count = static_cast<int32>(size());
    // Index -1 is a valid start and means the search begins with the first element; GetPrevious
    // accepts size() in the same way for the last.
    if (index + 1 < 0 || index + 1 >= count) return -1;
    for (int32 i = index + 1; i < count; ++i)
        if ((*this)[static_cast<size_t>(i)].fType == type) return i;
    return -1;
}

int32 TBParseElements::GetPrevious(int32 index, TBParseElement::eType type) const
{
    const int32 count = static_cast<int32>(size());
    if (index - 1 < 0 || index - 1 >= count) return -1;
    for (int32 i = index - 1; i >= 0; --i)
        if ((*this)[static_cast<size_t>(i)].fType == type) return i;
    return -1;
}

int32 TBParseElements::LastIndexOfString(const PMString& text, const PMString& what, int32 limit)
{
    int32 last = -1;
    for (int32 from = 0; from < text.CharCount();) {
        const int32 found = text.IndexOfString(what, from);
        if (found < 0 || found >= limit) break;
        last = found;
        // One character on, not one whole match, so that overlapping occurrences count: the last
        // "aa" in "aaa" is at 1.
        from = found + 1;
    }
    return last;
}

// Finds the literals in order and gives the text before each to the nearest field ahead of it.
// With "[Name]: [Price]" and "Pen: 12", the literal is found at 3, Name gets "Pen" at 0, and the
// rest from 5, "12", goes to Price.
bool TBParseElements::ParseStart(const PMString& text, TBParsedRecord& record) const
{
    const std::u16string& units = text.Units();
    const size_t anchor = units.rfind(kObjectReplacement);
    // Parsing starts after the last anchored object, if the text has one, so the object does not
    // end up in a field.
    int32 position = anchor == std::u16string::npos ? 0 : static_cast<int32>(anchor) + 1;
    int32 lastField = -1;
    int32 literal = GetNext(-1, TBParseElement::kText);
    const int32 length = text.CharCount();
    while (literal >= 0 && position < length) {
        const PMString& what = (*this)[static_cast<size_t>(literal)].fText;
        const int32 found = text.IndexOfString(what, position);
        if (found < 0) return false;
        const int32 field = GetPrevious(literal, TBParseElement::kFieldName);
        if (field >= 0) {
            lastField = field;
            record.fFields.emplace_back((*this)[static_cast<size_t>(field)].fText,
                                        text.Substring(position, found - position), position);
        }
        literal = GetNext(literal, TBParseElement::kText);
        position = found + what.CharCount();
    }
    if (position < length) {
        const int32 field = GetNext(lastField, TBParseElement::kFieldName);
        if (field >= 0)
            record.fFields.emplace_back((*this)[static_cast<size_t>(field)].fText, text.Substring(position), position);
    }
    return true;
}

// The mirror of ParseStart, so the fields are added from last to first. With "[Price] EUR [Code]"
// and "5 EUR 77", the literal starts at 1 and ends at 6: Code gets "77" at 6, then Price gets "5"
// at 0.
bool TBParseElements::ParseEnd(const PMString& text, TBParsedRecord& record) const
{
    int32 limit = text.CharCount();
    int32 anchor = static_cast<int32>(size());
    int32 literal = GetPrevious(anchor, TBParseElement::kText);
    while (literal >= 0) {
        const PMString& what = (*this)[static_cast<size_t>(literal)].fText;
        const int32 found = LastIndexOfString(text, what, limit);
        if (found < 0) return false;
        const int32 end = found + what.CharCount();
        const int32 field = GetNext(literal, TBParseElement::kFieldName);
        if (field >= 0) {
            anchor = field;
            // A literal has to start before the limit but may run past it; the field behind it is
            // then empty.
            record.fFields.emplace_back((*this)[static_cast<size_t>(field)].fText,
                                        limit - end > 0 ? text.Substring(end, limit - end) : PMString(), end);
        }
        literal = GetPrevious(literal, TBParseElement::kText);
        limit = found;
    }
    // The text before the first literal goes to the field ahead of the last one filled. Without
    // literals, anchor is still size(), and the template's last field takes the whole text.
    const int32 field = GetPrevious(anchor, TBParseElement::kFieldName);
    if (field >= 0) record.fFields.emplace_back((*this)[static_cast<size_t>(field)].fText, text.Substring(0, limit), 0);
    return true;
}

namespace TBAutoPickupDelimiter {

// "a(bc)d" gives three positions: a, then b or c, then d.
std::vector<std::u16string> Positions(const PMString& delimiter)
{
    std::vector<std::u16string> positions;
    const std::u16string& units = delimiter.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] != u'(') {
            positions.emplace_back(1, units[i]);
            continue;
        }
        const size_t close = units.find(u')', i + 1);
        const size_t end = close == std::u16string::npos ? units.size() : close;
        // An empty group gives an empty set, which matches no character, so a delimiter that
        // contains one is not found.
        positions.push_back(units.substr(i + 1, end - i - 1));
        i = end;
    }
    return positions;
}

int32 FindNext(const std::u16string& text, int32 from, int32 end, const std::vector<std::u16string>& positions)
{
    const int32 count = static_cast<int32>(positions.size());
    if (count == 0) return end;
    // The whole delimiter must fit before end: with two positions and end 5, the last candidate is
    // 3. The text is indexed unchecked, so from must not be negative and end must not exceed the
    // text's length.
    for (int32 candidate = from; candidate + count <= end; ++candidate) {
        bool matches = true;
        for (int32 k = 0; k < count && matches; ++k)
            matches = positions[static_cast<size_t>(k)].find(text[static_cast<size_t>(candidate + k)]) !=
                      std::u16string::npos;
        if (matches) return candidate;
    }
    return end;
}

}  // namespace TBAutoPickupDelimiter
