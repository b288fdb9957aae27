// Table utilities: table and cell labels, block-aligned columns, content tests and emptying
// of cells before a merge, duplicated row ranges, strokes, justified tables, field markers.

#include "TableDocumentTest.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBTableColumnOptions.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableStyleRegions.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

// Fixture for tests on a table in an open document. Its helpers read and write cell text and read
// single cell attributes, so a test can compare what a utility call left in the model.
class TBTableUtilsTest : public TableDocumentTest {
protected:
    TBTableUtilsTest() : TableDocumentTest("tableutils") {}

    std::string CellText(ITableModel* table, const GridAddress& cell) { return TableCellTexts::Get(table, cell); }
    void SetText(ITableModel* table, const GridAddress& cell, const char* text) { TableCellTexts::Set(table, cell, text); }
    // Attributes are stored by grid ID, so the address is translated first. An attribute that was
    // not set on the cell reads as an empty string, which the tests use to show that a cell was
    // left alone.
    PMString Attribute(ITableModel* table, const GridAddress& cell, ITableCellAttributes::eAttribute attribute)
    {
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        return attributes->Get(table->GetGridID(cell), attribute);
    }
    static ITableCellAttributes::eAttribute Inset(ITableCellAttributes::eEdge edge)
    {
        return ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, edge);
    }
};

}  // namespace

TEST_F(TBTableUtilsTest, TableLabelsUnderTheDefaultKeyAndOthersAndCellLabelsOverAnArea)
{
    InterfacePtr<ITableModel> table = NewTable(2, 2);
    // A text dump of the whole document, compared again after the undo steps, so that a change
    // left behind elsewhere in the document is noticed too.
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str("<tbscript/>"), Str("label")), kSuccess);
    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str("kept"), Str("TBDSVFilter")), kSuccess);
    // Overwrites the first label while another key has a value. The checks below show that the
    // read without a key finds the entry under "label" and that "TBDSVFilter" was not disturbed.
    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str("<tbscript></tbscript>"), Str("label")), kSuccess);
    EXPECT_EQ(TBTableUtils::GetTablesScriptLabel(table.get()), Str("<tbscript></tbscript>"));
    EXPECT_EQ(TBTableUtils::GetTableScriptLabel(table.get(), Str("TBDSVFilter")), Str("kept"));

    // The area is given as top, left, bottom and right with the last two exclusive, so (0, 0, 2,
    // 2) covers the four cells of rows 0 and 1 and columns 0 and 1.
    ASSERT_EQ(TBTableUtils::SetScriptLabel(table.get(), GridArea(0, 0, 2, 2), Str("TBCell"), Str("x")), kSuccess);
    for (const GridAddress cell : {GridAddress(0, 0), GridAddress(0, 1), GridAddress(1, 0), GridAddress(1, 1)})
        EXPECT_EQ(TBTableUtils::GetCellScriptLabel(table.get(), cell, Str("TBCell")), Str("x"));
    EXPECT_EQ(TBTableUtils::GetCellScriptLabel(table.get(), GridAddress(0, 0), Str("TBRow")), PMString());
    // Written without a key, this goes to the cell's default key. The value under "TBCell" on the
    // same cell has to survive, as the last check shows.
    ASSERT_EQ(TBTableUtils::SetCellScriptLabel(table.get(), GridAddress(0, 0), Str("text")), kSuccess);
    EXPECT_EQ(TBTableUtils::GetCellScriptLabel(table.get(), GridAddress(0, 0)), Str("text"));
    EXPECT_EQ(TBTableUtils::GetCellScriptLabel(table.get(), GridAddress(0, 0), Str("TBCell")), Str("x"));

    // Eight undo steps match the eight changes: three labels on the table, four from the area
    // call, which makes one step per cell, and one on the single cell. A change in how the area
    // call groups its commands would alter this number.
    for (int32 step = 0; step < 8; ++step) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The widths are the stand-in's metric at 12 points: "1,234.50" is 42.72 wide, "88 " 15.
