// The table of a tabular field: cell commands, identification rules, reshaping, streams and
// fingerprints, and the tables built from HTML markup.

#include "ModelHostTest.h"

#include "ITBHTMLTable.h"
#include "TBCellFormattingOptions.h"
#include "TBHTMLTable.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ICell = ITBTabularData::ICell;

// The text is marked as not to be translated, so IDs, commands and contents compare as the
// literals written in the tests.
PMString TabularDataText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Rows of cells given as texts.
void Fill(TBTabularData& table, const std::vector<std::vector<const char*>>& rows)
{
    // Rows may differ in length, because kDynamic creates the cells a list names and nothing
    // beyond them. An empty text still creates its cell, so {"1", ""} and {"3"} give rows of two
    // cells and one cell.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            table.GetCell(static_cast<int32>(r), static_cast<int32>(c), ICell::kDynamic)->SetData(TabularDataText(rows[r][c]));
}

// Every row's contents, "|" between cells, "/" between rows.
std::string Dump(ITBTabularData& table)
{
    // Texts are joined without escaping, so test data should keep "|" and "/" out of its cells. A
    // table with no rows and a table of one empty cell both give an empty string, which is why the
    // clipping test checks RowCount instead.
    std::string out;
    for (int32 r = 0; r < table.RowCount(); ++r) {
        if (r > 0) out += "/";
        ITBTabularData::IRow* row = table.GetRow(r);
        // The row's own cell count is used, not the table's ColCount, so a ragged row prints at
        // its real length and GetCell needs no kDynamic here.
        for (int32 c = 0; c < row->CellCount(); ++c) {
            if (c > 0) out += "|";
            // GetContent is the text after a cell's formatting options have been applied, so a
            // cell that holds data can still print as nothing.
            out += row->GetCell(c)->GetContent().GetUTF8String();
        }
    }
    return out;
}

}  // namespace

TEST(TBTabularCommandTest, CommandsAreBuiltAndParsed)
{
    EXPECT_EQ(TBTabularData::_GetComputedFieldCommand(TabularDataText("it's"), TabularDataText("x")), TabularDataText("TABLESTR('it''s','x')"));
    struct Case {
        const char* command;
        bool parses;
        const char* field;
        const char* record;
    };
    // Where parses is false, the field and record texts are fillers that the loop never compares.
    // Text after the closing bracket joins the record ID, as in "bz", while text before TABLESTR
    // or a third argument makes the parse fail.
    const Case cases[] = {
        {"TABLESTR('a','b')", true, "a", "b"},
        {"TABLESTR('a','b')z", true, "a", "bz"},
        {"TABLESTR('','')", true, "", ""},
        {"TABLESTR('a','')", true, "a", ""},
        // A doubled apostrophe reads back as the one it stands for.
        {"TABLESTR('it''s','x')", true, "it's", "x"},
        {"TABLESTR('a''''b','''')", true, "a''b", "'"},
        {"TABLESTR('a')", false, "", ""},
        {"xTABLESTR('a','b')", false, "", ""},
        {"TABLESTR('a','b','c')", false, "", ""},
        {"TABLESTR('a','b'", false, "", ""},
    };
    for (const Case& c : cases) {
        PMString field, record;
        // Any result other than 0 means the command was parsed and both IDs were filled in.
        EXPECT_EQ(TBTabularData::_GetComputedFieldCommandIDs(TabularDataText(c.command), field, record) != 0, c.parses)
            << c.command;
        if (!c.parses) continue;
        EXPECT_EQ(field, TabularDataText(c.field)) << c.command;
        EXPECT_EQ(record, TabularDataText(c.record)) << c.command;
    }
}

class TBTabularDataTest : public ModelHostTest {
protected:
    TBTabularDataTest() : ModelHostTest("tabular") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fTable = new TBTabularData;
        // This reference belongs to the fixture and is given back by the Release in TearDown.
        fTable->AddRef();
    }
    void TearDown() override
    {
        // The table is let go while the base fixture is still set up.
        fTable->Release();
        ModelHostTest::TearDown();
    }

    TBTabularData* fTable = nullptr;
};

