#include "TBTabularData.h"

#include <algorithm>

namespace {

bool InRange(int32 index, int32 length)
{
    return index >= 0 && index < length;
}

}  // namespace

void TBTabularData::DynamicCell::SetData(const PMString& data)
{
    fData = data;
    fContent = data;
}

ITBTabularData::ICell* TBTabularData::Row::GetCell(int32 column) const
{
    if (!InRange(column, fCells.Length())) return nullptr;
    return fCells.GetAt(static_cast<uint32>(column));
}

ITBTabularData::ICell* TBTabularData::Row::AppendCell(const PMString& data)
{
    auto* cell = new DynamicCell;
    cell->SetData(data);
    fCells.Append(cell);
    return cell;
}

int32 TBTabularData::ColCount() const
{
    int32 columns = 0;
    for (int32 i = 0; i < fRows.Length(); ++i)
        columns = std::max(columns, fRows.GetAt(static_cast<uint32>(i))->Length());
    return columns;
}

ITBTabularData::IRow* TBTabularData::GetRow(int32 row) const
{
    if (!InRange(row, fRows.Length())) return nullptr;
    return fRows.GetAt(static_cast<uint32>(row));
}

ITBTabularData::IRow* TBTabularData::AppendRow()
{
    auto* row = new Row;
    fRows.Append(row);
    return row;
}

ITBTabularData::ICell* TBTabularData::GetCell(int32 column, int32 row) const
{
    IRow* found = GetRow(row);
    return found ? found->GetCell(column) : nullptr;
}
