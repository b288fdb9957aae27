// Copied story text carries the tables it anchors: each paste makes a fresh table of the
// same structure, cell texts with their formatting, and table and cell attributes, and
// undoes with the paste.

#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "TableTestFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

// Copies story text that contains a table's anchor character, pastes it, and compares the new
// table with the old one. MakeTable() first builds a table using many kinds of content and
// formatting; Tables() and RunsOf() then reduce a table to values that can be compared without its
// UIDs. The dump covers structure and attributes, the runs cover character formatting. MakeTable()
// has to succeed before anything else is done, as fTable and the helpers that find cells depend on
// it.
class PastedTableTest : public TableTestFixture {
protected:
    // "In" + table + "tro": a table of 3 x 2 with formatted, multi-paragraph cell text, a
    // graphic cell, a merged row with a cell style, a header row, sizes, cell attributes and
    // labels, a table label.
    void MakeTable()
    {
        // The anchor goes in at position 2 of "Intro", which makes the primary text "In", the
        // anchor character, "tro". The table has 3 rows and 2 columns.
        fTable = TableAnchorUtils::CreateAnchoredTable(fStoryRef, 2, 3, 2);
        ASSERT_NE(fTable, UIDRef::gNull);
        InsertInCell({0, 0}, u"Head");
        InsertInCell({1, 1}, u"one\rtwo");
        InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
        auto big = boost::make_shared<AttributeBossList>();
        big->ApplyAttribute(TestAttributes::PointSize(20));
        // Starts one character into "Head" and covers two, so "ea" becomes 20 points. This gives a
        // run that begins and ends inside a cell, which a copy by whole cells would get wrong.
        ASSERT_EQ(Run(commands->ApplyCmd(CellStart({0, 0}) + 1, 2, big, kCharAttrStrandBoss)), kSuccess);
        // Merges both cells of row 2 into one area, to which the cell style is applied further
        // down.
        ASSERT_EQ(Run(TableCommandUtils::CreateMergeCellsCmd(fTable, GridArea(2, 0, 3, 2))), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateSetTableSectionsCmd(fTable, 1, 0)), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateResizeColumnsCmd(fTable, 1, 1, PMReal(100))), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateResizeRowsCmd(fTable, 1, 1, PMReal(30))), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateSetRowKeepWithNextCmd(fTable, 0, 1, kTrue)), kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(fTable, GridArea(0, 0, 1, 2),
                                                                     ITableCellAttributes::kFill, PMString("Red"))),
                  kSuccess);
        ASSERT_EQ(Run(TableCommandUtils::CreateSetCellLabelCmd(fTable, GridArea(1, 1, 2, 2), PMString("TBRow"),
                                                               PMString("7"))),
                  kSuccess);
        const UID style = TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), PMString("Total"),
                                                           {{ITableCellAttributes::kFillTint, PMString("40")}});
        ASSERT_EQ(Run(TableStyleUtils::CreateApplyCellStyleCmd(fTable, GridArea(2, 0, 3, 2),
                                                               UIDRef(fDocument.GetDataBase(), style), kFalse)),
                  kSuccess);
        // Cell 1,0 has had no text put into it, which matters because a cell with text refuses to
        // become a graphic cell.
        ASSERT_EQ(Run(CellContentUtils::CreateConvertToGraphicCellCmd(fTable, GridAddress(1, 0), SmallFrame())),
                  kSuccess);
        // SetTag changes the table directly and not through a command passed to Run(), so a
        // sequence is opened around it. It ends with this function.
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel>(fTable, IID_ISCRIPTLABEL)->SetTag(PMString("kind"), PMString("sizes"));
    }

    // A 20 x 10 frame on the first page, away from the text frame.
    UIDRef SmallFrame() const
    {
        // The text frame is looked up from the story at the time of the call, and from it the way
        // leads up to the spread and down to the first page.
        InterfacePtr<IFrameList> list(fStory->QueryFrameList());
        InterfacePtr<IHierarchy> textFrame(fDocument.GetDataBase(), list->GetNthFrameUID(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        const UIDRef page(fDocument.GetDataBase(), pages->GetChildUID(0));
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
    }

    void InsertInCell(const GridAddress& cell, const char16_t* text)
    {
        InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
        ASSERT_EQ(Run(commands->InsertCmd(CellStart(cell), boost::make_shared<WideString>(std::u16string(text)))),
                  kSuccess);
    }

    // This overload hides the fixture's version, which takes the table as well, so that one has to
    // be called by its qualified name. The short form is for cells of fTable, not of a pasted
    // copy.
    int32 CellStart(const GridAddress& cell) const { return TableTestFixture::CellStart(fTable, cell); }

    std::string Dump() const { return DocumentDumper::Dump(fDocument.GetDataBase()); }

    // UIDs differ between a table and its copy, so they must be left out before the two can be
    // compared as text.
    static std::vector<std::string> Tables(const std::string& dump) { return DocumentDumper::TablesWithoutUIDs(dump); }

    // The character runs of the cells' texts, cell by cell: their lengths and overrides.
    struct CellRuns {
        // A bar opens the part of each cell and a number follows for each run. "Head" with "ea" at
        // 20 points reads "| 1 2 2" when the "d" and the terminator share a run.
        std::string fLengths;
        std::vector<AttributeBossList> fOverrides;
    };
    CellRuns RunsOf(const UIDRef& table) const
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        CellRuns runs;
        for (const GridAddress& cell : model->GetCellsInArea(model->GetTotalArea())) {
            int32 start = 0;
            const int32 span = fStory->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(cell), &start);
            runs.fLengths += "|";
            for (int32 at = start; at < start + span;) {
                int32 length = 0;
                const auto overrides = strand->GetLocalOverrides(at, &length);
                // A run may reach past the end of this cell, so it is cut at the cell's end;
                // otherwise the lengths would depend on the neighbouring cells. The lower bound of
                // 1 keeps the loop moving should a length of 0 be reported.
                length = std::max(1, std::min(length, start + span - at));
                runs.fLengths += " " + std::to_string(length);
                // A run without overrides is stored as an empty list, so the two tables' lists
                // stay in step index by index.
                runs.fOverrides.push_back(overrides ? *overrides : AttributeBossList());
                at += length;
            }
        }
        return runs;
    }

    // Set by MakeTable(). InsertInCell() and the short CellStart() work on this table.
    UIDRef fTable;
};

