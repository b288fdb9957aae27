// A data source panel at work through its view list: the quick search box searching live
// or on Return, its overlays of matches and of a filtered view, its navigation keys and its
// width, the panel's buttons following the view, a panel shown again starting its view
// again, and synchronising offering the records that differ from the document.

#include "FileSource.h"
#include "ITBDSVBossList.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBTableController.h"
#include "ITBPreferenceManager.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IObserver.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITextControlData.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"
#include "ui/VirtualKey.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <string>

namespace {

// Three fixed records, then as many stools as asked for. The running number starts at 100, so the
// codes go TB-9100, TB-9101 and on, none equal to another or to the first three.
std::string Products(int extra)
{
    std::string csv = "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\nTB-300,Table,80\n";
    for (int i = 0; i < extra; ++i) csv += "TB-9" + std::to_string(100 + i) + ",Stool " + std::to_string(i) + ",5\n";
    return csv;
}

class TBUIPanelObserverTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Three records. Fixtures that need more rows call UIHostTest::SetUp themselves and then
        // Open, so that the catalogue is made once and not twice.
        Open(0);
    }

    // Makes the data source and a view on it, then finds the panel showing the view. The steps
    // build on each other: the view exists only after the command has run, and the buttons follow
    // only once it is loaded and drawn.
    void Open(int extraRows)
    {
        fProject = MakeFileSource(fSandbox, "Catalogue", Products(extraRows));
        ASSERT_TRUE(fProject.GetDataBase());
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(fProject, PMString("Catalogue"), kFalse, kTrue));
        ASSERT_TRUE(make && commands->ProcessCommand(make, kFalse, nullptr) == kSuccess);
        // The command leaves the new view as the first entry of its item list; before it is
        // processed there is nothing to read.
        fView = make->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        fPanel = panels ? panels->GetPanelFromWidgetID(WidgetID(0xF6900)) : nullptr;
        ASSERT_TRUE(fPanel);
        // The widget Paint() redraws and the search box Key() types into; most helpers would have
        // nothing to work on without them.
        ASSERT_TRUE(Widget(0x8cc02) && Widget(0xe54b2));
        // The view loaded: the buttons follow.
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->Draw();
    }

    IControlView* Widget(uint32 id) const
    {
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(WidgetID(id)) : nullptr;
    }

    // Sends the key straight to the search box, whichever widget has the focus. Both halves
    // matter: the box works out its width when a key goes up.
    void Key(VirtualKey key, uint32 modifiers = 0) const
    {
        InterfacePtr<IEventHandler> handler(Widget(0xe54b2), IID_IEVENTHANDLER);
        HostEvent down = HostEvent::Key(IEvent::kKeyDown, key, modifiers);
        HostEvent up = HostEvent::Key(IEvent::kKeyUp, key, modifiers);
        handler->KeyDown(&down);
        handler->KeyUp(&up);
    }
    void Type(const std::string& text) const
    {
        // One key at a time, so a live search runs after every character. Each byte is taken as a
        // character, which holds for plain ASCII only.
        for (char c : text) Key(VirtualKey(static_cast<UTF32TextChar>(c)));
    }

    std::string Paint() const
    {
        // Redraws the list, then returns the window dump from its first "last draw" on, so that
        // the tests look at what was painted and not at what comes before it. Without that mark
        // the whole dump is returned, which helps to read a failure.
        Widget(0x8cc02)->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        const size_t at = dump.find("last draw");
        return at == std::string::npos ? dump : dump.substr(at);
    }

    // Takes "no" to turn live search off. Call it before typing, since with live search on each
    // key already searches.
    static void SetLive(const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        settings->SetKeyValue(PMString("LiveQuickSearch"), PMString(value), PMString("Tabrova"), kFalse);
    }

    void Press(uint32 button) const
    {
        // Tells the button's observers that it was pressed, without a mouse event. What a press
        // does is then read from the view or from the recorded dialogs and alerts.
        InterfacePtr<ISubject> subject(Widget(button), IID_ISUBJECT);
        subject->Change(kPressedMessage, IID_IBOOLEANCONTROLDATA, nullptr);
    }

    UIDRef fProject;
    UIDRef fView;
    IControlView* fPanel = nullptr;
};

