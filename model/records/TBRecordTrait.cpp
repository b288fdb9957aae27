/*
 * Builds, compares, streams and prints a rule that matches either by key, with a value alone, or
 * by field, with a field name and a value. The match type steers the streaming and both printed
 * forms, which leave the field name out for eKeyMatch. Comparison looks at type, field and value
 * whatever the type is.
 */
#include "TBRecordTrait.h"

#include "ITBDebugUtils.h"
#include "TBStringUtils.h"
#include "base/IPMStream.h"
#include "objectmodel/Utils.h"

#include <string>

namespace {

constexpr int32 kTraitStreamVersion = 1;

PMString Text(const char* utf8)
{
    return PMString(utf8, PMString::kDontTranslateDuringCall);
}

}  // namespace

// Leaves the field name empty, which suits a key match.
TBRecordTrait::TBRecordTrait(eMatchType type, const WideString& value) : fMatchType(type), fMatchValue(value) {}

TBRecordTrait::TBRecordTrait(eMatchType type, const WideString& fieldName, const WideString& value)
    : fMatchType(type), fMatchField(fieldName), fMatchValue(value)
{
}

bool operator==(const TBRecordTrait& a, const TBRecordTrait& b)
{
    return a.GetMatchType() == b.GetMatchType() &&
           TBStringUtils::IsEqual(a.GetMatchField(), b.GetMatchField(), 0, 0) &&
           TBStringUtils::IsEqual(a.GetMatchValue(), b.GetMatchValue(), 0, 0);
}

bool operator!=(const TBRecordTrait& a, const TBRecordTrait& b)
{
    return !(a == b);
}

// The same calls serve both directions, the stream's mode deciding whether a member is written or
// filled, so their order is the stored format.
void TBRecordTrait::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 version = kTraitStreamVersion;
    stream->XferInt32(version);
    stream->XferInt32(fMatchType);
    // Has to follow the type: on reading, fMatchType has just been filled and tells whether a
    // field name comes next. A key match stores none, so a name left over in a reused object is
    // cleared.
    if (fMatchType != eKeyMatch)
        fMatchField.ReadWrite(stream);
    else if (stream->IsReading())
        fMatchField.clear();
    fMatchValue.ReadWrite(stream);
}

PMString TBRecordTrait::ToString() const
{
    PMString text = Text("Trait type ");
    if (fMatchType == eKeyMatch) {
        text.Append(Text("eKeyMatch value='"));
    } else {
        text.Append(Text("eFieldMatch field='"));
        text.Append(PMString(fMatchField));
        text.Append(Text("' value='"));
    }
    text.Append(PMString(fMatchValue));
    text.Append(Text("'\n"));
    text.SetTranslatable(kFalse);
    return text;
}

void TBRecordTrait::Trace() const
{
    Utils<ITBDebugUtils> log;
    // Tested first, so that no string is converted to UTF-8 while logging is off.
    if (!log || !log->IsLogging()) return;
    const bool key = fMatchType == eKeyMatch;
    log->SuperLog(ITBDebugUtils::kLogNormal, "Trait type %s: ", key ? "eKeyMatch" : "eFieldMatch");
    const std::string value = fMatchValue.GetUTF8String();
    if (key) {
        log->SuperLog(ITBDebugUtils::kLogNormal, "value='%s'\n", value.c_str());
        return;
    }
    const std::string field = fMatchField.GetUTF8String();
    log->SuperLog(ITBDebugUtils::kLogNormal, "field='%s' value='%s'\n", field.c_str(), value.c_str());
}
