// A view's selection: set through the utilities, kept on what it shows by edits, undo and
// redo, told once per change, and never part of the document.

#include "SelectionTestFixture.h"

#include "selection/IIntegratorTarget.h"
#include "selection/ILayoutTarget.h"
#include "selection/ITextTarget.h"

#include "base/MemoryStream.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "snippets/ISnippetExport.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

using SelectionManagerTest = SelectionTestFixture;

// SelectText takes a start and a length, so (4, 5) is the range [4, 9), the word "quick". The test
// follows fCounter through the changes: 1 after the text, still 1 after the repeated call, 2 after
// the frame, 3 after DeselectAll(), and 4 once the text is selected again before the refusals.
TEST_F(SelectionManagerTest, SelectingIsToldOnceAndIsNoPartOfTheDocument)
{
    Utils<ISelectionUtils> utils;
    // Both values are read before the first selection, so the comparison further down covers the
    // text, the frame and the deselection together.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    const bool modified = fDocument.GetDataBase()->IsModified();

    ASSERT_TRUE(utils->SelectText(fStory, 4, 5));
    EXPECT_EQ(fCounter.fCount, 1);
    EXPECT_TRUE(utils->SelectText(fStory, 4, 5));
    EXPECT_EQ(fCounter.fCount, 1) << "the same selection again tells nothing";
    ASSERT_TRUE(utils->SelectItems(UIDList(fFrames[0])));
    utils->DeselectAll();
    EXPECT_EQ(fCounter.fCount, 3);

    // A selection change that ran as an undoable command would raise the step count, and one
    // stored in the database would set the modified flag.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps);
    EXPECT_EQ(fDocument.GetDataBase()->IsModified(), modified);

    // What is not this document's, or not there, is refused and changes nothing.
    ASSERT_TRUE(utils->SelectText(fStory, 4, 5));
    // The range would end at 50, while the story's sentence has 43 characters. The start at 40
    // still lies inside it, so this shows that the end is checked as well.
    EXPECT_FALSE(utils->SelectText(fStory, 40, 10)) << "past the story's end";
    EXPECT_FALSE(utils->SelectItems(UIDList(fStory))) << "a story is no page item";
    EXPECT_FALSE(utils->SelectCells(fFrames[0], GridArea(0, 0, 1, 1))) << "no table";
    // The description must still name the range selected before the three refused calls. A refusal
    // that first cleared the old selection would fail here and would also raise the count past 4.
    EXPECT_EQ(DescribeSelection(Selection().get()), "text story " + std::to_string(fStory.GetUID().Get()) + " [4, 9)");
    EXPECT_EQ(fCounter.fCount, 4);
}

// One row per edit of a story holding the range [10, 15): where the range is afterwards,
// and after undoing the edit (text put back at a position moves what stands there).
struct TextEditCase {
    const char* fName;
    int32 fAt;
    int32 fDelete;
    const char* fInsert;
    // The range expected after the edit. If it equals [10, 15), the test also expects that no
    // message was sent.
    RangeData fAfter;
    // The range expected after the undo. It differs from [10, 15) where the edit removed selected
    // text, because undo puts the characters back but does not select them again.
    RangeData fUndone;
};

