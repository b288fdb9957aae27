// Tables whose cells are threads of a story: made by one undoable command, cell text
// edited through the story's own commands, kept across save and open.

#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableLastBodyRow.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTarget.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "TableTestFixture.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TableModelTest = TableTestFixture;

// Drives the table commands one at a time and checks the result through the table's interfaces,
// the story's text and dumps of the whole document. The cells are threads of the story behind its
// primary text, so a position depends on the length of what comes before it and has to be looked
// up again after an edit. Tests of undo compare dumps as whole strings, which also catches changes
// nobody looked for. Tests of saving release the interfaces they hold, close the document, and
// look things up again in the reopened database.
TEST_F(TableModelTest, EveryCellIsAnEmptyThreadAfterThePrimaryOne)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 3);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    ASSERT_TRUE(model && container);
    EXPECT_EQ(container->GetTextModelUID(), fStoryRef.GetUID());
    EXPECT_EQ(model->GetTotalRows(), RowRange(0, 2));
    EXPECT_EQ(model->GetTotalCols(), ColRange(0, 3));

    // "Intro" and its terminator make 6 characters. The six empty cells add one terminator apiece,
    // which brings the story to 12.
    EXPECT_EQ(fStory->GetPrimaryStoryThreadSpan(), 6);
    EXPECT_EQ(fStory->TotalLength(), 12);
    const auto cells = model->GetCellsInArea(model->GetTotalArea());
    ASSERT_EQ(cells.size(), 6u);
    for (int32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Cells come in row order: index 4 is row 4 / 3 = 1, column 4 % 3 = 1. As each cell is one
        // character long, that one starts at 6 + 4 = 10.
        EXPECT_EQ(cells[i], GridAddress(i / 3, i % 3)) << "row by row";
        EXPECT_EQ(model->GetGridAddress(model->GetGridID(cells[i])), cells[i]);
        EXPECT_EQ(CellStart(table, cells[i]), 6 + i);
    }
    // An address outside the table gives an invalid ID and is not an error.
    EXPECT_EQ(model->GetGridID(GridAddress(2, 0)), kInvalidGridID);
    // Of the area asked for, the table of 2 by 3 has just the cells 1,1 and 1,2.
    EXPECT_EQ(model->GetCellsInArea(GridArea(1, 1, 5, 5)).size(), 2u) << "clipped to the table";
}

TEST_F(TableModelTest, CellTextIsEditedThroughTheStoryAndMovesTheCellsAfterIt)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(0, 1)), boost::make_shared<WideString>("ab"))),
              kSuccess);
    // The cell before the edit stays at 6 and the edited one still starts at 7. Its three
    // characters, "ab" and the terminator, push the next cell to 10.
    EXPECT_EQ(CellStart(table, GridAddress(0, 0)), 6);
    EXPECT_EQ(CellStart(table, GridAddress(0, 1)), 7);
    EXPECT_EQ(CellStart(table, GridAddress(1, 0)), 10);
    EXPECT_EQ(Text(), "Intro<000D><000D>ab<000D><000D><000D>");

    // Three characters from 7 would take in the terminator at 9, which marks the end of the cell's
    // thread.
    EXPECT_EQ(Run(commands->DeleteCmd(7, 3)), kFailure) << "a cell's terminator stays";
    // Position 5 holds the terminator of the primary text and position 6 that of cell 0,0.
    EXPECT_EQ(Run(commands->DeleteCmd(5, 2)), kFailure) << "no range crosses two threads";
    EXPECT_EQ(Run(commands->DeleteCmd(7, 2)), kSuccess);
    EXPECT_EQ(Text(), "Intro<000D><000D><000D><000D><000D>");
}

TEST_F(TableModelTest, MakingATableIsOneStepThatUndoesAndRedoes)
{
    const std::string before = DocumentDumper::Dump(fDocument);
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    ASSERT_NE(table, UIDRef::gNull);
    const std::string after = DocumentDumper::Dump(fDocument);
    IDataBase* db = fDocument.GetDataBase();

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // The story outlives the undo and can still be asked. A table that is gone owns no thread, so
    // the span is 0.
    EXPECT_EQ(fStory->GetOwnedThreadSpan(table.GetUID(), 1), 0);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
    // The reference taken before the undo is used again, so redo has to bring the table back under
    // the same UID.
    EXPECT_EQ(CellStart(table, GridAddress(0, 1)), 7);
}

