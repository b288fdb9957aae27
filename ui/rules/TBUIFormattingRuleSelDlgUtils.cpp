/*
 * Maps operator codes to string keys and operator names back to codes. Both directions use one
 * table whose position is the code, so reordering its entries would change the meaning of existing
 * codes.
 */
#include "TBUIFormattingRuleSelDlgUtils.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

#include <iterator>

REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgUtils, kTBUIFormattingRuleSelDlgUtilsImpl)

namespace {

// By operator code, as the filters of rules number them.
constexpr const char* kRuleOperatorKeys[] = {
    "0x53500kTBGreaterThanNameKey", "0x53500kTBGreaterThanEqualsNameKey", "0x53500kTBLessThanNameKey",
    "0x53500kTBLessThanEqualsNameKey", "0x53500kTBNotEqualsNameKey",    "0x53500kTBEqualsNameKey",
    "0x53500kTBContainsNameKey",    "0x53500kTBDoesNotContainNameKey",   "0x53500kTBRegularExpressionKey",
    "0x53500KTBIsEmptyStringKey",   "0x53500KTBIsNotEmptyStringKey"};

}  // namespace

PMString TBUIFormattingRuleSelDlgUtils::GetOperatorName(int32 code) const
{
    // Codes run from 0 to 10. 5 gives the equals key, still untranslated, while -1 or 11 gives an
    // empty string.
    if (code < 0 || code >= static_cast<int32>(std::size(kRuleOperatorKeys))) return PMString();
    return PMString(kRuleOperatorKeys[code]);
}

int32 TBUIFormattingRuleSelDlgUtils::GetOperatorIndex(const PMString& name) const
{
    // Both sides are translated before comparing, so a caller may pass the key as well as the name
    // shown to the user.
    PMString wanted(name);
    wanted.Translate();
    for (int32 code = 0; code < static_cast<int32>(std::size(kRuleOperatorKeys)); ++code) {
        PMString key(kRuleOperatorKeys[code]);
        key.Translate();
        if (key.IsEqual(wanted, false)) return code;
    }
    return -1;
}
