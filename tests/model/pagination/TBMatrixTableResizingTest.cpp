// Column widths of populated tables by their label's resizing cases and by their content,
// and a matrix table copied into the table its label names.

#include "MatrixTableFixture.h"

#include "ITBClassFactory.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBMatrixTableOptions.h"
#include "TBMatrixTableResizing.h"
#include "TBXMLClassMapper.h"

#include "tables/ITableColumnWidths.h"

#include <cmath>

// Resizes the columns of real tables in a frame and compares the widths before and after, then
// finds and fills tables by the identifier in their label. Columns wraps a resize fragment in a
// complete matrix label and hands out the mapper that the resizing functions take. Chosen shows
// which case wins, while Widths and Widest supply the numbers for the checks. Tests that resize
// one table more than once first set its columns back to 72 points, because shares are worked out
// from the current widths.
class TBMatrixTableResizingTest : public MatrixTableFixture {
protected:
    TBMatrixTableResizingTest() : MatrixTableFixture("TBMatrixTableResizingTest") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MatrixTableFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildFrame());
    }

    // The label's "columns" element, read from a matrix label around `resize`.
    ITBXMLClassMapper* Columns(const std::string& resize)
    {
        // The options are a member because the mapper returned below comes from them and is used
        // after this function ends. The next call replaces them, so a mapper from an earlier call
        // must not be used any more.
        fOptions = std::make_unique<TBMatrixTableOptions>();
        const std::string label =
            "<matrixtable><rows field='Size'/><columns field='Colour'>" + resize + "</columns></matrixtable>";
        // No table is needed here, as the label has no percentage width to work out from a frame.
        EXPECT_TRUE(fOptions->Read(PMString(label.c_str(), PMString::kDontTranslateDuringCall), nullptr));
        return fOptions->GetColumnsMapper();
    }
    // The "numberofcolumns" of the case chosen for the table, "default", or "none".
    std::string Chosen(ITableModel* table, const std::string& resize)
    {
        // A case returned from here has to be released by the caller, as is done below; the mapper
        // from Columns is not.
        ITBXMLClassMapper* chosen =
            TBMatrixTableResizing::ProcessMatrixTableColumnResizing_BestCase(Columns(resize), table);
        if (!chosen) return "none";
        // The preset text survives when the chosen element has no such attribute, which is how a
        // default element is recognised.
        PMString count("default");
        chosen->GetNode()->GetAttributeValueByName(PMString("numberofcolumns"), count);
        chosen->Release();
        return count.GetUTF8String();
    }
    static std::vector<double> Widths(ITableModel* table)
    {
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        std::vector<double> out;
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) out.push_back(::ToDouble(widths->GetColumnWidth(c)));
        return out;
    }
    static double Widest(ITableModel* table, int32 column, bool header, bool wide = false)
    {
        // The offset and the line count are outputs the call requires; only the width is of
        // interest here.
        PMReal widest = 0, offset = 0;
        int16 lines = 0;
        TBTableUtils::GetWidestTextInColumn(table, column, widest, offset, lines, kTrue, header, wide);
        return ::ToDouble(widest);
    }

    std::unique_ptr<TBMatrixTableOptions> fOptions;
};