TEST_F(TBTabularDataTest, CellsAreNamedByTheirIdentificationRules)
{
    Fill(*fTable, {{"Name", "Price"}, {"A1", "10"}, {"B2", "20"}});
    fTable->InitializeCellInternals(nullptr, nullptr, 0);
    ICell* cell = fTable->GetCell(2, 1);
    // With no rules set, a cell is named by its zero-based position, the column as field ID and
    // the row as record ID. GetCell takes the row first and a command the field first, so cell (2,
    // 1) is TABLESTR('1','2').
    EXPECT_EQ(cell->GetFieldID(), TabularDataText("1"));
    EXPECT_EQ(cell->GetRecordID(), TabularDataText("2"));
    EXPECT_EQ(cell->GetCommand(), TabularDataText("TABLESTR('1','2')"));
    EXPECT_EQ(fTable->GetCellByID(TabularDataText("1"), TabularDataText("2")), cell);

    // Column names in the first row, keys in the first column: cells are named like fields.
    fTable->SetCellIDTypes(ITBTabularData::kFirstRowContent, ITBTabularData::kFirstColumnContent);
    fTable->InitializeCellInternals(nullptr, nullptr, 0);
    // Row 0 of column 1 holds "Price" and column 0 of row 1 holds "A1", which together name this
    // cell.
    ICell* price = fTable->GetCell(1, 1);
    EXPECT_EQ(price->GetFieldID(), TabularDataText("Price"));
    EXPECT_EQ(price->GetRecordID(), TabularDataText("A1"));
    EXPECT_EQ(fTable->GetCellByID(TabularDataText("Price"), TabularDataText("A1")), price);
    // "B" is only the start of the key "B2", and IDs have to match whole.
    EXPECT_EQ(fTable->GetCellByID(TabularDataText("Price"), TabularDataText("B")), nullptr);
    EXPECT_EQ(fTable->FindByCommand(TabularDataText("TABLESTR('Price','B2')")), fTable->GetCell(2, 1));
    const PMString b2("B2");
    // A null field ID places no condition on the column, so the first cell of the row keyed "B2"
    // is found, the key cell itself.
    EXPECT_EQ(fTable->MatchCellByID(nullptr, &b2), fTable->GetCell(2, 0));
    // A record ID type of the column kind finds nothing.
    fTable->SetCellIDTypes(ITBTabularData::kFirstRowContent, ITBTabularData::kFirstRowContent);
    // "Price" is a real heading, yet a rule that reads a row cannot tell one record from another,
    // so the lookup gives null.
    EXPECT_EQ(fTable->GetCellByID(TabularDataText("Price"), TabularDataText("Price")), nullptr);
}

TEST_F(TBTabularDataTest, RulesBeyondTheTableGiveEmptyIDs)
{
    Fill(*fTable, {{"a", "b"}});
    PMString id;
    // With one row, the second last row has index 1 - 2 = -1. This call has to come before the
    // next one, which grows the table to two rows and so gives this rule a row to read.
    fTable->GetCellID(ITBTabularData::kSecondLastRowContent, id, 0, 0);
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(fTable->RowCount(), 1) << "a negative row changes nothing";
    // Asking for an ID can change the table: the second row has index 1, equal to the row count,
    // so it is added and its content is empty.
    fTable->GetCellID(ITBTabularData::kSecondRowContent, id, 0, 0);
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(fTable->RowCount(), 2) << "a row beyond the table is appended";
}

TEST_F(TBTabularDataTest, RaggedRowsAndSections)
{
    Fill(*fTable, {{"h"}, {"b1", "x", "y"}, {"b2"}, {"f"}});
    // The state of its first cell is enough to make a row count as a header or a footer.
    fTable->GetCell(0, 0)->AddState(ITBTabularData::kCellHeader);
    fTable->GetCell(3, 0)->AddState(ITBTabularData::kCellFooter);
    // The width is that of the longest row, here "b1", "x", "y", and not that of the first row.
    EXPECT_EQ(fTable->ColCount(), 3);
    EXPECT_EQ(fTable->GetCell(0, 5), nullptr);
    // Reaching column 5 dynamically fills the gap too, so the row grows from one cell to six.
    EXPECT_NE(fTable->GetCell(0, 5, ICell::kDynamic), nullptr);
    EXPECT_EQ(fTable->GetRow(0)->CellCount(), 6);
    int32 header = 0, body = 0, footer = 0;
    // The result is the sum of the three sections, 1 + 2 + 1.
    EXPECT_EQ(fTable->GetHeaderBodyFooterCount(header, body, footer), 4);
    EXPECT_EQ(header, 1);
    EXPECT_EQ(body, 2);
    EXPECT_EQ(footer, 1);
}