TEST_F(PastedTableTest, PastedTextMakesAFreshCopyOfEachTableItAnchors)
{
    MakeTable();
    // An assertion that fails inside MakeTable() just returns from it, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    const std::string before = Dump();
    ASSERT_EQ(Tables(before).size(), 1u);
    boost::shared_ptr<TextScrap> scrap;
    // Three characters from position 1: "n", the anchor and "t". The table comes along because its
    // anchor lies inside the range.
    ASSERT_EQ(fStory->CopyRange(1, 3, scrap), kSuccess);
    ASSERT_EQ(scrap->fTables.size(), 1u);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    // Position 6 is just before the terminator of the primary thread, after the six characters
    // "In", anchor, "tro".
    ASSERT_EQ(Run(commands->PasteCmd(6, scrap)), kSuccess);

    // Limited to the primary thread, since the text of the cells follows it in the same story.
    EXPECT_EQ(DocumentDumper::EscapeText(fStory->GetText(0, fStory->GetPrimaryStoryThreadSpan())),
              "In<0016>tron<0016>t<000D>");
    const std::string after = Dump();
    const std::vector<std::string> tables = Tables(after);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1], tables[0]);
    // Two equally poor tables would also compare equal, so this makes sure that the graphic cell,
    // the style and the item are really there.
    for (const char* shown : {" graphic\n", "cell-style \"Total\"", "spline uid"})
        EXPECT_NE(tables[1].find(shown), std::string::npos) << shown << "\n" << tables[1];
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    // The pasted "n" is at 6, so the new anchor is at 7. The strand gives the table frame owned by
    // that character, and the frame leads to the table.
    InterfacePtr<ITableFrame> frame(fDocument.GetDataBase(), items->GetOwnedUID(7, kTableFrameBoss), IID_ITABLEFRAME);
    ASSERT_TRUE(frame);
    const UIDRef copy(fDocument.GetDataBase(), frame->GetTableUID());
    EXPECT_NE(copy, fTable);
    const CellRuns copied = RunsOf(copy), original = RunsOf(fTable);
    EXPECT_EQ(copied.fLengths, original.fLengths);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(copied.fOverrides.size(), original.fOverrides.size());
    int32 formatted = 0;
    for (size_t i = 0; i < copied.fOverrides.size(); ++i) {
        EXPECT_TRUE(copied.fOverrides[i].IsEqual(original.fOverrides[i], fDocument.GetDataBase())) << i;
        formatted += copied.fOverrides[i].CountBosses() > 0;
    }
    // Guards against both tables having lost their formatting, which the comparison run by run
    // would not notice. "ea" in the header cell is the single run with overrides.
    EXPECT_EQ(formatted, 1) << "the two characters of 20 points";

    // One undo has to remove the pasted text and the table made for it.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), after);
}

// Once the table is gone the copy cannot be pasted; a table goes into no cell. Either way
// the story stays as it was.
TEST_F(PastedTableTest, APasteThatCannotMakeItsTableChangesNothing)
{
    MakeTable();
    if (HasFatalFailure()) return;
    boost::shared_ptr<TextScrap> scrap;
    // Copies the anchor character alone.
    ASSERT_EQ(fStory->CopyRange(2, 1, scrap), kSuccess);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    const std::string kept = Dump();
    EXPECT_EQ(Run(commands->PasteCmd(CellStart({0, 1}), scrap)), kFailure);
    EXPECT_EQ(Dump(), kept);

    // Deleting the anchor character deletes the table with it, as the empty list of tables below
    // confirms.
    ASSERT_EQ(Run(commands->DeleteCmd(2, 1)), kSuccess);
    // The deletion changed the document, so the refused paste below needs a new dump to be
    // measured against.
    const std::string gone = Dump();
    EXPECT_TRUE(Tables(gone).empty());
    // The place is a valid one in the primary text, so the missing source table is what makes this
    // paste fail.
    EXPECT_EQ(Run(commands->PasteCmd(0, scrap)), kFailure);
    EXPECT_EQ(Dump(), gone);
}

}  // namespace