// For 5 columns an exact count beats a closed range, which beats an open one; among ranges
// the highest lower bound wins; without a match the default, else nothing.
TEST_F(TBMatrixTableResizingTest, TheCaseFittingTheColumnCountBestIsChosen)
{
    InterfacePtr<ITableModel> table = AddTable({{"a", "b", "c", "d", "e"}});
    // In the third row both ranges contain 5, and 4-9 wins because its lower bound 4 is above 1.
    // In the fourth, 6+ does not reach down to 5, so 4+ is the highest that fits. In the last row
    // the case without a count voids the whole choice, although the exact 5 is there too.
    const struct {
        const char* fCases;
        const char* fChosen;
    } cases[] = {
        {"<case numberofcolumns='4+'/><case numberofcolumns='3-6'/><case numberofcolumns='5'/>", "5"},
        {"<case numberofcolumns='4+'/><case numberofcolumns='3-6'/><case numberofcolumns='6'/>", "3-6"},
        {"<case numberofcolumns='4-9'/><case numberofcolumns='1-5'/>", "4-9"},
        {"<case numberofcolumns='2+'/><case numberofcolumns='4+'/><case numberofcolumns='6+'/>", "4+"},
        {"<case numberofcolumns='6+'/><case numberofcolumns='1-4'/><default/>", "default"},
        {"<case numberofcolumns='6+'/>", "none"},
        {"<case numberofcolumns='5'/><case/>", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Chosen(table, std::string("<resize>") + c.fCases + "</resize>"), c.fChosen);
    EXPECT_EQ(Chosen(table, ""), "none");
}

// "tocontent" sets columns to their widest text within min and max; the proportional columns
// share what keeps the table's width; a column number before column 1 is refused.
TEST_F(TBMatrixTableResizingTest, ColumnsFitTheirContentWithinBoundsAndTheRestShare)
{
    InterfacePtr<ITableModel> table =
        AddTable({{"i", "i", "A long line of words that is wider than a hundred points", "Medium text"}});
    // Measured with the header and wide settings on, the way the fitted width is expected to come
    // out below.
    const double medium = Widest(table, 3, true, true);
    // The text has to lie strictly between the two limits; otherwise column 4 would be clamped
    // like its neighbours and the unclamped path would go untested.
    ASSERT_GT(medium, 20);
    ASSERT_LT(medium, 100);
    TBMatrixTableResizing::ProcessMatrixTableColumnResizing(
        table, Columns("<resize><case numberofcolumns='4'><column number='2-4'>"
                       "<fit type='tocontent' min='20pt' max='100pt'/></column></case></resize>"));
    std::vector<double> widths = Widths(table);
    // Column 1 is outside '2-4' and keeps its 72. The single "i" is raised to the minimum of 20,
    // the long line is cut to the maximum of 100, and the last column takes its measured width.
    EXPECT_NEAR(widths[0], 72, 1e-6);
    EXPECT_NEAR(widths[1], 20, 1e-6);
    EXPECT_NEAR(widths[2], 100, 1e-6);
    EXPECT_NEAR(widths[3], medium, 1e-6);

    // Back to 72 each: column 1 fits to exactly 30, columns 2+ share the rest of 288.
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(table, 0, 4, PMReal(72)), kSuccess);
    // The proportional columns stand first in the label, yet they have to wait for the fitted one:
    // the table is 4 * 72 = 288 wide, column 1 takes 30, and the remaining 258 is split into three
    // times 86. Equal minimum and maximum make the fitted width independent of the font.
    TBMatrixTableResizing::ProcessMatrixTableColumnResizing(
        table, Columns("<resize><default><column number='2+'><fit type='proportionally'/></column>"
                       "<column number='1'><fit type='tocontent' min='30pt' max='30pt'/></column></default>"
                       "</resize>"));
    widths = Widths(table);
    EXPECT_NEAR(widths[0], 30, 1e-6);
    for (int c = 1; c < 4; ++c) EXPECT_NEAR(widths[c], 86, 1e-6) << c;

    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(table, 0, 4, PMReal(72)), kSuccess);
    try {
        TBMatrixTableResizing::ProcessMatrixTableColumnResizing(
            table, Columns("<resize><default><column number='1'><fit type='tocontent' min='30pt' max='30pt'/>"
                           "</column><column number='0-2'><fit type='proportionally'/></column></default>"
                           "</resize>"));
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "a column from 0 was accepted";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBMatrixResizeColumnErr);
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("0-2"), std::string::npos);
    }
    // Column 1 comes first in the label and would have shrunk to 30, so four widths of 72 show
    // that the refusal leaves the table untouched.
    EXPECT_EQ(Widths(table), std::vector<double>(4, 72));
}

// Sharing by content keeps the total; columns without text keep their widths.
TEST_F(TBMatrixTableResizingTest, ColumnsShareTheirWidthInProportionToTheirContent)
{
    InterfacePtr<ITableModel> table = AddTable({{"x", "MM", "MMMMMM", "MM"}, {"y", "", "", ""}});
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(table, 1, 3, PMReal(100)), kSuccess);
    // The expected shares are built from text widths measured before the call changes the columns.
    const double a = Widest(table, 1, false), b = Widest(table, 2, false), c = Widest(table, 3, false);
    // The first column counts from 0 and is followed by the number of columns: 1 and 3 mean the
    // last three, which hold 300 points together. Column 0 has text as well but is left out and
    // keeps its 72.
    TBMatrixTableResizing::ResizeColumnsToFitContent(table, 1, 3, kFalse);
    const std::vector<double> widths = Widths(table);
    EXPECT_NEAR(widths[0], 72, 1e-6);
    EXPECT_NEAR(widths[1], a / (a + b + c) * 300, 1e-6);
    EXPECT_NEAR(widths[2], b / (a + b + c) * 300, 1e-6);
    EXPECT_NEAR(widths[1] + widths[2] + widths[3], 300, 1e-6);
    // Six letters against two should take about three times the width; twice leaves room for
    // anything the measurement adds.
    EXPECT_GT(widths[2], 2 * widths[1]);

    InterfacePtr<ITableModel> empty = AddTable({{"", "", ""}});
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(empty, 0, 1, PMReal(40)), kSuccess);
    TBMatrixTableResizing::ResizeColumnsToFitContent(empty, 0, 3, kTrue);
    EXPECT_EQ(Widths(empty), (std::vector<double>{40, 72, 72}));

    // The label of a table of another kind names the columns from 1.
    InterfacePtr<ITableModel> labelled = AddTable({{"MMMMMMMM", "M", "MMM"}});
    // Label column 2 is index 1 here. Columns 2 and 3 divide their 2 * 72 = 144 points, and the
    // long text in column 1 has no influence.
    TBMatrixTableResizing::ProcessOptionalColumnResizing(
        PMString("<resizecolumns firstcolumn='2' numberofcolumns='2'/>"), labelled);
    const std::vector<double> resized = Widths(labelled);
    EXPECT_NEAR(resized[0], 72, 1e-6);
    EXPECT_NEAR(resized[1] + resized[2], 144, 1e-6);
    EXPECT_LT(resized[1], resized[2]);
    // Another element is ignored without an error and the widths stay as they were.
    TBMatrixTableResizing::ProcessOptionalColumnResizing(PMString("<matrixtable/>"), labelled);
    EXPECT_EQ(Widths(labelled), resized);
}