TEST_F(TBTableUtilsTest, BlockAlignedColumnsCentreTheirWidestBodyText)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    // One header row and one footer row leave rows 1 and 2 as the body. The long heading in row 0
    // must not count as the widest text, or the insets below would come out differently.
    InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table.get()), 1, 1));
    ASSERT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
    SetText(table.get(), GridAddress(0, 1), "Heading that is long");
    SetText(table.get(), GridAddress(1, 1), "12.50");
    SetText(table.get(), GridAddress(2, 1), "1,234.50");
    const PMReal widest(42.72);

    const std::string unaligned = DocumentDumper::Dump(fDocument);
    // No column has the block-align option yet, so the call has to succeed without changing the
    // document. The option is stored per column and is set next.
    EXPECT_EQ(TBTableUtils::ApplyBlockAlign(table.get()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), unaligned) << "no column asks for it";

    Utils<ITBTableAttributeUtils> attributes;
    ASSERT_EQ(attributes->SetAlignOption(table.get(), 1, TBTableColumnOptions::eColumnBlockAlign), kSuccess);
    // Makes the column 62.72 points wide, 20 more than its widest body text. Half the difference
    // goes to each side, which gives the 10 point insets expected below.
    InterfacePtr<ICommand> resize(
        TableCommandUtils::CreateResizeColumnsCmd(::GetUIDRef(table.get()), 1, 1, widest + PMReal(20)));
    ASSERT_EQ(CmdUtils::ProcessCommand(resize), kSuccess);
    // Checks both sides of both body rows for one value. The header, the footer and column 0 must
    // still read as empty, which shows that the alignment touched just the body of the chosen
    // column.
    const auto insetsOfColumn1 = [&](double expected) {
        for (int32 row = 1; row < 3; ++row)
            for (const auto edge : {ITableCellAttributes::kLeftEdge, ITableCellAttributes::kRightEdge})
                EXPECT_NEAR(Attribute(table.get(), GridAddress(row, 1), Inset(edge)).GetAsDouble(), expected, 1e-6);
        EXPECT_EQ(Attribute(table.get(), GridAddress(0, 1), Inset(ITableCellAttributes::kLeftEdge)), PMString());
        EXPECT_EQ(Attribute(table.get(), GridAddress(3, 1), Inset(ITableCellAttributes::kRightEdge)), PMString());
        EXPECT_EQ(Attribute(table.get(), GridAddress(1, 0), Inset(ITableCellAttributes::kLeftEdge)), PMString());
    };
    ASSERT_EQ(TBTableUtils::ApplyBlockAlign(table.get()), kSuccess);
    insetsOfColumn1(10.0);
    // Text wider than its column (a word the host cannot break) centres with negative insets.
    ASSERT_EQ(TBTableUtils::ReapplyInsetsForBlockAlign(table.get(), 1, widest + PMReal(26)), kSuccess);
    insetsOfColumn1(-3.0);

    // "88 1,234.50" (57.72) fits the 60 point column but not within the 2 point insets the
    // alignment starts from: it breaks, and its widest line is centred.
    SetText(table.get(), GridAddress(2, 1), "88 1,234.50");
    InterfacePtr<ICommand> narrower(TableCommandUtils::CreateResizeColumnsCmd(::GetUIDRef(table.get()), 1, 1, PMReal(60)));
    ASSERT_EQ(CmdUtils::ProcessCommand(narrower), kSuccess);
    ASSERT_EQ(TBTableUtils::ApplyBlockAlign(table.get()), kSuccess);
    // After the break the widest line is again 42.72 points, and (60 - 42.72) / 2 is 8.64. Had the
    // text been measured on one line, the insets would be 1.14.
    insetsOfColumn1(8.64);
}

// Measured text is set within the cell's side insets, and a column sized to its text holds
// them: insets of 3 and 5 points by hand.
TEST_F(TBTableUtilsTest, MeasuringSetsCellTextWithinItsInsetsAndCountsThem)
{
    InterfacePtr<ITableModel> table = NewTable(2, 1);
    SetText(table.get(), GridAddress(0, 0), "88 1,234.50");
    SetText(table.get(), GridAddress(1, 0), "12.50");
    // The insets go on cell (0, 0) alone. Its room in a 60 point column is then 60 - 3 - 5 = 52
    // points, too little for the 57.72 of the whole text, which is what forces the break measured
    // below.
    for (const auto& [edge, inset] : {std::pair{ITableCellAttributes::kLeftEdge, "3"}, std::pair{ITableCellAttributes::kRightEdge, "5"}}) {
        InterfacePtr<ICommand> apply(TableCommandUtils::CreateApplyCellAttributeCmd(
            ::GetUIDRef(table.get()), GridArea(0, 0, 1, 1), Inset(edge), Str(inset)));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }
    InterfacePtr<ICommand> resize(TableCommandUtils::CreateResizeColumnsCmd(::GetUIDRef(table.get()), 0, 1, PMReal(60)));
    ASSERT_EQ(CmdUtils::ProcessCommand(resize), kSuccess);
    PMReal widest, withOffset;
    int16 lines = 0;
    TBTableUtils::GetWidestTextInColumn(table.get(), 0, widest, withOffset, lines, 0, 0, 0);
    EXPECT_NEAR(::ToDouble(widest), 42.72, 1e-6) << "52 points of room: the text breaks after \"88\"";
    // The same measurement with the insets counted in: 42.72 for the widest line plus 3 and 5
    // gives 50.72.
    TBTableUtils::GetWidestTextInColumn(table.get(), 0, widest, withOffset, lines, 1, 0, 0);
    EXPECT_NEAR(::ToDouble(widest), 50.72, 1e-6) << "with the cell's insets";
    // With the last argument at 1 the text is not broken by the column, so the full 57.72 points
    // count, and the insets bring them to 65.72.
    TBTableUtils::GetWidestTextInColumn(table.get(), 0, widest, withOffset, lines, 1, 0, 1);
    EXPECT_NEAR(::ToDouble(widest), 65.72, 1e-6) << "on one line in the wide frame, with the insets";
    EXPECT_NEAR(::ToDouble(TBTableUtils::GetCellSideRoom(table.get(), GridAddress(0, 0))), 8.0, 1e-6);
    // The cell below received no insets, so its side room is 0. The value is taken per cell and
    // not for the column as a whole.
    EXPECT_NEAR(::ToDouble(TBTableUtils::GetCellSideRoom(table.get(), GridAddress(1, 0))), 0.0, 1e-6);
}

