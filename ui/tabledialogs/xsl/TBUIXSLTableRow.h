#pragma once
// A row of the XSL preview table: its own copy of the texts of one HTML table row's cells,
// made when the row is made, with the row number put in front as cell 0.

#include "TBTableRow.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class TBUIXSLTableRow : public TBTableRow {
public:
    explicit TBUIXSLTableRow(const K2Vector<PMString>& cells) : fCells(cells) {}
    ~TBUIXSLTableRow() override = default;

    int32 GetCellCount() const { return static_cast<int32>(fCells.size()); }
    // Empty past the row's cells.
    PMString GetCellText(int32 cell) const
    {
        return cell >= 0 && cell < GetCellCount() ? fCells[static_cast<size_t>(cell)] : PMString();
    }
    void InsertFirstCell(const PMString& text) { fCells.insert(fCells.begin(), text); }

private:
    K2Vector<PMString> fCells;
};
