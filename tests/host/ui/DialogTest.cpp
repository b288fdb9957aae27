// Dialogs made from resources and at run time, driven by the scripted user.

#include "UITestFixture.h"

#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISubject.h"
#include "ui/IEditBoxSelection.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"
#include "user/UserScript.h"

#include <gtest/gtest.h>

namespace {

using DialogTest = UITest;

// The controller's and observer's calls, without the observer's notices.
std::vector<std::string> ControllerCalls()
{
    std::vector<std::string> calls;
    // rfind with position 0 can match just at the start, which makes it a prefix test: "update
    // 0x75102 0x603 0x0" is dropped and "apply 0x602" stays. Lines that begin with "runtime
    // update" are kept as well.
    for (const std::string& line : UITestLog())
        if (line.rfind("update", 0) != 0) calls.push_back(line);
    return calls;
}

// Follows one modal dialog from making to closing and checks it from three sides: the controller's
// calls, the observer's notices and the user record.
TEST_F(DialogTest, AModalDialogInitialisesThenRunsItsScriptThenValidatesAndApplies)
{
    // The script is queued under the dialog's resource number, 100, before the dialog exists. It
    // is carried out in WaitForDialog, as the record's order of "dialog wait" before the first
    // step shows.
    HeadlessUser::Get().QueueDialogScript(
        100, {Step(DialogStep::Kind::kSet, kNameEditWidget, "Lamp"), Step(DialogStep::Kind::kCheck, kFlagWidget),
              Step(DialogStep::Kind::kChoose, kSizeDropDownWidget, "three"), Step(DialogStep::Kind::kOK)});
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Open());
    dialog->WaitForDialog();

    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetClosedBy(), kOKButtonWidgetID);
    // The number after "apply" is the ID of the button that closed the dialog, here OK.
    EXPECT_EQ(ControllerCalls(), (std::vector<std::string>{"initialize", "validate", "apply 0x602"}));
    // Each scripted change reached the observer between initialising and validating.
    EXPECT_EQ(UITestLog()[1], "update 0x75102 0x603 0x0");
    // These two are searched for anywhere in the log, unlike the first notice, which has to come
    // directly after "initialize" at index 0. Further notices between them would not break the
    // test.
    EXPECT_NE(std::find(UITestLog().begin(), UITestLog().end(), "update 0x75105 0x62b 0x768"), UITestLog().end());
    EXPECT_NE(std::find(UITestLog().begin(), UITestLog().end(), "update 0x75109 0x637 0x785"), UITestLog().end());
    EXPECT_EQ(Data<ITextControlData>(dialog, kNameEditWidget)->GetString(), PMString("Lamp"));
    // The whole record is compared, so an extra or missing event fails as well as a wrong order.
    // The mark "(queued)" shows that a step came from the queued script.
    EXPECT_EQ(RecordOf({UserEventKind::kDialog, UserEventKind::kWidgetStep}),
              (std::vector<std::string>{
                  "dialog made 100 \"Test Dialog\" modal", "dialog open 100 \"Test Dialog\" modal",
                  "dialog wait 100 \"Test Dialog\" script of 4 step(s)", "step set 0x75102 \"Lamp\" (queued)",
                  "step check 0x75105 (queued)", "step choose 0x75109 \"three\" (queued)", "step ok 0x602 (queued)",
                  "dialog close 100 \"Test Dialog\" ok"}));
}

// Steps are performed one at a time here, without WaitForDialog, so the dialog can be looked at
// after OK has been refused.
TEST_F(DialogTest, RefusedFieldsKeepTheDialogOpenWithTheRefusedWidgetFocused)
{
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    ASSERT_TRUE(dialog->Open());
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, Step(DialogStep::Kind::kSet, kNameEditWidget, "bad")));
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, Step(DialogStep::Kind::kClick, kFlagWidget)));
    // The OK step itself succeeds, since the button could be pressed; that the fields were refused
    // shows in the dialog staying open.
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, Step(DialogStep::Kind::kOK)));

    EXPECT_TRUE(dialog->IsOpen());
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    EXPECT_EQ(window->GetKeyFocus(), FindIn(dialog, kNameEditWidget));
    // Neither "apply" nor "cancelled" follows: a refusal ends the attempt and not the dialog.
    EXPECT_EQ(ControllerCalls(), (std::vector<std::string>{"initialize", "validate"}));
    // The selection 0-3 spans the three characters of "bad", so the refused text is selected as a
    // whole as well as focused.
    EXPECT_NE(UIDumper::DumpWindows().find("edit-box 0x75102 (200,10,410,30) \"bad\" selection 0-3 focus"),
              std::string::npos)
        << UIDumper::DumpWindows();
}

