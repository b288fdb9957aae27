/*
 * Holds what a field marker stands for, and turns it into two outside forms: the binary stream
 * kept in documents and the escaped text value used in tagged text. The type steers both, deciding
 * which strings are stored and which are put into the text. Writing text goes in stages: the
 * components are joined, then escaped unit by unit, then encoded as bytes.
 */
#include "TBTagBoundsAttrData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <string>
#include <vector>

REGISTER_PERSISTENT_IMPLEMENTATION(TBTagBoundsAttrData, kTBTagBoundsAttrDataImpl)

namespace {

// 4: version 3 followed by the error flag, so that a placement found differing is still
// marked so after the document was saved and opened again.
constexpr int16 kTagBoundsStreamVersion = 4;

// Also decides which strings ReadWrite transfers, so changing this set changes the stored layout.
bool CarriesRecord(int16 type)
{
    return type == 2 || type == 3 || type == 6 || type == 7;
}

bool CarriesField(int16 type)
{
    return type >= 2 && type <= 7;
}

bool16 IsBounds(bool condition)
{
    return condition ? kTrue : kFalse;
}

}  // namespace

TBTagBoundsAttrData::TBTagBoundsAttrData(IPMUnknown* boss) : CPMUnknown<ITBTagBoundsAttrData>(boss) {}

void TBTagBoundsAttrData::SetType(int16 type)
{
    if (fType != type) fType = type;
}

bool16 TBTagBoundsAttrData::IsFieldMarker() const
{
    return IsBounds(fType == eFieldStart || fType == eFieldEnd);
}

bool16 TBTagBoundsAttrData::IsFieldSpecifier() const
{
    return IsBounds(fType == eSpecifierStart || fType == eSpecifierEnd);
}

bool16 TBTagBoundsAttrData::IsMarkerTypeSpecified() const
{
    return IsBounds(fType != eUnspecified);
}

bool16 TBTagBoundsAttrData::IsFieldOrLockedFieldMarker() const
{
    // Field markers and locked field markers are the types that carry a record key.
    return IsBounds(CarriesRecord(fType));
}

bool16 TBTagBoundsAttrData::IsUpdatableStartMarker() const
{
    // Leaves out the locked start, which IsStartMarker accepts.
    return IsBounds(fType == eFieldStart || fType == eSpecifierStart);
}

bool16 TBTagBoundsAttrData::IsStartMarker() const
{
    return IsBounds(fType == eFieldStart || fType == eSpecifierStart || fType == eLockedFieldStart);
}

bool16 TBTagBoundsAttrData::IsEndMarker() const
{
    return IsBounds(fType == eFieldEnd || fType == eSpecifierEnd || fType == eLockedFieldEnd);
}

void TBTagBoundsAttrData::SetUniqueIdentifier(const PMString& key)
{
    if (!(fUniqueIdentifier == key)) fUniqueIdentifier = key;
}

void TBTagBoundsAttrData::SetFieldName(const PMString& name)
{
    if (!(fFieldName == name)) fFieldName = name;
}

void TBTagBoundsAttrData::SetProjectName(const PMString& name)
{
    if (!(fProjectName == name)) fProjectName = name;
}

void TBTagBoundsAttrData::SetError(int16 error)
{
    if (fError != error) fError = error;
}

bool16 TBTagBoundsAttrData::IsOppositeEndMarker(const ITBTagBoundsAttrData* other) const
{
    if (!other) return kFalse;
    const int16 theirs = other->GetType();
    if (fType == eUnspecified || theirs == eUnspecified) return kFalse;
    // Partners pair 2 with 3, 4 with 5 and 6 with 7: the even type is the start.
    const int16 start = (fType % 2 == 0) ? fType : static_cast<int16>(fType - 1);
    const int16 partner = (fType == start) ? static_cast<int16>(start + 1) : start;
    // The arithmetic also yields a partner for types outside the pairs, so the range check has to
    // reject those.
    if (fType < eFieldStart || fType > eLockedFieldEnd || theirs != partner) return kFalse;
    return IsBounds(fFieldName == other->GetFieldName() && fUniqueIdentifier == other->GetUniqueIdentifier() &&
              fProjectName == other->GetProjectName());
}

bool16 TBTagBoundsAttrData::Compare(const ITBTagBoundsAttrData* other) const
{
    if (other == this) return kTrue;
    // The first comparison is false for a null marker, which keeps GetError from being called on
    // it.
    return IsBounds(CompareIngnoreError(other) && fError == other->GetError());
}

bool16 TBTagBoundsAttrData::CompareIngnoreError(const ITBTagBoundsAttrData* other) const
{
    if (other == this) return kTrue;
    if (!other) return kFalse;
    return IsBounds(fType == other->GetType() && fUniqueIdentifier == other->GetUniqueIdentifier() &&
              fProjectName == other->GetProjectName() && fFieldName == other->GetFieldName());
}

void TBTagBoundsAttrData::Clone(const ITBTagBoundsAttrData* other)
{
    // A null source leaves this marker unchanged.
    if (!other || other == this) return;
    SetUniqueIdentifier(other->GetUniqueIdentifier());
    SetFieldName(other->GetFieldName());
    SetProjectName(other->GetProjectName());
    SetType(other->GetType());
    SetError(other->GetError());
}

