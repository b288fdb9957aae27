#include "TBRulePaginationData.h"

#include <string>

namespace {

constexpr const char* kFieldNameKey = "FIELDNAME";
constexpr const char* kWidthKey = "WIDTH";
constexpr const char* kHeightKey = "HEIGHT";
const PMReal kUnset(-1.0);

void Pack(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += ":::";
    out += value;
    out += "$$$";
}

// Values are not escaped: a value runs up to the first "$$$" after its key.
bool Unpack(const std::string& in, const char* key, std::string& value)
{
    const std::string head = std::string(key) + ":::";
    const size_t at = in.find(head);
    if (at == std::string::npos) return false;
    const size_t start = at + head.size();
    const size_t end = in.find("$$$", start);
    if (end == std::string::npos || start >= in.size()) return false;
    value = in.substr(start, end - start);
    return true;
}

std::string NumberText(const PMReal& value)
{
    PMString text;
    text.AppendNumber(value);
    return text.GetUTF8String();
}

// A size that does not read as a number stays unset rather than becoming 0.
void UnpackNumber(const std::string& in, const char* key, PMReal& value)
{
    std::string text;
    if (!Unpack(in, key, text)) return;
    PMString number;
    number.SetUTF8String(text);
    bool failed = false;
    const double read = number.GetAsDouble(&failed);
    if (!failed) value = PMReal(read);
}

}  // namespace

bool16 TBRulePaginationData::HasSize() const
{
    return fWidth != kUnset && fHeight != kUnset ? kTrue : kFalse;
}

void TBRulePaginationData::GetAsString(PMString& out) const
{
    std::string packed;
    Pack(packed, kFieldNameKey, fFieldName.GetUTF8String());
    if (fWidth != kUnset) Pack(packed, kWidthKey, NumberText(fWidth));
    if (fHeight != kUnset) Pack(packed, kHeightKey, NumberText(fHeight));
    out = PMString();
    out.SetUTF8String(packed);
    out.SetTranslatable(kFalse);
}

void TBRulePaginationData::SetFromString(const PMString& in)
{
    const std::string text = in.GetUTF8String();
    std::string field;
    if (Unpack(text, kFieldNameKey, field)) {
        fFieldName = PMString();
        fFieldName.SetUTF8String(field);
    }
    fWidth = kUnset;
    fHeight = kUnset;
    UnpackNumber(text, kWidthKey, fWidth);
    UnpackNumber(text, kHeightKey, fHeight);
}
