// Drags as the headless user makes them: widget to widget, and onto the front layout from
// a widget or an object library, each drop one undoable step or nothing at all.

#include "CanvasTestFixture.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometry.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "ui/ScriptedDragUser.h"
#include "user/ModifierKeys.h"

#include <cstdio>

namespace {

// Prints a point the way the drag record and the drag log do, so expected lines can be built from
// it. %g drops trailing zeros: (50, 25) becomes "(50,25)" and 10.5 stays "10.5". Two %g numbers
// take at most 13 characters apiece, so with brackets, comma and terminator the text fits in 48; a
// longer format would be cut short by snprintf without notice.
std::string At(const PMPoint& point)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

// Fixture for drags started directly through ScriptedDragUser, with no mouse events. It adds three
// things to the canvas dialog: an observer of the drag-state protocol, a drop target that takes
// text, and helpers for the tests that need a front document or an object library. Tests check a
// drag from several sides: the result it returns, the user's record, the log kept by the source
// and target, and the document's dump and undo count.
class DragDropTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        OpenCanvases();
        // Kept in a field because TearDown must detach this same observer from the session.
        fObserver.reset(static_cast<IObserver*>(CreateObject(kNotingObserverBoss, IID_IOBSERVER)));
        InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
        session->AttachObserver(fObserver, IID_IDRAGDROPSTATEPROTOCOL);
        // The target accepts nothing but the flavours on its holder. Text is added here for every
        // test; a test that drags page items onto the widget adds that flavour itself.
        InterfacePtr<IFlavorHolder> takes(Widget(kDropTargetWidget), IID_IFLAVORHOLDER);
        takes->AddFlavor(kUnicodeTextFlavor);
    }
    void TearDown() override
    {
        InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
        // Detach comes before the observer is let go, so the session is not left notifying an
        // object that this fixture has released. Both pointers are checked because TearDown also
        // runs when SetUp stopped early.
        if (session && fObserver) session->DetachObserver(fObserver, IID_IDRAGDROPSTATEPROTOCOL);
        fObserver.reset();
        CanvasTest::TearDown();
    }

    // A two-page document in front, one frame on page 1, and a library holding that frame.
    void MakeDocumentAndLibrary()
    {
        // Any drop test that calls this must take its dump and undo count afterwards, so that
        // nothing done here is counted as part of the drop. The ASSERT macros return from the
        // function they stand in, which is why this is void and fills fields instead of returning
        // the library.
        DocumentBuilder builder;
        fDocument = builder.Pages(2).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStory = builder.GetStory(0);
        // Layout drags name a page by index and no document, so the document they mean is the one
        // in front.
        DocumentManager::Get().SetFrontDocument(fDocument);
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
        ASSERT_TRUE(service);
        ILibrary* made = nullptr;
        ASSERT_EQ(service->CreateLibrary(File("Parts.indl"), &made), kSuccess);
        fLibrary.reset(made);
        InterfacePtr<ILibraryAssetCollection> assets(fLibrary, IID_ILIBRARYASSETCOLLECTION);
        // The asset's content is the frame exported as a snippet, so dropping the asset makes a
        // new frame from these bytes and does not touch the frame on page 1.
        MemoryStream stream;
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(&stream, UIDList(builder.GetFrame(0))), kSuccess);
        LibraryAssetID id;
        ASSERT_EQ(assets->AddAsset(PMString("Box"), stream.GetBytes(), &id), kSuccess);
        fAsset.reset(assets->QueryAsset(id));
        // Done last: forget() gives up the local pointer's reference and the field takes it over,
        // so the service must not be used through the local pointer after this.
        fService.reset(service.forget());
    }
    // Undoes MakeDocumentAndLibrary's library half. The asset is released before its library
    // closes, and the library is closed while fLibrary still points to it; clearing the pointers
    // first would leave nothing to close. TearDown does not do this, so the tests that make a
    // library call it as their last step.
    void CloseLibrary()
    {
        fAsset.reset();
        if (fService && fLibrary) fService->CloseLibrary(fLibrary);
        fLibrary.reset();
        fService.reset();
    }
    // Turns a point in a page's own coordinates into pasteboard coordinates, the space in which
    // the tests compare where an item landed. The index counts from 0, so OnPage(1, ...) is on
    // page 2.
    PMPoint OnPage(int32 index, const PMPoint& point) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        InterfacePtr<IPMUnknown> page(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(index)), IID_IGEOMETRY);
        return InnerToPasteboardMatrix(page).Transform(point);
    }

    InterfacePtr<IObserver> fObserver;
    // The front document; drops on the layout land in it.
    UIDRef fDocument;
    // The story of the frame that reads "Box", set by MakeDocumentAndLibrary alone.
    UIDRef fStory;
    // This and the two pointers below stay null in tests without a library. They are released in
    // the order CloseLibrary gives.
    InterfacePtr<ILibraryService> fService;
    InterfacePtr<ILibrary> fLibrary;
    InterfacePtr<ILibraryAsset> fAsset;
};

