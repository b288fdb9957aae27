// Graphic cells: a cell holding a page item instead of text, found from the cell and the
// cell from the item, copied with fresh items, deleted with its rows, kept across save and
// open, and every change one undo step.

#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "TableTestFixture.h"
#include "text/IItemStrand.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>

namespace {

// Runs the commands that put page items into table cells and checks the outcome through
// CellContentUtils, database lookups and text dumps of the document. SetUp builds on the base
// fixture's document and story and notes the story's text frame; Frame() climbs from there to the
// page to make the items that Convert() and Anchor() then place. Tests of undo and reopening take
// a dump first and compare later dumps with it as whole strings, so a dump has to be taken before
// the step it is meant to judge.
class GraphicCellTest : public TableTestFixture {
protected:
    // Goes through fDocument at the time of the call, so once a test reopens its file into
    // fDocument this gives the new document's database.
    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // A 20 x 10 frame on the first page, away from the text frame.
    UIDRef Frame()
    {
        // The page is reached from the text frame: up to the root of its hierarchy, the spread,
        // then down to the spread's first child, which holds the pages, and to the first page in
        // it.
        InterfacePtr<IHierarchy> textFrame(fTextFrame, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        const UIDRef page(DB(), pages->GetChildUID(0));
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
    }

    // A null item is a valid argument and makes a graphic cell that holds nothing. The command is
    // run here, so a refusal comes back as kFailure and not as a null command.
    ErrorCode Convert(const UIDRef& table, const GridAddress& cell, const UIDRef& item)
    {
        return Run(CellContentUtils::CreateConvertToGraphicCellCmd(table, cell, item));
    }

    // Text goes in at the cell's start, ahead of what the cell already holds. The function returns
    // void because ASSERT_EQ needs that; a failed assertion leaves this helper but not the test
    // that called it.
    void InsertText(const UIDRef& table, const GridAddress& cell, const std::u16string& text)
    {
        InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
        ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, cell), boost::make_shared<WideString>(text))), kSuccess);
    }

    // `item` anchored at `at` of the story.
    ErrorCode Anchor(const UIDRef& item, int32 at)
    {
        // The command carries its input on itself: the story as its item list, the place as range
        // data and the page item as UID data. Both have to be filled in before Run(). The range is
        // empty, at to at, so a placeholder character must already stand at that position.
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss, UIDList(fStoryRef));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        range->Set(at, at, 0);
        target->Set(item);
        return Run(command);
    }

    // The page item anchored at `at`; kInvalidUID when none.
    UID AnchoredAt(int32 at) const
    {
        // The strand does not own the page item directly. It owns an inline object at the
        // character, and the item is the first child of that object, hence the second lookup
        // through IHierarchy. No inline object, or one without children, gives kInvalidUID.
        InterfacePtr<IItemStrand> strand(static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        InterfacePtr<IHierarchy> anchor(DB(), strand->GetOwnedUID(at, kInlineBoss), IID_IHIERARCHY);
        return anchor && anchor->GetChildCount() > 0 ? anchor->GetChildUID(0) : kInvalidUID;
    }

    void SetUp() override
    {
        // The base has to go first, since it sets up the story and document that the lines after
        // it read.
        TableTestFixture::SetUp();
        // The text frame holding the story: the first frame of its frame list.
        InterfacePtr<IFrameList> list(fStory->QueryFrameList());
        fTextFrame = UIDRef(DB(), list->GetNthFrameUID(0));
    }

    // Keeps the database it was made with, unlike DB(), so Frame() has to be called before a test
    // closes the document.
    UIDRef fTextFrame;
};

