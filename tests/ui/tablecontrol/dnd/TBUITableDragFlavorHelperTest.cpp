// Products dragged out of a panel onto a page item: which item of its hierarchy is filled
// for how many products, which drags the helper takes, and the drop that queues the filling.

#include "ITBUIDragState.h"
#include "TBUITableDragFlavorHelper.h"
#include "TwoPanelsFixture.h"
#include "commands/CmdUtils.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/DrawingIDs.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IDragDropTargetFlavorHelper.h"
#include "TBUIID.h"
#include "drawing/IPMDataObject.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"

namespace {

class TBUITableDragFlavorHelperTest : public TwoPanelsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TwoPanelsTest::SetUp());
        // Three groups of two frames each, grouped once more: Outer holds A, B and C.
        DocumentBuilder builder;
        builder.Pages(1);
        for (int32 g = 0; g < 3; ++g)
            for (int32 f = 0; f < 2; ++f) {
                const double left = 36 + g * 150 + f * 70;
                builder.TextFrame(0, PMRect(left, 36, left + 60, 86), "Card");
            }
        builder.TextFrame(0, PMRect(36, 300, 136, 350), "Alone");
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        DocumentManager::Get().SetFrontDocument(fDocument);
        UIDList groups(fDocument.GetDataBase());
        for (int32 g = 0; g < 3; ++g) {
            UIDList pair(builder.GetFrame(2 * g));
            pair.Append(builder.GetFrame(2 * g + 1).GetUID());
            groups.Append(Group(pair).GetUID());
        }
        fFirstFrame = builder.GetFrame(0);
        fInner = UIDRef(fDocument.GetDataBase(), groups[0]);
        fOuter = Group(groups);
        fAlone = builder.GetFrame(6);
    }
    static UIDRef Group(const UIDList& members)
    {
        InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
        EXPECT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
        return group->GetItemList()->GetRef(0);
    }
    // The point (pasteboard) of page 1 at (x, y).
    static PMPoint OnPage(double x, double y)
    {
        PMPoint at;
        EXPECT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(x, y), at));
        return at;
    }
    // The panel's first row dragged as products onto page 1 at (x, y), the row drag's flag
    // raised as the table's press raises it.
    IDragDropController::DragResult DragProductsTo(double x, double y)
    {
        const TBUIRowDragScope rows;
        fFirst.fModel->SelectRow(0, kFalse);
        InterfacePtr<IFlavorHolder>(fFirst.fTable, IID_IFLAVORHOLDER)->SetDragFlavor(MakeFlavor("PROD"), 0);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        return controller->RunDrag(fFirst.fTable, fFirst.fTable->ViewToGlobal(PMPoint(60, RowY(fFirst, 0))), "panel",
                                   layout, OnPage(x, y), "page 1");
    }

    UIDRef fDocument;
    UIDRef fFirstFrame;
    UIDRef fInner;
    UIDRef fOuter;
    UIDRef fAlone;
};

}  // namespace

TEST_F(TBUITableDragFlavorHelperTest, TheItemFilledMatchesTheNumberOfProductsUpTheHierarchy)
{
    // Three products onto a card: the group holding three groups.
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(3, fFirstFrame), fOuter);
    // Two: the card's own group of two.
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(2, fFirstFrame), fInner);
    // One: the first item upwards without frame or group children, the card itself.
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(1, fFirstFrame), fFirstFrame);
    // Five: no count matches; the largest count less five is Outer's (3 - 5).
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(5, fFirstFrame), fOuter);
    // A frame without a hierarchy above it of frames or groups is filled itself.
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(3, fAlone), fAlone);
    // A frame's content stands for its frame.
    InterfacePtr<IHierarchy> frame(fAlone, IID_IHIERARCHY);
    ASSERT_GT(frame->GetChildCount(), 0);
    const UIDRef content(fAlone.GetDataBase(), frame->GetChildUID(0));
    EXPECT_EQ(TBUITableDragFlavorHelper::FindItemToPopulate(1, content), fAlone);
}

TEST_F(TBUITableDragFlavorHelperTest, ProductsFromATableOntoAnItemAreTakenAndElsewhereLeftToThePage)
{
    // Onto a card: the helper takes the drop and queues the filling.
    EXPECT_EQ(DragProductsTo(50, 50), IDragDropController::DragResult::kDropped)
        << Joined(RecordLines(UserEventKind::kDrag));
    HeadlessUser::Get().ClearRecord();
    fHost->RunIdle();
    EXPECT_NE(HeadlessUser::Get().Dump().find("\"Populating the versions\""), std::string::npos)
        << "the filling runs at idle: " << HeadlessUser::Get().Dump();
    // Where no item lies no helper takes products: the page refuses them.
    EXPECT_EQ(DragProductsTo(400, 600), IDragDropController::DragResult::kRefused);

    // A drag from anything but a table is not the helper's.
    InterfacePtr<IDragDropTargetFlavorHelper> helper(static_cast<IDragDropTargetFlavorHelper*>(
        CreateObject(kTBUITableDragFlavorHelperBoss, IID_IDRAGDROPTARGETFLAVORHELPER)));
    ASSERT_TRUE(helper);
    InterfacePtr<IPMDataObject> item(static_cast<IPMDataObject*>(CreateObject(kPMDataObjectBoss, IID_IPMDATAOBJECT)));
    item->PromiseFlavor(MakeFlavor("PROD"), 0);
    DataObjectIterator items({item.get()});
    InterfacePtr<IPMUnknown> layoutBoss(DrawingUtils::QueryLayoutSelectionDragSource());
    InterfacePtr<IDragDropSource> layoutSource(layoutBoss, IID_IDRAGDROPSOURCE);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    EXPECT_FALSE(helper->CouldAcceptTypes(nullptr, &items, layoutSource, controller).CanDrop());
}
