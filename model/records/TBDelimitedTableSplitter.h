#pragma once
// Splits delimited text into rows of cells. Rows end at the row separator; cells at the
// column separator, or, with a list of column separators, column i at the i-th entry and
// later columns at the last one. A row has at least one cell, a separator just before the
// row's end adds no empty cell, and a final row separator adds no row. An empty row
// separator, or an empty separator for the first column, gives no rows. No host types: the
// engine can be fuzzed and benchmarked on its own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TBDelimitedTableSplitter {
public:
    using Row = std::vector<std::u16string_view>;

    // A column separator that starts with "#:" is a list: the rest, split at every "#".
    TBDelimitedTableSplitter(std::u16string rowSeparator, const std::u16string& columnSeparator);

    // Calls `row` once per row with views into `content`.
    void Split(std::u16string_view content, const std::function<void(const Row&)>& row) const;

private:
    const std::u16string& ColumnSeparator(size_t column) const;

    std::u16string fRowSeparator;
    std::vector<std::u16string> fColumnSeparators;
};
