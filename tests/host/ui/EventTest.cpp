// Events reaching widgets as a person's input would, key focus, mouse tracking loops,
// waiting events, tips and cursors.

#include "UITestFixture.h"

#include "ui/CursorUtils.h"
#include "ui/EventDispatcher.h"
#include "ui/ICounterControlData.h"
#include "ui/ICursorMgr.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWindow.h"
#include "ui/MouseTracking.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/TipUtils.h"
#include "user/ModifierKeys.h"
#include "user/UserScript.h"

#include <gtest/gtest.h>

namespace {

// The test dialog, 420 x 400, centred on the 1920 x 1080 screen: its top left on the screen.
const PMPoint kDialogOrigin(750, 340);
// A point on the owner-drawn click pad (310,70)-(410,90): 10 right and 5 down of its corner.
const PMPoint kOnClickPad = kDialogOrigin + PMPoint(320, 75);

// Opens the test dialog modeless and sends it events at screen points through EventDispatcher, the
// way a host would. The tests look at the outcome from three sides: UITestLog holds what the test
// widgets logged, RecordOf what the headless user recorded, and the widgets' data interfaces their
// resulting state.
class EventTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        fDialog = MakeDialog(kTestDialogRsrc, IDialog::kModeless);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        // Several tests compare the whole log, so anything logged while the dialog opened must be
        // gone before they start.
        UITestLog().clear();
    }

    // Takes a screen point and returns what Dispatch returns: true when a widget handled the
    // event.
    static bool16 Send(IEvent::EventType type, const PMPoint& where)
    {
        HostEvent event = HostEvent::Mouse(type, where);
        return EventDispatcher::Dispatch(&event);
    }
    // Sends a full stroke, down then up, with the same modifiers. Both results are dropped, so a
    // test has to check the key's effect.
    static void Key(VirtualKey key, uint32 modifiers = 0)
    {
        HostEvent down = HostEvent::Key(IEvent::kKeyDown, key, modifiers);
        EventDispatcher::Dispatch(&down);
        HostEvent up = HostEvent::Key(IEvent::kKeyUp, key, modifiers);
        EventDispatcher::Dispatch(&up);
    }

    IDialog* fDialog = nullptr;
};

TEST_F(EventTest, AClickReachesTheWidgetUnderItInViewCoordinates)
{
    // kOnClickPad is (750+320, 340+75) = (1070,415) on the screen. The pad's corner lies at
    // (310,70) in the dialog, so the widget sees (10,5).
    EXPECT_TRUE(Send(IEvent::kLButtonDn, kOnClickPad));
    EXPECT_TRUE(Send(IEvent::kButtonDblClk, kOnClickPad));
    EXPECT_TRUE(Send(IEvent::kRButtonDn, kOnClickPad));
    EXPECT_EQ(UITestLog(),
              (std::vector<std::string>{"lbutton-down at (10,5) clicks 1", "double-click at (10,5) clicks 2",
                                        "rbutton-down at (10,5) clicks 1"}));
    // The record keeps the screen point where the widget's own log has the local one. Index 0 is
    // the first of the three events sent.
    EXPECT_EQ(RecordOf({UserEventKind::kEvent})[0], "event lbutton-down 0x7510e at (1070,415) to owner-drawn handled");
}

TEST_F(EventTest, HiddenAndDisabledWidgetsGetNoEvents)
{
    IControlView* pad = FindIn(fDialog, kClickPadWidget);
    // The second pass shows the pad again before disabling it, so each pass tests one state alone.
    for (bool hide : {true, false}) {
        if (hide)
            pad->Hide();
        else {
            pad->Show();
            pad->Disable();
        }
        EXPECT_FALSE(Send(IEvent::kLButtonDn, kOnClickPad)) << hide;
        // With the pad out of play the search ends at the dialog's panel beneath it, which does
        // not handle the click either.
        EXPECT_EQ(EventDispatcher::FindWidgetAt(kOnClickPad), fDialog->GetDialogPanel()) << hide;
    }
    EXPECT_TRUE(UITestLog().empty());
    // A point outside every window reaches nothing.
    EXPECT_FALSE(Send(IEvent::kLButtonDn, PMPoint(5, 5)));
}