// An insertion at the range's start pushes the range along, while one at its end is taken into it:
// three characters at 10 give [13, 18), and three at 15 give [10, 18). Deleting [8, 12) leaves
// three selected characters at [8, 11). Undo then puts four characters back at 8, exactly where
// the range starts, so the range moves to [12, 15) and the two restored characters it once held
// stay outside.
TEST_F(SelectionManagerTest, ATextRangeFollowsTheEditsOfItsStory)
{
    const TextEditCase cases[] = {
        {"insert before", 5, 0, "abc", RangeData(13, 18), RangeData(10, 15)},
        {"insert at its start", 10, 0, "abc", RangeData(13, 18), RangeData(10, 15)},
        {"insert inside", 12, 0, "abc", RangeData(10, 18), RangeData(10, 15)},
        {"insert at its end", 15, 0, "abc", RangeData(10, 18), RangeData(10, 15)},
        {"insert after", 20, 0, "abc", RangeData(10, 15), RangeData(10, 15)},
        {"delete before", 2, 3, "", RangeData(7, 12), RangeData(10, 15)},
        {"delete across its start", 8, 4, "", RangeData(8, 11), RangeData(12, 15)},
        {"delete it and more", 8, 10, "", RangeData(8, 8), RangeData(18, 18)},
        {"delete after", 16, 3, "", RangeData(10, 15), RangeData(10, 15)},
    };
    Utils<ISelectionUtils> utils;
    // The cases share one story, so a pass has to leave the text as it found it. The undo at the
    // end does that, and the SelectText call at the top sets the range anew, since undo may leave
    // it elsewhere.
    for (const TextEditCase& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_TRUE(utils->SelectText(fStory, 10, 5));
        // Read after SelectText, which may send a message of its own, depending on where the
        // previous case left the range.
        const int32 told = fCounter.fCount;
        // A row either deletes or inserts, not both, so the single undo below takes back the whole
        // edit. A row that did both would need two.
        if (c.fDelete > 0) {
            ASSERT_EQ(Delete(fStory, c.fAt, c.fDelete), kSuccess);
        }
        // Tests the first character: an empty string begins with the terminating zero, so the rows
        // that delete skip the insertion.
        if (*c.fInsert) {
            ASSERT_EQ(Insert(fStory, c.fAt, c.fInsert), kSuccess);
        }
        EXPECT_EQ(Selection()->GetTextRange(), c.fAfter);
        // The expected number of messages comes from the range itself: 1 when it moved or changed
        // its length, 0 when the edit left it at [10, 15), as an insertion at 20 does.
        EXPECT_EQ(fCounter.fCount - told, c.fAfter == RangeData(10, 15) ? 0 : 1) << "told once, at the end";
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(Selection()->GetTextRange(), c.fUndone);
    }
}

// Three characters inserted at 5 move [10, 15) to [13, 18). Deleting [12, 20) swallows that range
// and leaves a caret at 12. Undoing the deletion inserts eight characters at the caret, which
// moves to 20, and redoing it removes [12, 20) again and brings the caret back to 12. The earlier
// insertion is not undone.
TEST_F(SelectionManagerTest, ADeletedRangeBecomesACaretThatUndoAndRedoMove)
{
    Utils<ISelectionUtils> utils;
    ASSERT_TRUE(utils->SelectText(fStory, 10, 5));
    ASSERT_EQ(Insert(fStory, 5, "abc"), kSuccess);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(13, 18));
    ASSERT_EQ(Delete(fStory, 12, 8), kSuccess);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(12, 12));
    // Taken after the deletion, so that the undo and the redo account for one message apiece.
    const int32 told = fCounter.fCount;
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(20, 20)) << "text inserted at a caret moves it";
    EXPECT_EQ(fCounter.fCount, told + 1);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(12, 12));
    EXPECT_EQ(fCounter.fCount, told + 2);
}

// Unlike a text range, which does not regain deleted characters, a selection of items regains its
// deleted member on undo: two frames, then the second alone, then both again.
TEST_F(SelectionManagerTest, DeletedItemsLeaveTheSelectionAndUndoBringsThemBack)
{
    Utils<ISelectionUtils> utils;
    UIDList both(fFrames[0]);
    // A UIDList is begun from a full reference and extended by plain UIDs, so the items appended
    // must belong to the same database as the first.
    both.Append(fFrames[1].GetUID());
    ASSERT_TRUE(utils->SelectItems(both));
    const int32 told = fCounter.fCount;
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fFrames[0]))), kSuccess);
    EXPECT_EQ(Selection()->GetSelectedItems(), UIDList(fFrames[1]));
    EXPECT_EQ(fCounter.fCount, told + 1);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Selection()->GetSelectedItems(), both);
    EXPECT_EQ(fCounter.fCount, told + 2);

    // Every selected item gone: nothing is selected, and the default suite boss serves.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(both)), kSuccess);
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kNothingSelected);
}