TEST_F(DragDropTest, ADragBetweenWidgetsRunsEveryStepInOrder)
{
    IControlView* source = Widget(kDragSourceWidget);
    IControlView* target = Widget(kDropTargetWidget);
    // Start and end are worked out in global coordinates because the record and the log print them
    // so, while DragToWidget takes points in the view of its widget.
    const PMPoint from = source->ViewToGlobal(PMPoint(50, 25));
    const PMPoint to = target->ViewToGlobal(PMPoint(10, 10));
    const PMRect box = source->GetBBox();
    // The outline is the source's box as left, top, right, bottom in global coordinates, cut to
    // whole numbers, unlike the points, which At prints with their fractions.
    const std::string outline =
        "(" + std::to_string(static_cast<int>(ToDouble(source->WindowToGlobal(box.LeftTop()).X()))) + "," +
        std::to_string(static_cast<int>(ToDouble(source->WindowToGlobal(box.LeftTop()).Y()))) + "," +
        std::to_string(static_cast<int>(ToDouble(source->WindowToGlobal(box.RightBottom()).X()))) + "," +
        std::to_string(static_cast<int>(ToDouble(source->WindowToGlobal(box.RightBottom()).Y()))) + ")";

    EXPECT_EQ(ScriptedDragUser::DragToWidget(source, PMPoint(50, 25), target, PMPoint(10, 10)),
              ScriptedDragUser::DragResult::kDropped);
    // The whole vector is compared, so an extra, missing or swapped step fails the test. The enter
    // step has to come before the accept step, and the data is exchanged before the drop itself.
    EXPECT_EQ(
        RecordOf(UserEventKind::kDrag),
        (std::vector<std::string>{"drag will-drag widget 0x78103 at " + At(from), "drag outline " + outline,
                                  "drag flavors item 1: 'utxt' 'TEXT'", "drag enter widget 0x78104 at " + At(to),
                                  "drag accept widget 0x78104 copy 'utxt'", "drag within widget 0x78104 at " + At(to),
                                  "drag exchange-handler 'utxt' internalized", "drag drop widget 0x78104 at " + At(to),
                                  "drag end dropped"}));
    // The same drag as the two widgets saw it: the source is asked for its data before the target
    // is entered, and is told the outcome last.
    EXPECT_EQ(DragLog(), (std::vector<std::string>{
                             "source gives 'utxt'", "target 0x78104 enter " + At(to), "target 0x78104 within " + At(to),
                             "target 0x78104 drop 'utxt' \"Hello\" at " + At(to), "source: dropped"}));
    // Two changes are expected, and the second alone has a target handler: there is none yet when
    // the drag starts.
    EXPECT_EQ(HeardChanges(), (std::vector<std::string>{"0x75c9 0x7509", "0x75c9 0x7509 with a target handler"}))
        << "observers of the drag-state protocol hear the drag start and end, after the drop";
}

TEST_F(DragDropTest, ATargetThatRefusesGetsNoDrop)
{
    IControlView* source = Widget(kDragSourceWidget);
    IControlView* other = Widget(kOtherTargetWidget);
    EXPECT_EQ(ScriptedDragUser::DragToWidget(source, PMPoint(5, 5), other, PMPoint(5, 5)),
              ScriptedDragUser::DragResult::kRefused);
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    // Guards the iterator arithmetic below: end() - 3 on a shorter vector would be undefined
    // behaviour.
    ASSERT_GE(record.size(), 3u);
    // The last three lines are enough here; the steps up to the refusal are those of the previous
    // test. The target is left without a drop, and the drag still gets its end step.
    EXPECT_EQ(std::vector<std::string>(record.end() - 3, record.end()),
              (std::vector<std::string>{"drag wont-accept widget 0x78105", "drag leave widget 0x78105: no drop",
                                        "drag end not dropped"}));
    EXPECT_EQ(DragLog().back(), "source: not dropped");
    // The spaces in " drop " matter: the source's closing "not dropped" line must not count as a
    // drop.
    EXPECT_EQ(std::count_if(DragLog().begin(), DragLog().end(),
                            [](const std::string& line) { return line.find(" drop ") != std::string::npos; }),
              0);

    // A hidden target stops the drag before it begins, hence kNoDrag and a single record line,
    // where a visible target that says no gives kRefused after a full start. The record is cleared
    // first so that this one line can be compared as the whole.
    other->Hide();
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(ScriptedDragUser::DragToWidget(source, PMPoint(5, 5), other, PMPoint(5, 5)),
              ScriptedDragUser::DragResult::kNoDrag);
    EXPECT_EQ(RecordOf(UserEventKind::kDrag), (std::vector<std::string>{"drag refused widget 0x78105 does not show"}));
}