// The label identifier of a table, and the last table of the story with it as a copy target.
TEST_F(TBMatrixTableResizingTest, ATableIsFoundByItsLabelIdentifierTheLastWinning)
{
    // Only a matrixtable element supplies an identifier. An id on another element is passed over,
    // and a label that cannot be parsed gives none instead of throwing.
    const struct {
        const char* fLabel;
        const char* fIdentifier;
    } cases[] = {
        {"<matrixtable id='T2'><rows field='Size'/><columns field='Colour'/></matrixtable>", "T2"},
        {"<matrixtable><rows field='Size'/><columns field='Colour'/></matrixtable>", ""},
        {"<resizecolumns id='T2' firstcolumn='1' numberofcolumns='1'/>", ""},
        {"<matrixtable id='T2'", ""},
        {"<m id='T'/>", ""},
    };
    for (const auto& c : cases) {
        InterfacePtr<ITableModel> table = AddTable({{"a"}}, 0, 0, c.fLabel);
        EXPECT_EQ(TBMatrixTableResizing::GetTableModelScriptLabelID(table).GetUTF8String(), c.fIdentifier) << c.fLabel;
    }
    // The first table of the loop is still in the story with the same identifier T2, so there are
    // now two candidates.
    InterfacePtr<ITableModel> later = AddTable({{"b"}}, 0, 0, cases[0].fLabel);
    InterfacePtr<ITableModel> found(TBMatrixTableResizing::QueryTableByScriptLabelID(fStory, PMString("T2")));
    EXPECT_EQ(found.get(), later.get());
    // The last argument is a table to leave out, so the search falls back to the earlier one,
    // recognised by its text "a". That keeps a table from being found as its own copy target.
    InterfacePtr<ITableModel> other(TBMatrixTableResizing::QueryTableByScriptLabelID(fStory, PMString("T2"), later));
    EXPECT_NE(other.get(), later.get());
    EXPECT_EQ(Cell(other, GridAddress(0, 0)), "a");
    EXPECT_EQ(InterfacePtr<ITableModel>(TBMatrixTableResizing::QueryTableByScriptLabelID(fStory, PMString("T9"))),
              nullptr);
}

// A 3-column, 5-row table copied into a 2-column, 4-row target: 5 columns and 5 rows, the
// source's cells from row 1, column 3.
TEST_F(TBMatrixTableResizingTest, AMatrixIsCopiedToTheRightOfItsTarget)
{
    InterfacePtr<ITableModel> target = AddTable({{"t", "u"}, {"t", "u"}, {"t", "u"}, {"t", "u"}}, 0, 0,
                                                "<matrixtable id='Target'><rows field='a'/><columns field='b'/>"
                                                "</matrixtable>");
    // The strings live here while the cell list below holds only pointers into them. The grid
    // therefore has its full size from the start, and must not change until AddTable has read it.
    std::vector<std::vector<std::string>> texts(5, std::vector<std::string>(3));
    std::vector<std::vector<const char*>> cells(5, std::vector<const char*>(3));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            texts[r][c] = "r" + std::to_string(r) + "c" + std::to_string(c);
            cells[r][c] = texts[r][c].c_str();
        }
    InterfacePtr<ITableModel> source = AddTable(cells);
    TBMatrixTableResizing::CopyToTableWithScriptLabelID(source, PMString("Target"));
    EXPECT_EQ(target->GetTotalCols().count, 5);
    EXPECT_EQ(target->GetTotalRows().count, 5);
    // Columns add up, 2 + 3 = 5, while rows grow only to the larger count, 5 instead of 4. In the
    // added row the target's own two columns are blank.
    EXPECT_EQ(Grid(target),
              "t,u,r0c0,r0c1,r0c2|t,u,r1c0,r1c1,r1c2|t,u,r2c0,r2c1,r2c2|t,u,r3c0,r3c1,r3c2|"
              ",,r4c0,r4c1,r4c2");
    // No table of that identifier: nothing changes.
    TBMatrixTableResizing::CopyToTableWithScriptLabelID(source, PMString("Elsewhere"));
    EXPECT_EQ(target->GetTotalCols().count, 5);
    EXPECT_EQ(source->GetTotalCols().count, 3);
}