TEST_F(TableModelTest, BadTablesAreRefused)
{
    // Zero rows, a negative column count and a reference that is not a story are turned down with
    // a null reference. The story must keep its 6 characters after all three.
    EXPECT_EQ(TableUtils::CreateTable(fStoryRef, 0, 2), UIDRef::gNull);
    EXPECT_EQ(TableUtils::CreateTable(fStoryRef, 2, -1), UIDRef::gNull);
    EXPECT_EQ(TableUtils::CreateTable(fDocument, 1, 1), UIDRef::gNull) << "not a story";
    EXPECT_EQ(fStory->TotalLength(), 6);
    // The error code is global, so it is set back here and the refusals do not leave an error
    // standing after the test.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TableModelTest, CellsSurviveSaveAndOpen)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(1, 0)), boost::make_shared<WideString>("xyz"))),
              kSuccess);
    // Plain UIDs are kept because they hold in the reopened file, while a UIDRef is tied to the
    // database that gets closed.
    const UID tableUID = table.GetUID();
    const UID storyUID = fStoryRef.GetUID();
    const std::string text = Text();
    // Must come before CloseDocument, as the interface belongs to that document's database.
    fStory.reset();

    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Table.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);

    // The fixture's story pointer is replaced by the reopened one, so the text and cell starts
    // checked below come from the file.
    fStory = InterfacePtr<ITextModel>(reopened.GetDataBase(), storyUID, IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    EXPECT_EQ(Text(), text);
    const UIDRef again(reopened.GetDataBase(), tableUID);
    // Cell 1,0 follows the 6 characters of the primary text and two empty cells, so it starts at
    // 8. With "xyz" and its terminator it is 4 long, which puts the next cell at 12.
    EXPECT_EQ(CellStart(again, GridAddress(1, 0)), 8);
    EXPECT_EQ(CellStart(again, GridAddress(1, 1)), 12);
    InterfacePtr<ITableTarget> target(TableUtils::QueryNewTableTarget(again, GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(target);
    InterfacePtr<ITableModel> model(target->QueryModel());
    ASSERT_TRUE(model);
    // The target was made for the first row alone, yet its model covers the whole table.
    EXPECT_EQ(model->GetTotalArea(), GridArea(0, 0, 2, 2));
}

}  // namespace

namespace {

// Ranges are a start and a count. With one header and one footer row, the three rows split into 0,
// 1 and 2, one for each section.
TEST_F(TableModelTest, SectionsKeepTheirRowsAndFollowUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const std::string plain = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(model->GetFooterRows(), RowRange(2, 1));
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("rows 3 (header 1, footer 1) cols 2"), std::string::npos);

    // Rows put where the body meets the footer belong to the body.
    ASSERT_EQ(Run(TableCommandUtils::CreateInsertRowsCmd(table, 2, 2)), kSuccess);
    // Two rows inserted at row 2 join the body, which becomes rows 1 to 3, and the footer row
    // moves from 2 to 4.
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 3));
    EXPECT_EQ(model->GetFooterRows(), RowRange(4, 1));
    // The table has 5 rows by now, fewer than the 6 that three header and three footer rows need.
    EXPECT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 3, 3)), kFailure) << "no room for both";

    // Two undos for the insertion and the sections. The refused command adds no step, or these two
    // would not reach the first dump.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), plain);
}

TEST_F(TableModelTest, CellFillsLabelsAndRowHeightsStayWithTheirCellsAndFile)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
    // Row 2 becomes one merged cell, and the fill is then applied to that same area.
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(2, 0, 3, 2))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(2, 0, 3, 2),
                                                                 ITableCellAttributes::kFill, PMString("Red"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(1, 1, 2, 2),
                                                                 ITableCellAttributes::kLabel, PMString("price"))),
              kSuccess);
    // Labels under keys of their own stand beside the plain one.
    ASSERT_EQ(Run(TableCommandUtils::CreateSetCellLabelCmd(table, GridArea(1, 1, 2, 2), PMString("TBRow"),
                                                           PMString("<row/>"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeRowsCmd(table, 1, 2, PMReal(30))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(table, 0, 1, PMReal(100))), kSuccess);
    // Two rows from row 2 would need a row 3, so the command is refused whole, although row 2
    // itself exists.
    EXPECT_EQ(Run(TableCommandUtils::CreateResizeRowsCmd(table, 2, 2, PMReal(30))), kFailure) << "beyond the table";
    EXPECT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 0, 1, 1), 9, PMString("x"))),
              kFailure) << "no such attribute";

    // The first row goes: the attributes move up with their cells.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 1)), kSuccess);
    // The text is compared as one block so that the order of the lines and the absence of further
    // attributes count too. The dump writes "<" as an escape, hence <003C> in the keyed label.
    const std::string expected = "table uid " + std::to_string(table.GetUID().Get()) + " story uid " +
                                 std::to_string(fStoryRef.GetUID().Get()) +
                                 " rows 2 (header 0, footer 0) cols 2\n"
                                 "  row 0 height 30\n  row 1 height 30\n  col 0 width 100\n"
                                 "  cell 0,0 \"\"\n  cell 0,1 \"\" label \"price\" label[TBRow] \"<003C>row/>\"\n"
                                 "  cell 1,0 spans 1x2 \"\" fill \"Red\"\n";
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find(expected), std::string::npos) << dump;

    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Attributes.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    // Opening into fDocument lets the same dump call read the reopened file. The dump contains
    // UIDs, so these have to survive as well.
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dump);
}

