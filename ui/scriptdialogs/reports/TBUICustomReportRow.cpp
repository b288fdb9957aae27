#include "TBUICustomReportRow.h"

TBUICustomReportRow::~TBUICustomReportRow()
{
    for (Cell* cell : fCells) delete cell;
    fCells.clear();
}

void TBUICustomReportRow::AddCell(const WideString& text, int32 width)
{
    fCells.push_back(new Cell(text, width));
}

TBUICustomReportRow::Cell* TBUICustomReportRow::GetCell(int32 index) const
{
    return index >= 0 && index < GetCellCount() ? fCells[static_cast<size_t>(index)] : nullptr;
}