TEST_F(TBUIPanelObserverTest, TheQuickSearchShowsTheMatchesAndTheirCount)
{
    InterfacePtr<ITBDSVSearchResults> results(fView, IID_ITBDSVSEARCHRESULTS);
    ASSERT_TRUE(results);
    Type("lam");
    EXPECT_EQ(results->GetSearchTerm().GetUTF8String(), "lam") << "a search at every key";
    // The term is now "lamp", which only Oak Desk Lamp contains; case makes no difference.
    Type("p");
    std::string dump = Paint();
    EXPECT_NE(dump.find("\"Oak Desk Lamp\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Chair\""), std::string::npos);
    EXPECT_NE(dump.find("\"1 match\""), std::string::npos) << dump;
    // On the pale count box of a light interface the count is in the list's black, not in the
    // selection's white.
    const size_t colour = dump.rfind("rgb ", dump.find("\"1 match\""));
    // The search runs backwards from the count, so it finds the last colour set before that text
    // was drawn.
    ASSERT_NE(colour, std::string::npos);
    // Compares up to the end of the line, so that a longer line beginning the same way would not
    // pass.
    EXPECT_EQ(dump.substr(colour, dump.find('\n', colour) - colour), "rgb 0 0 0");

    // "lampx" is in no record.
    Type("x");
    dump = Paint();
    EXPECT_NE(dump.find("\"No matches\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Oak Desk Lamp\""), std::string::npos);

    // One backspace for each of the five characters of "lampx", which leaves the box empty.
    for (int i = 0; i < 5; ++i) Key(kVirtualBackspaceKey);
    dump = Paint();
    EXPECT_NE(dump.find("\"Chair\""), std::string::npos) << "emptied: every row again";
    // The bare word covers both overlays, "1 match" and "No matches".
    EXPECT_EQ(dump.find("match"), std::string::npos) << "and no overlay";
}

TEST_F(TBUIPanelObserverTest, WithLiveSearchOffTheBoxSearchesOnReturn)
{
    SetLive("no");
    InterfacePtr<ITBDSVSearchResults> results(fView, IID_ITBDSVSEARCHRESULTS);
    Type("lamp");
    // Four keys typed and still no term: the search waits for Return.
    EXPECT_TRUE(results->GetSearchTerm().IsEmpty());
    Key(kVirtualReturnKey);
    EXPECT_EQ(results->GetSearchTerm().GetUTF8String(), "lamp");
    EXPECT_NE(Paint().find("\"1 match\""), std::string::npos);
}

TEST_F(TBUIPanelObserverTest, AFilteredViewShowsItsShownOfAllCount)
{
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    ASSERT_TRUE(filter);
    // The count makes room for the parameter that is set at index 0 next.
    filter->SetParameterCount(1);
    // Oak Desk Lamp and Table contain an l in either case and Chair does not, so two of three
    // records stay: "2/3".
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kContains, PMString("l"));
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(filter.get(), filter.get(), 1));
    ASSERT_TRUE(apply && commands->ProcessCommand(apply, kFalse, nullptr) == kSuccess);
    ASSERT_TRUE(InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->IsFiltered());
    fHost->RunIdle();
    // The text of this paint is dropped; the checks read the next one, after the idle work and a
    // first drawing are over.
    Paint();
    const std::string dump = Paint();
    EXPECT_NE(dump.find("\"2/3\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"TB-100\""), std::string::npos);
    EXPECT_EQ(dump.find("\"TB-200\""), std::string::npos);

    // Option/Alt on the filter button shows every record again, without a dialog.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
    Press(0x8cc3b);
    HeadlessUser::Get().SetModifierKeys(0);
    EXPECT_FALSE(InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->IsFiltered());
    // Without the modifier a dialog would be the way to change the filter; the empty record shows
    // that none came up.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kDialog).empty());
}