TEST_F(TBTableUtilsTest, MergeContentTestsAndEmptyingTheCellsMergedAway)
{
    InterfacePtr<ITableModel> table = NewTable(3, 3);
    SetText(table.get(), GridAddress(0, 0), "   ");
    SetText(table.get(), GridAddress(0, 1), "   ");
    // The same three spaces in both cells satisfy the plain content test. The stricter option asks
    // for populated cells as well, and blanks do not count as content, so the same pair is refused
    // there.
    EXPECT_TRUE(TBTableUtils::CheckContentMatchForMerge(table.get(), GridAddress(0, 0), GridAddress(0, 1),
                                                        TBTableCellOptions::eIfContentMatches));
    EXPECT_FALSE(TBTableUtils::CheckContentMatchForMerge(table.get(), GridAddress(0, 0), GridAddress(0, 1),
                                                         TBTableCellOptions::eMergeIfPopulatedContentMatches));

    SetText(table.get(), GridAddress(0, 0), "first");
    SetText(table.get(), GridAddress(1, 0), "second");
    SetText(table.get(), GridAddress(2, 0), "third");
    // Column 0 over rows 0 to 2 is prepared for a merge: the first cell keeps its text and the
    // others are emptied. The cells themselves are not merged by this call, so they can still be
    // read one by one.
    ASSERT_EQ(TBTableUtils::PrepareAreaForMerge(table.get(), GridArea(0, 0, 3, 1)), kSuccess);
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 0)), "first");
    EXPECT_EQ(CellText(table.get(), GridAddress(1, 0)), "");
    EXPECT_EQ(CellText(table.get(), GridAddress(2, 0)), "");
}

TEST_F(TBTableUtilsTest, ADuplicatedRowRangeFollowsItsLastRow)
{
    InterfacePtr<ITableModel> table = NewTable(6, 1);
    const char* texts[] = {"r0", "r1", "r2", "r3", "r4", "r5"};
    for (int32 row = 0; row < 6; ++row) SetText(table.get(), GridAddress(row, 0), texts[row]);
    PMString message;
    // A row range is a start and a count, so (2, 3) means rows 2, 3 and 4. The copy goes in after
    // row 4, and r5 moves down from row 5 to row 8.
    ASSERT_EQ(TBTableUtils::DuplicateRowRange(table.get(), RowRange(2, 3), message), kSuccess);
    std::vector<std::string> column;
    // Takes the row count from the table after the call, so a copy with too many or too few rows
    // shows up as a column of the wrong length.
    for (int32 row = 0; row < table->GetTotalRows().count; ++row) column.push_back(CellText(table.get(), GridAddress(row, 0)));
    EXPECT_EQ(column, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r2", "r3", "r4", "r5"}));
}

TEST_F(TBTableUtilsTest, StrokesGoAtFrameBreaksAtTheOuterEdgesAndBelowSpanningCells)
{
    // Three linked frames of 59, 23 and 570 points in height split the seven rows. The middle one
    // is just high enough for a single row, which makes one row the first and the last of its
    // part.
    DocumentBuilder threaded;
    const UIDRef document = threaded.TextFrame(0, PMRect(36, 36, 300, 95), "")
                                .ThreadedFrame(0, PMRect(36, 100, 300, 123))
                                .ThreadedFrame(0, PMRect(36, 130, 300, 700))
                                .Build();
    ASSERT_NE(document, UIDRef::gNull);
    InterfacePtr<ITextModel> story(threaded.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story.get()), 0, 7, 5),
                                    IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    std::vector<int32> partRows;
    for (const ITableLayout::Part& part : layout->GetParts()) partRows.push_back(part.fRows.count);
    // A frame holding one body row only: the break right after it counts too.
    ASSERT_EQ(partRows, (std::vector<int32>{3, 1, 3})) << layout->GetParts().size();
    ASSERT_EQ(TBTableUtils::TurnOffBottomRowStrokes(table.get()), kSuccess);
    const auto bottomStroke =
        ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeWeight, ITableCellAttributes::kBottomEdge);
    std::vector<int32> turnedOff;
    // Collects the rows whose bottom stroke weight was set to 0, read in the last column. The last
    // rows of the three parts are 2, 3 and 6.
    for (int32 row = 0; row < 7; ++row)
        if (Attribute(table.get(), GridAddress(row, 4), bottomStroke) == Str("0")) turnedOff.push_back(row);
    EXPECT_EQ(turnedOff, (std::vector<int32>{2, 3, 6}));

    // A cell spanning columns 1 to 3 in row 1: the lines between them go from row 1 down.
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table.get()), GridArea(1, 1, 2, 4)));
    ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    ASSERT_EQ(TBTableUtils::TurnOffColumnVerticalStrokes(table.get(), 1), kSuccess);
    const auto rightStroke =
        ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeWeight, ITableCellAttributes::kRightEdge);
    EXPECT_EQ(Attribute(table.get(), GridAddress(4, 1), rightStroke), Str("0"));
    EXPECT_EQ(Attribute(table.get(), GridAddress(6, 2), rightStroke), Str("0"));
    EXPECT_EQ(Attribute(table.get(), GridAddress(4, 3), rightStroke), PMString()) << "the span's own right edge";
    EXPECT_EQ(Attribute(table.get(), GridAddress(4, 0), rightStroke), PMString());
    EXPECT_EQ(Attribute(table.get(), GridAddress(0, 1), rightStroke), PMString()) << "above the spanning row";

    // Covers the left edge of the first column and the right edge of the last. Strokes between
    // columns are not outer edges, so the left edge of column 1 still reads as unset.
    ASSERT_EQ(TBTableUtils::TurnOffOuterStrokes(table.get()), kSuccess);
    const auto leftStroke =
        ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeWeight, ITableCellAttributes::kLeftEdge);
    EXPECT_EQ(Attribute(table.get(), GridAddress(5, 0), leftStroke), Str("0"));
    EXPECT_EQ(Attribute(table.get(), GridAddress(5, 4), rightStroke), Str("0"));
    EXPECT_EQ(Attribute(table.get(), GridAddress(5, 1), leftStroke), PMString());
}

