#pragma once
// The widest row of an HTML table by the definition, cell by cell: its cells plus what its
// last cell spans beyond itself. Tests hold the table's kept column count against it.

#include "ITBHTMLTable.h"

#include <algorithm>

inline int32 WidestRowByWalk(const ITBHTMLTable& table)
{
    int32 widest = 0;
    for (int32 row = 0; row < table.GetRowCount(); ++row) {
        int32 cells = 0;
        while (table.PeekCell(cells, row)) ++cells;
        if (cells == 0) continue;
        widest = std::max(widest, cells + std::max<int32>(table.PeekCell(cells - 1, row)->fColSpan, 1) - 1);
    }
    return widest;
}
