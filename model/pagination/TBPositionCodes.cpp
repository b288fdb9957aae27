#include "TBPositionCodes.h"

namespace TBPositionCodes {

bool16 GetParameterFromString(PMString& rest, PMString& parameter)
{
    if (rest.IsEmpty()) return kFalse;
    if (rest[0] == ',') {
        rest.Remove(0, 1);
        if (rest.IsEmpty()) return kFalse;
    }
    if (rest[0] == '\'' && rest.CharCount() > 1) {
        int32 q = rest.IndexOfWChar('\'', 1);
        for (;;) {
            if (q < 0) {
                parameter = rest;
                rest = PMString();
                return kTrue;
            }
            if (q == rest.CharCount() - 1) {
                parameter = rest.Substring(1, q - 1);
                rest = PMString();
                return kTrue;
            }
            if (rest[q + 1] != '\'') {
                parameter = rest.Substring(1, q - 1);
                rest.Remove(0, q + 1);
                return kTrue;
            }
            q = rest.IndexOfWChar('\'', q + 2);
        }
    }
    const int32 comma = rest.IndexOfWChar(',');
    if (comma < 0) {
        parameter = rest;
        rest = PMString();
        return kTrue;
    }
    parameter = rest.Substring(0, comma);
    rest.Remove(0, comma);
    return kTrue;
}

bool16 IsAllPositionIndex(const PMString& code)
{
    return code.StartsWith(PMString("ALL"));
}

PMString GetParameterFromAllPositionIndexString(const PMString& code, textchar open, textchar close)
{
    PMString t(code);
    t.StripWhiteSpace();
    if (t.CharCount() < 3) return PMString();
    t.Remove(0, 3);
    const int32 at = t.IndexOfWChar(open);
    if (at < 0) return PMString();
    const int32 end = t.IndexOfWChar(close, at);
    if (end < 0) return PMString();
    return t.Substring(at + 1, end - at - 1);
}

PMString GetGroupNameFromAllPositionIndexString(const PMString& code)
{
    return GetParameterFromAllPositionIndexString(code, '(', ')');
}

PMString GetFieldNameFromPositionIndexString(const PMString& code)
{
    return GetParameterFromAllPositionIndexString(code, '[', ']');
}

}  // namespace TBPositionCodes
