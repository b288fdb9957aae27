// Presses and double clicks on the component rows of an opened field: a picture pressed and
// dragged onto a page is dragged as an image, with its word and drag code for the drag's
// length only; a press between components reaches none of them.

#include "ClicksPanelFixture.h"
#include "DndTestPlugIn.h"
#include "ITBUIDragState.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "testing/DocumentBuilder.h"
#include "ui/EventDispatcher.h"

namespace {

class TBUIComponentClicksTest : public ClicksPanelTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {DndTestPlugIn()}; }

    // Presses at the table's view point (x, y), the button held along the global points.
    void PressAndMove(double x, double y, const std::vector<PMPoint>& global) const
    {
        std::vector<HeadlessUser::MouseSample> samples;
        for (const PMPoint& at : global) samples.push_back({at, true});
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(x, y)), 0, 1);
        EventDispatcher::Dispatch(&press);
        HeadlessUser::Get().DropMouseSamples();
    }
    PMPoint Global(double x, double y) const { return fTable->ViewToGlobal(PMPoint(x, y)); }
    PMFlavor Word() const
    {
        InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
        return holder ? holder->GetDragFlavor() : 0;
    }
};

TEST_F(TBUIComponentClicksTest, APressedPictureDragsAsAnImageAndAPressBetweenComponentsReachesNone)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    DocumentManager::Get().SetFrontDocument(document);
    const int32 photo = ColumnLeft(Column("Photo"));
    Click(photo + 5, RowY(0));
    ASSERT_EQ(RowTypes().substr(0, 2), "24");
    fTable->ForceRedraw(nullptr, kTrue);

    DragWatch watch;
    int32 code = -1;
    PMFlavor word = 0;
    int32 starts = 0;
    DragStartHook() = [&] {
        if (starts++) return;
        code = TBUIDragStateAccess::Query()->GetCurrentDragSource();
        word = Word();
    };
    // Left of the picture, in the component row: no component there, no drag.
    PressAndMove(ColumnLeft(Column("Code")) + 30, RowY(1), {Global(ColumnLeft(Column("Code")) + 40, RowY(3))});
    EXPECT_EQ(starts, 0) << "a press between components starts no drag";

    PMPoint onPage;
    ASSERT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(200, 300), onPage));
    PressAndMove(photo + 30, RowY(1), {Global(photo + 40, RowY(1) + 10), onPage});
    EXPECT_GT(starts, 0) << "the pressed picture was dragged";
    EXPECT_EQ(code, ITBUIDragState::kDragPageItems);
    EXPECT_EQ(word, MakeFlavor("TBIm"));
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), ITBUIDragState::kNoDragSource);
    EXPECT_EQ(Word(), kPageItemFlavor) << "after the drag, whatever it carried";
    DragStartHook() = nullptr;
    DocumentManager::Get().CloseDocument(document);
}

TEST_F(TBUIComponentClicksTest, WithOneComponentRowSelectedADoubleClickGoesToItsComponentsWhereverThePointerIs)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    Click(ColumnLeft(Column("Sizes")) + 5, RowY(0));
    ASSERT_EQ(RowTypes().substr(0, 3), "244");
    fModel->SelectRow(1, kFalse);
    const int32 name = Column("Name");
    Do(PointerStep::Kind::kDoubleClick, ColumnRight(name), HeaderY());
    EXPECT_EQ(views->GetNthVisible(static_cast<uint32>(name))->GetWidth(), 100) << "no column fitted";
    // With a record row selected instead, the same double click fits the column.
    fModel->SelectRow(0, kFalse);
    Do(PointerStep::Kind::kDoubleClick, ColumnRight(name), HeaderY());
    EXPECT_NE(views->GetNthVisible(static_cast<uint32>(name))->GetWidth(), 100);
}

}  // namespace