TEST_F(TBTabularDataTest, ReshapingKeepsWhatHoldsData)
{
    Fill(*fTable, {{"a", "", "c"}, {"d", "", ""}});
    // Data that the replacement pairs empty still counts as data.
    TBRefCountedPtr<TBCellFormattingOptions> blank(new TBCellFormattingOptions, kTrue);
    // The replacement turns "c" into an empty content while the cell's data stays "c".
    blank->AddRegExReplacement(TabularDataText("c"), TabularDataText(""));
    fTable->GetCell(0, 2)->SetFormattingOptions(blank.get());
    fTable->GetCell(0, 2)->SetData(TabularDataText("c"));
    EXPECT_TRUE(fTable->GetCell(0, 2)->GetContent().IsEmpty());
    // Column 1 is empty in both rows and goes. Column 2 stays because of the data in cell (0, 2),
    // which leaves two cells in each row.
    fTable->RemoveEmptyColumns();
    EXPECT_EQ(Dump(*fTable), "a|/d|");

    TBRefCountedPtr<TBTabularData> other(new TBTabularData, kTrue);
    Fill(*other, {{"d", "D2"}, {"z", "Z2"}});
    // Rows are paired by their first cell. "d" exists in both tables, so its row gains "D2" after
    // its two cells; "z" has no partner and becomes a new row with a blank cell that keeps "Z2" in
    // the same column. The unmatched row "a" is not padded.
    fTable->JoinTable(other.get());
    EXPECT_EQ(Dump(*fTable), "a|/d||D2/z||Z2");

    // No row has this record ID, so none survives the clipping.
    fTable->ClipToRecordID(TabularDataText("nothing"));
    EXPECT_EQ(fTable->RowCount(), 0);
}

TEST_F(TBTabularDataTest, FilteringKeepsSectionsAndMatchingRows)
{
    Fill(*fTable, {{"head", "H"}, {"1", ""}, {"2", "red"}, {"3"}, {"foot", "F"}});
    fTable->GetCell(0, 0)->AddState(ITBTabularData::kCellHeader);
    fTable->GetCell(4, 0)->AddState(ITBTabularData::kCellFooter);
    // An empty pattern picks the rows whose cell in column 1 is empty. Row "3" has no cell there
    // and is left out, while header and footer rows are kept whatever they hold. A Query method
    // returns a reference the caller owns, so kFalse takes it over, where kTrue adds one for an
    // object just made with new.
    TBRefCountedPtr<ITBTabularData> empty(fTable->QueryFilterTabularData(1, PMString()), kFalse);
    EXPECT_EQ(Dump(*empty), "head|H/1|/foot|F");
    // The pattern is a regular expression, so "^re" accepts "red".
    TBRefCountedPtr<ITBTabularData> red(fTable->QueryFilterTabularData(1, TabularDataText("^re")), kFalse);
    EXPECT_EQ(Dump(*red), "head|H/2|red/foot|F");
    // Since the rows are the same objects, a change made through the filtered table shows in the
    // source as well.
    EXPECT_EQ(red->GetRow(1), fTable->GetRow(2)) << "filtered rows are shared";
}

