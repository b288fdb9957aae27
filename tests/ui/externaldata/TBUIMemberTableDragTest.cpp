// The combined data source dialog's data sources table under the pointer: clicks and double
// clicks told to the dialog, and member rows dragged with the flavour 'TBDs' (the header
// row never), with the drag-source code set only while the drag runs.

#include "ITBTableController.h"
#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TableClickLog.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr PluginID kMemberDragTestPluginID{0x7a700};
constexpr RsrcID kMemberDragTestRsrc{613};
// The table gets an ID of the test's own, while the scroll bar below keeps the product's ID.
constexpr WidgetID kMemberDragTestTableID{0x7a702};

const PlugInResources& MemberDragTestResources()
{
    // The lambda runs once, on the first call; later calls return a reference to the same
    // resources.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kMemberDragTestPluginID;
        r.fName = "member drag test";
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x7a701), .fFrame = {0, 0, 556, 200},
                          .fText = "Members"};
        dialog.fChildren = {
            {.fClass = kTBUICombinedDataSourcesTableWidgetBoss, .fID = kMemberDragTestTableID, .fFrame = {0, 0, 540, 200}},
            {.fClass = kVScrollBarWidgetBoss, .fID = kTBUICombinedDataSourcesScrollBarWidgetID,
             .fFrame = {540, 0, 556, 200}},
        };
        r.fViews = {{kMemberDragTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

using MemberDragTestPlugIn = ResourcesOnlyPlugIn<&MemberDragTestResources>;

}  // namespace

class TBUIMemberTableDragTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static so that the pointer handed out stays valid after the function returns.
        static MemberDragTestPlugIn plugIn;
        return {&plugIn};
    }

    // A header row and three members, rows 20 high.
    void OpenTable()
    {
        fDialog = OpenModelessDialog(kMemberDragTestPluginID, kMemberDragTestRsrc);
        // A failed ASSERT leaves only this helper and not the calling test, which is why TearDown
        // checks its pointers before using them.
        ASSERT_TRUE(fDialog);
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = panel->FindWidget(kMemberDragTestTableID);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(fModel);
        // One column of 1000 points is wider than the 540 point frame, so the pointer's fixed x of
        // 50 falls in it for every row.
        fModel->Create(1, 0);
        fModel->SetColumn(PMString(), 1000, 0);
        fModel->SetCellHeight(20);
        // Without a separate header band the rows start at the table's top, and a height divided
        // by 20 gives the row number.
        fModel->SetHeaderHeight(0);
        // The header here is an ordinary row 0 with a flag set. It takes part in selection like
        // the others, so the members are rows 1 to 3.
        auto* header = new TBUIExternalDataPanelTableRow();
        header->SetHeaderRow(kTrue);
        fModel->Append(header);
        for (const char* name : {"Catalogue", "Specs", "Prices"}) {
            auto* row = new TBUIExternalDataPanelTableRow();
            row->SetName(PMString(name));
            fModel->Append(row);
        }
        fSubject = InterfacePtr<ISubject>(fTable, IID_ISUBJECT);
        ASSERT_TRUE(fSubject);
        // Attached once the rows are in place. Clearing the user's record last makes the drag
        // counts start from zero in each test.
        fSubject->AttachObserver(&fLog, IID_ITBUITABLECLICK);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // The log is a member of the fixture, so the subject must let go of it before the fixture
        // is destroyed. The subject's own reference is dropped before the dialog closes.
        if (fSubject) fSubject->DetachObserver(&fLog, IID_ITBUITABLECLICK);
        fSubject.reset();
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }
    void Do(PointerStep::Kind kind, double y, uint32 modifiers = 0)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(50, y);
        step.fTo = PMPoint(50, y + 45);
        step.fModifiers = modifiers;
        ScriptedPointerUser::Run(fTable, {step});
    }
    // A press at `y` and moves away with the button down, then the release.
    void PressAndDrag(double y)
    {
        // Four separate steps, so that the button stays down across both moves. From 65 the
        // pointer goes to 75, then to 105, and is released there without moving again.
        std::vector<PointerStep> steps(4);
        const PointerStep::Kind kinds[] = {PointerStep::Kind::kPress, PointerStep::Kind::kMove,
                                           PointerStep::Kind::kMove, PointerStep::Kind::kRelease};
        const double ys[] = {y, y + 10, y + 40, y + 40};
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].fKind = kinds[i];
            steps[i].fWhere = PMPoint(50, ys[i]);
        }
        ScriptedPointerUser::Run(fTable, steps);
    }
    std::vector<int32> Selected() const
    {
        std::vector<int32> rows;
        // GetRow gives null past the last row, which ends the loop without asking for a row count.
        for (int32 i = 0; TBTableRow* row = fModel->GetRow(i); ++i)
            if (row->IsSelected()) rows.push_back(i);
        return rows;
    }
    // Counts drags since the record was last cleared, which OpenTable does.
    static size_t Drags() { return HeadlessUser::Get().GetRecord(UserEventKind::kDrag).size(); }
    static int32 DragCode() { return TBUIDragStateAccess::Query()->GetCurrentDragSource(); }

    IDialog* fDialog = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ISubject> fSubject;
    TableClickLog fLog;
};

