// The mouse over the record panel's table: the divider's drag and cursor, the pick of one
// image in a picture field's strips, the drags of a field and of an image with the drag's
// code and flavour, the context menu's context, the tip and the panel view's limits.

#include "DndTestPlugIn.h"
#include "ITBUIDragState.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "RecordPanelViewFixture.h"
#include "TBUIFieldReference.h"
#include "TBUIRecordPanelCursorProvider.h"
#include "TBUIRecordPanelEventHander.h"
#include "base/IDFile.h"
#include "drawing/IFlavorHolder.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/EventDispatcher.h"
#include "ui/ICursorProvider.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITip.h"
#include "ui/IWindow.h"
#include "ui/PendingEvents.h"
#include "user/HeadlessUser.h"

namespace {
namespace recordpanelmouse {

class TBUIRecordPanelMouseTest : public RecordPanelViewFixture {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {DndTestPlugIn()}; }

    PMPoint Global(double x, double y) const { return fTable->ViewToGlobal(PMPoint(x, y)); }
    // A left press at (x, y) of the table while the mouse then passes `path` and comes up.
    void PressAlong(double x, double y, const std::vector<PMPoint>& path, IEvent::EventType type = IEvent::kLButtonDn)
    {
        std::vector<HeadlessUser::MouseSample> samples;
        for (const PMPoint& at : path) samples.push_back({Global(ToDouble(at.X()), ToDouble(at.Y())), true});
        HeadlessUser::Get().DropMouseSamples();
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = HostEvent::Mouse(type, Global(x, y), 0, type == IEvent::kButtonDblClk ? 2 : 1);
        InterfacePtr<IEventHandler> handler(fTable, IID_IEVENTHANDLER);
        ASSERT_TRUE(handler);
        if (type == IEvent::kRButtonDn)
            handler->RButtonDn(&press);
        else if (type == IEvent::kButtonDblClk)
            handler->ButtonDblClk(&press);
        else
            handler->LButtonDn(&press);
        HeadlessUser::Get().DropMouseSamples();
    }
    int32 CursorAt(double x) const
    {
        InterfacePtr<ICursorProvider> cursor(fTable, IID_ICURSORPROVIDER);
        return cursor->GetCursor(fTable, Global(x, 5), 0).fCursorID;
    }
    std::string SelectedRows() const
    {
        std::string rows;
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
            if (fModel->GetRow(i)->IsSelected()) rows += std::to_string(i) + " ";
        return rows;
    }
    // A picture field's row and its image rows: `images` images, `perLine` to a strip.
    void ShowPictures(int32 images, int32 perLine)
    {
        ClearRows();
        AddFieldRow(0, "Notes");
        const int32 lines = TBUIRecordPanelLayout::GetImageStrip().fLinesPerStrip * ((images + perLine - 1) / perLine);
        TBUIRecordPanelImageRow* first = nullptr;
        for (int32 i = 0; i < lines; ++i) {
            auto* row = new TBUIRecordPanelImageRow(fProject, Record(0), Field(0, "Notes"),
                                                    Field(0, "Notes")->GetFieldDefinition(), i, perLine, lines);
            if (!first) {
                first = row;
                for (int32 k = 0; k < images; ++k)
                    row->AddImageFile(IDFile(fSandbox / ("image" + std::to_string(k) + ".png")));
            } else {
                row->SetFirstImageRow(first);
            }
            fModel->Append(row);
        }
        Paint();
    }
};

TEST_F(TBUIRecordPanelMouseTest, TheDividerFollowsTheMouseWithinItsLimitsAndTheCursorFollowsIt)
{
    ShowRecord(0);
    EXPECT_EQ(CursorAt(126), TBUIRecordPanelCursorProvider::kResizeCursor.fCursorID);
    EXPECT_EQ(CursorAt(114), TBUIRecordPanelCursorProvider::kResizeCursor.fCursorID);
    EXPECT_EQ(CursorAt(127), 0);
    // A key typed during the drag waits for its end, then reaches the search box.
    InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
    IControlView* box = widgets->FindWidget(kTBUIRecordPanelSearchWidgetID);
    ASSERT_TRUE(box);
    InterfacePtr<IWindow> window(EventDispatcher::GetKeyWindow(), IID_IWINDOW);
    ASSERT_TRUE(window && window->SetKeyFocus(box));
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, Global(5, 5)));
    PendingEvents::Post(HostEvent::Key(IEvent::kKeyDown, VirtualKey('x')));
    PressAlong(121, 5, {PMPoint(80, 5), PMPoint(-900, 5)});
    EXPECT_EQ(gRecordPanelNameWidth, 50);
    EXPECT_EQ(PendingEvents::Count(), 0);
    InterfacePtr<ITextControlData> typed(box, IID_ITEXTCONTROLDATA);
    EXPECT_EQ(typed->GetString(), PMString("x"));
    PressAlong(50, 5, {PMPoint(90, 5), PMPoint(2500, 5)});
    EXPECT_EQ(gRecordPanelNameWidth, 500);
    EXPECT_EQ(CursorAt(500), TBUIRecordPanelCursorProvider::kResizeCursor.fCursorID) << "the cursor follows";
    EXPECT_TRUE(SelectedRows().empty()) << "a divider drag selects nothing";

    // A press at 7 points is a row click; a press that does not drag moves nothing.
    gRecordPanelNameWidth = 120;
    PressAlong(127, 5, {PMPoint(60, 5)});
    EXPECT_EQ(gRecordPanelNameWidth, 120);
    EXPECT_EQ(SelectedRows(), "0 ");
    PressAlong(120, 21, {});
    EXPECT_EQ(gRecordPanelNameWidth, 120);
}

