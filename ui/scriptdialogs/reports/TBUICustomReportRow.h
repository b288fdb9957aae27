#pragma once
// One line of a custom report's result: its own cells, so that a report of any shape fits the
// result table's single column; heading rows and the lines of an error text are marked.

#include "TBTableRow.h"
#include "base/WideString.h"

#include <utility>
#include <vector>

class TBUICustomReportRow : public TBTableRow {
public:
    class Cell {
    public:
        Cell(const WideString& text, int32 width) : fText(text), fWidth(width) {}
        const WideString& GetText() const { return fText; }
        int32 GetWidth() const { return fWidth; }
        void SetWidth(int32 width) { fWidth = width; }
        // The width the cell is drawn and pointed at with: 150 when not measured, at most 500.
        int32 GetEffectiveWidth() const { return EffectiveWidth(fWidth); }

    private:
        WideString fText;
        int32 fWidth;
    };

    TBUICustomReportRow() = default;
    ~TBUICustomReportRow() override;

    // A cell's place holds while no cell is added after it.

    void AddCell(const WideString& text, int32 width = 0);
    void ReserveCells(int32 count) { fCells.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    int32 GetCellCount() const { return static_cast<int32>(fCells.size()); }
    Cell* GetCell(int32 index) const;
    void SetHeading(bool16 heading) { fHeading = heading; }
    bool16 IsHeading() const { return fHeading; }
    void SetError(bool16 error) { fError = error; }
    bool16 IsError() const { return fError; }

    static int32 EffectiveWidth(int32 width) { return width < 1 ? 150 : width > 500 ? 500 : width; }

private:
    // Held by value: a report of a million cells makes no million allocations of them.
    std::vector<Cell> fCells;
    bool16 fHeading = kFalse;
    bool16 fError = kFalse;
};