TEST_F(TBTabularDataTest, FormattedContentStreamRoundTrips)
{
    Fill(*fTable, {{"Name", "Price"}, {"A1", "10"}});
    fTable->SetCellIDTypes(1, 4);
    fTable->SetTableStyle(TabularDataText("Grid"));
    fTable->GetCell(0, 0)->AddState(ITBTabularData::kCellHeader);
    // A span of 300 does not fit in one byte, so a stream that narrowed it would fail the check
    // below.
    fTable->GetCell(1, 1)->SetColSpan(300);
    TBRefCountedPtr<TBCellFormattingOptions> options(new TBCellFormattingOptions, kTrue);
    options->SetFill(TabularDataText("Red"));
    fTable->GetCell(1, 1)->SetFormattingOptions(options.get());
    fTable->InitializeCellInternals(nullptr, nullptr, 0);

    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    // One method serves both directions, and the stream it is given decides whether it writes or
    // reads.
    fTable->ReadWrite_ToFormattedContentFile(out.get());
    TBRefCountedPtr<TBTabularData> read(new TBTabularData, kTrue);
    MemoryStream in(out->GetBytes());
    read->ReadWrite_ToFormattedContentFile(&in);
    EXPECT_EQ(Dump(*read), "Name|Price/A1|10");
    EXPECT_EQ(read->GetFieldIDType(), 1);
    EXPECT_EQ(read->GetTableStyle(), TabularDataText("Grid"));
    EXPECT_TRUE(read->GetCell(0, 0)->HasState(ITBTabularData::kCellHeader));
    EXPECT_EQ(read->GetCell(1, 1)->GetColSpan(), 300);
    // The read table is never initialized here, so the command has to come from the stream.
    EXPECT_EQ(read->GetCell(1, 1)->GetCommand(), TabularDataText("TABLESTR('Price','A1')"));
    // A fatal check, because the next line dereferences the options.
    ASSERT_NE(read->GetCell(1, 1)->GetFormattingOptions(), nullptr);
    EXPECT_EQ(read->GetCell(1, 1)->GetFormattingOptions()->GetFill(), TabularDataText("Red"));

    // A later version, or the first one with its older column options, is not read: the
    // table keeps what it had.
    for (int32 version : {1, 3}) {
        std::vector<uint8> other(out->GetBytes());
        InterfacePtr<MemoryStream> rewritten(StreamUtil::CreateMemoryStreamWrite());
        rewritten->XferInt32(version);
        std::vector<uint8> bytes(rewritten->GetBytes());
        // The version is the first four bytes of the stream. Only those are replaced, so nothing
        // but the version can cause the refusal.
        bytes.insert(bytes.end(), other.begin() + 4, other.end());
        MemoryStream stream(bytes);
        read->ReadWrite_ToFormattedContentFile(&stream);
        // The same table is used for both versions, so a partial read of the first would also show
        // in the second round.
        EXPECT_EQ(Dump(*read), "Name|Price/A1|10") << version;
    }
}

TEST_F(TBTabularDataTest, HTMLTablesStayWithinTheirGridLimits)
{
    const struct {
        const char* fWhy;
        const char* fMarkup;
        bool fCut;
        int32 fRows, fColumns;
    } cases[] = {
        {"within the limits", "<table><tr><td colspan=2>a</td></tr><tr><td>b</td></tr></table>", false, 2, 2},
        {"a row span past them", "<table><tr><td rowspan=9999999>a</td><td>b</td></tr></table>", true, 3, 2},
        {"a column span past them", "<table><tr><td colspan=99999>a</td></tr></table>", true, 1, 2},
        {"rows past them",
         "<table><tr><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr><tr><td>4</td></tr></table>", true, 3, 1},
        {"cells past them", "<table><tr><td>1</td><td>2</td><td>3</td></tr></table>", true, 1, 2},
    };
    for (const auto& c : cases) {
        PMString markup(TabularDataText(c.fMarkup));
        TBRefCountedPtr<TBHTMLTable> html(new TBHTMLTable, kTrue);
        // At most three rows and two columns. Markup beyond that is still read as a table, cut to
        // the limits: a row span of 9999999 ends as 3 rows and a column span of 99999 as 2
        // columns. Reaching a limit exactly, as colspan=2 does, is no cut.
        html->SetGridLimits(3, 2);
        ASSERT_EQ(html->PopTable(markup, kTrue), 1) << c.fWhy;
        EXPECT_EQ(html->WasCut() != kFalse, c.fCut) << c.fWhy;
        EXPECT_EQ(html->GetRowCount(), c.fRows) << c.fWhy;
        EXPECT_EQ(html->GetColCount(), c.fColumns) << c.fWhy;
    }
}

TEST_F(TBTabularDataTest, HashFollowsShapeAndProcessedContentOnly)
{
    Fill(*fTable, {{"a", "b"}, {"c", "d"}});
    TBRefCountedPtr<TBTabularData> same(new TBTabularData, kTrue);
    Fill(*same, {{"a", "b"}, {"c", "d"}});
    // Being selected is passing state, so it must not alter the fingerprint.
    same->AddCellState(ITBTabularData::kCellSelected);
    TBRefCountedPtr<TBTabularData> other(new TBTabularData, kTrue);
    Fill(*other, {{"a", "b"}, {"c", "e"}});
    PMString h1, h2, h3;
    EXPECT_EQ(fTable->CreateHash(h1), 0);
    same->CreateHash(h2);
    other->CreateHash(h3);
    // Without this check, two empty hashes would pass as equal.
    EXPECT_FALSE(h1.IsEmpty());
    EXPECT_EQ(h1, h2);
    EXPECT_NE(h1, h3);
}

