#pragma once
// A panel row under an expanded record row: one cell per opened field, each showing one
// row of that field's component. Never part of a wrapper, never selected as a record;
// its row-cache entry is the tag alone, for the rows are rebuilt from the fields.

#include "TBRowPool.h"
#include "TBTableRow.h"

#include "base/K2Vector.h"

class ITBTableComponent;
class TBExpandedRecordRow;

// One component's share of a component row: which of its rows the row shows.
class TBComponentCell {
public:
    TB_ROW_POOL_ALLOCATED

    // Takes a reference on `component`.
    TBComponentCell(ITBTableComponent* component, int32 row, int32 rowCount);
    ~TBComponentCell();
    TBComponentCell(const TBComponentCell&) = delete;
    TBComponentCell& operator=(const TBComponentCell&) = delete;

    ITBTableComponent* GetComponent() const { return fComponent; }
    int32 GetRow() const { return fRow; }
    int32 GetRowCount() const { return fRowCount; }

private:
    ITBTableComponent* fComponent;
    int32 fRow;
    int32 fRowCount;
};

class TBComponentRow : public TBTableRow {
public:
    TB_ROW_POOL_ALLOCATED

    static constexpr uint8 kCacheTag = 'c';

    // `owner` (not referenced) is nil for a table of one field's components alone; the row
    // owns `first` and every cell appended.
    TBComponentRow(TBExpandedRecordRow* owner, TBComponentCell* first);
    ~TBComponentRow() override;

    TBExpandedRecordRow* GetOwner() const { return fOwner; }
    void AppendCell(TBComponentCell* cell) { fCells.push_back(cell); }
    const TBRowPoolVector<TBComponentCell*>& GetCells() const { return fCells; }
    // Deletes the cell at `index`, letting go of its component.
    void RemoveCell(int32 index);

    int32 CacheSize() const override { return 1; }
    uint8* ToCache(uint8* at) const override;
    const uint8* FromCache(const uint8* at, const uint8* end, ITBProject* project) override;

private:
    TBExpandedRecordRow* fOwner;
    TBRowPoolVector<TBComponentCell*> fCells;
};