TEST_F(GraphicCellTest, ACellHoldsAPageItemFoundBothWaysInOneUndoStep)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const UIDRef frame = Frame();
    // With the earlier steps forgotten, the conversion is the sole step that can be undone. The
    // one Undo below must therefore restore the whole earlier dump, which it could not do if the
    // conversion took two steps.
    CmdUtils::DiscardHistory(DB());
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(CellContentUtils::GetPageItem(model.get(), GridAddress(1, 0)), UIDRef::gNull) << "a text cell";

    ASSERT_EQ(Convert(table, GridAddress(1, 0), frame), kSuccess);
    EXPECT_TRUE(CellContentUtils::IsGraphicCell(model.get(), GridAddress(1, 0)));
    EXPECT_FALSE(CellContentUtils::IsGraphicCell(model.get(), GridAddress(0, 0)));
    EXPECT_EQ(CellContentUtils::GetPageItem(model.get(), GridAddress(1, 0)), frame);
    UIDRef found;
    GridAddress cell;
    ASSERT_TRUE(CellContentUtils::FindCell(frame, &found, &cell));
    EXPECT_EQ(found, table);
    EXPECT_EQ(cell, GridAddress(1, 0));
    const std::string after = DocumentDumper::Dump(fDocument);
    // The item has to be listed directly beneath its cell, indented one level deeper than the
    // cell's own line.
    EXPECT_NE(after.find("  cell 1,0 \"\" graphic\n    spline "), std::string::npos) << after;
    EXPECT_EQ(after.find("spline " + std::to_string(frame.GetUID().Get())), after.rfind("spline " + std::to_string(frame.GetUID().Get())))
        << "the frame left the page";

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // Both results may be left out by passing null when just the yes or no is wanted.
    EXPECT_FALSE(CellContentUtils::FindCell(frame, nullptr, nullptr));
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}

TEST_F(GraphicCellTest, CellsWithTextAndItemsHeldElsewhereAreRefused)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 3);
    InsertText(table, GridAddress(0, 0), u"x");
    EXPECT_EQ(Convert(table, GridAddress(0, 0), Frame()), kFailure) << "text is not thrown away";
    // The table has columns 0 to 2, so column 5 names no cell.
    EXPECT_EQ(Convert(table, GridAddress(0, 5), Frame()), kFailure) << "outside the table";

    const UIDRef frame = Frame();
    ASSERT_EQ(Convert(table, GridAddress(0, 1), frame), kSuccess);
    EXPECT_EQ(Convert(table, GridAddress(0, 2), frame), kFailure) << "an item in a cell stays there";

    // The character U+FFFC is the placeholder that an anchored item needs. Inserted at the start,
    // it comes before the "x", so the cell's start is exactly the position to anchor at.
    InsertText(table, GridAddress(0, 0), u"\uFFFC");
    const UIDRef anchored = Frame();
    ASSERT_EQ(Anchor(anchored, CellStart(table, GridAddress(0, 0))), kSuccess);
    EXPECT_EQ(Convert(table, GridAddress(0, 2), anchored), kFailure) << "an anchored item stays anchored";

    // The two refusals above left this cell an empty text cell, so it can still be converted.
    ASSERT_EQ(Convert(table, GridAddress(0, 2), UIDRef::gNull), kSuccess) << "an empty graphic cell";
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    EXPECT_TRUE(CellContentUtils::IsGraphicCell(model.get(), GridAddress(0, 2)));
    // A null item alone does not tell the two kinds apart: a text cell gives the same answer, so
    // IsGraphicCell has to be asked as well.
    EXPECT_EQ(CellContentUtils::GetPageItem(model.get(), GridAddress(0, 2)), UIDRef::gNull);
}

TEST_F(GraphicCellTest, DeletingRowsOrTheTableDeletesTheItemsAndUndoBringsThemBack)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
    const UIDRef first = Frame();
    const UIDRef second = Frame();
    ASSERT_EQ(Convert(table, GridAddress(1, 1), first), kSuccess);
    ASSERT_EQ(Convert(table, GridAddress(2, 0), second), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);

    // Deletes one row starting at row 1. The item in cell 1,1 goes with it, while the one in cell
    // 2,0 stays and is found at 1,0.
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 1, 1)), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(first.GetUID()));
    EXPECT_TRUE(DB()->IsValidUID(second.GetUID()));
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    EXPECT_EQ(CellContentUtils::GetPageItem(model.get(), GridAddress(1, 0)), second) << "the cell moved up";
    // The interface belongs to the table, so it is let go before the table is deleted.
    model.reset();

    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteTableCmd(table)), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(second.GetUID()));
    // The first undo brings back the table, the second the row. The dump taken before both lists
    // the two items, so equality shows that they returned too.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(GraphicCellTest, GraphicCellsAreKeptAcrossSaveAndOpen)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 1, 2);
    const UIDRef frame = Frame();
    ASSERT_EQ(Convert(table, GridAddress(0, 1), frame), kSuccess);
    const std::string saved = DocumentDumper::Dump(fDocument);

    // The story interface belongs to the database about to be closed and has to be released first.
    fStory.reset();
    auto& manager = DocumentManager::Get();
    const IDFile file(fSandbox / "Cells.tzdoc");
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), saved);
    UIDRef found;
    GridAddress cell;
    // The frame keeps its UID in the file, but the old reference names the closed database, so a
    // new one is built from the reopened database and that UID.
    ASSERT_TRUE(CellContentUtils::FindCell(UIDRef(DB(), frame.GetUID()), &found, &cell));
    EXPECT_EQ(cell, GridAddress(0, 1));
}