TEST_F(TBUIPanelObserverTest, TheButtonsFollowTheView)
{
    EXPECT_TRUE(Widget(0x8cc3b)->IsEnabled()) << "filter: loaded, not locked";
    EXPECT_TRUE(Widget(0x8cc77)->IsEnabled());
    // This fixture opens no document, so there is nothing to synchronise with.
    EXPECT_FALSE(Widget(0x8cc9a)->IsEnabled()) << "synchronise: no front document";
    // Cleared so that the first dialog recorded is the one this press brings up.
    HeadlessUser::Get().ClearRecord();
    Press(0x8cc77);
    const auto dialogs = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
    ASSERT_FALSE(dialogs.empty());
    // The text holds the dialog's number, its title and that it is modal, so a change in any of
    // them shows here.
    EXPECT_EQ(dialogs[0].ToString(), "dialog made 278 \"Panel Information\" modal");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

// 103 records, more than the panel shows at once, so that there is something to scroll. The paint
// comes before the keys so that they meet a table already laid out.
class TBUIPanelKeysTest : public TBUIPanelObserverTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Open is called once with the larger number, which is why the parent fixture's SetUp is
        // passed over.
        Open(100);
        Paint();
    }
};

TEST_F(TBUIPanelKeysTest, TheNavigationKeysScrollTheTableAndLeaveTheCaret)
{
    InterfacePtr<ICounterControlData> bar(Widget(0x8cc04), IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    // Guards the test: with every row in view the bar has no range and the keys would prove
    // nothing.
    ASSERT_GT(bar->GetMaximum(), bar->GetMinimum());
    // Text put in without a search: typed, it would narrow the rows.
    InterfacePtr<ITextControlData> text(Widget(0xe54b2), IID_ITEXTCONTROLDATA);
    text->SetString(PMString("ab"), kFalse, kFalse);
    // The box has a second text interface; both get the same string so that they agree.
    InterfacePtr<ITextControlData>(Widget(0xe54b2), IID_ISTOREDTEXTDATA)->SetString(PMString("ab"), kFalse, kFalse);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    Key(kVirtualEndKey);
    EXPECT_GT(model->GetViewTopRow(), 0) << "the last rows shown";
    // Table and bar are moved by the same key and have to end at the same position.
    EXPECT_EQ(bar->GetValue(), model->GetVScrollPosition());
    Key(kVirtualHomeKey);
    EXPECT_EQ(bar->GetValue(), bar->GetMinimum());
    EXPECT_EQ(model->GetViewTopRow(), 0);
    // The bar counts in its own units, not in rows, so the step for one row is asked of the table.
    const int32 step = model->GetVScrollUnitsPerRow();
    Key(kVirtualDownArrowKey);
    EXPECT_GT(step, 0) << model->GetNumberOfRows() << " rows, " << model->GetNumberOfExposedRows() << " shown, bar to "
                       << bar->GetMaximum();
    EXPECT_EQ(bar->GetValue(), bar->GetMinimum() + step) << "one row step";
    // The keys went to the table: the text in the box is as it was put in.
    EXPECT_EQ(text->GetString().GetUTF8String(), "ab");
}

TEST_F(TBUIPanelKeysTest, MovingTheVerticalBarScrollsTheTable)
{
    InterfacePtr<ICounterControlData> bar(Widget(0x8cc04), IID_ICOUNTERCONTROLDATA);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    ASSERT_TRUE(bar && model);
    // Noted beforehand, since the check is only that the table moved on from here.
    const int32 top = model->GetViewTopRow();
    // The last argument has the change announced, and that is how the table learns of it.
    bar->SetValue(bar->GetMaximum(), kTrue, kTrue);
    EXPECT_GT(model->GetViewTopRow(), top);
    EXPECT_EQ(model->GetVScrollPosition(), bar->GetValue());
}

// Past 32,767 rows a unit of the scroll bar spans several rows.
class TBUIPanelManyRowsTest : public TBUIPanelObserverTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // 40,003 records with the three fixed ones, past the 32,767 after which one unit of the
        // bar stands for several rows.
        Open(40000);
        Paint();
        Paint();
    }
};