TEST_F(EventTest, ClicksToggleACheckBoxAndChooseARadioButton)
{
    InterfacePtr<ITriStateControlData> flag = Data<ITriStateControlData>(fDialog, kFlagWidget);
    Send(IEvent::kLButtonDn, kDialogOrigin + PMPoint(20, 50));
    EXPECT_TRUE(flag->IsSelected());
    Send(IEvent::kLButtonDn, kDialogOrigin + PMPoint(20, 50));
    EXPECT_FALSE(flag->IsSelected());
    // Radio B lies at (10,50) in the group at (10,100).
    Send(IEvent::kLButtonDn, kDialogOrigin + PMPoint(30, 160));
    // In the dialog radio B starts at (10+10, 100+50) = (20,150), so the click at (30,160) lands
    // 10 right and 10 down of its corner.
    EXPECT_TRUE(Data<ITriStateControlData>(fDialog, kRadioBWidget)->IsSelected());
    EXPECT_FALSE(Data<ITriStateControlData>(fDialog, kRadioAWidget)->IsSelected());
}

TEST_F(EventTest, TheWheelStepsTheScrollBarUnderItInEitherForm)
{
    InterfacePtr<ICounterControlData> bar = Data<ICounterControlData>(fDialog, kScrollWidget);
    // Value and increment are read from the bar, so the test does not depend on the numbers in the
    // resource. The bar needs room for two steps above its start, or the first check would fail.
    const int32 start = bar->GetValue();
    const int32 step = bar->GetSmallIncrement();
    // The scroll bar lies at (390,100)-(406,220); the wheel turned towards the user steps on.
    const PMPoint onBar = kDialogOrigin + PMPoint(398, 160);
    // The arguments are the point, the turn in lines and the precise turn. Both forms are filled
    // in here, yet the bar moves by exactly the two lines: the precise -30 adds nothing.
    HostEvent lines = HostEvent::Wheel(onBar, PMPoint(0, -2), PMPoint(0, -30));
    EXPECT_TRUE(EventDispatcher::Dispatch(&lines));
    EXPECT_EQ(bar->GetValue(), start + 2 * step);
    // A device that gives only the precise form still scrolls.
    HostEvent precise = HostEvent::Wheel(onBar, PMPoint(0, 0), PMPoint(0, 1));
    // A precise turn of 1 the other way takes back one whole step. From a start of 0 with a step
    // of 1 the bar goes 0, 2, 1.
    EXPECT_TRUE(EventDispatcher::Dispatch(&precise));
    EXPECT_EQ(bar->GetValue(), start + step);
}

TEST_F(EventTest, TypingGoesToTheFocusedBoxAndTabMovesTheFocus)
{
    InterfacePtr<IWindow> window(fDialog, IID_IWINDOW);
    IControlView* name = FindIn(fDialog, kNameEditWidget);
    ASSERT_EQ(window->GetKeyFocus(), name);  // the first widget that takes keys, its text selected
    // The first character replaces the selected text, so the box ends up with exactly "abc", and
    // each character sends one update notice.
    for (char c : std::string("abc")) Key(VirtualKey(static_cast<uint32>(c)));
    EXPECT_EQ(Data<ITextControlData>(fDialog, kNameEditWidget)->GetString(), PMString("abc"));
    EXPECT_EQ(std::count(UITestLog().begin(), UITestLog().end(), "update 0x75102 0x603 0x0"), 3);
    int32 start = -1, end = -1;
    Data<IEditBoxSelection>(fDialog, kNameEditWidget)->GetSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);

    // The rows build on each other, so their order matters. From "abc" with the caret at 3, Left
    // goes to 2, Backspace removes the "b", Home goes to 0, Delete removes the "a" and End goes
    // behind the "c" left over.
    const struct {
        VirtualKey fKey;
        const char* fText;
        int32 fCaret;
    } keys[] = {
        {kVirtualLeftArrowKey, "abc", 2}, {kVirtualBackspaceKey, "ac", 1}, {kVirtualHomeKey, "ac", 0},
        {kVirtualDeleteKey, "c", 0},      {kVirtualEndKey, "c", 1},
    };
    for (const auto& k : keys) {
        Key(k.fKey);
        EXPECT_EQ(Data<ITextControlData>(fDialog, kNameEditWidget)->GetString(), PMString(k.fText)) << k.fKey.GetName();
        Data<IEditBoxSelection>(fDialog, kNameEditWidget)->GetSelection(start, end);
        EXPECT_EQ(start, k.fCaret) << k.fKey.GetName();
    }

    Key(kVirtualTabKey);
    EXPECT_EQ(window->GetKeyFocus(), FindIn(fDialog, kPasswordWidget));
    Key(kVirtualTabKey, ModifierKeys::kShift);
    EXPECT_EQ(window->GetKeyFocus(), name);
}