// A stroke colour names a swatch of the document, letter case aside, or is a colour value;
// any other name is refused and the strokes stay as they were.
TEST_F(TBTableUtilsTest, AStrokeColourMustNameASwatchOfTheDocument)
{
    InterfacePtr<ITableModel> table = NewTable(1, 2);
    IDataBase* db = ::GetDataBase(table.get());
    InterfacePtr<ICommand> blue(SwatchUtils::CreateNewSwatchCmd(db, Str("Blue"), ISwatch::Color{}));
    ASSERT_EQ(CmdUtils::ProcessCommand(blue), kSuccess);
    const auto topColour =
        ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeColor, ITableCellAttributes::kTopEdge);
    Utils<ITBTableUtils> utils;
    // The cases build on one another: they run in order on the same two cells, and fShown is what
    // the cell holds after the call. A refused name therefore shows the colour set by the last
    // accepted case for that column, such as "Blue" after "Navy". "#00F" is refused because it has
    // three digits and not six, and "x100m0y0k0" because of its first letter.
    const struct {
        const char* fName;
        int32 fColumn;
        ErrorCode fResult;
        const char* fShown;
    } cases[] = {{"Blue", 0, kSuccess, "Blue"},
                 {"blue", 1, kSuccess, "Blue"},
                 {"Navy", 0, kFailure, "Blue"},
                 {"", 1, kFailure, "Blue"},
                 {"#0000ff", 0, kSuccess, "#0000ff"},
                 {"#00F", 0, kFailure, "#0000ff"},
                 {"c100m0y0k0", 1, kSuccess, "c100m0y0k0"},
                 {"x100m0y0k0", 1, kFailure, "c100m0y0k0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(utils->SetCellStrokeSwatch(table.get(), Str(c.fName), GridArea(0, c.fColumn, 1, c.fColumn + 1),
                                             Tables::eTopSide),
                  c.fResult);
        // For "blue" the cell shows "Blue": the stored value is the swatch's own spelling and not
        // the one that was passed in.
        EXPECT_EQ(Attribute(table.get(), GridAddress(0, c.fColumn), topColour), Str(c.fShown));
        // A refusal is reported through the return value alone. The global error code has to
        // remain at success, or a later command in the same session could be affected by a name
        // that was merely wrong.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
    // Colour values became swatches of the document, named as the data wrote them.
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    ASSERT_TRUE(swatches);
    // The two accepted colour values are now found as swatches, while the refused "Navy" was not
    // created along the way.
    EXPECT_TRUE(swatches->FindSwatch(Str("#0000ff")).IsValid());
    EXPECT_TRUE(swatches->FindSwatch(Str("c100m0y0k0")).IsValid());
    EXPECT_FALSE(swatches->FindSwatch(Str("Navy")).IsValid());
}