TEST_F(GraphicCellTest, CopiedCellsTakeCopiesOfTheirItemsTextAndAttributes)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 4, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const UIDRef frame = Frame();
    ASSERT_EQ(Convert(table, GridAddress(0, 0), frame), kSuccess);
    InsertText(table, GridAddress(0, 1), u"a\uFFFCb");
    const UIDRef anchored = Frame();
    // The text is "a", the placeholder, "b", so the placeholder stands one past the cell's start.
    ASSERT_EQ(Anchor(anchored, CellStart(table, GridAddress(0, 1)) + 1), kSuccess);
    // Areas are given as top, left, bottom, right with the last two exclusive: 0, 1, 1, 2 is the
    // single cell 0,1.
    ASSERT_EQ(Run(TableCommandUtils::CreateApplyCellAttributeCmd(table, GridArea(0, 1, 1, 2), ITableCellAttributes::kFill,
                                                                  PMString("Red", PMString::kDontTranslateDuringCall))),
              kSuccess);
    // The target row holds content of its own, which the copy replaces.
    InsertText(table, GridAddress(2, 1), u"old");
    const UIDRef replaced = Frame();
    ASSERT_EQ(Convert(table, GridAddress(2, 0), replaced), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);

    // Rows 0 and 1 copied to row 1 onwards would land on rows 1 and 2, and row 1 would be source
    // and target at once.
    EXPECT_EQ(Run(CellContentUtils::CreateCopyCellsCmd(table, GridArea(0, 0, 2, 2), table, GridAddress(1, 0))), kFailure)
        << "overlapping areas";
    EXPECT_EQ(Run(CellContentUtils::CreateCopyCellsCmd(table, GridArea(0, 0, 1, 2), table, GridAddress(4, 0))), kFailure)
        << "outside the target";
    ASSERT_EQ(Run(CellContentUtils::CreateCopyCellsCmd(table, GridArea(0, 0, 1, 2), table, GridAddress(2, 0))), kSuccess);

    const UIDRef copy = CellContentUtils::GetPageItem(model.get(), GridAddress(2, 0));
    ASSERT_TRUE(copy.GetDataBase());
    EXPECT_NE(copy, frame) << "a fresh item";
    EXPECT_EQ(CellContentUtils::GetPageItem(model.get(), GridAddress(0, 0)), frame);
    EXPECT_FALSE(DB()->IsValidUID(replaced.GetUID())) << "the replaced cell's item is gone";
    // Looked up after the copy, because replacing the text of a cell shifts the threads behind it.
    const int32 start = CellStart(table, GridAddress(2, 1));
    EXPECT_EQ(DocumentDumper::EscapeText(fStory->GetText(start, 3)), "a<FFFC>b");
    const UID anchoredCopy = AnchoredAt(start + 1);
    EXPECT_TRUE(anchoredCopy.IsValid());
    EXPECT_NE(anchoredCopy, anchored.GetUID());
    // The source still has its own item, so the copy duplicated it instead of moving it.
    EXPECT_EQ(AnchoredAt(CellStart(table, GridAddress(0, 1)) + 1), anchored.GetUID());
    InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
    EXPECT_EQ(attributes->Get(model->GetGridID(GridAddress(2, 1)), ITableCellAttributes::kFill),
              PMString("Red", PMString::kDontTranslateDuringCall));

    // One undo has to bring back the replaced text "old", the replaced item and the missing fill
    // together. The dump was taken before the two refused copies, so it also shows that they left
    // nothing behind.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

}  // namespace