TEST_F(DragDropTest, ALibraryAssetDroppedOnAPageLandsThereInOneStep)
{
    MakeDocumentAndLibrary();
    IDataBase* db = fDocument.GetDataBase();
    // Taken after the library and its asset are made, so the later comparisons see the drop alone.
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    // Page index 1 is page 2, which starts empty: the frame the asset came from is on page 1.
    EXPECT_EQ(ScriptedDragUser::DragAssetToLayout(fAsset, 1, PMPoint(100, 100)),
              ScriptedDragUser::DragResult::kDropped);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
    ASSERT_TRUE(selection);
    const UIDList dropped = selection->GetSelectedItems();
    // An ASSERT because GetRef(0) below needs an item to be there.
    ASSERT_EQ(dropped.Length(), 1) << "the dropped items are the selection";
    InterfacePtr<IGeometry> item(dropped.GetRef(0), IID_IGEOMETRY);
    // The item's bounding box is asked for in pasteboard coordinates through its own matrix, so it
    // can be compared directly with OnPage, which maps the page point into the same space.
    const PMPoint landed = item->GetPathBoundingBox(InnerToPasteboardMatrix(item)).LeftTop();
    EXPECT_EQ(landed, OnPage(1, PMPoint(100, 100))) << "its top left at (100, 100) of page 2";

    // One undo must take back everything the drop did. The whole dump is compared, so a leftover
    // item or changed attribute would show.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    CloseLibrary();
}

TEST_F(DragDropTest, TextDroppedOnAFramesTextGoesInAtThePoint)
{
    MakeDocumentAndLibrary();
    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // "Box" at 12 points from the frame's top left (36, 36): "B" is 7.8 wide, "o" 6.
    const struct {
        PMPoint fOnPage;
        ScriptedDragUser::DragResult fResult;
        // The story's text after this row. Rows build on one another because the document is not
        // reset between them, so their order cannot be changed without working the texts out
        // again.
        const char* fText;
    } cases[] = {
        {{36 + 8.8, 41}, ScriptedDragUser::DragResult::kDropped, "BHelloox"},
        {{36 + 1, 41}, ScriptedDragUser::DragResult::kDropped, "HelloBHelloox"},
        {{36 + 90, 41}, ScriptedDragUser::DragResult::kDropped, "HelloBHellooxHello"},
        {{300, 300}, ScriptedDragUser::DragResult::kRefused, "HelloBHellooxHello"},
    };
    // Row by row: 8.8 points in is just past the "B" (7.8) and short of the middle of "o" (10.8),
    // so "Hello" goes between them. At 1 point the nearest gap is before the "B", so it goes in
    // front. 90 is past the end of the text, so it is appended. (300, 300) is outside the frame:
    // the drop is refused and the text stays as row three left it.
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptedDragUser::DragToLayout(Widget(kDragSourceWidget), PMPoint(5, 5), 0, c.fOnPage), c.fResult)
            << c.fText;
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        // The last character of the story is left out of the comparison; the expected texts do not
        // include one for it.
        EXPECT_EQ(story->GetText(0, story->TotalLength() - 1), WideString(c.fText)) << c.fOnPage.X();
    }
    // Three, not four: the refused drop in the last row must add no step.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 3) << "each drop one step";
    CloseLibrary();
}

