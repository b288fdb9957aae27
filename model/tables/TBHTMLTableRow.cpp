/*
 * Edits a row's cells and reports width changes to its shape, if it has one. Each edit reads the
 * width, changes fCells, then calls WidthChanged. Reading the width later would lose the old
 * value.
 */
#include "TBHTMLTableRow.h"

#include "TBHTMLTableShape.h"

#include <algorithm>
#include <utility>

TBHTMLTableCell& TBHTMLTableRow::GetCell(int32 index)
{
    const size_t at = index > 0 ? static_cast<size_t>(index) : 0;
    if (at < fCells.size()) return fCells[at];
    const int32 before = GetWidth();
    // Growing can move the cells, so references from earlier calls may no longer hold.
    fCells.resize(at + 1);
    WidthChanged(before);
    return fCells[at];
}

void TBHTMLTableRow::InsertCell(int32 index, const TBHTMLTableCell& cell)
{
    const int32 before = GetWidth();
    // With 3 cells, index 9 appends and -1 inserts at the front.
    fCells.insert(fCells.begin() + std::clamp(index, 0, GetCellCount()), cell);
    WidthChanged(before);
}

void TBHTMLTableRow::RemoveCell(int32 index)
{
    if (index < 0 || index >= GetCellCount()) return;
    const int32 before = GetWidth();
    fCells.erase(fCells.begin() + index);
    WidthChanged(before);
}

void TBHTMLTableRow::TruncateCells(int32 count)
{
    if (count < 0 || count >= GetCellCount()) return;
    const int32 before = GetWidth();
    fCells.erase(fCells.begin() + count, fCells.end());
    WidthChanged(before);
}

void TBHTMLTableRow::SetCells(K2Vector<TBHTMLTableCell> cells)
{
    const int32 before = GetWidth();
    fCells = std::move(cells);
    WidthChanged(before);
}

void TBHTMLTableRow::WidthChanged(int32 before)
{
    if (fShape) fShape->RowChanged(before, GetWidth());
}