// A copied cell takes the source's keyed labels with its content and no others; undo gives
// the target's back.
TEST_F(TableModelTest, CopiedCellsTakeTheirKeyedLabels)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetCellLabelCmd(table, GridArea(0, 0, 1, 1), PMString("TBCell"),
                                                           PMString("source"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetCellLabelCmd(table, GridArea(0, 1, 1, 2), PMString("TBRow"),
                                                           PMString("target"))),
              kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    // The target holds a label under another key beforehand. The flag limits the copy to content,
    // and keyed labels count as content here.
    ASSERT_EQ(Run(CellContentUtils::CreateCopyCellsCmd(table, GridArea(0, 0, 1, 1), table, GridAddress(0, 1),
                                                       ICopyCellsCmdData::kCopyContent)),
              kSuccess);
    InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const GridID copy = model->GetGridID(GridAddress(0, 1));
    EXPECT_EQ(attributes->GetLabel(copy, PMString("TBCell")), PMString("source"));
    // The one key left is the copied one, so the target's former "TBRow" label was removed and not
    // merged with the new label.
    EXPECT_EQ(attributes->GetLabelKeys(copy).size(), 1u);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The fill is kept on cells and the height on a row, so the two steps cover both kinds of storage.
// Two undos must give the untouched table and two redos the same styled dump.
TEST_F(TableModelTest, CellAttributesFollowUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    const std::string plain = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 0, 1, 2),
                                                                 ITableCellAttributes::kFill, PMString("Blue"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeRowsCmd(table, 0, 1, PMReal(40))), kSuccess);
    const std::string styled = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), plain);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), styled);
}

