/*
 * Appends cells in order and lends out pointers into the row's own storage, or nil for an index
 * outside it.
 */
#include "TBUICustomReportRow.h"

TBUICustomReportRow::~TBUICustomReportRow() = default;

void TBUICustomReportRow::AddCell(const WideString& text, int32 width)
{
    fCells.emplace_back(text, width);
}

TBUICustomReportRow::Cell* TBUICustomReportRow::GetCell(int32 index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return const_cast<Cell*>(&fCells[static_cast<size_t>(index)]);
}