// A GridArea is given as top, left, bottom and right, with bottom and right exclusive, so (1, 0,
// 4, 2) means rows 1 to 3 in both columns. The three deletions test three effects: a row inside
// the area shrinks it, a column inside narrows it, and a row above shifts it without changing its
// size.
TEST_F(SelectionManagerTest, DeletedRowsLeaveTheAreaOfCells)
{
    const UIDRef table = TableUtils::CreateTable(fCellStory, 5, 2);
    ASSERT_NE(table, UIDRef::gNull);
    Utils<ISelectionUtils> utils;
    ASSERT_TRUE(utils->SelectCells(table, GridArea(1, 0, 4, 2)));
    const int32 told = fCounter.fCount;
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 2, 1)), kSuccess);
    EXPECT_EQ(Selection()->GetCells(), GridArea(1, 0, 3, 2)) << "rows 1-3 less row 2: rows 1-2";
    EXPECT_EQ(fCounter.fCount, told + 1);
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteColsCmd(table, 0, 1)), kSuccess);
    EXPECT_EQ(Selection()->GetCells(), GridArea(1, 0, 3, 1));
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 1)), kSuccess);
    EXPECT_EQ(Selection()->GetCells(), GridArea(0, 0, 2, 1)) << "rows deleted above move it up";
    // Three deletions need three undos, taken back in reverse: the area goes from (0, 0, 2, 1) to
    // (1, 0, 3, 1), then (1, 0, 3, 2), then (1, 0, 4, 2). Restored rows and columns rejoin the
    // area.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Selection()->GetCells(), GridArea(1, 0, 4, 2));
    // Three deletions and three undos changed the area six times, with one message for each.
    EXPECT_EQ(fCounter.fCount, told + 6);
}

// Goes through the kinds of selection in turn and asks the integrator which concrete suites answer
// for a target interface. The table is made in the second story, so that a position inside one of
// its cells can also be selected as text.
TEST_F(SelectionManagerTest, EachKindOfSelectionHasItsConcreteBossAndTargets)
{
    Utils<ISelectionUtils> utils;
    const UIDRef table = TableUtils::CreateTable(fCellStory, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> story(fCellStory, IID_ITEXTMODEL);
    // Receives the position in the story where the text of cell (1, 0) starts. It begins at -1, so
    // a lookup that leaves it untouched is caught by the check below.
    int32 cell = -1;
    story->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(1, 0)), &cell);
    ASSERT_GT(cell, 0);

    // Asks afresh at each call, so the answer belongs to the selection made just before it. The
    // pointers come back as IPMUnknown but were requested by the given interface ID, which is why
    // the casts below must name the type that goes with that ID.
    const auto targets = [this](PMIID iid) {
        InterfacePtr<IIntegratorTarget> integrator(Selection(), IID_IINTEGRATORTARGET);
        return integrator->GetConcreteSuites(iid);
    };
    EXPECT_EQ(targets(IID_IUIDDATA).size(), 1u) << "nothing selected: the default boss";
    EXPECT_TRUE(targets(IID_ITEXTTARGET).empty());

    ASSERT_TRUE(utils->SelectItems(UIDList(fFrames[1])));
    auto layout = targets(IID_ILAYOUTTARGET);
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(static_cast<ILayoutTarget*>(layout[0].get())->GetItemList(), UIDList(fFrames[1]));
    EXPECT_TRUE(targets(IID_ITEXTTARGET).empty());

    // A caret in a cell is a text selection and a selection of that cell.
    ASSERT_TRUE(utils->SelectText(fCellStory, cell, 0));
    auto text = targets(IID_ITEXTTARGET);
    auto cells = targets(IID_ITABLETARGET);
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(static_cast<ITextTarget*>(text[0].get())->GetTextModel(), fCellStory);
    EXPECT_EQ(static_cast<ITextTarget*>(text[0].get())->GetRange(), RangeData(cell, cell));
    EXPECT_EQ(static_cast<ITableTarget*>(cells[0].get())->GetModel(), table);
    // The caret stands in row 1, column 0, so the area holds that single cell: bottom 2 and right
    // 1 are exclusive.
    EXPECT_EQ(static_cast<ITableTarget*>(cells[0].get())->GetRange(), GridArea(1, 0, 2, 1));

    // Cells alone: the table target, no text.
    ASSERT_TRUE(utils->SelectCells(table, GridArea(0, 0, 2, 2)));
    EXPECT_EQ(static_cast<ITableTarget*>(targets(IID_ITABLETARGET)[0].get())->GetRange(), GridArea(0, 0, 2, 2));
    // The list of text targets is not empty here, as it is for a selected frame. A target exists
    // but names no story, so code that looks for text has to check the model and not just whether
    // a target was found.
    EXPECT_EQ(static_cast<ITextTarget*>(targets(IID_ITEXTTARGET)[0].get())->GetTextModel(), UIDRef::gNull);
}