TEST_F(TBUIPanelManyRowsTest, DownAndUpStillMoveTheTableOneRow)
{
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    InterfacePtr<ICounterControlData> bar(Widget(0x8cc04), IID_ICOUNTERCONTROLDATA);
    // Guards the case under test: with one row to a unit it would be the same as the smaller
    // tables.
    ASSERT_GT(model->GetVScrollBarMultiplier(), 1);
    ASSERT_EQ(model->GetViewTopRow(), 0);
    Key(kVirtualDownArrowKey);
    Key(kVirtualDownArrowKey);
    // Two keys, two rows. Moving the bar by a unit for each key would have skipped rows, as a unit
    // here is more than one.
    EXPECT_EQ(model->GetViewTopRow(), 2);
    Key(kVirtualUpArrowKey);
    EXPECT_EQ(model->GetViewTopRow(), 1);
    EXPECT_EQ(bar->GetValue(), model->GetVScrollPosition()) << "the bar follows";
    Key(kVirtualUpArrowKey);
    // The table stands at row 1, so the first of these two keys reaches row 0 and the second has
    // nowhere to go.
    Key(kVirtualUpArrowKey);
    EXPECT_EQ(model->GetViewTopRow(), 0) << "not above the first row";
}

TEST_F(TBUIPanelObserverTest, WithEveryRowShownDownScrollsNothing)
{
    // The three records fit into the panel, so there is no row below to bring up.
    Paint();
    InterfacePtr<ICounterControlData> bar(Widget(0x8cc04), IID_ICOUNTERCONTROLDATA);
    const int32 before = bar->GetValue();
    Key(kVirtualDownArrowKey);
    EXPECT_EQ(bar->GetValue(), before);
}

TEST_F(TBUIPanelObserverTest, TheBoxWidensWithItsTextAndLeavesTheBarAHundred)
{
    IControlView* box = Widget(0xe54b2);
    IControlView* bar = Widget(0x8cc05);
    InterfacePtr<IEventHandler> handler(box, IID_IEVENTHANDLER);
    // The width is worked out when a key goes up, and no event is needed for it. The call puts the
    // empty box at its starting width.
    handler->KeyUp(nullptr);
    EXPECT_EQ(box->GetFrame().Width(), PMReal(40)) << "empty";
    const PMRect start = box->GetFrame();
    PMRect barFrame = bar->GetFrame();
    // Gives box and bar 300 together, measured from the left edge of the box to the right edge of
    // the bar.
    barFrame.Right() = start.Left() + 300;
    bar->SetFrame(barFrame, kFalse);
    // Wider than any space the box can get. It may grow to 300 - 100 = 200, because the bar keeps
    // 100.
    InterfacePtr<ITextControlData>(box, IID_ITEXTCONTROLDATA)->SetString(PMString(std::string(80, 'W')), kFalse, kFalse);
    handler->KeyUp(nullptr);
    EXPECT_EQ(box->GetFrame().Width(), PMReal(200));
    EXPECT_EQ(bar->GetFrame().Width(), PMReal(100));
    // The bar gives way at its left side, so the two touch and neither covers the other.
    EXPECT_EQ(bar->GetFrame().Left(), box->GetFrame().Right());
}

TEST_F(TBUIPanelObserverTest, APanelShownAgainStartsItsViewAgainAtItsNextPaint)
{
    Paint();
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    ASSERT_EQ(model->GetNumberOfRows(), 3);
    // Emptying the table makes a new start visible: the rows come back only if the view is started
    // again.
    model->TruncateRows();
    Paint();
    EXPECT_EQ(model->GetNumberOfRows(), 0) << "started once only";

    InterfacePtr<IObserver> observer(fPanel, IID_IOBSERVER);
    ASSERT_TRUE(observer);
    // Detaching and attaching the panel's observer is what hiding and showing the panel comes down
    // to here.
    observer->AutoDetach();
    observer->AutoAttach();
    // Attaching only prepares the new start; the rows are filled by the paint that follows.
    EXPECT_EQ(model->GetNumberOfRows(), 0) << "not before it paints";
    Paint();
    EXPECT_EQ(model->GetNumberOfRows(), 3);
}