TEST_F(DialogTest, CancelTellsTheControllerAndNeverApplies)
{
    HeadlessUser::Get().QueueDialogScript(
        100, {Step(DialogStep::Kind::kSet, kNameEditWidget, "Lamp"), Step(DialogStep::Kind::kCancel)});
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    dialog->Open();
    dialog->WaitForDialog();
    EXPECT_EQ(dialog->GetClosedBy(), kCancelButtonWidgetID);
    // Leaving through Cancel skips validation too, although a field had been changed by then.
    EXPECT_EQ(ControllerCalls(), (std::vector<std::string>{"initialize", "cancelled"}));
}

// With nobody to answer, WaitForDialog has to end by itself. It presses the default button, and if
// the fields are refused it cancels, since nothing would correct them and the wait would go on.
TEST_F(DialogTest, WithoutAScriptTheDefaultButtonAnswersAndRefusedFieldsCancel)
{
    struct Case {
        const char* fName;
        std::vector<std::string> fCalls;
        WidgetID fClosedBy;
        bool fCancelRecorded;
    } cases[] = {
        {"fine", {"initialize", "validate", "apply 0x602"}, kOKButtonWidgetID, false},
        {"bad", {"initialize", "validate", "cancelled"}, kCancelButtonWidgetID, true},
    };
    for (const Case& c : cases) {
        // Log and record are emptied for each case, so the fixed indices below count from this
        // dialog: 0 is made, 1 open, 2 wait and 3 the default button.
        UITestLog().clear();
        HeadlessUser::Get().ClearRecord();
        IDialog* dialog = MakeDialog(kTestDialogRsrc);
        dialog->Open();
        Data<ITextControlData>(dialog, kNameEditWidget)->SetString(PMString(c.fName), kTrue, kFalse);
        dialog->WaitForDialog();
        EXPECT_EQ(ControllerCalls(), c.fCalls) << c.fName;
        EXPECT_EQ(dialog->GetClosedBy(), c.fClosedBy) << c.fName;
        const auto lines = RecordOf({UserEventKind::kDialog});
        EXPECT_EQ(lines[2], "dialog wait 100 \"Test Dialog\" no script") << c.fName;
        EXPECT_EQ(lines[3], "dialog default-button 100 \"Test Dialog\" nothing more scripted") << c.fName;
        // Looked for by its text because it is recorded in the "bad" case alone; the "fine" case
        // must not contain it.
        const bool cancelRecorded =
            std::find(lines.begin(), lines.end(), "dialog cancelled 100 \"Test Dialog\" the fields were refused") !=
            lines.end();
        EXPECT_EQ(cancelRecorded, c.fCancelRecorded) << c.fName;
    }
}

// A queued script that cannot go on gives up the dialog. The OK step behind the bad one is not
// tried, so the fields are neither validated nor applied.
TEST_F(DialogTest, AStepOnAMissingWidgetIsRefusedAndCancelsTheDialog)
{
    HeadlessUser::Get().QueueDialogScript(
        100, {Step(DialogStep::Kind::kClick, WidgetID(0x12345)), Step(DialogStep::Kind::kOK)});
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    dialog->Open();
    dialog->WaitForDialog();
    EXPECT_EQ(dialog->GetClosedBy(), kCancelButtonWidgetID);
    EXPECT_EQ(ControllerCalls(), (std::vector<std::string>{"initialize", "cancelled"}));
    const auto steps = RecordOf({UserEventKind::kWidgetStep});
    // Asserted before indexing. One entry proves that the script stopped at the refused step.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], "step refused click 0x12345 no widget 0x12345 in the dialog (queued)");
}

