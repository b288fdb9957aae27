// The drags as the user starts them, by a press on the panel table that its event handler
// takes: selected rows dragged onto a page, a selected cell dragged, a column dragged by its
// header to another place, and the divider of the fixed columns with its mark following the
// pointer.

#include "DndPanelFixture.h"

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUIDragState.h"
#include "TBTableRow.h"
#include "TBUIColumnHeaderRelocateSprite.h"
#include "TBUISelectedCellsHilighterSprite.h"
#include "TBUISpriteKinds.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "drawing/IFlavorHolder.h"
#include "events/TBUITableCellEventHandler.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "ui/EventDispatcher.h"
#include "user/ModifierKeys.h"

namespace {

// Sends presses through EventDispatcher, so the table's own handler chooses the drag from the
// place pressed, the selection and the modifier. Watch records the session's drag state as the
// drag starts, since it is cleared by the time PressAndMove returns.
class TBUITableDragPressTest : public DndPanelTest {
protected:
    // Presses at the table's view point (x, y) and moves through the global points.
    void PressAndMove(double x, double y, const std::vector<PMPoint>& global, uint32 modifiers = 0)
    {
        std::vector<HeadlessUser::MouseSample> samples;
        for (const PMPoint& at : global) samples.push_back({at, true});
        // Queued before the press, because the drag runs to its end inside Dispatch. Samples it
        // did not use are dropped afterwards, so they cannot feed a later drag.
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = Press(x, y, modifiers);
        EventDispatcher::Dispatch(&press);
        HeadlessUser::Get().DropMouseSamples();
    }
    // The -1 values tell a hook that did not run from one that found no drag in progress, which
    // would give 0.
    struct Seen {
        bool fSeen = false;
        int32 fCode = -1;
        int32 fRowDrag = -1;
        PMFlavor fWord = 0;
        bool fHighlight = false;
    };
    // What holds as the first drag starts.
    void Watch(Seen& seen)
    {
        // Holds a reference to the caller's Seen, which therefore has to outlive the drag. A
        // second start leaves the first record untouched.
        DragStartHook() = [this, &seen] {
            if (seen.fSeen) return;
            seen.fSeen = true;
            auto state = TBUIDragStateAccess::Query();
            seen.fCode = state->GetCurrentDragSource();
            seen.fRowDrag = state->IsTableRowDragInProgress();
            InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
            seen.fWord = holder->GetDragFlavor();
            seen.fHighlight = SpriteOfKind(TBUISelectedCellsHilighterSprite::kKind) != nullptr;
        };
    }
};

}  // namespace

TEST_F(TBUITableDragPressTest, SelectedRowsDraggedOntoAPageArePromisedAsProductsAndTheRefusedDropLeavesNoTrace)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
    DocumentManager::Get().SetFrontDocument(document);
    IDataBase* db = document.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    PMPoint onPage;
    ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(200, 300), onPage));
    // A window at this point could receive the drop in place of the page, and the refusal would
    // then prove nothing about the page.
    ASSERT_EQ(EventDispatcher::FindWindowAt(onPage), nullptr) << "the page shows beside the panel";
    // With kTrue the second call keeps the first row, so both are selected, and the press on row 2
    // must not reduce them to one.
    fModel->SelectRow(2, kTrue);
    fModel->SelectRow(3, kTrue);
    DragWatch watch;
    Seen seen;
    Watch(seen);

    // Rows are pressed in their gutter, left of the columns (as a grouped table has it).
    fModel->SetLeftOffset(40);
    // x = 20 lies inside the gutter of 40, so the press hits the row and not a cell. The short
    // first move, 10 down, comes before the pointer leaves for the page.
    PressAndMove(20, RowY(2), {Global(20, RowY(2) + 10), onPage});
    EXPECT_TRUE(seen.fSeen) << "the press on a selected row started a drag";
    EXPECT_EQ(seen.fCode, ITBUIDragState::kDragRows);
    EXPECT_EQ(seen.fRowDrag, 1);
    EXPECT_EQ(seen.fWord, MakeFlavor("PROD"));
    EXPECT_EQ(fModel->GetSelectedRowIndexes(), (K2Vector<int32>{2, 3})) << "the rows stay selected";
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
    EXPECT_EQ(TBUIDragStateAccess::Query()->IsTableRowDragInProgress(), 0);
    bool refused = false;
    // rfind at position 0 tests whether the line begins with the text. One such line is enough.
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDrag))
        refused = refused || event.ToString().rfind("drag wont-accept", 0) == 0;
    EXPECT_TRUE(refused) << "no helper takes products where no page item lies: the page refuses them";
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
}

