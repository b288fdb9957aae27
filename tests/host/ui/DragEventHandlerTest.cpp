// A widget's drag starter: its press follows the mouse to the release and drags to the
// widget or the page under it; a press that stays within the threshold drags nothing. And
// the library service's drag support, which gives a library's assets to a drag.

#include "CanvasTestFixture.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometry.h"
#include "layout/IPageList.h"
#include "layout/TransformUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "ui/EventDispatcher.h"
#include "ui/IEvent.h"
#include "ui/ILibraryDragSupport.h"
#include "ui/ScriptedDialogUser.h"
#include "user/UserScript.h"

#include <algorithm>

namespace {

// Fixture for drags that begin as real mouse events: a press goes through EventDispatcher and the
// widget's own drag starter does the rest, where DragDropTest calls the scripted drag directly.
// The drop target is set up to take text.
class DragEventHandlerTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        OpenCanvases();
        InterfacePtr<IFlavorHolder> takes(Widget(kDropTargetWidget), IID_IFLAVORHOLDER);
        takes->AddFlavor(kUnicodeTextFlavor);
    }

    // Presses on the drag source at `from` (its view) and moves through `path` (global).
    bool16 PressAndMove(const PMPoint& from, const std::vector<PMPoint>& path)
    {
        // The moves are queued before the press is dispatched because the drag starter follows the
        // mouse while the press is being handled; samples queued afterwards would come too late.
        // They all have the button down, so the release is at the last point of the path.
        std::vector<HeadlessUser::MouseSample> samples;
        for (const PMPoint& at : path) samples.push_back({at, true});
        HeadlessUser::Get().QueueMouseSamples(samples);
        // Converted to global like the points of the path. The last two arguments are no modifier
        // keys and a single click.
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, Widget(kDragSourceWidget)->ViewToGlobal(from), 0, 1);
        return EventDispatcher::Dispatch(&press);
    }
    // Looks for a whole line, not part of one: the caller must give the exact text.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace

TEST_F(DragEventHandlerTest, APressDraggedOntoAnotherWidgetDropsThereAtTheRelease)
{
    IControlView* source = Widget(kDragSourceWidget);
    IControlView* target = Widget(kDropTargetWidget);
    const PMPoint from = source->ViewToGlobal(PMPoint(20, 20));
    const PMPoint to = target->ViewToGlobal(PMPoint(10, 10));
    // A point halfway, so the drag passes the threshold before it reaches the target and the start
    // position can be told from the position where the drag was noticed.
    const PMPoint between((from.X() + to.X()) / 2, (from.Y() + to.Y()) / 2);

    EXPECT_TRUE(PressAndMove(PMPoint(20, 20), {between, to}));
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    ASSERT_FALSE(record.empty());
    // The start must be the press at (20, 20) of the source, not the halfway sample at which the
    // mouse had moved far enough.
    EXPECT_EQ(record.front(), "drag will-drag widget 0x78103 at (" + std::to_string(int(ToDouble(from.X()))) + "," +
                                  std::to_string(int(ToDouble(from.Y()))) + ")")
        << "the drag starts where the button went down";
    EXPECT_EQ(record.back(), "drag end dropped");
    // The drop is at the last queued point, where the button came up. Coordinates are cut to whole
    // numbers for the text.
    EXPECT_TRUE(std::find(DragLog().begin(), DragLog().end(),
                          "target 0x78104 drop 'utxt' \"Hello\" at " + std::string("(") +
                              std::to_string(int(ToDouble(to.X()))) + "," + std::to_string(int(ToDouble(to.Y()))) +
                              ")") != DragLog().end());
}