TEST_F(EventTest, ArrowsStepANumberBoxAndReturnPressesTheDefaultButton)
{
    InterfacePtr<IWindow> window(fDialog, IID_IWINDOW);
    // The focus is set directly, so the test does not depend on the tab order.
    window->SetKeyFocus(FindIn(fDialog, kCountWidget));
    Key(kVirtualUpArrowKey);
    Key(kVirtualPageUpKey);
    // 16 is the joint result of both keys from the value the box opened with.
    EXPECT_EQ(Data<ITextControlData>(fDialog, kCountWidget)->GetString(), PMString("16"));
    Key(kVirtualReturnKey);
    // The number box has the focus, yet Return reaches the default button and the dialog closes as
    // if OK had been clicked.
    EXPECT_FALSE(fDialog->IsOpen());
    EXPECT_EQ(fDialog->GetClosedBy(), kOKButtonWidgetID);
}

TEST_F(EventTest, ALoopSeesTheScriptedMouseUntilTheButtonIsUp)
{
    // Each call of IsMouseButtonDown takes the next sample, and GetGlobalMouseLocation then gives
    // that sample's point without taking another.
    HeadlessUser::Get().QueueMouseSamples({{PMPoint(10, 10), true},
                                           {PMPoint(12, 10), true},
                                           {PMPoint(14, 11), true},
                                           {PMPoint(16, 12), true},
                                           {PMPoint(17, 12), false}});
    std::vector<PMPoint> seen;
    while (IsMouseButtonDown()) seen.push_back(GetGlobalMouseLocation());
    // The fifth sample has the button up, so it ends the loop before its point is added, but it
    // still becomes the current location.
    EXPECT_EQ(seen, (std::vector<PMPoint>{PMPoint(10, 10), PMPoint(12, 10), PMPoint(14, 11), PMPoint(16, 12)}));
    EXPECT_EQ(GetGlobalMouseLocation(), PMPoint(17, 12));
    // Five calls of IsMouseButtonDown make five entries; asking for the location makes none.
    EXPECT_EQ(RecordOf({UserEventKind::kTracking}).size(), 5u);

    // With nothing scripted the button is up at once.
    HeadlessUser::Get().ClearRecord();
    EXPECT_FALSE(IsMouseButtonDown());
    // An empty queue leaves the mouse where the last sample put it.
    EXPECT_EQ(RecordOf({UserEventKind::kTracking}),
              (std::vector<std::string>{"tracking up at (17,12), no sample left"}));
}

TEST_F(EventTest, ADragStartsOnlyPastThreePoints)
{
    HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, PMPoint(100, 100));
    bool16 patient = kFalse;
    // Distances count from the press at (100,100). The sample at (103,100) is exactly three points
    // away and does not start the drag; (104,100) does. Had the call stopped one sample earlier,
    // the one left over would turn the next call's result to true.
    HeadlessUser::Get().QueueMouseSamples(
        {{PMPoint(101, 101), true}, {PMPoint(103, 100), true}, {PMPoint(104, 100), true}});
    EXPECT_TRUE(IsUserStartingDrag(&press, patient));
    EXPECT_TRUE(patient);
    // The button comes up only two points from the press on each axis, so this is a click and no
    // drag.
    HeadlessUser::Get().QueueMouseSamples({{PMPoint(102, 102), true}, {PMPoint(102, 102), false}});
    EXPECT_FALSE(IsUserStartingDrag(&press, patient));
    // Both calls together used up every queued sample, so none can leak into a later tracking
    // loop.
    EXPECT_EQ(HeadlessUser::Get().CountPendingMouseSamples(), 0u);
}

