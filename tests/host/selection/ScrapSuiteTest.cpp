// The scrap suite of the active selection: text with a table copied and pasted through the
// clipboard keeps the table's cells, copied cells paste as a table, clearing deletes what
// is selected, and each operation refuses where its test says no.

#include "SelectionTestFixture.h"

#include "selection/IClipboardController.h"
#include "selection/IScrapSuite.h"

#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableAnchorUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives copy, paste and clear through the scrap suite of whatever is selected at the moment.
// SetUp puts a filled table into one story, and the tests select there, copy, select in the other
// story and paste. Text writes a story and its tables as one line, so a lost cell or a misplaced
// anchor shows in a string comparison. Selecting comes before each operation, because the suite
// acts on the current selection and takes no range.
class ScrapSuiteTest : public SelectionTestFixture {
protected:
    void SetUp() override
    {
        SelectionTestFixture::SetUp();
        // A fatal assertion in the base only leaves the base's SetUp, so without this check the
        // code below would go on with stories that may not exist.
        if (HasFatalFailure()) return;
        // "Ce" + a 2 x 2 table of "00", "01", "10", "11" + "lls".
        fTable = TableAnchorUtils::CreateAnchoredTable(fCellStory, 2, 2, 2);
        InterfacePtr<ITableModel> model(fTable, IID_ITABLEMODEL);
        ASSERT_TRUE(model);
        InterfacePtr<ITextModel> story(fCellStory, IID_ITEXTMODEL);
        for (int32 r = 0; r < 2; ++r)
            for (int32 c = 0; c < 2; ++c) {
                int32 start = 0;
                // Looked up again for each cell, as filling one cell can shift the start of the
                // next.
                story->GetOwnedThreadSpan(fTable.GetUID(), model->GetGridID(GridAddress(r, c)), &start);
                ASSERT_EQ(Insert(fCellStory, start, (std::to_string(r) + std::to_string(c)).c_str()), kSuccess);
            }
    }

    // Queried anew on each call, so the answer follows the latest selection. The suite is there
    // even with nothing selected, and its tests then say no.
    static InterfacePtr<IScrapSuite> Suite()
    {
        return InterfacePtr<IScrapSuite>(
            static_cast<IScrapSuite*>(Utils<ISelectionUtils>()->QueryActiveSuite(IID_ISCRAPSUITE)));
    }

    static std::string CellText(ITableModel* table, int32 row, int32 column)
    {
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container->QueryTextModel());
        int32 start = 0;
        const int32 span =
            story->GetOwnedThreadSpan(::GetUID(table), table->GetGridID(GridAddress(row, column)), &start);
        // The last character of the span closes the cell and is left out, so a cell holding "10"
        // has a span of 3.
        return span > 0 ? PMString(story->GetText(start, span - 1)).GetUTF8String() : "?";
    }

    // The story's primary text ('#' for a table's anchor), then each table's cells row by row.
    static std::string Text(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        std::string out = PMString(story->GetText(0, story->GetPrimaryStoryThreadSpan() - 1)).GetUTF8String();
        for (char& c : out)
            if (c == '\x16') c = '#';
        InterfacePtr<ITableModelList> tables(story, IID_ITABLEMODELLIST);
        // A story without a table list is written as its primary text alone.
        for (int32 t = 0; tables && t < tables->GetModelCount(); ++t) {
            InterfacePtr<ITableModel> table(tables->QueryNthModel(t));
            for (int32 r = 0; r < table->GetTotalRows().count; ++r)
                for (int32 c = 0; c < table->GetTotalCols().count; ++c)
                    out += (c ? "," : " | ") + CellText(table, r, c);
        }
        return out;
    }

    UIDRef fTable;
};