TEST_F(DragEventHandlerTest, APressThatStaysWithinTheThresholdDragsNothing)
{
    const PMPoint from = Widget(kDragSourceWidget)->ViewToGlobal(PMPoint(20, 20));
    // Neither sample is more than 2 points from the press in x or y, and the second moves back
    // across it in x: the small shake of a click.
    PressAndMove(PMPoint(20, 20), {from + PMPoint(2, 2), from + PMPoint(-1, 2)});
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    ASSERT_EQ(record.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // release position open.
    EXPECT_EQ(record[0].rfind("drag none released at ", 0), 0u) << record[0];
    EXPECT_TRUE(DragLog().empty()) << "the source is not asked for anything";
}

TEST_F(DragEventHandlerTest, AReleaseOutsideEveryWindowDropsOnTheFrontPageInOneUndoableStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
    ASSERT_TRUE(document.GetDataBase());
    DocumentManager::Get().SetFrontDocument(document);
    IDataBase* db = document.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IPMUnknown> page(UIDRef(db, pages->GetNthPageUID(0)), IID_IGEOMETRY);
    // A point in the frame's first line, 8.8 points from its left edge, mapped to the pasteboard.
    // It is handed to the mouse as a global point: outside the windows, the release is looked up
    // on the front document's pages.
    const PMPoint onPasteboard = InnerToPasteboardMatrix(page).Transform(PMPoint(36 + 8.8, 41));
    // Checked first because a window at this point would receive the release in place of the page,
    // and the test would fail for a misleading reason.
    ASSERT_EQ(EventDispatcher::FindWindowAt(onPasteboard), nullptr) << "the test wants the point outside the dialog";

    PressAndMove(PMPoint(20, 20), {onPasteboard});
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // 8.8 points in falls between "B" and "o", so "Hello" is inserted at index 1.
    EXPECT_EQ(story->GetText(0, story->TotalLength() - 1), WideString("BHelloox"));
    // The range is half open: the five characters of "Hello" put in at index 1 occupy 1 to 5, so
    // it ends at 6.
    EXPECT_NE(DocumentDumper::Dump(db).find("Selection: text story " + std::to_string(builder.GetStory(0).GetUID().Get()) +
                                            " [1, 6)"),
              std::string::npos)
        << "the dropped text is selected: " << DocumentDumper::Dump(db);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    // The selection stays where the drop put it (an insertion point once the text is gone).
    auto withoutSelection = [](std::string dump) {
        const size_t at = dump.find("Selection:");
        return at == std::string::npos ? dump : dump.substr(0, at);
    };
    EXPECT_EQ(withoutSelection(DocumentDumper::Dump(db)), before);
}

TEST_F(DragEventHandlerTest, AReleaseOverNothingRunsTheDragWithoutATarget)
{
    // The global point (5, 5) is over no widget that takes drops and over no page. The mouse has
    // moved beyond the threshold, so a drag does run, and it must still reach its end step.
    PressAndMove(PMPoint(20, 20), {PMPoint(5, 5)});
    const std::vector<std::string> record = RecordOf(UserEventKind::kDrag);
    EXPECT_TRUE(Has(record, "drag refused nothing at (5,5) takes no drops"));
    EXPECT_EQ(record.back(), "drag end not dropped");
}

// A dialog's drag step presses on one of its widgets, moves with the button down and
// releases on another: the widget's drag starter drops there, the keys held only meanwhile.
TEST_F(DragEventHandlerTest, ADialogsDragStepDropsOntoTheWidgetItNames)
{
    // Starts from no keys, so the check for 0 further down shows that the step's shift was
    // released again.
    HeadlessUser::Get().SetModifierKeys(0);
    std::string error;
    DialogStep step;
    // The step names a widget and a point in its view, the same for the target, then the keys to
    // hold. Here it presses at (20, 20) of the source and releases at (10, 10) of the target.
    ASSERT_TRUE(UserScript::ParseStep("drag 0x78103 20 20 to 0x78104 10 10 shift", step, error)) << error;
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, step)) << HeadlessUser::Get().Dump();
    const PMPoint to = Widget(kDropTargetWidget)->ViewToGlobal(PMPoint(10, 10));
    EXPECT_TRUE(Has(DragLog(), "target 0x78104 drop 'utxt' \"Hello\" at (" + std::to_string(int(ToDouble(to.X()))) +
                                   "," + std::to_string(int(ToDouble(to.Y()))) + ")"));
    EXPECT_EQ(RecordOf(UserEventKind::kDrag).back(), "drag end dropped");
    // The user's dump keeps the step with its arguments as they were written, keys included.
    EXPECT_NE(HeadlessUser::Get().Dump().find("drag 0x78103 \"20 20 to 0x78104 10 10 shift\""), std::string::npos)
        << HeadlessUser::Get().Dump();
    EXPECT_EQ(HeadlessUser::Get().GetModifierKeys(), 0u);

    // Within the threshold nothing is dragged; onto a widget the dialog lacks the step is refused.
    DragLog().clear();
    // From (20, 20) to (21, 21) is one point each way. The step still counts as performed:
    // pressing and releasing worked, although no drag came of it.
    ASSERT_TRUE(UserScript::ParseStep("drag 0x78103 20 20 to 0x78103 21 21", step, error)) << error;
    EXPECT_TRUE(ScriptedDialogUser::PerformStep(fDialog, step));
    EXPECT_EQ(RecordOf(UserEventKind::kDrag).back().rfind("drag none released at ", 0), 0u);
    // Parsing succeeds because a step is not checked against a dialog until it is performed; the
    // unknown widget is found there, and the dump says which one was missing.
    ASSERT_TRUE(UserScript::ParseStep("drag 0x78103 20 20 to 0x7dead 1 1", step, error)) << error;
    EXPECT_FALSE(ScriptedDialogUser::PerformStep(fDialog, step));
    EXPECT_NE(HeadlessUser::Get().Dump().find("no widget 0x7dead in the dialog"), std::string::npos);
    // The log was cleared before both steps, so this covers the short press and the refused step
    // together.
    EXPECT_TRUE(DragLog().empty());
}