TEST_F(TBUITableDragPressTest, ARecordWithStoredPageItemsPressedNearTheLeftDragsThemOntoThePage)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
    DocumentManager::Get().SetFrontDocument(document);
    const UIDRef frame = builder.GetFrame(0);
    // Record 3's asset file holds the frame as its one asset.
    TBTableRow* row = fModel->GetRow(3);
    ITBRecord* record = row ? row->GetRowRecord() : nullptr;
    ASSERT_TRUE(record);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile file;
    PMString error;
    ASSERT_EQ(project->GetRecordsAssetFile(record, file, error), 0);
    // The path is known, but its folder may not exist yet. create_directories also accepts one
    // that does.
    std::filesystem::create_directories(file.GetPath().parent_path());
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> libraries(provider, IID_ILIBRARYSERVICE);
    ILibrary* made = nullptr;
    ASSERT_EQ(libraries->CreateLibrary(file, &made), kSuccess);
    {
        InterfacePtr<ILibrary> library(made);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        MemoryStream stream;
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(&stream, UIDList(frame)), kSuccess);
        LibraryAssetID id;
        ASSERT_EQ(assets->AddAsset(PMString("Box"), stream.GetBytes(), &id), kSuccess);
        // Closed before the drag, so the library count of 0 at the end shows that the drag closed
        // what it opened itself.
        libraries->CloseLibrary(library);
    }
    record->SetHasGeometry(1);
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    // The stored item lands beside the frame it was exported from, so the child count of their
    // common parent rises by one.
    InterfacePtr<IHierarchy> layer(item->QueryParent());
    const int32 items = layer->GetChildCount();
    PMPoint onPage;
    ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(200, 300), onPage));
    fModel->SetLeftOffset(40);
    fModel->SelectRow(3, kFalse);
    ASSERT_EQ(fModel->CountSelectedRows(), 1);
    DragWatch watch;
    Seen seen;
    Watch(seen);

    // Again a press in the gutter, but one selected record with stored page items makes the table
    // drag those items: code and flavour differ from those of the row drag.
    PressAndMove(10, RowY(3), {Global(10, RowY(3) + 10), onPage});
    EXPECT_EQ(seen.fCode, ITBUIDragState::kDragPageItems);
    EXPECT_EQ(seen.fWord, kPageItemFlavor);
    EXPECT_EQ(layer->GetChildCount(), items + 1) << "the stored frame lands on the page";
    EXPECT_EQ(libraries->GetLibraryCount(), 0) << "the stored page items' library is closed again";
}

TEST_F(TBUITableDragPressTest, APressOnASelectedCellDragsTheSelectedCells)
{
    fModel->SelectRow(4, kTrue);
    // Row 4 and column 2 together make one selected cell, and the press lies on it, 30 into the
    // column.
    fModel->SetSelectedColumns({2});
    DragWatch watch;
    Seen seen;
    Watch(seen);
    PressAndMove(Left(2) + 30, RowY(4), {Global(Left(2) + 40, RowY(4) + 10), Global(Left(2) + 60, RowY(6))});
    EXPECT_TRUE(seen.fSeen);
    // The code is that of page items although the promised flavour is PROD, so the two have to be
    // checked apart.
    EXPECT_EQ(seen.fCode, ITBUIDragState::kDragPageItems);
    EXPECT_EQ(seen.fWord, MakeFlavor("PROD"));
    EXPECT_TRUE(seen.fHighlight) << "the other cells are dimmed while the drag lasts";
    EXPECT_EQ(SpriteOfKind(TBUISelectedCellsHilighterSprite::kKind), nullptr);
}

TEST_F(TBUITableDragPressTest, AHeaderDraggedToAnotherBorderMovesItsColumnThere)
{
    // B passes C's right border and stops 2 short of D's. The last border counts, so B goes behind
    // D.
    PressAndMove(Left(1) + 30, HeaderY(),
                 {Global(Left(1) + 60, HeaderY()), Global(Right(2), HeaderY()), Global(Right(3) - 2, HeaderY())});
    EXPECT_EQ(Order(), "A C D B E");
}

TEST_F(TBUITableDragPressTest, TheDividerDragFixesTheColumnsLeftOfTheBorderWithItsMarkThere)
{
    Columns()->SetHeaderCount(1);
    fTable->ForceRedraw(nullptr, kTrue);
    std::vector<HeadlessUser::MouseSample> samples;
    // The path passes C's right border, which would fix three columns, and ends 3 short of D's,
    // which fixes columns 0 to 3, hence 4.
    for (double x : {double(Right(0) + 10), double(Right(2) - 5), double(Right(3) - 3)})
        samples.push_back({Global(x, HeaderY()), true});
    HeadlessUser::Get().QueueMouseSamples(samples);
    // While one column is fixed the divider stands at the right border of column 0; the press
    // lands 1 to the left of it.
    HostEvent press = Press(Right(0) - 1, HeaderY(), ModifierKeys::kCommand);
    EventDispatcher::Dispatch(&press);
    EXPECT_EQ(Columns()->GetHeaderCount(), 4) << "every column left of column 3's right border is fixed";
    EXPECT_EQ(SpriteOfKind(TBUIColumnHeaderRelocateSprite::kKind), nullptr);

    // Each pass hands the sprite the chosen border's mark (window coordinates) and the
    // pointer (view coordinates): the guide snaps to the mark when the pointer is near.
    TBUITableCellEventHandler handler(fTable);
    auto* sprite = static_cast<TBUIColumnHeaderRelocateSprite*>(handler.NewHeaderRelocateSprite(fModel));
    sprite->AddRef();
    EXPECT_EQ(sprite->GetMark(), PMPoint(-1, -1)) << "no mark before the first pass";
    // The table's origin in the window. Mark and pointer arrive in different coordinates, so the
    // mark is built with this origin and the last check adds it to the pointer's x.
    const PMPoint origin = fTable->GetContentToWindowTransform().Transform(PMPoint(0, 0));
    const PMPoint mark(origin.X() + Right(2), origin.Y() + fModel->GetHeaderHeight() - 20);
    // The pointer is 5 from the marked border, within the snapping distance of 40, so the guide
    // takes the mark's x. The next call is 60 away and follows the pointer.
    handler.MoveHeaderRelocateSprite(sprite, mark, PMPoint(Right(2) - 5, 0));
    EXPECT_EQ(sprite->GetMark(), mark);
    EXPECT_DOUBLE_EQ(sprite->GuideX(), ToDouble(mark.X()));
    handler.MoveHeaderRelocateSprite(sprite, mark, PMPoint(Right(2) + 60, 0));
    EXPECT_DOUBLE_EQ(sprite->GuideX(), ToDouble(origin.X()) + Right(2) + 60) << "far from the mark";
    sprite->Release();
}
