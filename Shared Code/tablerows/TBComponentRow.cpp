#include "TBComponentRow.h"

#include "ITBTableComponent.h"

TBComponentCell::TBComponentCell(ITBTableComponent* component, int32 row, int32 rowCount)
    : fComponent(component), fRow(row), fRowCount(rowCount)
{
    if (fComponent) fComponent->AddRef();
}

TBComponentCell::~TBComponentCell()
{
    if (fComponent) fComponent->Release();
}

TBComponentRow::TBComponentRow(TBExpandedRecordRow* owner, TBComponentCell* first) : fOwner(owner)
{
    SetRowType(kUncountedRow);
    if (first) fCells.push_back(first);
}

TBComponentRow::~TBComponentRow()
{
    for (TBComponentCell* cell : fCells) delete cell;
}

void TBComponentRow::RemoveCell(int32 index)
{
    delete fCells[static_cast<size_t>(index)];
    fCells.erase(fCells.begin() + index);
}

uint8* TBComponentRow::ToCache(uint8* at) const
{
    *at++ = kCacheTag;
    return at;
}

const uint8* TBComponentRow::FromCache(const uint8* at, const uint8* end, ITBProject*)
{
    return at && at < end ? at + 1 : nullptr;
}
