#include "TBHTMLTable.h"

#include <algorithm>

ITBHTMLTable::Cell& TBHTMLTable::GetCell(int32 column, int32 row)
{
    const size_t r = static_cast<size_t>(std::max(row, 0));
    const size_t c = static_cast<size_t>(std::max(column, 0));
    if (fRows.size() <= r) fRows.resize(r + 1);
    std::vector<Cell>& cells = fRows[r];
    if (cells.size() <= c) cells.resize(c + 1);
    return cells[c];
}

int32 TBHTMLTable::GetColCount() const
{
    int32 columns = 0;
    for (const std::vector<Cell>& cells : fRows) {
        if (cells.empty()) continue;
        const int32 width = static_cast<int32>(cells.size()) + cells.back().fColSpan - 1;
        columns = std::max(columns, width);
    }
    return columns;
}
