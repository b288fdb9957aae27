#include "TBCleansingParser.h"

#include "ITBUtils.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <string_view>

namespace {

// Position of the first `separator` from `from` that is not doubled, or -1. A doubled one
// stands for the character itself and is passed over as a whole.
int32 FindUndoubled(const textchar* buffer, int32 length, int32 from, textchar separator)
{
    for (int32 i = from; i < length; ++i) {
        if (buffer[i] != separator) continue;
        if (i + 1 < length && buffer[i + 1] == separator) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

PMString Unescaped(const textchar* start, int32 count)
{
    PMString side{std::u16string_view(start, static_cast<size_t>(count))};
    side.SetTranslatable(kFalse);
    TBStringUtils::Replace(side, "==", "=");
    TBStringUtils::Replace(side, ";;", ";");
    return side;
}

}  // namespace

TBCleansingParser::TBCleansingParser(const textchar* buffer, int32 length)
    : fBuffer(buffer), fLength(buffer && length > 0 ? length : 0)
{
}

bool16 TBCleansingParser::GetNextPairNoConversion(PMString& lhs, PMString& rhs)
{
    if (fPosition >= fLength) return kFalse;
    const int32 equals = FindUndoubled(fBuffer, fLength, fPosition, u'=');
    if (equals < 0) {
        fPosition = fLength;
        return kFalse;
    }
    int32 end = FindUndoubled(fBuffer, fLength, equals + 1, u';');
    if (end < 0) end = fLength;
    lhs = Unescaped(fBuffer + fPosition, equals - fPosition);
    rhs = Unescaped(fBuffer + equals + 1, end - equals - 1);
    fPosition = end + 1;
    return kTrue;
}

bool16 TBCleansingParser::GetNextPair(PMString& lhs, PMString& rhs)
{
    if (fPosition >= fLength) return kFalse;
    // The caret codes are the general utilities' notation of settings fields.
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    if (!GetNextPairNoConversion(lhs, rhs)) return kFalse;
    utils->ConvertFromUI(lhs);
    utils->ConvertFromUI(rhs);
    return kTrue;
}
