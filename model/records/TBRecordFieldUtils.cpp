/*
 * Gathers a field's flags into one value, tests names against XML's character ranges and escapes
 * text into a new string. The three public functions keep no state and do not call one another.
 */
#include "TBRecordFieldUtils.h"

#include "TBField.h"

namespace {

bool InRange(uint32 c, uint32 low, uint32 high)
{
    return c >= low && c <= high;
}

// NameStartChar of XML 1.0 (fifth edition), on UTF-16 code units: surrogates stand for the
// supplementary planes, which the production allows.
bool IsNameStartChar(uint32 c)
{
    if (InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || c == '_' || c == ':') return true;
    // Both ends of each range count, so the gaps matter: 0xD7 and 0xF7, the multiplication and
    // division signs, are refused.
    return InRange(c, 0xC0, 0xD6) || InRange(c, 0xD8, 0xF6) || InRange(c, 0xF8, 0x2FF) ||
           InRange(c, 0x370, 0x37D) || InRange(c, 0x37F, 0x1FFF) || InRange(c, 0x200C, 0x200D) ||
           InRange(c, 0x2070, 0x218F) || InRange(c, 0x2C00, 0x2FEF) || InRange(c, 0x3001, 0xD7FF) ||
           InRange(c, 0xD800, 0xDFFF) || InRange(c, 0xF900, 0xFDCF) || InRange(c, 0xFDF0, 0xFFFD);
}

bool IsNameChar(uint32 c)
{
    if (IsNameStartChar(c) || InRange(c, '0', '9') || c == '-' || c == '.') return true;
    return c == 0xB7 || InRange(c, 0x300, 0x36F) || InRange(c, 0x203F, 0x2040);
}

}  // namespace

ITBField::Flags TBRecordFieldUtils::FlagsOf(const ITBField* field)
{
    // Must come before the cast: a null field would fail it and reach the getters below.
    if (!field) return 0;
    if (const auto* plain = dynamic_cast<const TBField*>(field)) return plain->GetFlags();
    // A bit that none of these getters answers for stays 0.
    ITBField::Flags flags = 0;
    if (field->IsFormattedValid()) flags |= ITBField::kFormattedValid;
    if (field->IsRealValid()) flags |= ITBField::kRealValid;
    if (field->UpdatedBySync()) flags |= ITBField::kUpdatedBySync;
    if (field->UpdatedByUser()) flags |= ITBField::kUpdatedByUser;
    if (field->IsErroneous()) flags |= ITBField::kErroneous;
    if (field->IsComplexField()) flags |= ITBField::kComplexField;
    if (field->IsDataField()) flags |= ITBField::kDataField;
    return flags;
}

bool16 TBRecordFieldUtils::IsXMLName(const PMString& name)
{
    // The length is tested first, so an empty name is refused before name[0] is read. "a-1"
    // passes, while "1a" and "-a" fail here.
    if (name.CharCount() == 0 || !IsNameStartChar(name[0])) return kFalse;
    for (int32 i = 1; i < name.CharCount(); ++i)
        if (!IsNameChar(name[i])) return kFalse;
    return kTrue;
}

PMString TBRecordFieldUtils::EscapeXMLText(const PMString& text)
{
    PMString escaped;
    for (int32 i = 0; i < text.CharCount(); ++i) {
        const textchar c = text[i];
        switch (c) {
            // The source is read once and the output never rescanned, so the ampersands written
            // here are not escaped again. Text already escaped is: "&lt;" becomes "&amp;lt;".
            case u'&': escaped.Append("&amp;"); break;
            case u'<': escaped.Append("&lt;"); break;
            case u'>': escaped.Append("&gt;"); break;
            case u'"': escaped.Append("&quot;"); break;
            case u'\'': escaped.Append("&apos;"); break;
            default: escaped.AppendW(c); break;
        }
    }
    return escaped;
}
