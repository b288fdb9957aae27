// The option tables of dialogs as the user clicks them through the scripted pointer: one
// row or several selected, the dialog told of every click, the wheel; and the observers that
// keep a table, or the data source panel's hierarchy browser, with their scroll bars.

#include "ITBTableController.h"
#include "ITBUIHierarchyData.h"
#include "ITBUITableController.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIHierarchyBrowser.h"
#include "TBUIID.h"
#include "TBUIOptionsTableEventHander.h"
#include "TableClickLog.h"
#include "TableTestPlugIn.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/CursorUtils.h"
#include "ui/ICursorMgr.h"
#include "ui/ICursorRegion.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"

#include "objectmodel/IStringData.h"
#include "ui/IEventHandler.h"
#include "ui/VirtualKey.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Handler = TBUIOptionsTableEventHander;
constexpr uint32 kShift = ModifierKeys::kShift;
constexpr uint32 kCommand = ModifierKeys::kCommand;

class TBUIOptionsTableTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }

    // Twenty rows of 20 under a header of 20, the table's clicks logged.
    void Open(TableUnderTest& table)
    {
        ASSERT_TRUE(table.fModel && table.fController);
        table.Fill(20, 2, 100, 20);
        table.fModel->SetHeaderHeight(20);
        InterfacePtr<ISubject> subject(table.fView, IID_ISUBJECT);
        ASSERT_TRUE(subject);
        subject->AttachObserver(&fLog, IID_ITBUITABLECLICK);
        fSubject = subject;
    }
    void TearDown() override
    {
        if (fSubject) fSubject->DetachObserver(&fLog, IID_ITBUITABLECLICK);
        fSubject.reset();
        UIHostTest::TearDown();
    }

    static PointerStep Step(PointerStep::Kind kind, double y, uint32 modifiers = 0)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(50, y);
        step.fModifiers = modifiers;
        return step;
    }
    // A click on row `row` counted from the top visible row.
    static void ClickRow(const TableUnderTest& table, int32 row, uint32 modifiers = 0)
    {
        ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kClick, 20 + row * 20 + 10, modifiers)});
    }
    static std::vector<int32> Selected(const TableUnderTest& table)
    {
        std::vector<int32> rows;
        for (int32 i = 0; i < table.fModel->GetNumberOfRows(); ++i)
            if (table.fModel->GetRow(i)->IsSelected()) rows.push_back(i);
        return rows;
    }
    static std::vector<int32> Span(int32 first, int32 last)
    {
        std::vector<int32> rows;
        for (int32 i = first; i <= last; ++i) rows.push_back(i);
        return rows;
    }

    TableClickLog fLog;
    InterfacePtr<ISubject> fSubject;
};

TEST_F(TBUIOptionsTableTest, ARowClickSelectsOneRowAndTellsTheDialogAHeaderClickOnlyTells)
{
    TableUnderTest table(TableUnderTest::Kind::kOptions, 300, 220);
    ASSERT_NO_FATAL_FAILURE(Open(table));
    ClickRow(table, 3);
    EXPECT_EQ(Selected(table), (std::vector<int32>{3}));
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{Handler::kRowClickMessage}));

    // The header's lower edge belongs to neither: nothing changes, nothing is told.
    fLog.fHeard.clear();
    ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kPress, 20), Step(PointerStep::Kind::kRelease, 0)});
    EXPECT_EQ(Selected(table), (std::vector<int32>{3}));
    EXPECT_TRUE(fLog.fHeard.empty());

    // In the header: told, the selection kept.
    ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kClick, 10)});
    EXPECT_EQ(Selected(table), (std::vector<int32>{3}));
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{Handler::kHeaderClickMessage}));

    // A double click: the press selects and tells a click, the double click a double click.
    fLog.fHeard.clear();
    ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kDoubleClick, 20 + 5 * 20 + 10)});
    EXPECT_EQ(Selected(table), (std::vector<int32>{5}));
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{Handler::kRowClickMessage, Handler::kRowDoubleClickMessage}));

    // Below the rows: nothing selected, still told.
    table.fModel->Create(2, 0);
    for (int32 i = 0; i < 3; ++i) table.fModel->Append(new TestRow());
    table.fModel->GetRow(1)->SetSelected(kTrue);
    fLog.fHeard.clear();
    ClickRow(table, 7);
    EXPECT_TRUE(Selected(table).empty());
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{Handler::kRowClickMessage}));
}