// Pairs steps with a part of the reason they are refused for. A modeless dialog is used so that
// the steps can be performed directly, with no wait running.
TEST_F(DialogTest, StepsTheWidgetCannotTakeAreRefused)
{
    IDialog* dialog = MakeDialog(kTestDialogRsrc, IDialog::kModeless);
    dialog->Open();
    // Sets up the first two rows of the table: the flag is hidden and the combo box disabled, so
    // steps on them fail for their state and not for their kind.
    FindIn(dialog, kFlagWidget)->Hide();
    FindIn(dialog, kComboWidget)->Disable();
    // The two choices differ: "-" is refused as an entry that cannot be chosen, "Four" as one that
    // is not in the list. The check on the name box fails because the widget is of the wrong kind,
    // and the last two because of their argument.
    const struct {
        DialogStep fStep;
        const char* fReason;
    } refused[] = {
        {Step(DialogStep::Kind::kCheck, kFlagWidget), "is not shown"},
        {Step(DialogStep::Kind::kType, kComboWidget, "x"), "is disabled"},
        {Step(DialogStep::Kind::kCheck, kNameEditWidget), "no check box"},
        {Step(DialogStep::Kind::kChoose, kSizeDropDownWidget, "-"), "cannot be chosen"},
        {Step(DialogStep::Kind::kChoose, kSizeDropDownWidget, "Four"), "no such entry"},
        {Step(DialogStep::Kind::kSet, kCountWidget, "many"), "takes a number"},
        {Step(DialogStep::Kind::kKey, kNameEditWidget, "Hyper"), "no key"},
    };
    for (const auto& r : refused) {
        // Cleared so that the reason found below comes from this step and not from an earlier row.
        HeadlessUser::Get().ClearRecord();
        EXPECT_FALSE(ScriptedDialogUser::PerformStep(dialog, r.fStep)) << r.fStep.ToString();
        EXPECT_NE(HeadlessUser::Get().Dump().find(r.fReason), std::string::npos) << HeadlessUser::Get().Dump();
    }
    // A step refused by a direct PerformStep call leaves the dialog open, whereas a refusal in a
    // queued script cancels it.
    EXPECT_TRUE(dialog->IsOpen());
}

TEST_F(DialogTest, AScriptLineDrivesTheDialogOfItsResource)
{
    std::string error;
    // Two lines for two resources, with the one for 200 first. The dialog of resource 100 has to
    // pick its line by number and not by position.
    ASSERT_TRUE(
        UserScript::Load("dialog 200: ok\n"
                         "dialog 100: set 0x75102 \"from the file\"; choose 0x7510a #2; ok\n",
                         error))
        << error;
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    dialog->Open();
    dialog->WaitForDialog();
    EXPECT_EQ(Data<ITextControlData>(dialog, kNameEditWidget)->GetString(), PMString("from the file"));
    EXPECT_EQ(dialog->GetClosedBy(), kOKButtonWidgetID);
    // The other resource's script is still waiting.
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 1u);
}

// Fills a dialog from a list instead of a resource's own children, then checks that its widgets
// are dumped, driven and observed like declared ones.
TEST_F(DialogTest, TenRunTimeWidgetsWorkLikeDeclaredOnes)
{
    // The list is set before the dialog is made. The label has ID 0, so nothing below addresses
    // it, while the widgets used in the script have IDs of their own.
    UITestRuntimeWidgets() = {
        {kButtonWidgetBoss, WidgetID(0xE544B), "Go"},          {kStaticTextWidgetBoss, WidgetID(0), "Label"},
        {kDropDownListWidgetBoss, WidgetID(0xE544C), ""},      {kCheckBoxWidgetBoss, WidgetID(0xE544D), "Keep"},
        {kGroupPanelWidgetBoss, WidgetID(0xE544E), "Box"},     {kSeparatorWidgetBoss, WidgetID(0xE5450), ""},
        {kPasswordEditBoxWidgetBoss, WidgetID(0xE5451), "pw"}, {kHyperlinkTextWidgetBoss, WidgetID(0xE5452), "Site"},
        {kEditBoxWidgetBoss, WidgetID(0xE5453), "text"},       {kVScrollBarWidgetBoss, WidgetID(0xE5454), ""},
    };
    HeadlessUser::Get().QueueDialogScript(
        200, {Step(DialogStep::Kind::kClick, WidgetID(0xE544B)), Step(DialogStep::Kind::kCheck, WidgetID(0xE544D)),
              Step(DialogStep::Kind::kType, WidgetID(0xE5453), "!"), Step(DialogStep::Kind::kOK)});
    IDialog* dialog = MakeDialog(kRuntimeDialogRsrc);
    dialog->Open();
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    EXPECT_EQ(window->GetTitle(), PMString("Built at run time"));
    // Taken while the dialog is still open, since the script run by WaitForDialog closes it.
    const std::string dump = UIDumper::DumpWindows();
    // Rows are 20 apart and 16 high, starting at 10: the check box is the fourth entry and lies at
    // 10 + 3 * 20 = 70, the password box is the seventh and lies at 130. A new entry put before
    // them would shift both.
    EXPECT_NE(dump.find("    check-box 0xe544d (10,70,290,86) \"Keep\" unchecked\n"), std::string::npos) << dump;
    // The dump shows two stars for "pw", so the length is visible and the text is not.
    EXPECT_NE(dump.find("    password-box 0xe5451 (10,130,290,146) \"**\""), std::string::npos) << dump;
    dialog->WaitForDialog();

    EXPECT_EQ(dialog->GetClosedBy(), kOKButtonWidgetID);
    EXPECT_EQ(InterfacePtr<IIntData>(dialog->GetDialogPanel(), IID_IINTDATA)->Get(), 1);
    // The complete log in script order. The one click on the button is heard twice, with different
    // protocols, while the check, the typing and OK are heard once.
    EXPECT_EQ(UITestLog(),
              (std::vector<std::string>{"runtime update 0xe544b 0x602 0x768", "runtime update 0xe544b 0x602 0x767",
                                        "runtime update 0xe544d 0x62b 0x768", "runtime update 0xe5453 0x603 0x0",
                                        "runtime update 0x602 0x602 0x768"}));
    // Typing adds to what the box holds, here "!" after "text"; the kSet step used in other tests
    // replaces the content.
    EXPECT_EQ(Data<ITextControlData>(dialog, WidgetID(0xE5453))->GetString(), PMString("text!"));
}

