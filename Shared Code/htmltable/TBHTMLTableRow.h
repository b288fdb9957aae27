#pragma once
// One row of an HTML table (ITBHTMLTable): its cells, held by value, and the attribute
// text of the row's TR tag. Owned through the references of the lists that hold it.
//
// The cell list changes only through the calls below, which tell the table holding the row
// how many columns the row takes now (TBHTMLTableShape). They live in the model plug-in,
// beside the table: another plug-in reaches a table's cells through ITBHTMLTable.

#include "ITBRefCountedObject.h"
#include "TBHTMLTableCell.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <span>

class TBHTMLTableShape;

class ITBHTMLTableRow : public ITBRefCountedObject {};

class TBHTMLTableRow : public TTBRefCountedObject<ITBHTMLTableRow> {
public:
    TBHTMLTableRow() = default;
    TBHTMLTableRow(const TBHTMLTableRow&) = delete;
    TBHTMLTableRow& operator=(const TBHTMLTableRow&) = delete;

    // The cell at `index`, appending default cells until the row holds it. A negative
    // index is held to 0.
    TBHTMLTableCell& GetCell(int32 index);
    int32 GetCellCount() const { return static_cast<int32>(fCells.size()); }
    // The columns the row takes: its cells, and those its last cell spans beyond itself (a
    // covered last cell, span 0, still takes its column).
    int32 GetWidth() const
    {
        if (fCells.empty()) return 0;
        const int32 span = fCells.back().fColSpan;
        return GetCellCount() + (span > 1 ? span : 1) - 1;
    }

    // The cells as they stand; writing one changes no cell count.
    const K2Vector<TBHTMLTableCell>& GetCells() const { return fCells; }
    std::span<TBHTMLTableCell> EditCells() { return {fCells.data(), fCells.size()}; }

    // `cell` put in at `index` (held to the row's ends).
    void InsertCell(int32 index, const TBHTMLTableCell& cell);
    void AppendCell(const TBHTMLTableCell& cell) { InsertCell(GetCellCount(), cell); }
    // Nothing for an index outside the row.
    void RemoveCell(int32 index);
    // The cells from `count` on leave the row.
    void TruncateCells(int32 count);
    void SetCells(K2Vector<TBHTMLTableCell> cells);

    // The table the row belongs to, told of every change of its width; nil outside one.
    void SetShape(TBHTMLTableShape* shape) { fShape = shape; }

    // Kept for callers; not used by the table itself.
    PMString fRowText;
    // The attributes of the row's TR tag, as the markup wrote them.
    PMString fRowAttributes;

private:
    void WidthChanged(int32 before);

    K2Vector<TBHTMLTableCell> fCells;
    TBHTMLTableShape* fShape = nullptr;
};
