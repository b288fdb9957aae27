/*
 * Maps comparison operator codes to string keys and back by searching one table, and gives each
 * new row a provisional condition number. Both lookups fall back to equal, so neither reports a
 * failure.
 */
#include "TBUIExternalDataLinksPanelTableRow.h"

#include <atomic>
#include <iterator>

namespace {

struct LinksRowOperatorKey {
    int32 fCode;
    const char* fKey;
};

constexpr LinksRowOperatorKey kLinksRowOperatorKeys[] = {
    {0, "0x53500kTBGreaterThanNameKey"},
    {1, "0x53500kTBGreaterThanEqualsNameKey"},
    {2, "0x53500kTBLessThanNameKey"},
    {3, "0x53500kTBLessThanEqualsNameKey"},
    {4, "0x53500kTBNotEqualsNameKey"},
    {5, "0x53500kTBEqualsNameKey"},
    {6, "0x53500kTBContainsNameKey"},
    {7, "0x53500kTBDoesNotContainNameKey"},
    {8, "0x53500kTBRegularExpressionKey"},
    {9, "0x53500KTBIsEmptyStringKey"},
    {10, "0x53500KTBIsNotEmptyStringKey"},
    {132, "0x53500kTBIsNotNameKey"},
    {133, "0x53500kTBIsNameKey"},
};

// Until a node's ID is copied in, rows tell apart by a number of their own.
int32 NextLinksRowID()
{
    // The increment comes before the return, so the first row gets 9001; the counter is atomic, so
    // rows built at the same time on different threads still get different numbers.
    static std::atomic<int32> counter{9000};
    return ++counter;
}

}  // namespace

TBUIExternalDataLinksPanelTableRow::TBUIExternalDataLinksPanelTableRow() : fConditionID(NextLinksRowID()) {}

TBUIExternalDataLinksPanelTableRow::~TBUIExternalDataLinksPanelTableRow() = default;

PMString TBUIExternalDataLinksPanelTableRow::GetOperatorKey(int32 code)
{
    for (const auto& each : kLinksRowOperatorKeys)
        if (each.fCode == code) return PMString(each.fKey);
    // A round trip can change an unlisted code: 11 gives the equal key here, which GetOperatorCode
    // turns into 5.
    return PMString("0x53500kTBEqualsNameKey");
}

int32 TBUIExternalDataLinksPanelTableRow::GetOperatorCode(const PMString& key)
{
    for (const auto& each : kLinksRowOperatorKeys)
        if (key.IsEqual(PMString(each.fKey), false)) return each.fCode;
    return 5;
}

bool16 TBUIExternalDataLinksPanelTableRow::IsTextFieldType(int32 fieldType)
{
    return fieldType != 2 && fieldType != 5;
}
