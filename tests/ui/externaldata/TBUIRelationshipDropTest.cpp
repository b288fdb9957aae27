// Member data sources dropped on the relationships table: the host's drag calls the table's
// drop target, which accepts only the data sources table's drags, follows the pointer (and
// scrolls at the lower edge) and joins the one selected member below the row under it.

#include "../tablecontrol/DrawLines.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "TableClickLog.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "drawing/DragDropTypes.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/UserScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr PluginID kRelationshipDropTestPluginID{0x7a800};
constexpr RsrcID kRelationshipDropTestRsrc{614};
// The scripted drag steps further down spell this ID as the text 0x7a802, so a change here has to
// be made in those strings as well.
constexpr WidgetID kRelationshipDropMembersID{0x7a802};
constexpr WidgetID kRelationshipDropOthersID{0x7a803};

// Built once, on the first call, and kept for the whole run. The three tables are stacked 100 high
// each, with the relationships table from y 200 to 300. The drawing test's expected coordinates
// derive from that position, so moving a frame means recomputing them.
const PlugInResources& RelationshipDropTestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kRelationshipDropTestPluginID;
        r.fName = "relationship drop test";
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x7a801), .fFrame = {0, 0, 316, 400},
                          .fText = "Drop"};
        dialog.fChildren = {
            {.fClass = kTBUICombinedDataSourcesTableWidgetBoss, .fID = kRelationshipDropMembersID,
             .fFrame = {0, 0, 300, 100}},
            {.fClass = kTBUIJoinConditionsTableWidgetBoss, .fID = kRelationshipDropOthersID,
             .fFrame = {0, 100, 300, 200}},
            {.fClass = kTBUICombinedRelationshipsTableWidgetBoss, .fID = kTBUICombinedRelationshipsTableWidgetID,
             .fFrame = {0, 200, 300, 300}},
            {.fClass = kVScrollBarWidgetBoss, .fID = kTBUICombinedRelationshipsScrollBarWidgetID,
             .fFrame = {300, 200, 316, 300}},
        };
        r.fViews = {{kRelationshipDropTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

using RelationshipDropTestPlugIn = ResourcesOnlyPlugIn<&RelationshipDropTestResources>;

}  // namespace

class TBUIRelationshipDropTest : public UIHostTest {
protected:
    // The plug-in is a function-local static because the vector carries only its address, which
    // has to stay valid after this call returns.
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static RelationshipDropTestPlugIn plugIn;
        return {&plugIn};
    }

    // Members Catalogue, Specs, Prices (Specs selected, its drag flavour set) and `rows`
    // relationship rows R0.. at depth 0, 20 high each.
    void Open(int32 rows)
    {
        fDialog = OpenModelessDialog(kRelationshipDropTestPluginID, kRelationshipDropTestRsrc);
        ASSERT_TRUE(fDialog);
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fMembers = panel->FindWidget(kRelationshipDropMembersID);
        fTable = panel->FindWidget(kTBUICombinedRelationshipsTableWidgetID);
        fMemberModel = InterfacePtr<ITBTableController>(fMembers, IID_ITBTABLECONTROLLER);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        fTarget = InterfacePtr<IDragDropTarget>(fTable, IID_IDRAGDROPTARGET);
        ASSERT_TRUE(fMemberModel && fModel && fController && fTarget);
        // One wide column, rows of 20 and no header keep the arithmetic simple in both tables:
        // with nothing scrolled, row i covers y 20*i up to 20*i + 20. A y of 2 * 20 + 5 = 45 is
        // therefore row 2, and the 100 high frame shows five rows.
        for (ITBTableController* model : {fMemberModel.get(), fModel.get()}) {
            model->Create(1, 0);
            model->SetColumn(PMString(), 1000, 0);
            model->SetCellHeight(20);
            model->SetHeaderHeight(0);
        }
        fModel->SetClassIDs(0, 0, kTBUICombinedRelationshipsScrollBarWidgetID.Get());
        for (const char* name : {"Catalogue", "Specs", "Prices"}) {
            auto* row = new TBUIExternalDataPanelTableRow();
            row->SetName(PMString(name));
            // The prefix is the name plus a dot. The drop is expected to carry it over, so the row
            // joined for Specs has the field prefix "Specs." too.
            row->SetFieldPrefix(PMString((std::string(name) + ".").c_str()));
            fMemberModel->Append(row);
        }
        // Row 1 is Specs, the member that a drop joins unless a test changes this selection.
        fMemberModel->GetRow(1)->SetSelected(kTrue);
        InterfacePtr<IFlavorHolder> holder(fMembers, IID_IFLAVORHOLDER);
        holder->SetDragFlavor(MakeFlavor("TBDs"), 0);
        for (int32 i = 0; i < rows; ++i) {
            auto* row = new TBUIRelationshipTableRow();
            row->SetDataSourceName(PMString(("R" + std::to_string(i)).c_str()));
            fModel->Append(row);
        }
        // Done once all rows are in, so the scroll range can reflect the final count: 8 rows need
        // 160 of height where the frame has 100, which leaves three rows to scroll.
        fController->FitToFrame();
        fController->UpdateScrollBars();
        fSubject = InterfacePtr<ISubject>(fTable, IID_ISUBJECT);
        // Attached last, so the log holds only what the test's own actions cause and nothing from
        // filling the table.
        fSubject->AttachObserver(&fLog, IID_ITBUITABLECLICK);
    }
    void TearDown() override
    {
        // The observer is a member of this fixture, so it is detached while the table still
        // exists, and the subject is let go before the dialog closes. The null checks cover an
        // Open that stopped at one of its assertions.
        if (fSubject) fSubject->DetachObserver(&fLog, IID_ITBUITABLECLICK);
        fSubject.reset();
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }

    // Asks the drop target with nothing but the source interface of the given widget; the other
    // two arguments stay null. The answer can therefore depend only on what that source reports,
    // such as its flavour.
    bool Accepts(IControlView* from) const
    {
        InterfacePtr<IDragDropSource> source(from, IID_IDRAGDROPSOURCE);
        return fTarget->CouldAcceptTypes(nullptr, source.get(), nullptr).CanDrop();
    }
    // The pointer over the relationships table at its view's y.
    void Within(double y) { fTarget->DoDragWithin(fTable->ViewToGlobal(PMPoint(50, y))); }
    // Neither argument says where or what to drop: the point is a default one and there is no drag
    // data. The place comes from the last Within, and the member from the selection in the source
    // table, so a test sets up both before calling this.
    ErrorCode Drop() { return fTarget->ProcessDragDropCommand(nullptr, PMPoint(), DragDropTargetResponse{}); }
    TBUIRelationshipTableRow* Row(int32 index) const
    {
        // Gives null past the last row as well, since a dynamic_cast of null is null. Names relies
        // on that to end its loop.
        return dynamic_cast<TBUIRelationshipTableRow*>(fModel->GetRow(index));
    }
    std::vector<std::string> Names() const
    {
        // Each entry is name:depth in table order, so one comparison checks position and tree
        // level together. "Specs:1" is a row one level below a top-level row.
        std::vector<std::string> names;
        for (int32 i = 0; Row(i); ++i)
            names.push_back(Row(i)->GetDataSourceName().GetUTF8String() + ":" + std::to_string(Row(i)->GetDepth()));
        return names;
    }
    std::vector<int32> Selected() const
    {
        std::vector<int32> rows;
        for (int32 i = 0; TBTableRow* row = fModel->GetRow(i); ++i)
            if (row->IsSelected()) rows.push_back(i);
        return rows;
    }

    IDialog* fDialog = nullptr;
    IControlView* fMembers = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fMemberModel;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IDragDropTarget> fTarget;
    InterfacePtr<ISubject> fSubject;
    TableClickLog fLog;
};