TEST_F(TBUIRecordPanelMouseTest, APreviewOfAStripIsPickedAsItsImageAndThePictureFieldGoesWhole)
{
    gRecordPanelNameWidth = 50;
    ShowPictures(7, 3);
    // The third preview of the second strip: line 5 of the images, row 6 of the table.
    PressAlong(50 + 2 * 80 + 10, 6 * 16 + 4, {});
    InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
    TBUIFieldReference reference;
    controller->GetClickedField(reference);
    EXPECT_EQ(reference.GetTabularKey(), PMString("GETIMAGE(6)"));
    EXPECT_EQ(SelectedRows(), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 ") << "three strips of five lines";

    // The picture field's own row: all of it, without an image.
    controller->SetClickedField(TBUIFieldReference());
    PressAlong(200, 4, {});
    controller->GetClickedField(reference);
    EXPECT_EQ(reference.GetTabularKey(), PMString());
    EXPECT_EQ(reference.GetField(), Field(0, "Notes"));
    EXPECT_EQ(SelectedRows(), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 ") << "three strips of five lines";
}

TEST_F(TBUIRecordPanelMouseTest, AFieldIsDraggedWithItsCodeAndTheCodeAndFieldGoAfterwards)
{
    ShowRecord(0);
    InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
    DragWatch watch;
    int32 code = -1;
    PMFlavor flavour = 0;
    const ITBField* dragged = nullptr;
    DragStartHook() = [&] {
        auto state = TBUIDragStateAccess::Query();
        if (code != -1) return;
        code = state->GetCurrentDragSource();
        flavour = holder->GetDragFlavor();
        const TBUIDraggedField* field = state->GetCurrentDraggedField();
        dragged = field && field->fReference ? field->fReference->GetField() : nullptr;
    };
    // Dropped nowhere: the drag fails, and still nothing is left behind.
    PressAlong(200, 16 + 4, {PMPoint(200, 40), PMPoint(260, 80)});
    DragStartHook() = nullptr;
    EXPECT_EQ(code, ITBUIDragState::kDragRecordPanelField);
    EXPECT_EQ(flavour, MakeFlavor("TBFs"));
    EXPECT_EQ(dragged, Field(0, "Name"));
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDraggedField(), nullptr);

    // An image: its own flavour and code, then the widget drags page items again.
    ShowPictures(3, 3);
    code = -1;
    DragStartHook() = [&] {
        if (code != -1) return;
        code = TBUIDragStateAccess::Query()->GetCurrentDragSource();
        flavour = holder->GetDragFlavor();
    };
    PressAlong(130, 16 + 4, {PMPoint(140, 60), PMPoint(200, 90)});
    DragStartHook() = nullptr;
    EXPECT_EQ(code, ITBUIDragState::kDragPageItems);
    EXPECT_EQ(flavour, MakeFlavor("TBIm"));
    EXPECT_EQ(holder->GetDragFlavor(), kPageItemFlavor);
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
}

TEST_F(TBUIRecordPanelMouseTest, ARightClickSelectsTheFieldAndFillsTheMenusContext)
{
    ShowRecord(0);
    HeadlessUser::Get().ClearRecord();
    PressAlong(200, 2 * 16 + 4, {}, IEvent::kRButtonDn);
    EXPECT_EQ(SelectedRows(), "2 ");
    InterfacePtr<ITBUIRightMouseMenuContext> context(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetProject(), fProject.get());
    EXPECT_EQ(context->GetRecord(), Record(0));
    EXPECT_EQ(context->GetField(), Field(0, "Price"));
    EXPECT_EQ(context->GetFieldDefinition(), Definition("Price"));
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(context->GetFieldDefinitionList(), definitions.get());
    EXPECT_EQ(context->GetViewRef(), UIDRef());
    bool shown = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenu))
        if (event.fAction == "show" && event.fText == PMString("TBUIRightClickPanelMenu")) shown = true;
    EXPECT_TRUE(shown);

    // The context holds what it names: the rows going and the data source closing leave
    // nothing freed under it (the sanitizer build reads them).
    ClearRows();
    fProject.reset();
    EXPECT_TRUE(context->GetField() != nullptr);
    EXPECT_FALSE(context->GetField()->GetFormattedContent().IsEmpty());
    context->Reset();
}