TEST_F(EventTest, DroppingWaitingMouseMovesKeepsTheKeys)
{
    // Moves and keys are interleaved to show that discarding picks the moves out of the middle of
    // the queue and leaves the keys in their order.
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, PMPoint(1, 1)));
    PendingEvents::Post(HostEvent::Key(IEvent::kKeyDown, VirtualKey('x')));
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, PMPoint(2, 2)));
    PendingEvents::Post(HostEvent::Key(IEvent::kKeyUp, VirtualKey('x')));
    EXPECT_EQ(PendingEvents::DiscardMouseMoves(), 2);
    EXPECT_EQ(PendingEvents::DispatchAll(), 2);
    // The focused box got the key typed meanwhile.
    EXPECT_EQ(Data<ITextControlData>(fDialog, kNameEditWidget)->GetString(), PMString("x"));
}

TEST_F(EventTest, TipsAndCursorsComeFromTheWidgetUnderTheMouseButNotUnderAModalDialog)
{
    // The tip names the point in the dialog's coordinates, (320,75), unlike the event log, which
    // has it in the pad's.
    EXPECT_EQ(TipUtils::GetTipTextAt(kOnClickPad), PMString("tip at (320,75)"));
    EXPECT_EQ(TipUtils::GetTipTextAt(kDialogOrigin + PMPoint(20, 20)), PMString());
    // The order of the two cursor updates counts: the record checked below lists them in turn, and
    // the second leaves the default cursor as the one to return to.
    EXPECT_EQ(CursorUtils::UpdateCursorAt(kOnClickPad), (CursorSpec{370, kUITestPluginID}));
    EXPECT_EQ(CursorUtils::UpdateCursorAt(kDialogOrigin + PMPoint(20, 20)), kDefaultCursor);
    ICursorMgr* cursors = GetCursorMgr();
    ASSERT_NE(cursors, nullptr);
    const int32 token = AcquireModalCursor({276, kUITestPluginID}, 3);
    EXPECT_EQ(cursors->GetCursor().fCursorID, 276);
    // The token from AcquireModalCursor names the request to end. Releasing it brings back the
    // cursor set before, as the last entry of the record shows.
    cursors->ReleaseModalCursor(token);
    EXPECT_EQ(cursors->GetRecord(), (std::vector<std::string>{"set cursor 370 of 0x75000", "set cursor 0 of 0x1",
                                                              "modal cursor 276 of 0x75000 priority 3",
                                                              "released modal, showing cursor 0 of 0x1"}));

    // A modal dialog in front (810,410)-(1110,670): the dialog behind it, where the modal
    // dialog does not cover it, shows no tip and takes no click.
    const PMPoint besideTheModal = kDialogOrigin + PMPoint(370, 75);
    // The point is (1120,415) on the screen, 10 to the right of the modal dialog's edge and still
    // on the pad. Getting a tip here first proves that the empty one later is the modal dialog's
    // doing.
    EXPECT_EQ(TipUtils::GetTipTextAt(besideTheModal), PMString("tip at (370,75)"));
    IDialog* modal = MakeDialog(kRuntimeDialogRsrc);
    ASSERT_TRUE(modal->Open());
    EXPECT_EQ(TipUtils::GetTipTextAt(besideTheModal), PMString());
    EXPECT_FALSE(Send(IEvent::kLButtonDn, besideTheModal));
    EXPECT_TRUE(UITestLog().empty());
}

// The focus dialog, 300 x 200, centred on the screen: its top left.
const PMPoint kFocusDialogOrigin(810, 440);

