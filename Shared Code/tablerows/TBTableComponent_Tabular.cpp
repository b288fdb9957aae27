#include "TBTableComponent_Tabular.h"

#include "ITBRecord.h"
#include "ITBTabularData.h"

namespace {

// A table drawn under a header line starts this much lower.
constexpr int32 kTopOffset = 20;
// The band around a cell's right edge in which the user grabs the column to resize it.
constexpr double kResizeBand = 2.0;

bool Meets(PMRect cell, const PMRect& area)
{
    return cell.Intersect(area);
}

}  // namespace

TBTableComponent_Tabular::TBTableComponent_Tabular(ITBRecord* record, const PMString& fieldName, ITBTabularData* data,
                                                   int32 rowHeight, int32* leftPosition)
    : TBTableComponent(fieldName, data ? data->RowCount() : 0, data ? data->ColCount() : 0, rowHeight, leftPosition),
      fData(data),
      fRecord(record)
{
    if (fData) fData->AddRef();
}

TBTableComponent_Tabular::~TBTableComponent_Tabular()
{
    if (fData) fData->Release();
}

void TBTableComponent_Tabular::SelectAllCells(int16 select)
{
    if (!fData) return;
    if (select)
        fData->AddCellState(ITBTabularData::kCellSelected);
    else
        fData->ClearCellState(ITBTabularData::kCellSelected);
}

void TBTableComponent_Tabular::ClearSelection()
{
    if (fData) fData->ClearCellState(ITBTabularData::kCellSelected);
}

ITBField* TBTableComponent_Tabular::GetField() const
{
    return fRecord ? fRecord->GetFieldByName(fFieldName) : nullptr;
}

bool16 TBTableComponent_Tabular::GetXY(int32 row, int32 column, PMReal& x, PMReal& y, PMReal& width,
                                       const PMRect& drawRect) const
{
    const ITBTabularData::ICell* cell = fData && fColumnCount > 0 ? fData->GetCell(row, column) : nullptr;
    if (!cell || cell->IsCovered()) return kFalse;
    const double columnWidth = drawRect.Width().GetValue() / fColumnCount;
    x = drawRect.Left().GetValue() + column * columnWidth;
    width = columnWidth * cell->GetColSpan();
    y = static_cast<double>(row) * fRowHeight + static_cast<int32>(drawRect.Top().GetValue()) +
        (fTopOffset ? kTopOffset : 0);
    if (column + cell->GetColSpan() + kPMRealTolerance >= fColumnCount) width = drawRect.Right() - x;
    return kTrue;
}

template <class Hit>
bool16 TBTableComponent_Tabular::ForEachPlacedCell(const PMRect& drawRect, Hit&& hit) const
{
    // The component's own size, not the table's present one: the table may have been
    // refilled with fewer rows since the component was made.
    for (int32 row = 0; row < fRowCount; ++row) {
        for (int32 column = 0; column < fColumnCount; ++column) {
            PMReal x, y, width;
            if (!GetXY(row, column, x, y, width, drawRect)) continue;
            if (hit(fData->GetCell(row, column), PMRect(x, y, x + width, y + fRowHeight))) return kTrue;
        }
    }
    return kFalse;
}

bool16 TBTableComponent_Tabular::HitTest(ITBTableController* table, const PMRect& area)
{
    return ForEachPlacedCell(GetAdjustedDrawRect(table, nullptr),
                             [&](ITBTabularData::ICell*, const PMRect& cell) { return Meets(cell, area); });
}

bool16 TBTableComponent_Tabular::HitTestResizeArea(ITBTableController* table, const PMRect& area)
{
    return ForEachPlacedCell(GetAdjustedDrawRect(table, nullptr), [&](ITBTabularData::ICell*, const PMRect& cell) {
        return Meets(PMRect(cell.Right() - kResizeBand, cell.Top(), cell.Right() + kResizeBand, cell.Bottom()), area);
    });
}

bool16 TBTableComponent_Tabular::RangeSelection(ITBTableController* table, const PMRect& area,
                                                K2Vector<ITBTabularData::ICell*>* cells)
{
    const PMRect drawRect = GetAdjustedDrawRect(table, nullptr);
    if (!cells) ClearSelection();
    bool16 any = kFalse;
    ForEachPlacedCell(drawRect, [&](ITBTabularData::ICell* cell, const PMRect& place) {
        if (!Meets(place, area)) return false;
        any = kTrue;
        if (cells)
            cells->push_back(cell);
        else
            cell->AddState(ITBTabularData::kCellSelected);
        return false;
    });
    return any;
}
