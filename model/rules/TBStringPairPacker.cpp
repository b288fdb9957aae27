/*
 * Builds one text by appending pairs and reads a value back by searching for its key and
 * separator. The number overloads convert to or from text and leave the pair format to the text
 * overloads. Pack does not test the value, so a caller has to ask CanPack first.
 */
#include "TBStringPairPacker.h"

#include <string>

namespace {

const std::u16string kBetween = u":::";
const std::u16string kEnd = u"$$$";

std::u16string Units(const char* key)
{
    std::u16string units;
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where char is signed; a null
    // key gives an empty text.
    for (const char* c = key; c && *c; ++c) units += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return units;
}

}  // namespace

bool16 TBStringPairPacker::CanPack(const PMString& value)
{
    const std::u16string& units = value.Units();
    return units.find(kBetween) == std::u16string::npos && units.find(kEnd) == std::u16string::npos;
}

// Appends even when the key is already there; Unpack reads the first such pair, so a second one
// stays unread.
void TBStringPairPacker::Pack(const char* key, const PMString& value)
{
    std::u16string& units = fText.Units();
    units += Units(key);
    units += kBetween;
    units += value.Units();
    units += kEnd;
    fText.SetTranslatable(kFalse);
}

void TBStringPairPacker::Pack(const char* key, const PMReal& value)
{
    PMString text;
    text.AppendNumber(value);
    Pack(key, text);
}

bool16 TBStringPairPacker::Unpack(const char* key, PMString& value) const
{
    const std::u16string& units = fText.Units();
    const std::u16string head = Units(key) + kBetween;
    const size_t at = units.find(head);
    if (at == std::u16string::npos) return kFalse;
    const size_t start = at + head.size();
    // With "K:::5$$$$" the value starts at 4 and the first "$$$" is found at 5; the loop below
    // moves the end to 6, which gives "5$".
    size_t end = units.find(kEnd, start);
    if (end == std::u16string::npos || start >= units.size()) return kFalse;
    // A value may end in "$" (never hold "$$$"): the end is the last three of the run.
    while (end + kEnd.size() < units.size() && units[end + kEnd.size()] == u'$') ++end;
    value = PMString();
    value.Units() = units.substr(start, end - start);
    value.SetTranslatable(kFalse);
    return kTrue;
}

bool16 TBStringPairPacker::Unpack(const char* key, PMReal& value) const
{
    PMString text;
    if (!Unpack(key, text)) return kFalse;
    bool failed = false;
    const double read = text.GetAsDouble(&failed);
    if (failed) return kFalse;
    value = PMReal(read);
    return kTrue;
}
