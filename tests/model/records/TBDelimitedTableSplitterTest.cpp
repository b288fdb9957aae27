// Delimited text split into rows of cells: the cell search keeps to its row, whatever the
// separators and however rare the column separator is.

#include "TBDelimitedTableSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// Copies the cells of each reported row into strings of its own, so that the result outlives the
// row passed to the callback and compares directly with literals.
Rows Split(const std::u16string& rowSeparator, const std::u16string& columnSeparator, const std::u16string& content)
{
    Rows rows;
    TBDelimitedTableSplitter(rowSeparator, columnSeparator)
        .Split(content, [&](const TBDelimitedTableSplitter::Row& row) { rows.emplace_back(row.begin(), row.end()); });
    return rows;
}

TEST(TBDelimitedTableSplitter, CellsEndAtTheirRow)
{
    // In "xab" the row ends at index 2, where "b" stands, while "ab" begins at index 1: the cell
    // stops at 1 and no second cell follows. In "xa\nab" the second row is just a separator and
    // gives one empty cell, not two.
    const struct {
        const char* fWhy;
        std::u16string fRows, fColumns, fContent;
        Rows fExpected;
    } cases[] = {
        {"no column separator anywhere", u"\n", u",", u"a\nb\nc", {{u"a"}, {u"b"}, {u"c"}}},
        {"the separator only in a later row", u"\n", u",", u"a\nb\nc,d\n", {{u"a"}, {u"b"}, {u"c", u"d"}}},
        {"a separator running into the row's end", u"b", u"ab", u"xab", {{u"x"}}},
        {"a separator just past the row's end", u"\n", u"ab", u"xa\nab", {{u"xa"}, {u""}}},
        {"a list of separators", u"\n", u"#:;#|", u"a;b|c|d\ne", {{u"a", u"b", u"c", u"d"}, {u"e"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.fRows, c.fColumns, c.fContent), c.fExpected) << c.fWhy;
}

}  // namespace