TEST_F(TBUIMemberTableDragTest, ClicksAndDoubleClicksSelectAndTellTheDialog)
{
    OpenTable();
    Do(PointerStep::Kind::kClick, 0);
    EXPECT_TRUE(Selected().empty()) << "the very top edge is outside the rows";
    EXPECT_TRUE(fLog.fHeard.empty());
    // 45 lies in row 2, the member "Specs".
    Do(PointerStep::Kind::kDoubleClick, 45);
    EXPECT_EQ(Selected(), (std::vector<int32>{2}));
    // back() on an empty list is undefined, so the test stops here if nothing was heard.
    ASSERT_FALSE(fLog.fHeard.empty());
    EXPECT_EQ(fLog.fHeard.back(), 0x8cc72u);
    fLog.fHeard.clear();
    Do(PointerStep::Kind::kDoubleClick, 5);
    EXPECT_EQ(Selected(), (std::vector<int32>{0})) << "the header row is selected like any";
    ASSERT_FALSE(fLog.fHeard.empty());
    EXPECT_EQ(fLog.fHeard.back(), 0x8cc72u);
    fLog.fHeard.clear();
    // The right button leaves the selection at row 0, although it is pressed over row 1, and
    // reports nothing.
    Do(PointerStep::Kind::kRightClick, 25);
    EXPECT_EQ(Selected(), (std::vector<int32>{0}));
    EXPECT_TRUE(fLog.fHeard.empty());
    // Covers the whole test: none of the clicks above may have been taken for a drag.
    EXPECT_EQ(Drags(), 0u);
}

TEST_F(TBUIMemberTableDragTest, MemberRowsAreDraggedAsDataSourcesAndTheHeaderRowNever)
{
    OpenTable();
    // The press still selects row 0; only the drag is refused, although the pointer moves 40
    // points with the button down.
    PressAndDrag(5);
    EXPECT_EQ(Selected(), (std::vector<int32>{0}));
    EXPECT_EQ(Drags(), 0u) << "the header row starts no drag";

    // A press on one of several selected members keeps them all and drags.
    fModel->GetRow(0)->SetSelected(kFalse);
    // Set directly on the rows and not by clicks, so the selection under test does not depend on
    // modifier handling.
    fModel->GetRow(1)->SetSelected(kTrue);
    fModel->GetRow(3)->SetSelected(kTrue);
    fLog.fHeard.clear();
    // 65 lies in row 3, one of the two selected rows.
    PressAndDrag(65);
    EXPECT_EQ(Selected(), (std::vector<int32>{1, 3}));
    EXPECT_GT(Drags(), 0u);
    InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
    ASSERT_TRUE(holder);
    // The flavour stays readable on the table's holder after the drag, unlike the drag-source
    // code, which is already back to 0.
    EXPECT_EQ(holder->GetDragFlavor(), MakeFlavor("TBDs"));
    EXPECT_EQ(DragCode(), 0) << "the code lasts as long as the drag";
    // Pressing a row that is already selected is reported too, and once only, however far the
    // pointer then moves.
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc71}));

    // The outline frames each selected row in view, one point wide.
    InterfacePtr<IDragDropSource> source(fTable, IID_IDRAGDROPSOURCE);
    ASSERT_TRUE(source);
    RectRegion outline;
    // Called directly, with no drag running: the outline comes from the current selection, rows 1
    // and 3.
    source->DoMakeDragOutline(PMPoint(), outline);
    EXPECT_FALSE(outline.IsEmpty());
    InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
    PMRect row;
    // Row 1 can stand for both, since the rows are equally large and both lie wholly in the 200
    // point frame.
    ASSERT_TRUE(controller->GetRowRect(1, &row));
    const double w = ToDouble(row.Width());
    const double h = ToDouble(row.Height());
    // The frame lies inside the row, so its area is the row less a rectangle 2 points smaller each
    // way. A row of 100 by 20 would give 2000 - 98 * 18 = 236, doubled for two rows.
    EXPECT_DOUBLE_EQ(outline.GetArea(), 2 * (w * h - (w - 2) * (h - 2))) << "a one-point frame around each";
}

TEST_F(TBUIMemberTableDragTest, AnotherFlavourIsNotTheSourcesToFill)
{
    OpenTable();
    InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
    InterfacePtr<IDragDropSource> source(fTable, IID_IDRAGDROPSOURCE);
    ASSERT_TRUE(holder && source);
    // Puts a flavour other than the table's own on the holder before the source is asked for
    // content.
    holder->SetDragFlavor(MakeFlavor("PROD"), 0);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    ASSERT_TRUE(controller);
    // The return value is kTrue even though nothing is added, so it cannot tell the two cases
    // apart; the missing source handler does.
    EXPECT_EQ(source->DoAddDragContent(controller), kTrue);
    EXPECT_EQ(controller->GetSourceHandler(), nullptr) << "nothing added";
}
