/*
 * Finds where a cell's text lies in its story by handing the lookup to TBTextUtils.
 */
#include "TBTableUtils.h"

#include "TBTextUtils.h"

bool16 TBTableUtils::GetCellTextModelStartAndLength(ITableModel* table, const GridAddress& cell, int32& start,
                                                    int32& length)
{
    return TBTextUtils::GetTableCellStartLength(cell, table, start, length);
}