TEST_F(TBTableUtilsTest, JustificationRowsShareTheRoomBelowTheTablesOfTheirFrame)
{
    // The first frame is 80 points high and holds two of the small tables; the third runs on into
    // the second frame. The assertions on the frames below make sure of this before anything is
    // justified.
    DocumentBuilder threaded;
    ASSERT_NE(threaded.TextFrame(0, PMRect(36, 36, 300, 116), "").ThreadedFrame(0, PMRect(36, 200, 300, 500)).Build(),
              UIDRef::gNull);
    const UIDRef storyRef = threaded.GetStory(0);
    std::vector<InterfacePtr<ITableModel>> tables;
    for (int32 at = 0; at < 3; ++at)
        tables.emplace_back(TableAnchorUtils::CreateAnchoredTable(storyRef, at, 2, 2), IID_ITABLEMODEL);
    for (auto& table : tables) ASSERT_TRUE(table);
    // Blanks and a line end around the marker are ignored, so this cell counts as a justification
    // row. The one in the second table with a blank inside the tag does not, and its row has to
    // keep its height.
    SetText(tables[0].get(), GridAddress(1, 0), " <justificationrow/>\r");
    SetText(tables[1].get(), GridAddress(0, 0), "<justificationrow/>");
    SetText(tables[1].get(), GridAddress(1, 0), "<justificationrow />");  // not the marker
    SetText(tables[2].get(), GridAddress(0, 0), "<justificationrow/>");
    std::vector<UID> frames;
    for (auto& table : tables) {
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        ASSERT_FALSE(layout->GetParts().empty());
        frames.push_back(layout->GetParts()[0].fTextFrame);
    }
    ASSERT_EQ(frames[0], frames[1]);
    ASSERT_NE(frames[1], frames[2]);
    InterfacePtr<ITableLayout> second(tables[1], IID_ITABLELAYOUT);
    const PMReal bottom = second->GetParts()[0].fBounds.Bottom();

    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    const auto height = [&](int32 table, int32 row) {
        return InterfacePtr<ITableRowHeights>(tables[static_cast<size_t>(table)], IID_ITABLEROWHEIGHTS)->GetRowHeight(row);
    };
    // The height of one row serves as the reference for the rows of all three tables. That works
    // because they start out equal, as the checks on the unchanged rows confirm.
    const PMReal before = height(0, 1);
    // With the last argument at 0 the last frame of the range is left out, so the marked row of
    // the third table stays as it was. The room left in the first frame is split evenly between
    // its two marked rows.
    Utils<ITBTableUtils>()->JustifyTables(story.get(), 0, story->TotalLength(), 0);
    const PMReal grown = height(0, 1) - before;
    EXPECT_GT(grown, PMReal(0));
    EXPECT_EQ(height(1, 0) - before, grown) << "both rows of frame A share its room";
    EXPECT_EQ(height(1, 1), before);
    EXPECT_EQ(height(2, 0), before) << "the last frame waits for the flag";
    EXPECT_EQ(height(0, 0), before);
    // Frame A's second table now ends lower by what both of its frame's rows grew.
    EXPECT_NEAR(ToDouble(second->GetParts()[0].fBounds.Bottom() - bottom), ToDouble(2 * grown), 1e-6);

    // The same range with the flag at 1 now includes the last frame, and the marked row of the
    // third table grows.
    Utils<ITBTableUtils>()->JustifyTables(story.get(), 0, story->TotalLength(), 1);
    EXPECT_GT(height(2, 0), before);
}