TEST_F(TBUIOptionsTableTest, AClickOnAScrolledTableCountsFromItsTopRow)
{
    TableUnderTest table(TableUnderTest::Kind::kOptions, 300, 220);
    ASSERT_NO_FATAL_FAILURE(Open(table));
    table.fModel->SetViewTopRow_FORCED(7);
    ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kClick, 45)});
    EXPECT_EQ(Selected(table), (std::vector<int32>{8})) << "(45 - 20) / 20 + 7";
}

TEST_F(TBUIOptionsTableTest, TheWheelScrollsByPreciseStepsOrSixteenAcrossForALine)
{
    TableUnderTest table(TableUnderTest::Kind::kOptions, 120, 220);
    ASSERT_NO_FATAL_FAILURE(Open(table));
    table.fModel->SetColumnWidth(0, 400);
    table.fController->UpdateScrollBars();
    InterfacePtr<IPanelControlData> panel(table.fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> across(panel->FindWidget(kTestHorizontalBarID), IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(across);
    across->SetValue(100, kFalse, kFalse);
    const int32 start = across->GetValue();
    ASSERT_GT(start, 0);
    table.fModel->SetHScrollPosition(start);
    const int32 step = across->GetSmallIncrement();
    Handler handler(table.fView);
    // Precise (0, 0), lines (1, 0): sixteen steps towards the start.
    HostEvent wheel = HostEvent::Wheel(table.fView->ViewToGlobal(PMPoint(50, 50)), PMPoint(1, 0), PMPoint(0, 0), 0);
    EXPECT_TRUE(handler.MouseWheel(&wheel));
    EXPECT_EQ(across->GetValue(), std::max<int32>(0, start - 16 * step));
    // Both ways at once: the vertical step uses the wheel's own amount.
    HostEvent both = HostEvent::Wheel(table.fView->ViewToGlobal(PMPoint(50, 50)), PMPoint(0, 0), PMPoint(-2, -3), 0);
    EXPECT_TRUE(handler.MouseWheel(&both));
    EXPECT_EQ(table.fModel->GetViewTopRow(), 3);
    EXPECT_FALSE(handler.MouseWheel(nullptr));
}

TEST_F(TBUIOptionsTableTest, ShiftAndCommandClicksSelectSpansAndToggleRows)
{
    TableUnderTest table(TableUnderTest::Kind::kMultiSelect, 300, 220);
    ASSERT_NO_FATAL_FAILURE(Open(table));
    // Fresh: rows 0 to the row.
    ClickRow(table, 5, kShift);
    EXPECT_EQ(Selected(table), Span(0, 5));

    const struct {
        int32 fRow;
        uint32 fKeys;
        std::vector<int32> fSelected;
        const char* fWhy;
    } steps[] = {
        {2, 0, {2}, "a plain click: the row alone"},
        {6, kShift, Span(2, 6), "past the last row: the span grows"},
        {4, kShift, Span(2, 4), "the anchor at the last row: the last end moves"},
        {8, 0, {8}, ""},
        {3, kShift, Span(3, 8), "before the first row"},
        {5, kShift, Span(5, 8), "the anchor at the first row: the first end moves"},
        {9, kShift, Span(5, 9), "past the last row with the anchor at the first: anchor to row"},
        {7, kCommand, {5, 6, 8, 9}, "Command turns a selected row off and clears the anchor"},
        {2, kShift | kCommand, {0, 1, 2, 5, 6, 8, 9}, "no anchor: from row 0, the rows before kept"},
        {4, kCommand, {0, 1, 2, 4, 5, 6, 8, 9}, "Command turns a row on and anchors there"},
        {1, kShift, Span(0, 9), "inside the span: the span stays, its gaps filled"},
    };
    for (const auto& step : steps) {
        ClickRow(table, step.fRow, step.fKeys);
        EXPECT_EQ(Selected(table), step.fSelected) << "row " << step.fRow << ": " << step.fWhy;
    }
    // The header changes no selection.
    ScriptedPointerUser::Run(table.fView, {Step(PointerStep::Kind::kClick, 10, kShift)});
    EXPECT_EQ(Selected(table), Span(0, 9));
}

TEST_F(TBUIOptionsTableTest, TheTablesScrollBarMovesItsTopRowWithOneImmediateRedraw)
{
    TableUnderTest table(TableUnderTest::Kind::kOptions, 300, 220);
    ASSERT_NO_FATAL_FAILURE(Open(table));
    InterfacePtr<IObserver> observer(table.fView, IID_IOBSERVER);
    ASSERT_TRUE(observer);
    observer->AutoAttach();
    InterfacePtr<IPanelControlData> panel(table.fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> bar(panel->FindWidget(kTestVerticalBarID), IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    const std::string before = UIDumper::DumpWindows();
    bar->SetValue(3);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 3);
    EXPECT_NE(UIDumper::DumpWindows(), before) << "redrawn at once";

    // The same value again, or another message: nothing moves.
    table.fModel->SetViewTopRow_FORCED(0);
    observer->Update(kValueChangedMessage, nullptr, IID_ICOUNTERCONTROLDATA, nullptr);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 0) << "the bar's value is the one the model keeps";
    table.fModel->SetVScrollPosition(5);
    observer->Update(MessageID(0x76B), nullptr, IID_ICOUNTERCONTROLDATA, nullptr);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 5);

    observer->AutoDetach();
    bar->SetValue(8);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 5) << "detached";
}

