// The panel table's mouse wheel: the precise movement scrolls rows and pixels, a line wheel
// goes 16 steps across, one redraw only when a bar moved, open previews close on every
// turn, and nothing scrolls during a press or while the event queue is drained.

#include "FileSource.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBUITestSprite.h"
#include "UIHostTest.h"
#include "events/TBUITableCellEventHandler.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"

#include <string>

namespace {

using Controller = ITBUITableController;

// SetUp builds a table that overflows both ways and leaves it at its top left corner. The tests
// send turns through Turn() and read the outcome from the model, the horizontal bar and the view's
// redraw count.
class TBUITableCellEventHandlerTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function; the wrapper makes
        // this one stop as well instead of going on without a host.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // 200 records of 12 columns: more than the table shows both down and across.
        std::string csv = "Code";
        // Column 0 is Code, so counting from 1 gives Field1 to Field11 and twelve columns in all.
        for (int c = 1; c < 12; ++c) csv += ",Field" + std::to_string(c);
        csv += "\n";
        for (int r = 0; r < 200; ++r) {
            csv += std::to_string(r);
            for (int c = 1; c < 12; ++c) csv += ",v" + std::to_string(r) + "_" + std::to_string(c);
            csv += "\n";
        }
        fProject = MakeFileSource(fSandbox, "Items", csv);
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        // Without the access interface the model stays null, and the assertion two lines down
        // reports it before anything uses it.
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) fModel->ResizeColumn(c, 150);
        // Painting fills the table; its size is then taken from the control's frame.
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        fController->UpdateScrollBars();
        // The margin of five rows leaves room for the largest move down in these tests, 4 rows, so
        // the end of the table never cuts a move short.
        ASSERT_GT(fModel->GetNumberOfRows(), fModel->GetVisibleRowCount() + 5);
        ASSERT_GT(fModel->GetColumnWidthTotal(), fModel->GetTableWidth());
    }
    void TearDown() override
    {
        // Both flags are static and outlive the test. A test that stops at a fatal assertion with
        // one raised would otherwise block the wheel in the next test.
        TBUITableCellEventHandler::fClickInProgress = 0;
        TBUITableCellEventHandler::fFlushingEvents = 0;
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    InterfacePtr<ICounterControlData> Bar(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> panel(fPanel.get(), IID_IPANELCONTROLDATA);
        return InterfacePtr<ICounterControlData>(panel ? panel->FindWidget(id) : nullptr, IID_ICOUNTERCONTROLDATA);
    }
    int32 HorizontalValue() const { return Bar(Controller::kHorizontalScrollBarID)->GetValue(); }
    int32 HorizontalStep() const { return Bar(Controller::kHorizontalScrollBarID)->GetSmallIncrement(); }

    // One wheel turn over the table; answers whether the handler took it.
    bool16 Turn(const PMPoint& lines, const PMPoint& precise)
    {
        // Each turn gets a new handler, so only the model, the bars and the static flags carry
        // over from one turn to the next.
        TBUITableCellEventHandler handler(fTable);
        HostEvent event = HostEvent::Wheel(fTable->ViewToGlobal(PMPoint(200, 100)), lines, precise);
        return handler.MouseWheel(&event);
    }
    void OpenPreview() const { fModel->AddSprite(new TBUITestSprite(fModel, fController)); }
    int32 Redraws() const { return fTable->GetRedrawCount(); }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};

TEST_F(TBUITableCellEventHandlerTest, PreciseMovementScrollsRowsDownAndUpWithOneRedrawEach)
{
    // SetUp has already redrawn the table, so redraws are counted as a difference from here.
    const int32 before = Redraws();
    // Negative y moves down: -3 takes the top row from 0 to 3.
    EXPECT_TRUE(Turn(PMPoint(0, 0), PMPoint(0, -3)));
    EXPECT_EQ(fModel->GetViewTopRow(), 3);
    EXPECT_EQ(fModel->GetViewLeftPosition(), 0) << "a vertical turn leaves the columns";
    EXPECT_EQ(Redraws(), before + 1);

    // From row 3 the turn goes up 2 rows to row 1; rounding 2.9 to 3 would end at row 0.
    EXPECT_TRUE(Turn(PMPoint(0, 0), PMPoint(0, 2.9)));
    EXPECT_EQ(fModel->GetViewTopRow(), 1) << "2.9 truncated to 2 rows up";
    EXPECT_EQ(Redraws(), before + 2);
}