// A stroke goes to the edges of the cells that lie on the lines its sides name: the area's
// outer edges, or the lines between its rows or columns.
TEST_F(TableModelTest, StrokesGoToTheLinesTheirSidesName)
{
    // Sides are bit flags and can be joined with |. A line between two rows belongs to the cells
    // on both sides of it, so it shows as "bottom" on the upper cells and "top" on the lower ones.
    const struct {
        const char* name;
        int32 sides;
        const char* expected;  // the cells of the 2x2 area with their stroked edges
    } cases[] = {
        {"left", Tables::eLeftSide, "0,0 left; 1,0 left"},
        {"top and bottom", Tables::eTopSide | Tables::eBottomSide, "0,0 top; 0,1 top; 1,0 bottom; 1,1 bottom"},
        {"between the rows", Tables::eInteriorRows, "0,0 bottom; 0,1 bottom; 1,0 top; 1,1 top"},
        {"between the columns", Tables::eInteriorCols, "0,0 right; 0,1 left; 1,0 right; 1,1 left"},
        {"all", Tables::eAllSides,
         "0,0 left right top bottom; 0,1 left right top bottom; 1,0 left right top bottom; 1,1 left right top bottom"},
    };
    for (const auto& c : cases) {
        // A new table for each case, so that strokes from an earlier case cannot show up in a
        // later one.
        const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 3);
        ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellStrokeCmd(table, GridArea(0, 0, 2, 2), c.sides,
                                                                  ITableCellAttributes::kStrokeWeight, PMString("2"))),
                  kSuccess)
            << c.name;
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        std::string got;
        // Looks at the whole table of 3 by 3 and not just the stroked area of 2 by 2. A stroke
        // that spilled over, say to the left edge of cell 0,2, would appear in the result and fail
        // the comparison.
        for (const GridAddress& cell : model->GetCellsInArea(model->GetTotalArea())) {
            std::string edges;
            // The order left, right, top, bottom is the one the expected strings are written in.
            for (const auto& [edge, name] : {std::pair{ITableCellAttributes::kLeftEdge, " left"},
                                             std::pair{ITableCellAttributes::kRightEdge, " right"},
                                             std::pair{ITableCellAttributes::kTopEdge, " top"},
                                             std::pair{ITableCellAttributes::kBottomEdge, " bottom"}})
                if (attributes->Get(model->GetGridID(cell), ITableCellAttributes::StrokeAttribute(
                                                                ITableCellAttributes::kStrokeWeight, edge)) ==
                    PMString("2"))
                    edges += name;
            if (edges.empty()) continue;
            // Builds entries such as "0,0 left; 1,0 left", with the separator placed before every
            // entry but the first.
            got += (got.empty() ? "" : "; ") + std::to_string(cell.Row()) + "," + std::to_string(cell.Col()) + edges;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Strokes, vertical justification, minimum heights and keep-with-next are undoable, move
// with their rows and come back from the file; values that are no number are refused.
TEST_F(TableModelTest, StrokesJustificationAndRowOptionsFollowUndoRowsAndFile)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
    const std::string plain = DocumentDumper::Dump(fDocument);
    // Colour and tint are set by two commands on the same edge of cell 1,0. The second must leave
    // the first in place, as both are expected in the dump further down.
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellStrokeCmd(table, GridArea(1, 0, 2, 1), Tables::eTopSide,
                                                              ITableCellAttributes::kStrokeColor, PMString("Blue"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellStrokeCmd(table, GridArea(1, 0, 2, 1), Tables::eTopSide,
                                                              ITableCellAttributes::kStrokeTint, PMString("50"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(
                  table, GridArea(2, 1, 3, 2), ITableCellAttributes::kVerticalJustification, PMString("1"))),
              kSuccess);
    // A minimum of 0 is a value of its own and is listed in the dump as "minimum 0", unlike a row
    // where none was set.
    ASSERT_EQ(Run(TableCommandUtils::CreateSetRowMinimumHeightCmd(table, 1, 1, PMReal(0))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetRowKeepWithNextCmd(table, 2, 1, kTrue)), kSuccess);
    EXPECT_EQ(Run(TableCommandUtils::CreateApplyCellStrokeCmd(table, GridArea(0, 0, 1, 1), Tables::eTopSide,
                                                              ITableCellAttributes::kStrokeWeight, PMString("thick"))),
              kFailure);
    // Being a number is not enough: "7" is refused as well, while "1" was accepted above.
    EXPECT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(
                  table, GridArea(0, 0, 1, 1), ITableCellAttributes::kVerticalJustification, PMString("7"))),
              kFailure);
    // The rows are 0 to 2, so row 3 is the first one past the end.
    EXPECT_EQ(Run(TableCommandUtils::CreateSetRowKeepWithNextCmd(table, 3, 1, kTrue)), kFailure) << "beyond the table";
    const std::string styled = DocumentDumper::Dump(fDocument);
    // Five steps for the five commands that succeeded. The three refused ones must not have added
    // any, or five undos would stop short of the plain table.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), plain);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), styled);

    // With row 0 gone, the settings of row 1 are expected on row 0 and those of row 2 on row 1.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 1)), kSuccess);
    const std::string expected = "cols 2\n"
                                 "  row 0 minimum 0\n  row 1 keep-with-next\n"
                                 "  cell 0,0 \"\" top-stroke-colour \"Blue\" top-stroke-tint \"50\"\n  cell 0,1 \"\"\n"
                                 "  cell 1,0 \"\"\n  cell 1,1 \"\" vertical-justification \"1\"\n";
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find(expected), std::string::npos) << dump;

    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Strokes.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dump);
}