// An opener passes values in and reads results back through data interfaces on the dialog's panel,
// so these must be there before opening and still hold their values after closing.
TEST_F(DialogTest, TheDialogCarriesGenericDataFromItsOpenerPastItsClosing)
{
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    ASSERT_NE(dialog, nullptr);
    IControlView* panel = dialog->GetDialogPanel();
    // Checks just that the panel has these seven interfaces; two of them are then used for the
    // round trip.
    for (PMIID iid : {IID_IINTDATA, IID_IBOOLDATA, IID_IUIDDATA, IID_IUIDLISTDATA, IID_ISTRINGDATA, IID_IPOINTERDATA,
                      IID_ISTRINGLISTDATA})
        EXPECT_NE(InterfacePtr<IPMUnknown>(panel, iid), nullptr) << std::hex << iid.Get();
    InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Set(kTrue);
    InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Set(PMString("handed over"));
    dialog->Open();
    // No script is queued, so the default button closes the dialog. The panel pointer fetched
    // before opening is used again afterwards.
    dialog->WaitForDialog();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get(), kTrue);
    EXPECT_EQ(InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get(), PMString("handed over"));
}

// Looks for leaks by comparing live counts after 10 dialogs with those after 990 more.
TEST_F(DialogTest, ThousandDialogsLeaveNoMoreBehindThanTen)
{
    auto runDialogs = [](int count) {
        for (int i = 0; i < count; ++i) {
            HeadlessUser::Get().QueueDialogScript(
                100, {Step(DialogStep::Kind::kCheck, kFlagWidget), Step(DialogStep::Kind::kOK)});
            IDialog* dialog = MakeDialog(kTestDialogRsrc);
            dialog->Open();
            dialog->WaitForDialog();
        }
        // Work put off until idle time is finished first, so that objects waiting to be released
        // are not counted as left behind. The record and log are emptied because they would
        // otherwise grow with the number of dialogs.
        IdlePump::RunUntilQuiet();
        HeadlessUser::Get().ClearRecord();
        UITestLog().clear();
    };
    // The first ten form the baseline, so objects made once and kept are already counted. One boss
    // left per dialog would then show as 990 more.
    runDialogs(10);
    const int64 bosses = Boss::CountLive();
    const int64 attachments = UIDiagnostics::CountLiveAttachments();
    runDialogs(990);
    EXPECT_EQ(Boss::CountLive(), bosses);
    EXPECT_EQ(UIDiagnostics::CountLiveAttachments(), attachments);
    EXPECT_EQ(QueryApplication<IDialogMgr>()->CountDialogs(), 0);
    EXPECT_TRUE(UIDiagnostics::TakeLeftAttachments().empty());
}

