/*
 * Tells option rows from the header, null and other row classes.
 */
#include "TBUICleansingOptionsRow.h"

bool TBUICleansingOptionsRow::IsOptionRow(const TBTableRow* row)
{
    const auto* option = dynamic_cast<const TBUICleansingOptionsRow*>(row);
    return option && option->GetRowKind() == kOptionRowKind;
}