TEST_F(TBUIOptionsTableTest, TheTabularDataDialogsTablesGetTheirOwnBarsAndTheBrowserItsOffset)
{
    IDialog* dialog = OpenModelessDialog(kTBUIPluginID, kTBUITabularDataDialogRsrcID);
    ASSERT_TRUE(dialog);
    InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    const struct {
        uint32 fTable;
        uint32 fBar;
    } tables[] = {{0x146CA0, 0x146CA1}, {0x146CA3, 0x146CA2}};
    for (const auto& t : tables) {
        IControlView* view = panel->FindWidget(WidgetID(t.fTable));
        InterfacePtr<ITBTableController> model(view, IID_ITBTABLECONTROLLER);
        InterfacePtr<IObserver> observer(view, IID_IOBSERVER);
        ASSERT_TRUE(model && observer) << std::hex << t.fTable;
        model->Create(1, 0);
        // The dialog's tables draw field rows.
        for (int32 i = 0; i < 40; ++i) model->Append(new TBUIColumnHeaderRow(i, PMString("Field"), UIDRef()));
        model->SetCellHeight(20);
        observer->AutoAttach();
        EXPECT_EQ(static_cast<uint32>(model->GetPrimaryClassID()), t.fTable);
        EXPECT_EQ(model->GetEventHandlerClassID(), 0) << "no horizontal bar";
        EXPECT_EQ(static_cast<uint32>(model->GetControlViewClassID()), t.fBar);
        InterfacePtr<ITBUITableController>(view, IID_ITBUITABLECONTROLLER)->UpdateScrollBars();
        InterfacePtr<ICounterControlData> bar(panel->FindWidget(WidgetID(t.fBar)), IID_ICOUNTERCONTROLDATA);
        bar->SetValue(2);
        EXPECT_EQ(model->GetViewTopRow(), 2) << std::hex << t.fTable;
        observer->AutoDetach();
    }
    dialog->Close();

    IDialog* browserDialog = OpenModelessDialog(TableTestPlugInID(), kHierarchyTestDialogRsrc);
    ASSERT_TRUE(browserDialog);
    InterfacePtr<IPanelControlData> browserPanel(browserDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    IControlView* browser = browserPanel->FindWidget(WidgetID(0x79a08));
    InterfacePtr<IObserver> observer(browser, IID_IOBSERVER);
    InterfacePtr<ITBUIHierarchyData> data(browser, IID_ITBUIHIERARCHYDATA);
    ASSERT_TRUE(observer && data);
    observer->AutoAttach();
    InterfacePtr<ICounterControlData> bar(browserPanel->FindWidget(WidgetID(0x8cc05)),
                                          IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    bar->SetLimits(0, 100);
    bar->SetValue(40);
    EXPECT_EQ(data->GetHorizontalOffset(), -40);
    browser->ForceRedraw(nullptr, kTrue);
    EXPECT_EQ(UIDumper::DumpWindows().find("not available yet"), std::string::npos);
    EXPECT_EQ(data->GetLevelCount(), 1) << "the first paint lists the root folder";
    observer->AutoDetach();
    browserDialog->Close();
}

// The browser's paint lays out its columns: three members of a 200-pixel-high box take the
// first three rows, a selected folder opens a second column beside the first, and the rows
// of the first column off the selected path are faded.
TEST_F(TBUIOptionsTableTest, TheBrowsersPaintLaysOutItsColumnsAndRows)
{
    const std::filesystem::path root = fSandbox / "browsed";
    std::filesystem::create_directories(root / "B" / "inner");
    std::ofstream(root / "a.txt") << "a";
    std::ofstream(root / "b.txt") << "b";
    IDialog* dialog = OpenModelessDialog(TableTestPlugInID(), kHierarchyTestDialogRsrc);
    ASSERT_TRUE(dialog);
    InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    IControlView* browser = panel->FindWidget(WidgetID(0x79a08));
    InterfacePtr<ITBUIHierarchyData> data(browser, IID_ITBUIHIERARCHYDATA);
    InterfacePtr<IStringData> folder(browser, IID_ISTRINGDATA);
    ASSERT_TRUE(data && folder);
    folder->Set(PMString(root.string().c_str(), PMString::kDontTranslateDuringCall));
    // Opening painted the default root; the next paint lists this one.
    data->RemoveAllLevels();
    browser->ForceRedraw(nullptr, kTrue);
    const PMRect box = browser->GetBBox();
    ASSERT_EQ(data->GetLevelCount(), 1);
    ITBUIHierarchyData::Level* first = data->GetLevel(0);
    ASSERT_EQ(first->GetMemberCount(), 3);
    EXPECT_EQ(first->GetFrame(), PMRect(box.Left(), box.Top(), box.Left() + 120, box.Bottom()));
    EXPECT_EQ(first->GetMember(2)->GetFrame(), PMRect(box.Left(), box.Top() + 40, box.Left() + 120, box.Top() + 60));
    const std::string dump = UIDumper::DumpWindows();
    EXPECT_NE(dump.find("\"a.txt\""), std::string::npos) << dump;
    // The folder B: the host's folder icon and this plug-in's children marker; the files: the
    // host's item icon.
    for (const char* icon : {"icon 0x16401 293 ", "icon 0x8cc00 20143 ", "icon 0x8c01 400 "})
        EXPECT_NE(dump.find(icon), std::string::npos) << icon;
    EXPECT_EQ(dump.find("missing icon"), std::string::npos) << dump;

    data->SelectMember(first->GetMember(0));
    ASSERT_EQ(data->GetLevelCount(), 2);
    EXPECT_EQ(data->GetHorizontalOffset(), -40) << "room for a column of 120 right of B's column in 200";
    EXPECT_EQ(data->GetLevel(1)->GetFrame().Left(), box.Left() + 80);
    EXPECT_EQ(PMString(data->GetLevel(1)->GetMember(0)->GetName()).GetUTF8String(), "inner");
    data->SelectMember(data->GetLevel(1)->GetMember(0));
    EXPECT_EQ(data->GetLevelCount(), 3);
    EXPECT_NE(UIDumper::DumpWindows().find("opacity 0.5"), std::string::npos) << "rows off the path faded";
    dialog->Close();
}

// The browser's mouse and keys: a drag on a column's right edge sets its width between 50
// and 300, a press there without a drag selects, the coarse wheel scrolls across by 16 a
// line, and every key is taken whether or not it moves the selection.
TEST_F(TBUIOptionsTableTest, TheBrowsersEdgeDragWheelAndKeys)
{
    const std::filesystem::path root = fSandbox / "dragged";
    std::filesystem::create_directories(root / "B");
    std::ofstream(root / "a.txt") << "a";
    IDialog* dialog = OpenModelessDialog(TableTestPlugInID(), kHierarchyTestDialogRsrc);
    ASSERT_TRUE(dialog);
    InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    IControlView* browser = panel->FindWidget(WidgetID(0x79a08));
    InterfacePtr<ITBUIHierarchyData> data(browser, IID_ITBUIHIERARCHYDATA);
    InterfacePtr<IStringData> folder(browser, IID_ISTRINGDATA);
    InterfacePtr<IEventHandler> handler(browser, IID_IEVENTHANDLER);
    ASSERT_TRUE(data && folder && handler);
    folder->Set(PMString(root.string().c_str(), PMString::kDontTranslateDuringCall));
    // Opening painted the default root; the next paint lists this one.
    data->RemoveAllLevels();
    browser->ForceRedraw(nullptr, kTrue);
    ASSERT_EQ(data->GetLevelCount(), 1);
    const PMRect column = data->GetLevel(0)->GetFrame();
    const PMPoint edge = browser->WindowToGlobal(PMPoint(column.Right(), column.Top() + 30));
    struct Case {
        double fBy;
        int32 fWidth;
    };
    // Over the edge the cursor is the default one, the browser's region answering for it.
    InterfacePtr<ICursorRegion> region(browser, IID_ICURSORREGION);
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->IsInRegion(edge));
    EXPECT_EQ(CursorUtils::UpdateCursorAt(edge), kDefaultCursor);
    ICursorMgr* cursors = GetCursorMgr();
    ASSERT_TRUE(cursors);
    for (const Case& c : {Case{-100, 50}, Case{100, 220}, Case{250, 300}}) {
        data->SetColumnWidth(0, 120);
        browser->ForceRedraw(nullptr, kTrue);
        const PMPoint to(edge.X() + c.fBy, edge.Y());
        HeadlessUser::Get().QueueMouseSamples({{PMPoint(edge.X() + c.fBy / 2, edge.Y()), true}, {to, true}, {to, false}});
        const size_t shown = cursors->GetRecord().size();
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, edge);
        EXPECT_TRUE(handler->LButtonDn(&press));
        HeadlessUser::Get().DropMouseSamples();
        EXPECT_EQ(data->GetColumnWidth(0), c.fWidth) << c.fBy;
        // The host's resize cursor for the drag's time, given back after it.
        const std::vector<std::string> during(cursors->GetRecord().begin() + static_cast<std::ptrdiff_t>(shown),
                                              cursors->GetRecord().end());
        EXPECT_EQ(during, (std::vector<std::string>{"modal cursor 278 of 0x16401 priority 3",
                                                    "released modal, showing cursor 0 of 0x1"}))
            << c.fBy;
    }
    EXPECT_EQ(cursors->GetCursor(), kDefaultCursor);
    data->SetColumnWidth(0, 120);
    browser->ForceRedraw(nullptr, kTrue);
    // A press 1 pixel inside the edge that does not move selects the row under it.
    HostEvent still = HostEvent::Mouse(IEvent::kLButtonDn, browser->WindowToGlobal(PMPoint(column.Right() - 1, column.Top() + 30)));
    const size_t cursorsBefore = cursors->GetRecord().size();
    EXPECT_TRUE(handler->LButtonDn(&still));
    EXPECT_EQ(cursors->GetRecord().size(), cursorsBefore) << "no drag: no resize cursor";
    int32 level = -1;
    ITBUIHierarchyData::LevelMember* selected = data->GetSelectedMember(level);
    ASSERT_TRUE(selected);
    EXPECT_EQ(PMString(selected->GetName()).GetUTF8String(), "a.txt");

    HostEvent home = HostEvent::Key(IEvent::kKeyDown, kVirtualHomeKey);
    EXPECT_TRUE(handler->KeyDown(&home));
    EXPECT_EQ(data->GetSelectedMember(level), selected) << "Home moves nothing";

    // A wide second column to scroll to, then a coarse wheel line across: 16, never above 0.
    data->SetColumnWidth(1, 300);
    data->SelectMember(data->GetLevel(0)->GetMember(0));
    browser->ForceRedraw(nullptr, kTrue);
    data->SetHorizontalOffset(-40);
    HostEvent wheel = HostEvent::Wheel(edge, PMPoint(1, 0), PMPoint(0, 0));
    EXPECT_TRUE(handler->MouseWheel(&wheel));
    EXPECT_EQ(data->GetHorizontalOffset(), -24);
    EXPECT_TRUE(handler->MouseWheel(&wheel));
    EXPECT_TRUE(handler->MouseWheel(&wheel));
    EXPECT_EQ(data->GetHorizontalOffset(), 0);
    data->SetColumnWidth(1, 120);
    dialog->Close();
}

}  // namespace