// What a dialog shows, told after a script line that leaves it open and again as it closes:
// the shown widgets with their texts and states; a hidden group takes its widgets along, a
// disabled one says so.
TEST_F(DialogTest, TheListenerIsToldWhatTheDialogShowsAfterItsLineAndAsItCloses)
{
    struct Told {
        ScriptedDialogUser::DialogMoment fMoment;
        WidgetID fClosedBy;
        std::string fShown;
    };
    std::vector<Told> told;
    ScriptedDialogUser::SetDialogListener(
        [&told](IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown) {
            // The closing button is read at the moment of the call, because it changes between the
            // two reports.
            told.push_back({moment, dialog->GetClosedBy(), shown});
        });
    std::string error;
    // The line has no "ok", so it ends with the dialog still open. That brings the first report;
    // the default button then closes the dialog and brings the second.
    ASSERT_TRUE(UserScript::Load("dialog 100: set 0x75102 \"Lamp\"; check 0x75105\n", error)) << error;
    IDialog* dialog = MakeDialog(kTestDialogRsrc);
    ASSERT_TRUE(dialog->Open());
    // Done before the wait, so both reports are made with the group hidden and the number box
    // disabled.
    FindIn(dialog, kChoicesGroupWidget)->Hide();
    FindIn(dialog, kCountWidget)->Disable();
    dialog->WaitForDialog();
    // The listener holds a reference to the local vector, so it is removed before the vector goes;
    // the second dialog below also needs it gone.
    ScriptedDialogUser::SetDialogListener({});

    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].fMoment, ScriptedDialogUser::DialogMoment::kAfterScriptLine);
    EXPECT_EQ(told[1].fMoment, ScriptedDialogUser::DialogMoment::kClosing);
    EXPECT_EQ(told[1].fClosedBy, kOKButtonWidgetID) << "the default button closed it";
    for (const Told& t : told) {
        SCOPED_TRACE(t.fShown);
        for (const char* line : {"  static-text 0x75101 \"Name\"\n", "  check-box 0x75105 \"Flag\" checked\n",
                                 "  password-box 0x75103 \"******\"", "  button 0x602 \"OK\"\n"})
            EXPECT_NE(t.fShown.find(line), std::string::npos) << line;
        EXPECT_NE(t.fShown.find("  edit-box 0x75102 \"Lamp\""), std::string::npos);
        EXPECT_NE(t.fShown.find(" 0x75104 \"5\""), std::string::npos);
        // Neither the hidden group's title nor a widget inside it may appear, which shows that
        // hiding works down through the children.
        EXPECT_EQ(t.fShown.find("Choices"), std::string::npos) << "the hidden group";
        EXPECT_EQ(t.fShown.find("0x75107"), std::string::npos) << "a radio button in the hidden group";
        // The window dump writes frames such as "(10,70,290,86)"; this text leaves them out, so
        // finding the start of one would mean the wrong form was given.
        EXPECT_EQ(t.fShown.find("(10,"), std::string::npos) << "no frames";
    }
    // The full line with its state is checked in the first report; the loop above checks just the
    // ID and value in both.
    EXPECT_NE(told[0].fShown.find("  number-box 0x75104 \"5\" selection 1-1 disabled\n"), std::string::npos)
        << told[0].fShown;
    // Without a listener nothing is read.
    HeadlessUser::Get().QueueDialogScript(100, {Step(DialogStep::Kind::kOK)});
    IDialog* second = MakeDialog(kTestDialogRsrc);
    second->Open();
    second->WaitForDialog();
    EXPECT_EQ(told.size(), 2u);
}

// A dialog line's selection acts on a box's characters as a drag over them would, and its
// pointer forms press where they say, in the widget's own coordinates.
TEST_F(DialogTest, SelectionsAndPointerStepsActOnTheNamedWidget)
{
    // Modeless, so that the parsed steps can be performed one by one with checks between them.
    IDialog* dialog = MakeDialog(kTestDialogRsrc, IDialog::kModeless);
    dialog->Open();
    Data<ITextControlData>(dialog, kNameEditWidget)->SetString(PMString("abcdef"));
    std::string error;
    DialogStep select;
    // The numbers are positions between characters: 1 to 4 in "abcdef" takes "bcd".
    ASSERT_TRUE(UserScript::ParseStep("select 0x75102 1 4", select, error)) << error;
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, select)) << HeadlessUser::Get().Dump();
    int32 start = 0, end = 0;
    Data<IEditBoxSelection>(dialog, kNameEditWidget)->GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    EXPECT_EQ(window->GetKeyFocus(), FindIn(dialog, kNameEditWidget)) << "the box takes the keys";

    // The line parses well, since the parser does not know the box. The limit is checked when the
    // step is performed, against the six characters the box holds, and 7 lies beyond them.
    ASSERT_TRUE(UserScript::ParseStep("select 0x75102 0 7", select, error)) << error;
    EXPECT_FALSE(ScriptedDialogUser::PerformStep(dialog, select));
    EXPECT_NE(HeadlessUser::Get().Dump().find("the box holds only 6 characters"), std::string::npos);

    DialogStep click;
    // With two numbers a click becomes a pointer press at that point of the button. It must have
    // the same effect as a plain click, closing the dialog with OK, and the record keeps the
    // pointer form.
    ASSERT_TRUE(UserScript::ParseStep("click 0x602 3 4", click, error)) << error;
    EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, click));
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetClosedBy(), kOKButtonWidgetID);
    EXPECT_NE(HeadlessUser::Get().Dump().find("pointer \"click 3 4\""), std::string::npos)
        << HeadlessUser::Get().Dump();
}

}  // namespace
