// The clipboard: copied text with the tables anchored in it, copied table cells, the active
// flavour and its handler's emptiness, and failed copies that leave the clipboard as it was.

#include "SelectionTestFixture.h"

#include "selection/IClipboardController.h"

#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableAnchorUtils.h"
#include "text/IStoryList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies text and table cells to the session's clipboard and checks what it then holds. Copied
// writes the whole scrap story as one line and Active names the flavour in force, so each step is
// checked by comparing strings. Copies come about in two ways: in one call with CopyText or
// CopyTable, or by writing into the story from BeginTextCopy and closing with EndTextCopy, whose
// argument decides whether the copy is kept.
class ClipboardControllerTest : public SelectionTestFixture {
protected:
    InterfacePtr<IClipboardController> Clipboard() const
    {
        return InterfacePtr<IClipboardController>(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    }

    static std::string CellText(ITableModel* table, int32 row, int32 column)
    {
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container->QueryTextModel());
        int32 start = 0;
        // A cell's text is a thread of the story, found by the table's UID and the cell's grid ID.
        // The span counts a closing character that is left out: "00" has a span of 3, an empty
        // cell a span of 1. No span at all gives "?".
        const int32 span = story->GetOwnedThreadSpan(::GetUID(table), table->GetGridID(GridAddress(row, column)), &start);
        return span > 0 ? PMString(story->GetText(start, span - 1)).GetUTF8String() : "?";
    }

    // The one copied story: its primary text, then each table's cells row by row.
    std::string Copied() const
    {
        IDataBase* scrap = Clipboard()->GetScrapDataBase();
        if (!scrap) return "(empty)";
        InterfacePtr<IStoryList> stories(scrap, scrap->GetRootUID(), IID_ISTORYLIST);
        // A copy must leave exactly one story in the scrap database, so leftovers of an earlier
        // copy would show up here as a failure.
        if (!stories || stories->GetAllTextModelCount() != 1) return "(not one story)";
        InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(0), IID_ITEXTMODEL);
        std::string out = PMString(story->GetText(0, story->GetPrimaryStoryThreadSpan() - 1)).GetUTF8String();
        // The character 0x16 stands where a table is anchored, and '#' makes it visible in the
        // expected strings.
        for (char& c : out)
            if (c == '\x16') c = '#';
        InterfacePtr<ITableModelList> tables(story, IID_ITABLEMODELLIST);
        for (int32 t = 0; t < tables->GetModelCount(); ++t) {
            InterfacePtr<ITableModel> table(tables->QueryNthModel(t));
            for (int32 r = 0; r < table->GetTotalRows().count; ++r)
                for (int32 c = 0; c < table->GetTotalCols().count; ++c) out += (c ? "," : " | ") + CellText(table, r, c);
        }
        return out;
    }

    std::string Active() const
    {
        InterfacePtr<IClipboardScrapHandler> handler(Clipboard()->QueryActiveScrapHandler());
        if (!handler) return "none";
        return std::string(handler->GetFlavor() == kPMTableFlavor ? "table" : "text") +
               (handler->IsEmpty() ? " (empty)" : "");
    }
};