TEST_F(TBTableUtilsTest, TablesOfAStoryRangeAreBlockAlignedAndFoundByTheirCellsText)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "Body text").Build(), UIDRef::gNull);
    const UIDRef storyRef = builder.GetStory(0);
    // "Body text" has nine characters, so index 9 is its end. The anchor of the first table takes
    // up one character there, which puts the second table at index 10.
    InterfacePtr<ITableModel> first(TableAnchorUtils::CreateAnchoredTable(storyRef, 9, 4, 3), IID_ITABLEMODEL);
    InterfacePtr<ITableModel> second(TableAnchorUtils::CreateAnchoredTable(storyRef, 10, 2, 2), IID_ITABLEMODEL);
    ASSERT_TRUE(first && second);
    Utils<ITBTableAttributeUtils> attributes;
    // Just the second table asks for block alignment. The call over the whole story must find it
    // behind the first one and leave the first without insets.
    ASSERT_EQ(attributes->SetAlignOption(second.get(), 1, TBTableColumnOptions::eColumnBlockAlign), kSuccess);
    SetText(second.get(), GridAddress(0, 1), "12.50");
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    Utils<ITBTableUtils> tables;
    ASSERT_EQ(tables->ApplyBlockAlignmentToTablesInRange(story.get(), 0, story->TotalLength()), kSuccess);
    EXPECT_NE(Attribute(second.get(), GridAddress(0, 1), Inset(ITableCellAttributes::kLeftEdge)), PMString());
    EXPECT_EQ(Attribute(first.get(), GridAddress(0, 1), Inset(ITableCellAttributes::kLeftEdge)), PMString());

    // Both values start at -1, so the check after the failed lookup shows that they are not
    // written when the index lies in plain text outside a table.
    int32 column = -1, row = -1;
    EXPECT_EQ(tables->QueryTablePos(story.get(), 2, column, row), nullptr);
    EXPECT_EQ(std::pair(column, row), std::pair(-1, -1));
    RangeData cell;
    ASSERT_TRUE(tables->GetCellTextRange(first.get(), GridAddress(3, 2), cell));
    // The lookup hands back a reference that the caller has to release, which the InterfacePtr
    // does. The outputs are the column first and then the row, so cell (3, 2) is reported as 2 and
    // 3.
    InterfacePtr<ITableModel> found(tables->QueryTablePos(story.get(), cell.Start(), column, row));
    EXPECT_EQ(found.get(), first.get());
    EXPECT_EQ(std::pair(column, row), std::pair(2, 3));
    // Row 9 lies outside the four rows, so the call returns false. The range of cell (3, 2) is
    // still needed after this, so a refused call must not overwrite it.
    EXPECT_FALSE(tables->GetCellTextRange(first.get(), GridAddress(9, 0), cell));

    // The rectangle is as high as row 3 and at least as wide as the table. For an index outside a
    // table the result is a rectangle whose right and bottom lie before its left and top, which a
    // caller can recognise as no row.
    const PMRect band = tables->GetRowRectFromTextIndex(story.get(), cell.Start());
    EXPECT_NEAR(ToDouble(band.Bottom() - band.Top()),
                ToDouble(InterfacePtr<ITableRowHeights>(first, IID_ITABLEROWHEIGHTS)->GetRowHeight(3)), 1e-6);
    EXPECT_GE(band.Right() - band.Left(), TBTableUtils::GetTableWidth(first.get())) << "across the frame";
    EXPECT_EQ(tables->GetRowRectFromTextIndex(story.get(), 2), PMRect(0, 0, -1, -1));
}

TEST_F(TBTableUtilsTest, FieldMarkersInTheBodyAndGraphicCells)
{
    InterfacePtr<ITableModel> table = NewTable(3, 2);
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table.get()), 1, 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(header), kSuccess);
    Utils<ITBTableUtils> tables;
    // Puts a marked field into a cell: the text first, then the start and end attributes on the
    // two marker characters. The text must be set before the range is asked for, since the
    // attribute positions are counted from the start of the cell's text.
    const auto markField = [&](const GridAddress& cell) {
        SetText(table.get(), cell, "\xEF\xBB\xBFPrice\xEF\xBB\xBF");
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table.get(), cell, start, length));
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table.get()));
        Utils<ITBTextMarkers> markers;
        ASSERT_TRUE(markers->ApplyCharAttribute(story.get(), start, ITBTagBoundsAttrData::eFieldStart, Str("Shop"),
                                                Str("P1"), Str("Price"), 0, 1));
        // U+FEFF takes three bytes in UTF-8 but is one character in the story. One marker and the
        // five letters of "Price" come before the closing marker, so it stands at start + 6.
        ASSERT_TRUE(markers->ApplyCharAttribute(story.get(), start + 6, ITBTagBoundsAttrData::eFieldEnd, Str("Shop"),
                                                Str("P1"), Str("Price"), 0, 1));
    };
    // The header is marked first, while the body is still free of markers. In the other order the
    // check could not tell whether the header row is left out.
    markField(GridAddress(0, 1));
    EXPECT_FALSE(tables->BodyContainsTags(table.get())) << "a header marker is not the body's";
    markField(GridAddress(2, 0));
    EXPECT_TRUE(tables->BodyContainsTags(table.get()));

    EXPECT_FALSE(tables->ContainsGraphicCell(table.get(), GridAddress(1, 1)));
    // Converts the cell without giving it a frame. It is then a graphic cell by type but holds
    // nothing, so it does not count as containing a graphic, and reapplying picture options
    // succeeds with nothing to do.
    InterfacePtr<ICommand> empty(
        CellContentUtils::CreateConvertToGraphicCellCmd(::GetUIDRef(table.get()), GridAddress(1, 1), UIDRef::gNull));
    ASSERT_EQ(CmdUtils::ProcessCommand(empty), kSuccess);
    EXPECT_FALSE(tables->ContainsGraphicCell(table.get(), GridAddress(1, 1))) << "a graphic cell without a frame";
    EXPECT_EQ(tables->ReapplyPictureOptionsToGraphicCell(table.get(), GridAddress(1, 1)), kSuccess) << "nothing to fit";

    // Finds the page by way of the text frame: up to the root of its hierarchy, then down through
    // the first child to the first page. The new frame needs a parent on that page before it can
    // be moved into a cell.
    InterfacePtr<IHierarchy> textFrame(fBuilder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
    InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
    const UIDRef page(fDocument.GetDataBase(), pages->GetChildUID(0));
    const UIDRef frame = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
    InterfacePtr<ICommand> holding(
        CellContentUtils::CreateConvertToGraphicCellCmd(::GetUIDRef(table.get()), GridAddress(2, 1), frame));
    ASSERT_EQ(CmdUtils::ProcessCommand(holding), kSuccess);
    EXPECT_TRUE(tables->ContainsGraphicCell(table.get(), GridAddress(2, 1)));
    // Here a frame exists but has no picture in it, so there is nothing to which options could be
    // applied and the call fails. That differs from the cell without a frame above, which is a
    // success.
    EXPECT_EQ(tables->ReapplyPictureOptionsToGraphicCell(table.get(), GridAddress(2, 1)), kFailure)
        << "a frame without content";
}