void TBTagBoundsAttrData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kTagBoundsStreamVersion;
    stream->XferInt16(version);
    // The old layout has its type last, so all three strings are read whatever the type is, and
    // the method returns before the newer layout is tried.
    if (stream->IsReading() && version <= 2) {
        fUniqueIdentifier.ReadWrite(stream);
        fFieldName.ReadWrite(stream);
        fProjectName.ReadWrite(stream);
        stream->XferInt16(fType);
        return;
    }
    // The type must be transferred before the strings, because it tells the reader which of them
    // follow. Type 4 stores just the field name, then the error; a key or project name held in
    // memory with that type is not saved.
    stream->XferInt16(fType);
    if (CarriesRecord(fType)) fUniqueIdentifier.ReadWrite(stream);
    if (CarriesField(fType)) fFieldName.ReadWrite(stream);
    if (CarriesRecord(fType)) fProjectName.ReadWrite(stream);
    // Version 3 kept no error: its markers open without one.
    if (!stream->IsReading() || version >= 4) stream->XferInt16(fError);
}

PMString TBTagBoundsAttrData::TreatStringForCombine(const PMString& component)
{
    PMString out(component);
    std::u16string& units = out.Units();
    // The search resumes two units on, past the pair just made; otherwise it would find the
    // inserted hyphen again and never end. "a-b" becomes "a--b": the hyphen at 1 is doubled and
    // the search goes on from 3.
    for (size_t at = units.find(u'-'); at != std::u16string::npos; at = units.find(u'-', at + 2)) units.insert(at, 1, u'-');
    return out;
}

void TBTagBoundsAttrData::GetTagValue(PMString& out) const
{
    out.Clear();
    const char* kind = nullptr;
    switch (fType) {
    case eFieldStart: kind = "FieldStart"; break;
    case eFieldEnd: kind = "FieldEnd"; break;
    case eSpecifierStart: kind = "SpecifierStart"; break;
    case eSpecifierEnd: kind = "SpecifierEnd"; break;
    // Types without a text form leave the output empty, since it was cleared first.
    default: return;
    }
    out.Append(kind);
    // Specifiers carry neither project nor key. A field start with project "P-1", field "Name" and
    // key "7" gives "FieldStart-P--1-Name-7", while a specifier end gives "SpecifierEnd-Name".
    if (fType == eFieldStart || fType == eFieldEnd) {
        out.Append("-");
        out.Append(TreatStringForCombine(fProjectName));
    }
    out.Append("-");
    out.Append(TreatStringForCombine(fFieldName));
    if (fType == eFieldStart || fType == eFieldEnd) {
        out.Append("-");
        out.Append(TreatStringForCombine(fUniqueIdentifier));
    }
}

void TBTagBoundsAttrData::ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase*)
{
    // Writing only: a reading stream is left untouched.
    if (!stream || !stream->IsWriting()) return;
    PMString value;
    GetTagValue(value);
    XferEncodedTextForTags(stream, value, encoding);
}

bool TBTagBoundsAttrData::IsTaggedTextSpecialCharForTags(textchar unit)
{
    if (unit > 0x7F) return false;
    const bool letter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
    const bool digit = unit >= u'0' && unit <= u'9';
    // The hyphen is exempt, so separators and doubled hyphens go out without backslashes. All
    // other ASCII punctuation, the backslash itself and control characters are special.
    return !(letter || digit || unit == u' ' || unit == u'.' || unit == u'-');
}

int32 TBTagBoundsAttrData::XferEncodedTextForTags(IPMStream* stream, const PMString& text, EncodingType encoding)
{
    if (!stream || !stream->IsWriting()) return -1;
    int32 written = 0;
    const std::u16string& units = text.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        const textchar unit = units[i];
        // A pair goes to the encoder whole: each half alone is an unpaired surrogate that the
        // encoder would replace.
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        // Takes two units in one step, hence the extra increment. A surrogate without its partner
        // falls through and is sent alone.
        if (pair) {
            written += XferEncodedByte(stream, &units[i], 2, encoding);
            ++i;
            continue;
        }
        // The backslash and its unit go out in one call, so that XferEncodedByte sees the
        // backslash in front of a bracket and adds no second one. "a<b" is written as "a\<b",
        // which is 8 bytes in two-byte encoding.
        const textchar escaped[2] = {u'\\', unit};
        written += IsTaggedTextSpecialCharForTags(unit) ? XferEncodedByte(stream, escaped, 2, encoding)
                                                        : XferEncodedByte(stream, &unit, 1, encoding);
    }
    return written;
}

int32 TBTagBoundsAttrData::XferEncodedByte(IPMStream* stream, const textchar* units, int32 count,
                                           EncodingType encoding)
{
    if (!stream || !stream->IsWriting()) return -1;
    if (encoding == kTwoByteUnicodeEncoding) {
        // Copied because the source units are const, while XferBytes is handed a writable buffer.
        std::vector<textchar> copy(units, units + count);
        return stream->XferBytes(copy.data(), count * static_cast<int32>(sizeof(textchar)));
    }
    PMString piece;
    piece.SetXString(units, count);
    const std::string converted = piece.GetPlatformString();
    // Angle brackets open and close tags in tagged text: one that the text did not escape
    // already gets its backslash here.
    std::string bytes;
    // Room for the worst case, in which each byte is a bracket that needs a backslash.
    bytes.reserve(converted.size() * 2);
    for (size_t i = 0; i < converted.size(); ++i) {
        const char byte = converted[i];
        if ((byte == '<' || byte == '>') && (i == 0 || converted[i - 1] != '\\')) bytes.push_back('\\');
        bytes.push_back(byte);
    }
    // Text that converts to nothing counts as zero bytes written, not as an error.
    if (bytes.empty()) return 0;
    return stream->XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
}