// Row heights, minimums, rows kept with the next and column widths follow every kind of step
// (rows and columns coming and going before, between and after the sized ones), each step
// undone and redone on its own, and an aborted sequence of them inside an outer one.
TEST_F(TableModelTest, RowAndColumnSizesFollowEachStepUndoRedoAndAnAbortedSequence)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 6, 4);
    ASSERT_NE(table, UIDRef::gNull);
    // Functions that build a command, not commands, because the list is run twice: once step by
    // step and once inside the aborted sequence. The order matters, as the row numbers assume the
    // steps before. The row given a minimum in the second step is row 4, then 6 after two rows are
    // inserted at 2, then 4 again after two are deleted at 1, where the last step changes its
    // minimum.
    const std::vector<ICommand* (*)(const UIDRef&)> steps = {
        [](const UIDRef& t) { return TableCommandUtils::CreateResizeRowsCmd(t, 1, 2, PMReal(30)); },
        [](const UIDRef& t) { return TableCommandUtils::CreateSetRowMinimumHeightCmd(t, 4, 1, PMReal(12)); },
        [](const UIDRef& t) { return TableCommandUtils::CreateSetRowKeepWithNextCmd(t, 2, 2, kTrue); },
        [](const UIDRef& t) { return TableCommandUtils::CreateResizeColumnsCmd(t, 1, 1, PMReal(90)); },
        [](const UIDRef& t) { return TableCommandUtils::CreateInsertRowsCmd(t, 2, 2); },
        [](const UIDRef& t) { return TableCommandUtils::CreateInsertRowsCmd(t, 8, 1); },
        [](const UIDRef& t) { return TableCommandUtils::CreateInsertColsCmd(t, 0, 1); },
        [](const UIDRef& t) { return TableCommandUtils::CreateDeleteRowsCmd(t, 1, 2); },
        [](const UIDRef& t) { return TableCommandUtils::CreateResizeRowsCmd(t, 0, 1, PMReal(44)); },
        [](const UIDRef& t) { return TableCommandUtils::CreateDeleteColsCmd(t, 1, 2); },
        [](const UIDRef& t) { return TableCommandUtils::CreateSetRowMinimumHeightCmd(t, 4, 1, PMReal(-1)); },
    };
    IDataBase* db = fDocument.GetDataBase();
    // Entry n is the document before step n and entry n + 1 the one after it. The undo and redo
    // loops below rely on this numbering.
    std::vector<std::string> dumps = {DocumentDumper::Dump(fDocument)};
    for (size_t n = 0; n < steps.size(); ++n) {
        ASSERT_EQ(Run(steps[n](table)), kSuccess) << "step " << n;
        dumps.push_back(DocumentDumper::Dump(fDocument));
        // A step that left the dump as it was would make the check of its undo meaningless.
        ASSERT_NE(dumps.back(), dumps[n]) << "step " << n << " changed nothing";
    }
    // Counts down with an unsigned index: the test compares first and then subtracts, so the body
    // sees the last index down to 0 and the loop ends before the index is used below that.
    for (size_t n = steps.size(); n-- > 0;) {
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), dumps[n]) << "step " << n << " undone";
    }
    for (size_t n = 0; n < steps.size(); ++n) {
        ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), dumps[n + 1]) << "step " << n << " redone";
    }

    // The outer sequence is to hold a resize, an aborted inner sequence and another resize, and to
    // end up as one undo step.
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeRowsCmd(table, 0, 3, PMReal(20))), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    IAbortableCmdSeq* aborted = CmdUtils::BeginAbortableCmdSeq();
    // The single results are not looked at here. What counts is that the document changed, checked
    // next, so that the abort has something to take back.
    for (const auto& step : steps) Run(step(table));
    ASSERT_NE(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(CmdUtils::AbortCommandSequence(aborted), kSuccess);
    // The abort goes back to the start of the inner sequence and no further: the resize made
    // earlier in the outer sequence is part of this dump and has to survive.
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(table, 0, 1, PMReal(70))), kSuccess);
    const std::string done = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);
    // One undo takes back the resizes from before and after the abort together, back to the last
    // dump of the step list.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dumps.back());
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), done);
}

TEST_F(TableModelTest, InsertedColumnsTakeTheirNeighboursWidthAndMoveMergesRight)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(edits->InsertCmd(CellStart(table, GridAddress(0, 1)), boost::make_shared<WideString>("b"))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(table, 0, 1, PMReal(50))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(1, 0, 2, 2))), kSuccess);
    // Column 1 would begin between the two cells merged in row 1, and an insertion there would
    // have to split the area.
    EXPECT_EQ(Run(TableCommandUtils::CreateInsertColsCmd(table, 1, 1)), kFailure) << "inside a merged area";
    const std::string before = DocumentDumper::Dump(fDocument);

    ASSERT_EQ(Run(TableCommandUtils::CreateInsertColsCmd(table, 0, 2)), kSuccess);
    EXPECT_EQ(model->GetTotalCols().count, 4);
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The two new columns come first and have the width 50 of the old column 0, which is now
    // column 2. The "b" moves from column 1 to 3 and the merged area from 1,0 to 1,2.
    EXPECT_NE(dump.find("  col 0 width 50\n  col 1 width 50\n  col 2 width 50\n"
                        "  cell 0,0 \"\"\n  cell 0,1 \"\"\n  cell 0,2 \"\"\n  cell 0,3 \"b\"\n"
                        "  cell 1,0 \"\"\n  cell 1,1 \"\"\n  cell 1,2 spans 1x2 \"\"\n"),
              std::string::npos)
        << dump;
    // The position may equal the number of columns, here 4, which appends.
    ASSERT_EQ(Run(TableCommandUtils::CreateInsertColsCmd(table, 4, 1)), kSuccess) << "at the end";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TableModelTest, DeletedRowsTakeTheirTextSectionsAndMergesAlong)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 5, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    // Puts "a" to "e" into the first cells of rows 0 to 4, so the text later shows which rows are
    // left. The second column stays empty.
    for (int32 row = 4; row >= 0; --row)
        ASSERT_EQ(Run(edits->InsertCmd(CellStart(table, GridAddress(row, 0)),
                                       boost::make_shared<WideString>(std::string(1, char('a' + row)).c_str()))),
                  kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    // A merge across body rows 2 and 3, and one in the footer that stays whole.
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(2, 0, 4, 2))), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);

    // Deletes rows 1 and 2, those with "b" and "c". Row 2 is the top row of the merged area, so
    // the area loses its anchor and must go on with row 3 alone.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 1, 2)), kSuccess);
    EXPECT_EQ(model->GetTotalRows().count, 3);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(model->GetFooterRows(), RowRange(2, 1));
    // Each of the three rows left gives its letter with a terminator and an empty cell with a
    // terminator of its own.
    EXPECT_EQ(Text(), "Intro<000D>a<000D><000D>d<000D><000D>e<000D><000D>")
        << "rows b and c went with their text; the merge kept its row d";
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The former row 3 is now row 1, and the area is down from two rows to one but still two
    // columns wide.
    EXPECT_NE(dump.find("cell 1,0 spans 1x2"), std::string::npos) << dump;

    // The table is down to three rows, so this would delete them all.
    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 3)), kFailure) << "a table keeps a row";
    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 2, 2)), kFailure) << "beyond the table";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dump);
}