TEST_F(TBTabularDataTest, HTMLTablesComeAndGoWithTheirCells)
{
    PMString markup(TabularDataText("before<table><thead><tr><th>Size</th><th>Price</th></tr></thead>"
                         "<tr><td colspan=\"2\">S &amp; M</td></tr><tr><td>L</td><td>12</td></tr>"
                         "<tfoot><tr><td>Total</td><td>30</td></tr></tfoot></table>after"));
    TBRefCountedPtr<TBHTMLTable> html(new TBHTMLTable, kTrue);
    const PMString before(markup);
    // With kTrue the table is parsed but its markup stays in the text, which the next check
    // confirms.
    ASSERT_EQ(html->PopTable(markup, kTrue), 1);
    EXPECT_EQ(markup, before);

    fTable->IngestTable(html.get());
    fTable->InitializeCellInternals(nullptr, nullptr, 0);
    // Entities are kept as written, so "&amp;" is not decoded. The cell spanning two columns is
    // followed by an empty covered one, which keeps the row at two cells.
    EXPECT_EQ(Dump(*fTable), "Size|Price/S &amp; M|/L|12/Total|30");
    int32 header = 0, body = 0, footer = 0;
    fTable->GetHeaderBodyFooterCount(header, body, footer);
    EXPECT_EQ(header, 1);
    EXPECT_EQ(body, 2);
    EXPECT_EQ(footer, 1);
    EXPECT_EQ(fTable->GetCell(1, 0)->GetColSpan(), 2);
    EXPECT_TRUE(fTable->GetCell(1, 1)->IsCovered());

    TBRefCountedPtr<ITBHTMLTable> back(fTable->QueryHTMLTable(), kFalse);
    ASSERT_TRUE(back);
    // The HTML table takes the column first and the tabular one the row first, so (1, 2) here is
    // cell (2, 1) there.
    EXPECT_EQ(back->GetCell(1, 2).fText, TabularDataText("12"));
    EXPECT_EQ(back->GetCell(1, 2).fCommand, TabularDataText("TABLESTR('1','2')"));
    EXPECT_EQ(back->GetCell(1, 2).GetTabularCell(), fTable->GetCell(2, 1));
    EXPECT_TRUE(back->GetCell(0, 3).fFooter);

    // Spans beyond 8 bits arrive whole.
    TBRefCountedPtr<TBHTMLTable> wide(new TBHTMLTable, kTrue);
    // Cut to 8 bits, 300 would arrive as 44.
    wide->GetCell(0, 0).fColSpan = 300;
    TBRefCountedPtr<TBTabularData> widened(new TBTabularData, kTrue);
    widened->IngestTable(wide.get());
    EXPECT_EQ(widened->GetCell(0, 0)->GetColSpan(), 300);
}

TEST(TBTabularColumnIndexTest, ColumnIndexFollowsTheColumnsMergedAway)
{
    const K2Vector<int32> removed{1, 2};
    EXPECT_EQ(TBTabularData::GetColumnIndex(0, removed), 0);
    // Each removed index below the running value lowers it by one, and an equal one gives -1. From
    // 3, the entry 1 leads to 2, which the entry 2 then equals. From 4, the steps are 3 and then
    // 2. An entry therefore counts columns as they stand after the earlier removals.
    EXPECT_EQ(TBTabularData::GetColumnIndex(3, removed), -1) << "the running value meets 2";
    EXPECT_EQ(TBTabularData::GetColumnIndex(4, removed), 2);
    EXPECT_EQ(TBTabularData::GetColumnIndex(1, K2Vector<int32>()), 1);
}

TEST_F(TBTabularDataTest, SelectionCopiesTheSelectedRowsAndColumns)
{
    Fill(*fTable, {{"a", "b", "c"}, {"d", "e", "f"}});
    // No selection gives null and not an empty table, so callers have to test the result.
    EXPECT_EQ(fTable->QuerySelection(), nullptr) << "nothing selected";
    // One selected cell picks row 0 and column 2, and their crossing is the single cell "c".
    fTable->GetCell(0, 2)->AddState(ITBTabularData::kCellSelected);
    TBRefCountedPtr<ITBTabularData> selection(fTable->QuerySelection(), kFalse);
    ASSERT_TRUE(selection);
    EXPECT_EQ(Dump(*selection), "c");
    EXPECT_EQ(selection->GetCell(0, 0), fTable->GetCell(0, 2)) << "cells are shared";
    EXPECT_EQ(Dump(*fTable), "a|b|c/d|e|f") << "the table keeps its cells";
}