TEST_F(TBUITableCellEventHandlerTest, ALineAcrossIsSixteenStepsAndBothAxesMoveInOneTurn)
{
    const int32 step = HorizontalStep();
    // With a step of 0 the comparisons with multiples of it would hold even if nothing had
    // scrolled.
    ASSERT_GT(step, 0);
    EXPECT_TRUE(Turn(PMPoint(-1, 0), PMPoint(0, 0)));
    EXPECT_EQ(HorizontalValue(), 16 * step) << "the line form, 16 steps right";
    EXPECT_GT(fModel->GetViewLeftPosition(), 0);
    EXPECT_EQ(fModel->GetViewTopRow(), 0);

    const int32 before = Redraws();
    // Positive x goes left, from 16 steps to 11, while -4 takes the rows from 0 to 4.
    EXPECT_TRUE(Turn(PMPoint(0, 0), PMPoint(5, -4)));
    EXPECT_EQ(HorizontalValue(), 11 * step) << "5 precise steps back left";
    EXPECT_EQ(fModel->GetViewTopRow(), 4);
    EXPECT_EQ(Redraws(), before + 1) << "one redraw for both bars";

    // The precise form wins whenever it moved: the line form is not read then.
    EXPECT_TRUE(Turn(PMPoint(-3, 0), PMPoint(-1, 0)));
    // One precise step from 11 gives 12. Reading the three lines instead would have added 48 steps
    // and given 59.
    EXPECT_EQ(HorizontalValue(), 12 * step);
}

TEST_F(TBUITableCellEventHandlerTest, TurnsThatMoveNothingDoNotRedrawButStillClosePreviews)
{
    struct Case {
        const char* what;
        PMPoint lines;
        PMPoint precise;
    };
    // No case moves the table, so each one starts again from the top left corner. In the first,
    // 0.6 and -0.9 both truncate to 0; in the third, two lines left would be 32 steps but the bar
    // is already at 0.
    const Case cases[] = {
        {"below one step", PMPoint(0, 0), PMPoint(0.6, -0.9)},
        {"up at the top", PMPoint(0, 0), PMPoint(0, 3)},
        {"left at the left end", PMPoint(2, 0), PMPoint(0, 0)},
        {"no movement at all", PMPoint(0, 0), PMPoint(0, 0)},
    };
    for (const Case& c : cases) {
        // The turn of the case before closed its preview, so each case opens its own, and the
        // assertion below makes sure there is one to close.
        OpenPreview();
        ASSERT_EQ(fModel->GetSprites().Length(), 1) << c.what;
        const int32 before = Redraws();
        EXPECT_TRUE(Turn(c.lines, c.precise)) << c.what;
        EXPECT_EQ(Redraws(), before) << c.what;
        EXPECT_EQ(fModel->GetSprites().Length(), 0) << c.what << ": the preview is gone";
        EXPECT_EQ(fModel->GetViewTopRow(), 0) << c.what;
        EXPECT_EQ(fModel->GetViewLeftPosition(), 0) << c.what;
    }
}

TEST_F(TBUITableCellEventHandlerTest, DuringAPressOrWhileEventsAreDrainedTheWheelIsTakenAndNothingScrolls)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            TBUITableCellEventHandler::fClickInProgress = 1;
        else
            TBUITableCellEventHandler::fFlushingEvents = 1;
        const int32 before = Redraws();
        // Both forms point down and right, where the table has room to go, so only the raised flag
        // can keep it still. The turn still answers true.
        EXPECT_TRUE(Turn(PMPoint(-1, -1), PMPoint(-8, -3))) << pass;
        EXPECT_EQ(fModel->GetViewTopRow(), 0) << pass;
        EXPECT_EQ(HorizontalValue(), 0) << pass;
        EXPECT_EQ(Redraws(), before) << pass;
        // Both flags are cleared inside the loop, so the second pass tests the other flag alone
        // and the turn after the loop runs with neither.
        TBUITableCellEventHandler::fClickInProgress = 0;
        TBUITableCellEventHandler::fFlushingEvents = 0;
    }
    EXPECT_TRUE(Turn(PMPoint(0, 0), PMPoint(0, -3)));
    EXPECT_EQ(fModel->GetViewTopRow(), 3) << "after the press the wheel scrolls again";
}

TEST_F(TBUITableCellEventHandlerTest, WithoutAnEventOrAControllerNothingIsTaken)
{
    TBUITableCellEventHandler handler(fTable);
    EXPECT_FALSE(handler.MouseWheel(nullptr));
    EXPECT_EQ(fModel->GetViewTopRow(), 0);

    // The quick-search box carries no table controller.
    InterfacePtr<IPanelControlData> panel(fPanel.get(), IID_IPANELCONTROLDATA);
    IControlView* box = panel->FindWidget(WidgetID(0xe54b2));
    ASSERT_TRUE(box);
    TBUITableCellEventHandler elsewhere(box);
    // The event itself is a valid turn of three rows, so the refusal comes from the view it is
    // sent to. A turn that merely moves nothing is still answered with true.
    HostEvent event = HostEvent::Wheel(PMPoint(10, 10), PMPoint(0, 0), PMPoint(0, -3));
    EXPECT_FALSE(elsewhere.MouseWheel(&event));
}

}  // namespace