TEST_F(TBUIRecordPanelMouseTest, TheTipShowsTheWholeNameAndValueAndNothingBelowTheRows)
{
    ShowRecord(0);
    PMString longText(std::string(300, 'n'));
    longText.Append("END");
    Field(0, "Notes")->SetFormattedContentAsOK(longText);
    InterfacePtr<ITip> tip(fTable, IID_ITIP);
    ASSERT_TRUE(tip);
    const PMPoint window = fTable->GetBBox().LeftTop();
    EXPECT_EQ(tip->GetTipText(PMPoint(window.X() + 30, window.Y() + 16 + 3)), PMString("Name"));
    EXPECT_EQ(tip->GetTipText(PMPoint(window.X() + 200, window.Y() + 3 * 16 + 3)), longText);
    EXPECT_EQ(tip->GetTipText(PMPoint(window.X() + 200, window.Y() + 9 * 16 + 3)), PMString()) << "below the rows";
}

TEST_F(TBUIRecordPanelMouseTest, TheHostedWidgetHandlerSelectsTheRowUnderAClickAlone)
{
    ShowRecord(0);
    TBUIRecordPanelEventHander handler(fTable);
    fModel->GetRow(0)->SetSelected(1);
    HostEvent click = HostEvent::Mouse(IEvent::kButtonDblClk, Global(200, 2 * 16 + 4), 0, 2);
    EXPECT_TRUE(handler.ButtonDblClk(&click));
    EXPECT_EQ(SelectedRows(), "2 ");
    // Below the last row the selection goes and nothing else is chosen; the top edge is the
    // header's, where nothing changes.
    HostEvent below = HostEvent::Mouse(IEvent::kLButtonDn, Global(200, 10 * 16 + 4));
    EXPECT_TRUE(handler.LButtonDn(&below));
    EXPECT_EQ(SelectedRows(), "");
    fModel->GetRow(1)->SetSelected(1);
    HostEvent top = HostEvent::Mouse(IEvent::kLButtonDn, Global(200, 0));
    EXPECT_TRUE(handler.LButtonDn(&top));
    EXPECT_EQ(SelectedRows(), "1 ");
}

TEST_F(TBUIRecordPanelMouseTest, ThePanelKeepsItsLimitsAndItsTableShowsWholeRows)
{
    fModel->SetCellHeight(20);
    fModel->SetHeaderHeight(20);
    const PMPoint small = fPanel->ConstrainDimensions(PMPoint(200, 100));
    EXPECT_EQ(small.X(), PMReal(300));
    EXPECT_EQ(fModel->GetCellHeight(), 16);
    EXPECT_EQ(fModel->GetHeaderHeight(), 0);
    const PMReal above = fTable->GetFrame().Top() + fPanel->GetFrame().Top();
    const double rows = ToDouble(small.Y() - above) / 16;
    EXPECT_EQ(rows, static_cast<double>(static_cast<int32>(rows))) << "whole rows below the widgets above the table";
    EXPECT_GE(small.Y(), PMReal(250)) << "at least the least height, rounded up to whole rows";
    // A resize is told to the panel, which builds its rows again for the new width.
    ClearRows();
    fPanel->Resize(PMPoint(400, 400), kTrue);
    EXPECT_GT(fModel->GetNumberOfRows(), 0);
    const PMPoint large = fPanel->ConstrainDimensions(PMPoint(1200, 3000));
    EXPECT_EQ(large.X(), PMReal(1000));
    EXPECT_LT(large.Y(), PMReal(2500 + 16));
}

}  // namespace recordpanelmouse
}  // namespace