TEST_F(TBUIRelationshipDropTest, AMemberDroppedOnARowJoinsBelowItAsItsChild)
{
    Open(4);
    ASSERT_TRUE(Accepts(fMembers));
    fTarget->DoDragEnter(PMPoint());
    // y 45 lies in R2, which covers 40 to 60. The new row goes in at index 3, between R2 and R3,
    // one level deeper than R2.
    Within(2 * 20 + 5);
    ASSERT_EQ(Drop(), kSuccess);
    EXPECT_EQ(Names(), (std::vector<std::string>{"R0:0", "R1:0", "R2:0", "Specs:1", "R3:0"}));
    // The relation is kept on both sides: the child names its parent's ID and the parent lists the
    // child's. The link IDs are a separate pair and are checked on their own.
    EXPECT_EQ(Row(3)->GetParentID(), Row(2)->GetID());
    EXPECT_EQ(Row(2)->GetChildIDs(), (std::vector<int32>{Row(3)->GetID()}));
    EXPECT_EQ(Row(3)->GetLinkParentID(), Row(2)->GetLinkID());
    EXPECT_EQ(Row(3)->GetFieldPrefix().GetUTF8String(), "Specs.");
    EXPECT_EQ(Selected(), (std::vector<int32>{3})) << "the new row alone";
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc72})) << "the dialog opens its conditions";

    // On the last row: appended as its child; below the rows: a top-level row.
    Within(4 * 20 + 5);
    ASSERT_EQ(Drop(), kSuccess);
    EXPECT_EQ(Names().back(), "Specs:1");
    EXPECT_EQ(Row(5)->GetParentID(), Row(4)->GetID());
    fTarget->DoDragLeave();
    fTarget->DoDragEnter(PMPoint());
    // Six rows end at y 120, so y 125 has no row under it.
    Within(6 * 20 + 5);
    // A selected row in the relationships table must not become the parent: the drop goes by the
    // pointer alone, and the new row still lands at depth 0 with -1 as its link parent.
    fModel->GetRow(0)->SetSelected(kTrue);
    ASSERT_EQ(Drop(), kSuccess);
    EXPECT_EQ(Names().back(), "Specs:0");
    EXPECT_EQ(Row(6)->GetLinkParentID(), -1);
}