// Works on a dialog of its own with two edit boxes and two pads that log when they get or give up
// the key focus. Tab and clicks move the focus, and Focus reads it back from the window.
class FocusTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        fDialog = MakeDialog(kFocusDialogRsrc, IDialog::kModeless);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        fWindow = InterfacePtr<IWindow>(fDialog, IID_IWINDOW);
        UITestLog().clear();
    }

    // Gives a default WidgetID when no widget has the focus, so a comparison fails plainly and no
    // null pointer is used.
    WidgetID Focus() const { return fWindow->GetKeyFocus() ? fWindow->GetKeyFocus()->GetWidgetID() : WidgetID(); }
    // Sends the key-down only: that is what moves the focus.
    static void Tab(uint32 modifiers = 0)
    {
        HostEvent down = HostEvent::Key(IEvent::kKeyDown, kVirtualTabKey, modifiers);
        EventDispatcher::Dispatch(&down);
    }

    IDialog* fDialog = nullptr;
    InterfacePtr<IWindow> fWindow;
};

TEST_F(FocusTest, TabStopsOnlyWhereAWidgetWantsItAndTheNoticesComeAfterTheMove)
{
    ASSERT_EQ(Focus(), kFocusFirstEditWidget);
    Tab();
    EXPECT_EQ(Focus(), kFocusTabPadWidget);  // the click pad is passed over
    Tab();
    EXPECT_EQ(Focus(), kFocusLastEditWidget);
    Tab(ModifierKeys::kShift);
    EXPECT_EQ(Focus(), kFocusTabPadWidget);

    // A click still gives the keys to the pad that takes them on a click only.
    HostEvent click = HostEvent::Mouse(IEvent::kLButtonDn, kFocusDialogOrigin + PMPoint(20, 50));
    EventDispatcher::Dispatch(&click);
    EXPECT_EQ(Focus(), kFocusClickPadWidget);
    // Closing takes the focus from the click pad, which gives the last entry of the log, with
    // focus 0x0.
    fDialog->Close();
    // Each notice names the focus at the time it is sent. The tab pad 0x75603 gives up the focus
    // when 0x75604 already has it, so a widget that asks during the notice sees the new holder.
    EXPECT_EQ(UITestLog(), (std::vector<std::string>{"0x75603 got, focus 0x75603", "0x75603 gave up, focus 0x75604",
                                                     "0x75603 got, focus 0x75603", "0x75603 gave up, focus 0x75602",
                                                     "0x75602 got, focus 0x75602", "0x75602 gave up, focus 0x0"}));
}

TEST_F(FocusTest, AWidgetWithACursorRegionAnswersOnlyInsideIt)
{
    // The tab pad (10,70)-(290,90) asks for its cursor over its left half only.
    const struct {
        // Relative to the dialog's top left. The left half ends at x = 150, so 149 and 151 test
        // both sides of its edge, and y = 95 lies below the pad.
        PMPoint fWhere;
        CursorSpec fCursor;
    } points[] = {
        {PMPoint(20, 75), {371, kUITestPluginID}}, {PMPoint(149, 89), {371, kUITestPluginID}},
        {PMPoint(151, 75), kDefaultCursor},        {PMPoint(280, 75), kDefaultCursor},
        {PMPoint(20, 95), kDefaultCursor},
    };
    for (const auto& p : points)
        EXPECT_EQ(CursorUtils::UpdateCursorAt(kFocusDialogOrigin + p.fWhere), p.fCursor)
            << ToDouble(p.fWhere.X()) << "," << ToDouble(p.fWhere.Y());
}

// The user script's pointer lines, run on the click pad in its own coordinates.
class PointerUserTest : public EventTest {
protected:
    // Loads the script, runs all its steps on the click pad and returns what the pad logged. The
    // log is cleared on each run, so two runs in one test do not mix.
    std::vector<std::string> Run(const std::string& script)
    {
        std::string error;
        EXPECT_TRUE(UserScript::Load(script, error)) << error;
        UITestLog().clear();
        ScriptedPointerUser::RunQueued(FindIn(fDialog, kClickPadWidget));
        return UITestLog();
    }
};