// Several row ranges go in one command and leave the document as deleting each alone, the
// last first, would: text, sections and merges all where they belong; one undo step takes it
// back exactly and redo makes it again.
TEST_F(TableModelTest, RowRangesGoInOneCommandAsTheyWouldOneByOne)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 8, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    for (int32 row = 7; row >= 0; --row)
        for (int32 col = 1; col >= 0; --col) {
            // Each text names the cell's original row and column, for instance "r3c1", so the text
            // left after the deletion tells which cells survived.
            const std::string text = "r" + std::to_string(row) + "c" + std::to_string(col);
            ASSERT_EQ(Run(edits->InsertCmd(CellStart(table, GridAddress(row, col)),
                                           boost::make_shared<WideString>(text.c_str()))),
                      kSuccess);
        }
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(5, 0, 7, 2))), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    // The numbers refer to the table as it is before the command and are not adjusted for the
    // ranges ahead of them. Rows 1, 2, 4 and 7 go; 0, 3, 5 and 6 stay.
    const std::vector<RowRange> ranges{{1, 2}, {4, 1}, {7, 1}};

    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, ranges)), kSuccess);
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(model->GetTotalRows().count, 4);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 1));
    // One header row is left of the four, and the other three form the body, since the deleted row
    // 7 was the whole footer.
    EXPECT_EQ(model->GetBodyRows(), RowRange(1, 3));
    EXPECT_EQ(model->GetFooterRows().count, 0) << "the footer row went";
    EXPECT_EQ(Text(), "Intro<000D>r0c0<000D>r0c1<000D>r3c0<000D>r3c1<000D>r5c0<000D>r5c1<000D>r6c0<000D>r6c1<000D>");
    // The merged rows 5 and 6 were not touched. Three deleted rows lay above them, so the area now
    // starts at row 2 with its size unchanged.
    EXPECT_NE(after.find("cell 2,0 spans 2x2"), std::string::npos) << after;

    // Done twice to show that a redo leaves a step that can be undone and redone again with the
    // same result.
    for (int32 turn = 0; turn < 2; ++turn) {
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "turn " << turn;
        ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), after) << "turn " << turn;
    }
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    // Goes from the last range to the first so that the numbers of the rest still hold. Deleting
    // rows 1 and 2 first would turn row 4 into row 2.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, range->start, range->count)), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}

// Row ranges that cannot all go are refused whole: nothing of the table or story changes.
TEST_F(TableModelTest, RowRangesThatCannotAllGoAreRefusedWhole)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 4, 2);
    const std::string before = DocumentDumper::Dump(fDocument);
    // Ranges have to be in ascending order, apart from each other, not empty and inside the table,
    // and they must leave at least one row. In "every row" each range would be allowed alone;
    // together they cover all 4 rows.
    const struct {
        const char* fWhat;
        std::vector<RowRange> fRanges;
    } cases[] = {
        {"none", {}},
        {"overlapping", {{0, 2}, {1, 1}}},
        {"out of order", {{3, 1}, {1, 1}}},
        {"every row", {{0, 2}, {2, 2}}},
        {"an empty range", {{0, 1}, {2, 0}}},
        {"beyond the table", {{1, 1}, {3, 2}}},
        {"before the table", {{-1, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, c.fRanges)), kFailure) << c.fWhat;
        // Compared after each case, since several lists start with a range that could have been
        // deleted by itself. It must not have been, and the next case relies on the table being
        // whole.
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << c.fWhat;
    }
}