TEST_F(TBUIRelationshipDropTest, AnEmptyTableTakesATopLevelRowAndSeveralOrNoMembersNothing)
{
    Open(0);
    ASSERT_TRUE(Accepts(fMembers));
    Within(5);
    ASSERT_EQ(Drop(), kSuccess);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Specs:0"}));

    // Specs is still selected from Open, so this makes two selected members. The pointer has not
    // moved since the successful drop, which leaves the selection as the only reason for the
    // refusal.
    fMemberModel->GetRow(2)->SetSelected(kTrue);
    // Forgets the notification of the first drop, so the final check speaks for the two refused
    // drops only.
    fLog.fHeard.clear();
    EXPECT_EQ(Drop(), kFailure);
    fMemberModel->GetRow(1)->SetSelected(kFalse);
    fMemberModel->GetRow(2)->SetSelected(kFalse);
    EXPECT_EQ(Drop(), kFailure);
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_TRUE(fLog.fHeard.empty());
}

TEST_F(TBUIRelationshipDropTest, DragsOfAnotherFlavourAreRefused)
{
    Open(2);
    InterfacePtr<IFlavorHolder> holder(fMembers, IID_IFLAVORHOLDER);
    // The same table with the same selection is refused once its flavour differs and accepted when
    // it is set back, so the flavour decides and not the widget.
    holder->SetDragFlavor(MakeFlavor("PROD"), 0);
    EXPECT_FALSE(Accepts(fMembers));
    holder->SetDragFlavor(MakeFlavor("TBDs"), 0);
    EXPECT_TRUE(Accepts(fMembers));
    InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    EXPECT_FALSE(Accepts(panel->FindWidget(kRelationshipDropOthersID))) << "a table that starts no such drag";
}

TEST_F(TBUIRelationshipDropTest, TheLowestPointsScrollARowPerMoveAndTheDropAppendsAtTheTop)
{
    Open(8);
    ASSERT_TRUE(Accepts(fMembers));
    ASSERT_EQ(fModel->GetViewTopRow(), 0);
    // Each call is one pointer move, and each move this close to the foot of the 100 high view
    // scrolls by a single row: the top row goes from 0 to 1, then to 2.
    Within(97);
    EXPECT_EQ(fModel->GetViewTopRow(), 1);
    Within(98);
    EXPECT_EQ(fModel->GetViewTopRow(), 2);
    // With row 2 at the top, y 98 would be over row 2 + 4 = 6. At the lower edge that row is not
    // taken as the parent; the member is appended after the last row at depth 0.
    ASSERT_EQ(Drop(), kSuccess);
    EXPECT_EQ(Names().back(), "Specs:0") << "appended at the top level";
    EXPECT_EQ(Names().size(), 9u);
}

