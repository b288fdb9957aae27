#pragma once
// The cells of one tabular field of one record, shown under the record in the field's
// column: each component row of the expanded record row shows one row of the table. Knows
// where each cell lies and which cells the user hit or selected; cell selection is state 1
// of the table's cells.

#include "TBTableComponent.h"

class ITBTabularData;

class TBTableComponent_Tabular : public TBTableComponent {
public:
    // Takes a reference on `data` and reads its size from it. `record` is not referenced.
    TBTableComponent_Tabular(ITBRecord* record, const PMString& fieldName, ITBTabularData* data, int32 rowHeight,
                             int32* leftPosition);
    ~TBTableComponent_Tabular() override;

    bool16 CanSelectCells() const override { return kTrue; }
    void SelectAllCells(int16 select) override;
    bool16 HitTest(ITBTableController* table, const PMRect& area) override;
    bool16 HitTestResizeArea(ITBTableController* table, const PMRect& area) override;
    bool16 RangeSelection(ITBTableController* table, const PMRect& area,
                          K2Vector<ITBTabularData::ICell*>* cells) override;
    int16 GetToolTipText(ITBTableController*, const PMRect&, PMString&) override { return 0; }
    void ClearSelection() override;
    ITBTabularData* GetTabularData() const override { return fData; }
    ITBRecord* GetRecord() const override { return fRecord; }
    ITBField* GetField() const override;

    // Where the cell at (row, column) lies in `drawRect`: false for a cell covered by a
    // merged neighbour, which has no place of its own. The last column's cells reach the
    // rectangle's right edge.
    bool16 GetXY(int32 row, int32 column, PMReal& x, PMReal& y, PMReal& width, const PMRect& drawRect) const;

private:
    // Calls `hit(cell, cellRect)` for every cell with a place, in row order, until it
    // answers true; answers whether it did.
    template <class Hit>
    bool16 ForEachPlacedCell(const PMRect& drawRect, Hit&& hit) const;

    ITBTabularData* fData = nullptr;
    ITBRecord* fRecord = nullptr;
};
