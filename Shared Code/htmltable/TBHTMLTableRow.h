#pragma once
// One row of an HTML table (ITBHTMLTable): its cells, held by value, and the attribute
// text of the row's TR tag. Owned through the references of the lists that hold it.

#include "ITBRefCountedObject.h"
#include "TBHTMLTableCell.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBHTMLTableRow : public ITBRefCountedObject {};

class TBHTMLTableRow : public TTBRefCountedObject<ITBHTMLTableRow> {
public:
    // The cell at `index`, appending default cells until the row holds it. A negative
    // index is held to 0.
    TBHTMLTableCell& GetCell(int32 index)
    {
        const size_t at = index > 0 ? static_cast<size_t>(index) : 0;
        while (fCells.size() <= at) fCells.push_back(TBHTMLTableCell());
        return fCells[at];
    }
    int32 GetCellCount() const { return static_cast<int32>(fCells.size()); }

    // Kept for callers; not used by the table itself.
    PMString fRowText;
    // The attributes of the row's TR tag, as the markup wrote them.
    PMString fRowAttributes;
    K2Vector<TBHTMLTableCell> fCells;
};