// What the table draws while a member is dragged over it: the drop zone's outline, the row the
// member would join darkened, at the lower edge the end bar instead; within the row nothing is
// drawn again, and leaving takes every marker away.
TEST_F(TBUIRelationshipDropTest, TheMarkersDrawnAreTheZoneTheJoiningRowAndAtTheLowerEdgeTheEndBar)
{
    Open(8);
    // Window coordinates for a table whose frame starts at y 200. The zone is the 300 by 100 frame
    // inset by 1.5 on every side, hence 297 by 97. Row 2 starts at 200 + 40, drawn one point lower
    // at 241. The end bar runs from 291 to 299, just above the foot at 300.
    const std::string zone = "rectpath 1.5 201.5 297 97";
    const std::string row2 = "fillrect 0 241 301 20";
    const std::string endBar = "fillrect 4 291 287 8";
    fTarget->DoDragEnter(PMPoint());
    // Read after the drag has entered, so a redraw caused by entering is not counted against the
    // move.
    int32 before = fTable->GetRedrawCount();
    Within(2 * 20 + 5);
    EXPECT_EQ(fTable->GetRedrawCount(), before + 1);
    std::vector<std::string> lines = DrawLines(UIDumper::DumpWindows());
    EXPECT_TRUE(Has(lines, zone));
    EXPECT_TRUE(Has(lines, row2)) << "row 2 darkened";
    EXPECT_TRUE(Has(lines, "opacity 0.5"));
    EXPECT_FALSE(Has(lines, endBar));

    before = fTable->GetRedrawCount();
    // y 53 is still inside row 2, which ends at 60.
    Within(2 * 20 + 13);
    EXPECT_EQ(fTable->GetRedrawCount(), before) << "the same row: no new marker";

    Within(97);
    EXPECT_EQ(fModel->GetViewTopRow(), 1);
    lines = DrawLines(UIDumper::DumpWindows());
    EXPECT_TRUE(Has(lines, endBar)) << "the end bar at the table's foot";
    EXPECT_TRUE(Has(lines, zone));
    EXPECT_FALSE(Has(lines, row2));

    fTarget->DoDragLeave();
    lines = DrawLines(UIDumper::DumpWindows());
    // The darkened row is looked for by its opacity here, not by its rectangle, so it would be
    // found on whichever row it had been left.
    EXPECT_FALSE(Has(lines, zone) || Has(lines, endBar) || Has(lines, "opacity 0.5"));
}

// A dialog line's drag step from the data sources table onto the relationships table: the
// member's press starts the table's own drag, released over R1 it joins below R1. With option
// held the press adds the range to the selection, and two members join nowhere.
TEST_F(TBUIRelationshipDropTest, ADialogsDragStepJoinsTheSelectedMemberWhereItIsReleased)
{
    Open(2);
    HeadlessUser::Get().ClearRecord();
    DialogStep step;
    std::string error;
    // The points are local to each table: y 25 is Specs among the members and R1 among the
    // relationships, both being row 1.
    ASSERT_TRUE(UserScript::ParseStep("drag 0x7a802 50 25 to 0xa42ad 50 25", step, error)) << error;
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, step)) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Names(), (std::vector<std::string>{"R0:0", "R1:0", "Specs:1"})) << HeadlessUser::Get().Dump();
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc72}));
    const auto drags = HeadlessUser::Get().GetRecord(UserEventKind::kDrag);
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags.back().ToString(), "drag end dropped");

    HeadlessUser::Get().ClearRecord();
    // The press at y 45 is on Prices, row 2. Specs at row 1 is still selected, so the range takes
    // in both, and the release over R0 at y 5 has to leave the three rows as they are.
    ASSERT_TRUE(UserScript::ParseStep("drag 0x7a802 50 45 to 0xa42ad 50 5 alt", step, error)) << error;
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, step));
    EXPECT_TRUE(fMemberModel->GetRow(1)->IsSelected() && fMemberModel->GetRow(2)->IsSelected())
        << "option adds the range up to Prices";
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kDrag).back().ToString(), "drag end not dropped")
        << "two members: the drop refused";
    EXPECT_EQ(Names().size(), 3u);
}
