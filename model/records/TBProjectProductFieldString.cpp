/*
 * Turns the four names into one text and back.
 */
#include "TBProjectProductFieldString.h"

#include "TBStringUtils.h"

namespace {

const PMString& SectionSign()
{
    static const PMString sign(u"\u00A7");
    return sign;
}

}  // namespace

int16 TBProjectProductFieldString::SerializeDeSerializeString(PMString& text, int16 write)
{
    if (write) {
        // This order is the format: reading assigns the parts by position.
        for (const PMString* part : {&fProjectName, &fRecordKey, &fFieldName, &fCommand}) {
            text.Append(SectionSign());
            text.Append(*part);
        }
        return kTrue;
    }
    TBStringUtils::StringList parts;
    TBStringUtils::GetParts(text, SectionSign(), parts);
    // Checked before the first assignment, so a short text leaves no half-read reference; parts
    // past the fourth are ignored.
    if (parts.Length() < 4) return kFalse;
    fProjectName = parts[0];
    fRecordKey = parts[1];
    fFieldName = parts[2];
    fCommand = parts[3];
    return kTrue;
}