// The panel's data source placed in a front document.
class TBUIPanelSynchroniseTest : public TBUIPanelObserverTest {
protected:
    void SetUp() override
    {
        // The parent's SetUp has made the catalogue and its view, so one view is in the list when
        // a test begins.
        ASSERT_NO_FATAL_FAILURE(TBUIPanelObserverTest::SetUp());
        DocumentBuilder builder;
        // The story begins with two characters, so position 2 below is the insertion point right
        // after them.
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "x ").Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        // The same record that is placed is kept, so that a test can change its content later.
        fRecord = records->GetByUniqueIdentifier(PMString("TB-100"));
        ASSERT_TRUE(fRecord);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(builder.GetStory(0), 2, 0));
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        ASSERT_TRUE(suite);
        PMString error;
        // Places the record's Name at the insertion point. From now on a change to that field in
        // the data source makes it differ from the document.
        ASSERT_EQ(suite->InsertProduct(project, fRecord, fRecord->GetFieldByName(PMString("Name")), PMString(), error),
                  kSuccess)
            << error.GetUTF8String();
        // Only alerts raised by the test itself are to be counted.
        HeadlessUser::Get().ClearRecord();
    }

    std::vector<UserEvent> Alerts() const { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }
    int32 Views() const
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        // Counts the views of the whole session, not just those on this data source.
        return InterfacePtr<ITBDSVBossList>(workspace, IID_ITBDSVBOSSLIST)->Length();
    }

    UIDRef fDocument;
    ITBRecord* fRecord = nullptr;
};

TEST_F(TBUIPanelSynchroniseTest, RecordsThatDifferFromTheDocumentAreOfferedInAPanelOfTheirOwn)
{
    Press(0x8cc9a);
    EXPECT_TRUE(Alerts().empty()) << "the document shows what the data source holds";
    EXPECT_EQ(Views(), 1);

    // Changes the data source and leaves the document alone, which still shows Oak Desk Lamp.
    fRecord->GetFieldByName(PMString("Name"))->SetContent(PMString("Oak Floor Lamp"),
                                                          ITBField::kContentSourceDefault, fRecord);
    // Answers are queued before the press, since the alert is answered while the press is being
    // handled. 2 is No.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Press(0x8cc9a);
    ASSERT_EQ(Alerts().size(), 1u);
    // Found at position 0, which means that the message starts with these words; the rest of it is
    // free.
    EXPECT_EQ(Alerts()[0].fText.GetUTF8String().rfind("Some placed fields differ", 0), 0u)
        << Alerts()[0].fText.GetUTF8String();
    EXPECT_EQ(Views(), 1) << "No: nothing more";

    // 1 accepts the offer. The name is still different, as the first answer changed nothing.
    HeadlessUser::Get().QueueAlertAnswer(1);
    Press(0x8cc9a);
    // The record was not cleared in between, so this is the earlier alert and the new one.
    ASSERT_EQ(Alerts().size(), 2u);
    ASSERT_EQ(Views(), 2);
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    // The new view is found by its name in the session's list.
    const UIDRef errors =
        InterfacePtr<ITBDSVBossList>(workspace, IID_ITBDSVBOSSLIST)->GetByName(PMString("Records With Errors"));
    ASSERT_TRUE(errors.GetDataBase());
    ActionID action;
    WidgetID widget;
    // A view can be in the list without a panel, so this checks that one shows it.
    EXPECT_TRUE(Utils<ITBUIPanelUtilities>()->FindPanelOfView(errors, action, widget)) << "shown in a panel";
}

}  // namespace