TEST_F(ClipboardControllerTest, CopiesReplaceWhatTheClipboardHeldAndFailedOnesLeaveIt)
{
    EXPECT_EQ(Active(), "none");
    // The anchor goes in at index 2 of "Cells", which makes the primary text "Ce#lls".
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fCellStory, 2, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_TRUE(model);
    for (int32 r = 0; r < 2; ++r)
        for (int32 c = 0; c < 2; ++c) {
            int32 start = 0;
            InterfacePtr<ITextModel> story(fCellStory, IID_ITEXTMODEL);
            // The start is asked for anew for each cell, because text inserted into one cell can
            // move those after it.
            story->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(r, c)), &start);
            ASSERT_EQ(Insert(fCellStory, start, (std::to_string(r) + std::to_string(c)).c_str()), kSuccess);
        }

    // Six characters: the five letters and the anchor between them.
    ASSERT_EQ(Clipboard()->CopyText(fCellStory, 0, 6), kSuccess);
    EXPECT_EQ(Active(), "text");
    EXPECT_EQ(Copied(), "Ce#lls | 00,01 | 10,11") << "the table comes along with its cells";
    InterfacePtr<IClipboardScrapHandler> text(Clipboard()->QueryHandler(kPMTextFlavor));
    EXPECT_NE(InterfacePtr<ITextScrapData>(text, IID_ITEXTSCRAPDATA)->GetStoryRef(), UIDRef::gNull);

    // The area asks for rows 1 to 5 with the end left out, but the table has two rows, so only row
    // 1 is copied. Its primary text is just the anchor.
    ASSERT_EQ(Clipboard()->CopyTable(table, GridArea(1, 0, 5, 2)), kSuccess);
    EXPECT_EQ(Active(), "table");
    EXPECT_EQ(Copied(), "# | 10,11") << "the area held to the table";
    // This handler was fetched before the table copy, so a new copy must also empty the handler of
    // the other flavour.
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_EQ(InterfacePtr<ITextScrapData>(text, IID_ITEXTSCRAPDATA)->GetStoryRef(), UIDRef::gNull);

    // The story has 43 letters and spaces, and 40 + 10 reaches beyond them.
    EXPECT_NE(Clipboard()->CopyText(fStory, 40, 10), kSuccess) << "past the story's end";
    EXPECT_NE(Clipboard()->CopyTable(table, GridArea(3, 0, 4, 2)), kSuccess) << "no cell of the table";
    EXPECT_EQ(Copied(), "# | 10,11");

    // The copy outlives its document.
    ASSERT_EQ(Clipboard()->CopyText(fStory, 4, 5), kSuccess);
    // The test's own reference into the document is released before the document closes.
    model.reset();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    EXPECT_EQ(Copied(), "quick");
    Clipboard()->Clear();
    EXPECT_EQ(Active(), "none");
}

TEST_F(ClipboardControllerTest, ACopyWrittenIntoAPreparedScrapStoryIsHeldOnlyOnceKept)
{
    ASSERT_EQ(Clipboard()->CopyText(fStory, 4, 5), kSuccess);
    EXPECT_NE(Clipboard()->EndTextCopy(kTrue), kSuccess) << "no copy begun";

    const UIDRef story = Clipboard()->BeginTextCopy();
    ASSERT_NE(story, UIDRef::gNull);
    EXPECT_NE(story.GetDataBase(), fStory.GetDataBase()) << "the scrap is a database of its own";
    ASSERT_EQ(Insert(story, 0, "Cells"), kSuccess);
    // The text has to be in place first, since the anchor goes in at index 2.
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(story, 2, 1, 2), UIDRef::gNull);
    EXPECT_EQ(Copied(), "quick") << "held as before until the copy is kept";
    // Dropping the copy is itself a success; the argument tells that the copy failed, not the
    // call.
    ASSERT_EQ(Clipboard()->EndTextCopy(kFalse), kSuccess);
    EXPECT_EQ(Copied(), "quick") << "a failed copy leaves what the clipboard held";

    const UIDRef kept = Clipboard()->BeginTextCopy();
    ASSERT_EQ(Insert(kept, 0, "Cells"), kSuccess);
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(kept, 2, 1, 2), UIDRef::gNull);
    ASSERT_EQ(Clipboard()->EndTextCopy(kTrue), kSuccess);
    EXPECT_EQ(Active(), "text");
    EXPECT_EQ(Copied(), "Ce#lls | ,");
    InterfacePtr<IClipboardScrapHandler> text(Clipboard()->QueryHandler(kPMTextFlavor));
    // The story handed out by BeginTextCopy becomes the held one itself, not a duplicate of it.
    EXPECT_EQ(InterfacePtr<ITextScrapData>(text, IID_ITEXTSCRAPDATA)->GetStoryRef(), kept);
}

}  // namespace