// Deleted columns take their cells' text and attributes along; merged areas lose them and
// the widths right of them move left; a table keeps at least one column.
TEST_F(TableModelTest, DeletedColumnsTakeTheirCellsAndShrinkMerges)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 4);
    // Row 1 gets "a" to "d" from left to right, so the text shows which column went.
    for (int32 col = 3; col >= 0; --col) {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        const char name[] = {static_cast<char>('a' + col), 0};
        ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(1, col)), boost::make_shared<WideString>(name))),
                  kSuccess);
    }
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 3))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(1, 1, 2, 2),
                                                                 ITableCellAttributes::kFill, PMString("Red"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(table, 3, 1, PMReal(100))), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteColsCmd(table, 0, 4)), kFailure) << "every column";
    // Two columns from column 3 would need a column 4, and the table ends at 3.
    EXPECT_EQ(Run(TableCommandUtils::CreateDeleteColsCmd(table, 3, 2)), kFailure) << "beyond the table";

    // Column 1 lies inside the area merged across columns 0 to 2, so the area shrinks from three
    // columns to two. The "b" and its fill go, and the width 100 moves from column 3 to 2.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteColsCmd(table, 1, 1)), kSuccess);
    const std::string expected = " rows 2 (header 0, footer 0) cols 3\n  col 2 width 100\n"
                                 "  cell 0,0 spans 1x2 \"\"\n  cell 0,2 \"\"\n"
                                 "  cell 1,0 \"a\"\n  cell 1,1 \"c\"\n  cell 1,2 \"d\"\n";
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find(expected), std::string::npos) << dump;
    // Searches the whole dump, so the fill cannot have passed to a neighbouring cell either.
    EXPECT_EQ(dump.find("fill"), std::string::npos) << "the fill went with its cell";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TableModelTest, EveryCellFindsItsMergedAreaAfterMergesRowChangesAndUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 6, 3);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // Row by row, each cell as its area's top-left "r,c" and size, or "." for a cell alone.
    const auto grid = [&] {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        std::string out;
        for (int32 row = 0; row < model->GetTotalRows().count; ++row) {
            out += row ? "/" : "";
            for (int32 col = 0; col < 3; ++col) {
                // Asks for a covered cell as well as for an anchor; both must give the same area.
                // An area of one row and one column is a cell that is not merged and is written as
                // a dot.
                const GridArea area = spans->GetCellArea(GridAddress(row, col));
                out += (col ? " " : "") + (area.GetRowCount() * area.GetColCount() == 1
                                               ? std::string(".")
                                               : std::to_string(area.Top()) + "," + std::to_string(area.Left()));
            }
        }
        return out;
    };
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 2, 1))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(3, 0, 5, 2))), kSuccess);
    // The middle area is merged last, so the order of the merges differs from their order in the
    // table, and the lookup must not depend on it.
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(1, 1, 3, 3))), kSuccess);
    // The grid as it is without a merge, six rows of single cells. It is what must remain once the
    // merges are undone.
    const std::string merged = ". . ./. . ./. . ./. . ./. . ./. . .";
    const std::string three = "0,0 . ./0,0 1,1 1,1/. 1,1 1,1/3,0 3,0 ./3,0 3,0 ./. . .";
    EXPECT_EQ(grid(), three);
    // Row 2 is the lower row of the middle area, which is left with row 1 alone. The area that
    // began at row 3 begins at row 2 afterwards and keeps both its rows.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 2, 1)), kSuccess);
    EXPECT_EQ(grid(), "0,0 . ./0,0 1,1 1,1/2,0 2,0 ./2,0 2,0 ./. . .") << "cut short and moved up";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(grid(), three);
    // One undo for each of the three merges.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(grid(), merged);
}

TEST_F(TableModelTest, UnmergedAreasAndDeletedTablesFollowUndo)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 2))), kSuccess);
    const std::string merged = DocumentDumper::Dump(fDocument);
    // An area is named by its top-left cell. Cell 0,1 is covered by the area but is not that cell.
    EXPECT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 1))), kFailure) << "not an anchor";
    ASSERT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 0))), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("spans"), std::string::npos);
    EXPECT_EQ(Run(TableCommandUtils::CreateUnmergeCellsCmd(table, GridAddress(0, 0))), kFailure) << "nothing merged";

    // The same merge is made again, so the dump from the beginning serves to check the undo of the
    // deletion.
    ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 2))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteTableCmd(table)), kSuccess);
    // The table object itself must leave the database, not just its text the story.
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(table.GetUID()));
    EXPECT_EQ(Text(), "Intro<000D>") << "the cells' threads went with the table";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), merged);
}

}  // namespace

