#pragma once
// The vertical merge of planned areas of a table, as the population of tables asks for it.

#include "base/BaseTypes.h"
#include "base/GridArea.h"
#include "base/K2Vector.h"

class ITableModel;
class PMString;

class TBVerticalTableMerge {
public:
    // Merges, in list order, every area of two or more rows that the host allows to merge,
    // moving the later areas up by the rows a merge took away. 0; throws TBError 0x53545
    // (the area, the host's text) when a merge fails.
    static int32 NormalVerticalMerge(ITableModel* table, K2Vector<GridArea> areas, PMString* error);
};