TEST_F(DragDropTest, ADropThatFailsHalfWayLeavesTheDocumentAndItsHistory)
{
    MakeDocumentAndLibrary();
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // Makes the drag source offer a flavour whose drop handler creates a frame and then reports
    // failure, so there is something to roll back.
    DragSourceFlavor() = kTestHelperFlavor;

    EXPECT_EQ(ScriptedDragUser::DragToLayout(Widget(kDragSourceWidget), PMPoint(5, 5), 1, PMPoint(100, 100)),
              ScriptedDragUser::DragResult::kDropFailed);
    // Proves that the handler really got as far as making a frame. Without this, the unchanged
    // dump below would also pass if the drop had done nothing at all.
    EXPECT_NE(std::find(DragLog().begin(), DragLog().end(), "helper made a frame, then failed"), DragLog().end());
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    // The count is checked as well as the content: a failed drop must not leave behind a step that
    // the user could undo.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    // The record counts pages from 1, so the index 1 passed above reads "page 2" here.
    EXPECT_NE(std::find(record.begin(), record.end(), "drag drop-failed page 2 at (100,100): error 1, rolled back"),
              record.end());
    CloseLibrary();
}

// Page items a drag gives as the items of their document, without a snippet, are copied onto
// the page at the point in one step and become the selection; a page-item drag that holds
// neither fails and changes nothing.
TEST_F(DragDropTest, PageItemsGivenWithoutTheirSnippetAreCopiedOntoThePage)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(2).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    DocumentManager::Get().SetFrontDocument(fDocument);
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // The source now offers the page-item flavour, but DragSourceItems has not been filled yet, so
    // the drag holds neither a snippet nor items. The drop is tried and fails, which is
    // kDropFailed and not kRefused.
    DragSourceFlavor() = kPageItemFlavor;
    EXPECT_EQ(ScriptedDragUser::DragToLayout(Widget(kDragSourceWidget), PMPoint(5, 5), 1, PMPoint(100, 100)),
              ScriptedDragUser::DragResult::kDropFailed);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);

    const UIDRef frame = builder.GetFrame(0);
    // The same drag again, now with the frame itself as its content.
    DragSourceItems() = UIDList(frame);
    EXPECT_EQ(ScriptedDragUser::DragToLayout(Widget(kDragSourceWidget), PMPoint(5, 5), 1, PMPoint(100, 100)),
              ScriptedDragUser::DragResult::kDropped);
    // Measured against the count from before the failed attempt, so it also confirms that the
    // failure added nothing.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
    ASSERT_TRUE(selection);
    const UIDList dropped = selection->GetSelectedItems();
    ASSERT_EQ(dropped.Length(), 1);
    EXPECT_NE(dropped.GetRef(0), frame) << "a copy, the frame stays where it was";
    InterfacePtr<IGeometry> item(dropped.GetRef(0), IID_IGEOMETRY);
    // The copy is placed by its top left corner at the drop point, although the frame it was
    // copied from sits at (36, 36) of page 1.
    EXPECT_EQ(item->GetPathBoundingBox(InnerToPasteboardMatrix(item)).LeftTop(), OnPage(1, PMPoint(100, 100)));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(db), before);
}

TEST_F(DragDropTest, PageItemsSelectedInTheLayoutDraggedOntoAWidgetGiveItTheirFlavour)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    DocumentManager::Get().SetFrontDocument(fDocument);
    InterfacePtr<IFlavorHolder> takes(Widget(kDropTargetWidget), IID_IFLAVORHOLDER);
    // Added to the text flavour from SetUp. Without it the target would refuse the page items.
    takes->AddFlavor(kPageItemFlavor);
    IControlView* target = Widget(kDropTargetWidget);

    // Nothing selected in the layout: no drag.
    EXPECT_EQ(ScriptedDragUser::DragSelectionToWidget(target, PMPoint(10, 10)), ScriptedDragUser::DragResult::kNoDrag);
    // With no selection the drag never starts, so neither widget has anything to log.
    EXPECT_TRUE(DragLog().empty());

    const UIDList frame(builder.GetFrame(0));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(frame));
    MemoryStream snippet;
    // Exported separately so the test knows how many snippet bytes the drag ought to carry; the
    // target's log line must give the same size.
    ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(&snippet, frame), kSuccess);
    EXPECT_EQ(ScriptedDragUser::DragSelectionToWidget(target, PMPoint(10, 10)), ScriptedDragUser::DragResult::kDropped);
    const PMPoint to = target->ViewToGlobal(PMPoint(10, 10));
    ASSERT_FALSE(DragLog().empty());
    // The empty quotes are the text the target received: a page-item drag brings items and a
    // snippet, no text.
    EXPECT_EQ(DragLog().back(), "target 0x78104 drop " + FlavorName(kPageItemFlavor) + " \"\" at " + At(to) +
                                    " with 1 items in " + std::to_string(snippet.GetBytes().size()) + " snippet bytes");
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    // The record is not cleared between the two attempts, so its first line still belongs to the
    // drag that did not start; the line of the second has to be searched for.
    EXPECT_EQ(record.front(), "drag will-not-drag layout selection at (0,0)");
    EXPECT_NE(std::find(record.begin(), record.end(), "drag will-drag layout selection at (0,0)"), record.end());
}