// A cell of one row splits by a new row that the rest of its row reaches over, in the header
// when it was there; one of one column by a new column taking half its width; a merged area
// is cut between its rows. The new part looks like the anchor, without its label or text.
TEST_F(TableModelTest, ASplitCellGetsANewRowOrColumnOrIsCutBetweenItsOwn)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 3);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    // Fills the cells with "a" to "f" row by row: n = 4 is row 1, column 1 and gets "e".
    for (int32 n = 5; n >= 0; --n)
        ASSERT_EQ(Run(edits->InsertCmd(CellStart(table, GridAddress(n / 3, n % 3)),
                                       boost::make_shared<WideString>(std::string(1, char('a' + n)).c_str()))),
                  kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 0)), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(table, 2, 1, PMReal(60))), kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 1, 1, 2),
                                                                 ITableCellAttributes::kFill, PMString("Red"))),
              kSuccess);
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 1, 1, 2),
                                                                 ITableCellAttributes::kLabel, PMString("price"))),
              kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    using TableCommandUtils::kSplitHorizontally;
    using TableCommandUtils::kSplitVertically;
    // The direction is checked first against a cell that exists; the next call uses a valid
    // direction with row 2 of a table that has rows 0 and 1.
    EXPECT_EQ(Run(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(0, 1), 7)), kFailure) << "no direction";
    EXPECT_EQ(Run(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(2, 0), kSplitVertically)), kFailure);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // Cell 0,1 has one row, so a row is added below it. "a" and "c" beside it now span two rows,
    // and the header grows from one row to two.
    ASSERT_EQ(Run(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(0, 1), kSplitHorizontally)), kSuccess);
    EXPECT_EQ(model->GetHeaderRows(), RowRange(0, 2));
    // The cell with "f" is at 2,2 since the new row came in. Its column of width 60 becomes two of
    // 30, and the area of "c" above widens to two rows and two columns.
    ASSERT_EQ(Run(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(2, 2), kSplitVertically)), kSuccess);
    // Cell 1,3 is not an anchor but the lower right corner of the area of "c". Naming it is enough
    // to cut the area between its two rows, and no row is added.
    ASSERT_EQ(Run(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(1, 3), kSplitHorizontally)), kSuccess);
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("rows 3 (header 2, footer 0) cols 4\n"), std::string::npos) << dump;
    // The new cell 1,1 has the fill of "b" but neither its label nor its text. The cut area shows
    // as two cells of 1x2, with "c" kept in the upper one.
    EXPECT_NE(dump.find("  col 2 width 30\n  col 3 width 30\n"
                        "  cell 0,0 spans 2x1 \"a\"\n  cell 0,1 \"b\" fill \"Red\" label \"price\"\n"
                        "  cell 0,2 spans 1x2 \"c\"\n  cell 1,1 \"\" fill \"Red\"\n  cell 1,2 spans 1x2 \"\"\n"
                        "  cell 2,0 \"d\"\n  cell 2,1 \"e\"\n  cell 2,2 \"f\"\n  cell 2,3 \"\"\n"),
              std::string::npos)
        << dump;
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), dump);
}

namespace {

TEST_F(TableModelTest, TheLastBodyRowToldToATableIsKeptUndoneAndFiled)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 4, 2);
    // With four rows this makes row 0 the header and row 3 the footer, which leaves rows 1 and 2
    // as the body.
    ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 1)), kSuccess);
    InterfacePtr<ITableLastBodyRow> told(table, IID_ITABLELASTBODYROW);
    ASSERT_TRUE(told);
    // -1 stands for a table that has not been told a row.
    EXPECT_EQ(told->Get(), -1);
    const std::string untold = DocumentDumper::Dump(fDocument);

    // Set() writes directly and not through a command, so the sequence around it is what makes the
    // change a step that can be undone.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // Row 0 is in the header and row 3 in the footer. -1 is refused as well, so the value reported
    // for an untold table cannot be set by hand.
    for (const int32 outside : {0, 3, -1}) EXPECT_FALSE(told->Set(outside)) << "row " << outside << " is not a body row";
    EXPECT_TRUE(told->Set(2));
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(told->Get(), 2);
    // The told row is part of the dump, so the dumps compared after the undo cover it too.
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("last body row told 2\n"), std::string::npos);

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(told->Get(), -1);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), untold);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(told->Get(), 2);

    // Both interfaces belong to the document about to be closed and are released before that.
    told.reset();
    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Told.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    // The table is found in the reopened database by the UID it had before. The value comes from
    // the file, as the interface used earlier is gone.
    InterfacePtr<ITableLastBodyRow> again(reopened.GetDataBase(), table.GetUID(), IID_ITABLELASTBODYROW);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get(), 2);
}

}  // namespace
