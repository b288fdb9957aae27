#include "TBDelimitedTableSplitter.h"

#include <algorithm>
#include <utility>

TBDelimitedTableSplitter::TBDelimitedTableSplitter(std::u16string rowSeparator, const std::u16string& columnSeparator)
    : fRowSeparator(std::move(rowSeparator))
{
    const std::u16string listPrefix = u"#:";
    if (columnSeparator.compare(0, listPrefix.size(), listPrefix) != 0) {
        fColumnSeparators.push_back(columnSeparator);
        return;
    }
    const std::u16string list = columnSeparator.substr(listPrefix.size());
    size_t start = 0;
    for (;;) {
        const size_t at = list.find(u'#', start);
        fColumnSeparators.push_back(list.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
        if (at == std::u16string::npos) break;
        start = at + 1;
    }
}

const std::u16string& TBDelimitedTableSplitter::ColumnSeparator(size_t column) const
{
    return column < fColumnSeparators.size() ? fColumnSeparators[column] : fColumnSeparators.back();
}

void TBDelimitedTableSplitter::Split(std::u16string_view content, const std::function<void(const Row&)>& row) const
{
    if (fRowSeparator.empty() || fColumnSeparators.empty()) return;
    Row cells;
    size_t position = 0;
    while (position < content.size()) {
        if (ColumnSeparator(0).empty()) return;
        size_t rowEnd = content.find(fRowSeparator, position);
        if (rowEnd == std::u16string_view::npos) rowEnd = content.size();
        cells.clear();
        size_t cellStart = position;
        do {
            const std::u16string& separator = ColumnSeparator(cells.size());
            // An empty entry of a separator list ends the row's cell at the row's end, so
            // the scan still moves on. The search stops at the row's end (a separator that
            // starts before it still counts): a rare separator would otherwise be looked for
            // through the rest of the text on every row.
            size_t cellEnd = std::u16string_view::npos;
            if (!separator.empty()) {
                const size_t reach = std::min(content.size(), rowEnd + separator.size() - 1);
                cellEnd = content.substr(0, reach).find(separator, cellStart);
            }
            if (cellEnd == std::u16string_view::npos || cellEnd > rowEnd) cellEnd = rowEnd;
            cells.push_back(content.substr(cellStart, cellEnd - cellStart));
            cellStart = cellEnd == rowEnd ? rowEnd : cellEnd + separator.size();
        } while (cellStart < rowEnd);
        row(cells);
        position = rowEnd + fRowSeparator.size();
    }
}