// The selection mixes two text frames with a group, so that filtering by interface leaves
// something out. It lists frame 1, the group, then frame 0, which is not the order in which they
// were made.
TEST_F(SelectionManagerTest, TheLayoutTargetListsTheSelectedItemsOfAnInterfaceInSelectionOrder)
{
    InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
    // The spline gets the same parent as the first frame, so the group made from it lies on the
    // spread beside the frames.
    const UIDRef spline =
        FrameUtils::CreateSpline(UIDRef(fDocument.GetDataBase(), frame->GetParentUID()), PMRect(36, 720, 100, 760));
    // Held here and not passed to Run(), because the command's item list is read after processing:
    // its first entry is then the new group.
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(UIDList(spline)));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDRef grouped = group->GetItemList()->GetRef(0);

    UIDList selected(fFrames[1]);
    selected.Append(grouped.GetUID());
    selected.Append(fFrames[0].GetUID());
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(selected));
    InterfacePtr<IIntegratorTarget> integrator(Selection(), IID_IINTEGRATORTARGET);
    const auto layout = integrator->GetConcreteSuites(IID_ILAYOUTTARGET);
    ASSERT_EQ(layout.size(), 1u);
    auto* target = static_cast<ILayoutTarget*>(layout[0].get());

    UIDList frames(fFrames[1]);
    frames.Append(fFrames[0].GetUID());
    EXPECT_EQ(target->GetItemListWithInterface(IID_IGRAPHICFRAMEDATA), frames) << "the group is left out";
    EXPECT_EQ(target->GetItemListWithInterface(IID_IHIERARCHY), selected);
    // None of the selected items is itself a text model. The list is empty but keeps the
    // document's database, so a caller can still tell which document it belongs to.
    const UIDList none = target->GetItemListWithInterface(IID_ITEXTMODEL);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetDataBase(), fDocument.GetDataBase());
}