TEST_F(DragEventHandlerTest, TheDragWordIsKeptUntilReplaced)
{
    InterfacePtr<IFlavorHolder> holder(Widget(kDragSourceWidget), IID_IFLAVORHOLDER);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetDragFlavor(), kNoFlavor);
    // Set twice with different words to show that the second replaces the first and that they are
    // not collected.
    holder->SetDragFlavor(MakeFlavor("PROD"), 0);
    holder->SetDragFlavor(MakeFlavor("TBFs"), 0);
    EXPECT_EQ(holder->GetDragFlavor(), MakeFlavor("TBFs"));
    // The word for what a widget gives is kept apart from the list of what it takes, so setting it
    // must not make the widget a drop target.
    EXPECT_TRUE(holder->GetFlavors().empty()) << "the drag word is no flavour the widget takes";
}

TEST_F(DragEventHandlerTest, LibraryDragSupportAddsNothingOutsideADragOrForAnUnknownAsset)
{
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    // Queried from the same provider as the library service: one boss carries both interfaces.
    InterfacePtr<ILibraryDragSupport> support(provider, IID_ILIBRARYDRAGSUPPORT);
    ASSERT_TRUE(service && support);
    ILibrary* made = nullptr;
    ASSERT_EQ(service->CreateLibrary(File("Parts.indl"), &made), kSuccess);
    InterfacePtr<ILibrary> library(made);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    LibraryAssetID id;
    // A real asset with a valid id, so the first failure below is down to the missing drag and not
    // to the asset.
    ASSERT_EQ(assets->AddAsset(PMString("Box"), {1, 2, 3}, &id), kSuccess);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);

    EXPECT_EQ(support->AddAssetsToDrag(controller, library, {id}), kFailure) << "no drag is under way";
    // An empty list of assets is a failure too, not a success with nothing to do.
    EXPECT_EQ(support->AddAssetsToDrag(controller, library, {}), kFailure);
    // The failed calls must not leave a half-filled drag item behind on the session's controller,
    // where a later drag would find it.
    EXPECT_EQ(controller->GetDragItemIterator().First(), nullptr);
    service->CloseLibrary(library);
}
