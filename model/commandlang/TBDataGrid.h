#pragma once
// A grid of texts that grows as cells are written, and writes itself as a table through a
// writer (HTMLWriter: "<table>", "<tr>", "<td>").

#include "base/PMString.h"

#include <vector>

class TBDataGrid {
public:
    class Writer {
    public:
        virtual ~Writer() = default;
        virtual void TableStart(PMString& out) = 0;
        virtual void TableEnd(PMString& out) = 0;
        virtual void RowStart(PMString& out) = 0;
        virtual void RowEnd(PMString& out) = 0;
        virtual void Column(PMString& out, const PMString& content) = 0;
    };

    // The cell at (column, row), both from 0, for writing; the grid grows to hold it.
    PMString& Cell(int32 column, int32 row);
    int32 RowCount() const { return static_cast<int32>(fRows.size()); }
    int32 ColumnCount() const { return fColumns; }
    // Every row with one column per column of the grid, empty cells filled in.
    PMString Serialize(Writer& writer) const;

private:
    std::vector<std::vector<PMString>> fRows;
    int32 fColumns = 0;
};

// The table as HTML with its texts escaped, so that the result is well-formed markup.
class HTMLWriter : public TBDataGrid::Writer {
public:
    void TableStart(PMString& out) override;
    void TableEnd(PMString& out) override;
    void RowStart(PMString& out) override;
    void RowEnd(PMString& out) override;
    void Column(PMString& out, const PMString& content) override;
};