// The selection tool's clicks on a page of the front layout, page 2 as much as page 1, and a
// drag of the selection from a selected item, the keys held in its record.
TEST_F(DragDropTest, ClicksOnAPageSelectItemsAndADragFromASelectedOneTakesTheSelection)
{
    DocumentBuilder builder;
    // Frame 0 is on page 1; frames 1 and 2 are on page 2. Frames 0 and 1 have the same bounds on
    // different pages, so a click that mixed up the pages would select the wrong one.
    fDocument = builder.Pages(2)
                    .TextFrame(0, PMRect(36, 36, 136, 86), "One")
                    .TextFrame(1, PMRect(36, 36, 136, 86), "Two")
                    .TextFrame(1, PMRect(200, 36, 300, 86), "Three")
                    .Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    DocumentManager::Get().SetFrontDocument(fDocument);
    InterfacePtr<IFlavorHolder> takes(Widget(kDropTargetWidget), IID_IFLAVORHOLDER);
    takes->AddFlavor(kPageItemFlavor);
    // Gives the selected items' UIDs in selection order, and an empty list when there is no active
    // selection, so "nothing selected" needs no special case.
    auto selected = [] {
        InterfacePtr<ISelectionManager> active(Utils<ISelectionUtils>()->QueryActiveSelection());
        std::vector<uint32> uids;
        const UIDList items = active ? active->GetSelectedItems() : UIDList();
        for (int32 i = 0; i < items.Length(); ++i) uids.push_back(items.GetRef(i).GetUID().Get());
        return uids;
    };
    // Each click starts from the selection the one before it left. On page 2: a plain click takes
    // "Two", an extending click adds "Three", and a second one on "Two" takes it out again.
    // Extending on an empty spot keeps the selection, while a plain click there clears it. A plain
    // click on page 1 replaces the selection with "One". Index 2 would be page 3, which this
    // document lacks.
    const struct {
        int32 fPage;
        PMPoint fAt;
        bool fExtend;
        const char* fSaid;
        // Builder indexes of the frames expected to be selected, in order; the UIDs are looked up
        // in the loop.
        std::vector<int32> fFrames;
    } clicks[] = {
        {1, {50, 50}, false, "1 item selected", {1}},
        {1, {250, 50}, true, "2 items selected", {1, 2}},
        {1, {50, 50}, true, "1 item selected", {2}},
        {1, {400, 400}, true, "1 item selected", {2}},
        {0, {50, 50}, false, "1 item selected", {0}},
        {1, {400, 400}, false, "nothing selected", {}},
        {2, {50, 50}, false, "no page 3 in a front layout document", {}},
    };
    for (const auto& c : clicks) {
        EXPECT_EQ(ScriptedDragUser::ClickOnPage(c.fPage, c.fAt, c.fExtend), c.fSaid);
        std::vector<uint32> expected;
        for (int32 frame : c.fFrames) expected.push_back(builder.GetFrame(frame).GetUID().Get());
        EXPECT_EQ(selected(), expected) << c.fSaid;
    }

    IControlView* target = Widget(kDropTargetWidget);
    // The loop ended with nothing selected, so "Two" is selected again. (250, 50) below is then
    // over "Three", an item that exists but is not selected, which is what the refusal is about.
    ScriptedDragUser::ClickOnPage(1, PMPoint(50, 50), false);
    HeadlessUser::Get().ClearRecord();
    // From a point where no selected item lies: no drag.
    EXPECT_EQ(ScriptedDragUser::DragSelectionFromPage(1, PMPoint(250, 50), target, PMPoint(10, 10)),
              ScriptedDragUser::DragResult::kNoDrag);
    EXPECT_EQ(RecordOf(UserEventKind::kDrag),
              (std::vector<std::string>{"drag refused no selected page item lies there"}));
    // The modifier keys belong to the shared headless user, so they are set for this one drag and
    // put back to 0 straight after it.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
    EXPECT_EQ(ScriptedDragUser::DragSelectionFromPage(1, PMPoint(50, 50), target, PMPoint(10, 10)),
              ScriptedDragUser::DragResult::kDropped);
    HeadlessUser::Get().SetModifierKeys(0);
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    EXPECT_NE(std::find(record.begin(), record.end(), "drag will-drag layout selection at (0,0) holding alt"),
              record.end());
}

}  // namespace