TEST_F(ScrapSuiteTest, TextWithATableCopiedAndPastedKeepsTheTablesCells)
{
    // RangeData takes a start and an end, so 0 to 6 covers "Ce", the anchor and "lls".
    ASSERT_TRUE(Selection()->SelectText(fCellStory, RangeData(0, 6)));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(Suite()->CanCopy());
    ASSERT_EQ(Suite()->Copy(), kSuccess);

    // Over "quick" of the other story.
    ASSERT_TRUE(Selection()->SelectText(fStory, RangeData(4, 9)));
    ASSERT_TRUE(Suite()->CanPaste());
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    ASSERT_EQ(Suite()->Paste(), kSuccess);
    EXPECT_EQ(Text(fStory), "The Ce#lls brown fox jumps over the lazy dog | 00,01 | 10,11");
    // The caret lands behind the pasted primary text, 4 + 6 = 10. The cells' text is not counted,
    // as it lies outside the primary text.
    EXPECT_EQ(Selection()->GetTextRange().Start(), 10);
    EXPECT_TRUE(Selection()->GetTextRange().IsEmpty());
    // Removing "quick" and inserting the copy with its table together make one undo step.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);

    // The clipboard keeps its copy: a second paste, at the story's end.
    ASSERT_TRUE(Selection()->SelectText(fStory, RangeData(44, 44)));
    ASSERT_EQ(Suite()->Paste(), kSuccess);
    EXPECT_EQ(Text(fStory), "The Ce#lls brown fox jumps over the lazy dogCe#lls | 00,01 | 10,11 | 00,01 | 10,11");

    // Past the story's end nothing is pasted.
    EXPECT_EQ(InterfacePtr<IClipboardController>(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER)
                  ->PasteText(fStory, 200),
              kFailure);
    // Two undos for the two pastes are enough to restore the text, so the refused paste added no
    // step.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Text(fStory), "The quick brown fox jumps over the lazy dog");
}

TEST_F(ScrapSuiteTest, CopiedCellsPasteAsATableOfTheirOwn)
{
    // Row 1 alone, as the end row 2 is left out, with both columns.
    ASSERT_TRUE(Selection()->SelectCells(fTable, GridArea(1, 0, 2, 2)));
    ASSERT_EQ(Suite()->Copy(), kSuccess);
    ASSERT_TRUE(Selection()->SelectText(fStory, RangeData(0, 0)));
    ASSERT_EQ(Suite()->Paste(), kSuccess);
    // The pasted table has a single row and is anchored at the caret, in front of the old text.
    EXPECT_EQ(Text(fStory), "#The quick brown fox jumps over the lazy dog | 10,11");
}

TEST_F(ScrapSuiteTest, ClearDeletesTheSelectionAndEachOperationRefusesWhereItsTestSaysNo)
{
    Selection()->Deselect();
    EXPECT_FALSE(Suite()->CanCopy());
    EXPECT_FALSE(Suite()->CanClear());
    EXPECT_FALSE(Suite()->CanPaste()) << "nothing selected, nothing held";
    // The operations are called although their tests said no: each must refuse by itself and not
    // rely on the caller having asked.
    EXPECT_EQ(Suite()->Copy(), kFailure);
    EXPECT_EQ(Suite()->Clear(), kFailure);
    EXPECT_EQ(Suite()->Paste(), kFailure);

    ASSERT_TRUE(Selection()->SelectText(fStory, RangeData(3, 3)));
    EXPECT_FALSE(Suite()->CanCopy()) << "a caret selects no text";
    EXPECT_FALSE(Suite()->CanPaste()) << "the clipboard is empty";
    // From 3 to 9 takes the space along with "quick", so one space remains between "The" and
    // "brown".
    ASSERT_TRUE(Selection()->SelectText(fStory, RangeData(3, 9)));
    ASSERT_TRUE(Suite()->CanClear());
    ASSERT_EQ(Suite()->Clear(), kSuccess);
    EXPECT_EQ(Text(fStory), "The brown fox jumps over the lazy dog");

    ASSERT_TRUE(Selection()->SelectItems(UIDList(fFrames[1])));
    EXPECT_FALSE(Suite()->CanCopy()) << "page items are not copied through this suite";
    // Clearing page items is allowed although copying them is not, so the two tests must not be
    // treated as one.
    ASSERT_EQ(Suite()->Clear(), kSuccess);
    // The frame is gone from the database itself, not merely taken out of the selection.
    EXPECT_EQ(fFrames[1].GetDataBase()->IsValidUID(fFrames[1].GetUID()), kFalse);
}

}  // namespace