TEST_F(PointerUserTest, ClicksAndTheWheelReachTheWidgetAtTheirPointsWithTheirKeys)
{
    // A double or triple click plays out every click before it, so the triple click makes six
    // events, while a right click makes only its press. A wheel turn in lines also fills the
    // precise form with ten per line, -2 giving -20; a precise turn leaves the lines at 0.
    EXPECT_EQ(Run("click 10 5 shift\n"
                  "double-click 20 6 alt\n"
                  "triple-click 1 1\n"
                  "right-click 3 4\n"
                  "wheel 0 -2\n"
                  "wheel 0 7 precise\n"),
              (std::vector<std::string>{"lbutton-down at (10,5) clicks 1 shift", "lbutton-up at (10,5) clicks 1 shift",
                                        "lbutton-down at (20,6) clicks 1 alt", "lbutton-up at (20,6) clicks 1 alt",
                                        "double-click at (20,6) clicks 2 alt", "lbutton-up at (20,6) clicks 2 alt",
                                        "lbutton-down at (1,1) clicks 1", "lbutton-up at (1,1) clicks 1",
                                        "double-click at (1,1) clicks 2", "lbutton-up at (1,1) clicks 2",
                                        "triple-click at (1,1) clicks 3", "lbutton-up at (1,1) clicks 3",
                                        "rbutton-down at (3,4) clicks 1", "wheel lines (0,-2) precise (0,-20)",
                                        "wheel lines (0,0) precise (0,7)"}));
    EXPECT_EQ(HeadlessUser::Get().GetModifierKeys(), 0u) << "the keys were held for their steps only";
}

TEST_F(PointerUserTest, AHoverRecordsTheCursorAndTheTipThere)
{
    Run("hover 12 3\n");
    const auto record = RecordOf({UserEventKind::kEvent});
    ASSERT_FALSE(record.empty());
    char expected[128];
    // The pad's corner at (310,70) plus (12,3) gives the tip's (322,73), while the entry itself
    // names the point in the pad's coordinates.
    std::snprintf(expected, sizeof expected,
                  "event pointer \"hover 12 3\" line 1 at (12,3): cursor 370 of 0x%x, tip \"tip at (322,73)\"",
                  static_cast<unsigned>(kUITestPluginID.Get()));
    EXPECT_EQ(record.back(), expected);
}

TEST_F(PointerUserTest, APressThatTracksFollowsTheMovesAndTheReleaseOtherwiseTheyAreEvents)
{
    // The pad tracks while the command key is held.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kCommand);
    // The pad's loop runs inside the press, so the moves and the release have to be waiting as
    // samples before the press is sent.
    const auto tracked = Run("press 10 5\nmove 30 5\nmove 40 8\nrelease\n");
    HeadlessUser::Get().SetModifierKeys(0);
    // The loop saw the button come up: no release follows as an event.
    EXPECT_EQ(tracked,
              (std::vector<std::string>{"lbutton-down at (10,5) clicks 1", "tracked (30,5)", "tracked (40,8)"}));
    EXPECT_EQ(HeadlessUser::Get().CountPendingMouseSamples(), 0u);
    // The same kind of script without the command key: the pad does not loop, so the move and the
    // release arrive as events of their own.
    EXPECT_EQ(Run("press 10 5\nmove 30 5\nrelease\n"),
              (std::vector<std::string>{"lbutton-down at (10,5) clicks 1", "mouse-move at (30,5) clicks 0",
                                        "lbutton-up at (30,5) clicks 1"}));
    EXPECT_EQ(HeadlessUser::Get().CountPendingMouseSamples(), 0u) << "no loop took them: dropped";
}

TEST_F(PointerUserTest, ADragOntoAPanelNotShownIsRefusedAndWithoutAWidgetNothingRuns)
{
    // The whole script is checked before its first step, so the bad second line keeps the good
    // first one from running too.
    EXPECT_TRUE(Run("click 1 1\ndrag 1 1 to panel 2 5 5\n").empty()) << "not even the click before it";
    EXPECT_EQ(RecordOf({UserEventKind::kDrag}).back(), "drag refused line 2: no panel 2 is shown; no step ran");
    std::string error;
    ASSERT_TRUE(UserScript::Load("click 1 1\n", error));
    UITestLog().clear();
    // Without a widget the return value is 0 steps, although a valid script is loaded.
    EXPECT_EQ(ScriptedPointerUser::RunQueued(nullptr), 0);
    EXPECT_TRUE(UITestLog().empty());
}

}  // namespace
