#pragma once
// The cells of one tabular field of one record, shown under the record in the field's
// column: each component row of the expanded record row shows one row of the table. Knows
// where each cell lies and which cells the user hit or selected; cell selection is state 1
// of the table's cells.

#include "TBTableComponent.h"

class ITBField;
class ITBFieldDefinition;
class ITBProject;
class ITBTabularData;
class WideString;

class TBTableComponent_Tabular : public TBTableComponent {
public:
    // Takes a reference on `data` and reads its size from it. `record` is not referenced.
    TBTableComponent_Tabular(ITBRecord* record, const PMString& fieldName, ITBTabularData* data, int32 rowHeight,
                             int32* leftPosition);
    ~TBTableComponent_Tabular() override;

    // A field's table, built from its definition's tabular settings and `content`; empty
    // for a data field or when a piece is missing. Never nil; one reference.
    static ITBTabularData* NewTabularDataPtr(ITBProject* project, ITBRecord* record, ITBField* field,
                                             ITBFieldDefinition* definition, const WideString& content, int16 flag);
    // Fills `table` with one component row per row of the field's table in one 1000-wide
    // column, nothing selected; the component with one reference, or nil when a piece is
    // missing.
    static TBTableComponent_Tabular* QueryNewComponent(ITBTableController* table, ITBProject* project,
                                                       ITBRecord* record, ITBField* field,
                                                       ITBFieldDefinition* definition, const WideString& content,
                                                       int16 flag);
    // The same over the field's table made already (`data`, which the component holds).
    static TBTableComponent_Tabular* QueryNewComponent(ITBTableController* table, ITBRecord* record, ITBField* field,
                                                       ITBTabularData* data);

    int16 GetComponentType() const override { return kTabular; }
    // One cell under the point: reveals the field it links to when that is placed, else
    // this cell when placed, else inserts the panel's selection. Always true.
    bool16 DoubleClick(IEvent* event, ITBUITableController* ui, ITBTableController* table,
                       const PMPoint& point) override;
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
    bool16 GetXY(int32 row, int32 column, PMReal& x, PMReal& y, PMReal& width, const PMRect& drawRect) const override;
    int32 GetImageCount() const override { return 0; }
    int32 GetSelectedImageIndex() const override { return 0; }
    void DrawImage(int32, IGraphicsPort*, const PMRect&, int16, int16) const override {}

private:
    // Calls `hit(cell, cellRect)` for every cell with a place, in row order, until it
    // answers true; answers whether it did.
    template <class Hit>
    bool16 ForEachPlacedCell(const PMRect& drawRect, Hit&& hit) const;

    ITBTabularData* fData = nullptr;
    ITBRecord* fRecord = nullptr;
};