// Moves through three states: one document, a second one in front of it, and none open.
// QueryActiveSelection() follows the front document, whereas Selection() asks for fDocument by
// name and so still finds the first view's text selection.
TEST_F(SelectionManagerTest, TheActiveSelectionIsTheFrontDocumentsOrTheApplicationsWithNone)
{
    Utils<ISelectionUtils> utils;
    ASSERT_TRUE(utils->SelectText(fStory, 0, 3));
    InterfacePtr<ISelectionManager> active(utils->QueryActiveSelection());
    EXPECT_EQ(active.get(), Selection().get());

    DocumentBuilder other;
    const UIDRef second = other.TextFrame(0, PMRect(36, 36, 300, 300), "Other").Build();
    active = InterfacePtr<ISelectionManager>(utils->QueryActiveSelection());
    EXPECT_EQ(active->GetDataBase(), second.GetDataBase()) << "the new document is in front";
    EXPECT_EQ(active->GetSelectionKind(), ISelectionManager::kNothingSelected);
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelection) << "each view keeps its own";

    ASSERT_EQ(DocumentManager::Get().CloseDocument(second), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    active = InterfacePtr<ISelectionManager>(utils->QueryActiveSelection());
    // With no document open there is still a manager, so callers get an object without a database
    // and not a null pointer.
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetDataBase(), nullptr);
    InterfacePtr<IIntegratorTarget> integrator(active, IID_IINTEGRATORTARGET);
    EXPECT_TRUE(integrator->GetConcreteSuites(IID_IUIDDATA).empty()) << "no document: no concrete suite";
    // fStory now refers to a closed document, and the application's manager has no database to
    // match it, so the call is refused.
    EXPECT_FALSE(active->SelectText(fStory, RangeData(0, 1)));
}

// The first dump is taken with nothing selected and serves as the base for the second. Comparing
// whole strings proves that a selection adds one line at the end and changes nothing else in the
// dump.
TEST_F(SelectionManagerTest, TheDumpTheUsersRecordAndTheViewRecordShowIt)
{
    Utils<ISelectionUtils> utils;
    const std::string unselected = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(unselected.find("Selection:"), std::string::npos) << "nothing selected adds nothing";

    ASSERT_TRUE(utils->UserSelectsText(fStory, 4, 5));
    EXPECT_EQ(DocumentDumper::Dump(fDocument),
              unselected + "Selection: text story " + std::to_string(fStory.GetUID().Get()) + " [4, 9)\n");
    // UserSelectsText() leaves an entry in the user's record besides making the selection. The
    // entry quotes the selected text, here "quick" for [4, 9).
    const auto selected = HeadlessUser::Get().GetRecord(UserEventKind::kSelection);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].ToString(),
              "select text story " + std::to_string(fStory.GetUID().Get()) + " [4, 9) \"quick\"");

    EXPECT_TRUE(utils->SetTextToolMode());
    utils->CenterTextSelectionInView();
    // The view record keeps the two requests in the order they were made, and the centering entry
    // names the range selected at that time.
    EXPECT_EQ(utils->GetViewRecord(),
              (std::vector<std::string>{"text tool",
                                        "center text story " + std::to_string(fStory.GetUID().Get()) + " [4, 9)"}));
}

// The asset is made from the document's own first frame, exported as a snippet into memory and
// stored in a new library. Dropping it therefore places a copy beside the original.
TEST_F(SelectionManagerTest, ADroppedLibraryAssetIsPlacedInOneStepAndSelected)
{
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    ASSERT_TRUE(service);
    ILibrary* made = nullptr;
    ASSERT_EQ(service->CreateLibrary(File("Parts.indl"), &made), kSuccess);
    InterfacePtr<ILibrary> library(made);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    MemoryStream stream;
    ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(&stream, UIDList(fFrames[0])), kSuccess);
    LibraryAssetID id;
    ASSERT_EQ(assets->AddAsset(PMString("Box"), stream.GetBytes(), &id), kSuccess);
    InterfacePtr<ILibraryAsset> asset(assets->QueryAsset(id));

    InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
    const UIDRef spread(fDocument.GetDataBase(), frame->GetSpreadUID());
    // Read just before the drop, so that the difference of one covers the placing alone and not
    // the export or the library work.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    UIDList dropped;
    ASSERT_EQ(Utils<ISelectionUtils>()->DropLibraryAsset(asset, spread, PMPoint(300, 300), &dropped), kSuccess);
    ASSERT_EQ(dropped.Length(), 1);
    // The list filled by the drop and the view's selection must agree, so a caller can use either
    // one to reach the placed item.
    EXPECT_EQ(Selection()->GetSelectedItems(), dropped);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    ASSERT_EQ(service->CloseLibrary(library), kSuccess);
}

}  // namespace