TEST_F(TBTableUtilsTest, AColumnFitsItsWidestTextWithItsInsets)
{
    InterfacePtr<ITableModel> table = NewTable(3, 2);
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table.get()), 1, 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(header), kSuccess);
    SetText(table.get(), GridAddress(0, 0), "A heading wider than the body");
    SetText(table.get(), GridAddress(1, 0), "short");
    Utils<ITBTableUtils> tables;
    GridAddress heading(0, 0);
    PMReal headingWidth, bodyWidth;
    tables->GetCellTextWidth(table.get(), heading, headingWidth);
    GridAddress body(1, 0);
    tables->GetCellTextWidth(table.get(), body, bodyWidth);
    // The test needs the heading to be wider than the body text, or the two expected widths below
    // could not be told apart.
    ASSERT_GT(headingWidth, bodyWidth);
    // The insets of 4 and 6 points go to the body cells of the column, and the header gets none.
    // The heading therefore counts with its bare width, and the body text with 10 points more.
    ASSERT_EQ(TBTableUtils::ApplyCellInsets(table.get(), 0, PMReal(4), PMReal(6)), kSuccess);

    ASSERT_EQ(tables->ResizeColumnToFitContent(table.get(), 0, 1), kSuccess);
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(0)), ToDouble(headingWidth), 1e-6) << "the header counts, its insets none";
    // With the heading emptied the body cell is the widest, and the second resize has to make the
    // column narrower again: the width of "short" plus 4 and 6.
    SetText(table.get(), GridAddress(0, 0), "");
    ASSERT_EQ(tables->ResizeColumnToFitContent(table.get(), 0, 1), kSuccess);
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(0)), ToDouble(bodyWidth) + 10.0, 1e-6) << "the body cell with its insets";
}

TEST_F(TBTableUtilsTest, ADuplicatedColumnRangeFollowsItsLastColumn)
{
    InterfacePtr<ITableModel> table = NewTable(2, 3);
    const char* texts[] = {"c0", "c1", "c2"};
    for (int32 col = 0; col < 3; ++col) SetText(table.get(), GridAddress(1, col), texts[col]);
    Utils<ITBTableAttributeUtils> attributes;
    // The width option is set on column 1 before the copy. Its cell then reads with the character
    // U+FEFF in front of the text, so the copy can be checked for both the option and the marker.
    ASSERT_EQ(attributes->SetWidthOption(table.get(), 1, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    PMString message;
    // Start 0 and count 2 take columns 0 and 1. The copies land in columns 2 and 3, and c2 moves
    // from column 2 to column 4.
    ASSERT_EQ(Utils<ITBTableUtils>()->DuplicateColumnRange(table.get(), ColRange(0, 2), message), kSuccess);
    std::vector<std::string> row;
    for (int32 col = 0; col < table->GetTotalCols().count; ++col) row.push_back(CellText(table.get(), GridAddress(1, col)));
    // The marker bytes and "c1" are separate literals because a hexadecimal escape runs on as long
    // as hex digits follow. Written together, the c and the 1 would be read as part of the last
    // byte.
    EXPECT_EQ(row, (std::vector<std::string>{"c0", "\xEF\xBB\xBF" "c1", "c0", "\xEF\xBB\xBF" "c1", "c2"}));
    EXPECT_EQ(attributes->GetWidthOption(table.get(), 3), TBTableColumnOptions::eColumnWidthFitToText);
    // The table has five columns by now, so a range starting at 4 with a count of 3 reaches past
    // the end and has to be refused.
    EXPECT_NE(Utils<ITBTableUtils>()->DuplicateColumnRange(table.get(), ColRange(4, 3), message), kSuccess);
}

TEST_F(TBTableUtilsTest, ARotatedCellKeepsItsAngleThroughACopyAndAnUndo)
{
    InterfacePtr<ITableModel> table = NewTable(2, 2);
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Utils<ITBTableUtils>()->ApplyCellRotation(table.get(), GridAddress(0, 1), PMReal(90)), kSuccess);
    EXPECT_EQ(Attribute(table.get(), GridAddress(0, 1), ITableCellAttributes::kRotation), Str("90"));
    // Makes sure that the dump records rotations. Without this the comparison after the undo steps
    // could pass even if a rotation had been left in place.
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("rotation \"90\""), std::string::npos);
    PMString message;
    // Copies row 0 to the position after it, so cell (1, 1) is the copy of the rotated cell (0, 1)
    // and has to carry the same angle.
    ASSERT_EQ(TBTableUtils::DuplicateRowRange(table.get(), RowRange(0, 1), message), kSuccess);
    EXPECT_EQ(Attribute(table.get(), GridAddress(1, 1), ITableCellAttributes::kRotation), Str("90"));
    // The rotation, the inserted rows and their copied cells.
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// A table style found by name styles the table, then its regions' cell styles go on in order:
// body, header (here the body's), footer, first column over them all. A name the document
// lacks changes nothing.
TEST_F(TBTableUtilsTest, ATableStyleByNameBringsTheCellStylesOfItsRegions)
{
    using A = ITableCellAttributes;
    using R = ITableStyleRegions;
    IDataBase* db = fDocument.GetDataBase();
    const UID body = TableStyleUtils::CreateCellStyle(db, Str("Body"), {{A::kFill, Str("Blue")}});
    const UID head = TableStyleUtils::CreateCellStyle(db, Str("Head"), {{A::kFill, Str("Red")}});
    const UID side = TableStyleUtils::CreateCellStyle(db, Str("Side"), {{A::kFill, Str("Green")}});
    // The table style sets a tint, which none of the cell styles sets. It should therefore show in
    // every cell beside the fill that comes from the region's style.
    const UID grid = TableStyleUtils::CreateTableStyle(db, Str("Grid"), {{A::kFillTint, Str("10")}});
    ASSERT_TRUE(body.IsValid() && head.IsValid() && side.IsValid() && grid.IsValid());
    // The header is given the style Head together with the flag that says it follows the body. The
    // flag has to win, so the red fill must not appear in row 0, while the footer uses the same
    // style without the flag and does turn red.
    const struct {
        int32 fRegion;
        UID fStyle;
        bool16 fSameAsBody;
    } regions[] = {{R::kBodyRegion, body, kFalse}, {R::kHeaderRegion, head, kTrue}, {R::kFooterRegion, head, kFalse},
                   {R::kLeftColumnRegion, side, kFalse}};
    for (const auto& r : regions) {
        InterfacePtr<ICommand> set(
            TableStyleUtils::CreateSetTableStyleRegionCmd(UIDRef(db, grid), r.fRegion, UIDRef(db, r.fStyle), r.fSameAsBody));
        ASSERT_EQ(CmdUtils::ProcessCommand(set), kSuccess);
    }
    InterfacePtr<ITableModel> table = NewTable(4, 3);
    InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table.get()), 1, 1));
    ASSERT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
    Utils<ITBTableUtils> utils;
    // Taken after the styles and sections are in place, so the comparison covers just the two
    // refused calls: an unknown name and an empty one return false and leave the document as it
    // is.
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_FALSE(utils->ApplyTableStyle(table.get(), Str("Missing")));
    EXPECT_FALSE(utils->ApplyTableStyle(table.get(), PMString()));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    ASSERT_TRUE(utils->ApplyTableStyle(table.get(), Str("Grid")));
    std::string styles;
    for (int32 row = 0; row < 4; ++row) {
        if (row > 0) styles += "/";
        for (int32 col = 0; col < 3; ++col) {
            const UID style = TableStyleUtils::GetCellStyle(table.get(), GridAddress(row, col));
            // Writes one letter per cell for the style found there, with a dash for none of the
            // three, and a slash between rows. The whole table can then be compared in one string.
            styles += style == body ? "B" : style == head ? "H" : style == side ? "S" : "-";
            EXPECT_EQ(Attribute(table.get(), GridAddress(row, col), A::kFillTint), Str("10")) << "the table style's own";
        }
    }
    // Column 0 reads S in all four rows because the first-column style is applied last and covers
    // the header and footer too. Row 0 shows the body's style in its other cells, rows 1 and 2 are
    // the body, and row 3 is the footer with Head.
    EXPECT_EQ(styles, "SBB/SBB/SBB/SHH");
    EXPECT_EQ(Attribute(table.get(), GridAddress(3, 1), A::kFill), Str("Red"));
    EXPECT_EQ(TableStyleUtils::GetTableStyle(table.get()), grid);
}
