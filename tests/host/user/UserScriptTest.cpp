// The user's part of a run read from text: every kind of answer queued in order, dialog
// steps as written, and a bad line refusing the whole text.

#include "UserTestFixture.h"

#include "user/ModifierKeys.h"
#include "user/UserScript.h"

#include <iterator>

namespace {

using UserScriptTest = UserTest;

// Loads alert, chooser, progress and dialog lines from one text and takes them back through the
// matching Take methods. The text also holds a comment, an empty line and a CRLF ending, so the
// loader has to skip the first two and must not read the carriage return as part of "ticked".
TEST_F(UserScriptTest, EveryKindOfLineQueuesItsAnswer)
{
    std::string error;
    ASSERT_TRUE(
        UserScript::Load("# answers for one run\n"
                         "alert 2 ticked\r\n"
                         "\n"
                         "chooser \"/tmp/a file.csv\"\n"
                         "chooser cancel\n"
                         "chooser offered\n"
                         "progress-cancel 40\n"
                         "dialog 480: set 0xa4208 \"12.5\"; ok\n"
                         "dialog *: cancel\n",
                         error))
        << error;
    // Nine lines give seven answers: one alert, three choosers, one progress cancel and two
    // dialogs. The comment and the empty line queue nothing.
    EXPECT_EQ(User().CountPendingAnswers(), 7u);
    const auto alert = User().TakeAlertAnswer();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->fButton, 2);
    EXPECT_TRUE(alert->fTicked);
    // The chooser answers come back in the order written: the path, the cancel, then the offered
    // file. The quotes keep the space inside the path.
    const auto file = User().TakeChooserAnswer();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->fCancel);
    EXPECT_EQ(file->fPath, PMString("/tmp/a file.csv"));
    EXPECT_TRUE(User().TakeChooserAnswer()->fCancel);
    EXPECT_TRUE(User().TakeChooserAnswer()->fAcceptOffered);
    // Any dialog's script waits while the one of its own resource is taken first.
    const auto own = User().TakeDialogScript(480);
    ASSERT_TRUE(own);
    // The semicolon splits the dialog line into two steps, the set and the ok.
    ASSERT_EQ(own->fSteps.size(), 2u);
    EXPECT_EQ(own->fSteps[0].ToString(), "set 0xa4208 \"12.5\"");
    // With the line for 480 taken, the same call falls back to the "*" line, which is stored with
    // resource ID 0.
    EXPECT_EQ(User().TakeDialogScript(480)->fResourceID, 0);
}

// Parses a step, writes it with ToString, then parses and writes that text again. The two written
// forms are compared with each other and not with the source, so a step may come back in another
// spelling as long as that spelling is stable.
TEST_F(UserScriptTest, StepsReadAsTheyAreWritten)
{
    // The samples pair forms with and without a widget ID (type, key), an entry chosen by text or
    // by position (#3), and quotes escaped inside a quoted text, which ToString has to escape
    // again for the second parse to read the same step.
    for (const char* text : {"click 0x10", "double-click 0x10", "right-click 0x10", "type \"a \\\"b\\\"\"",
                             "type 0x10 \"x\"", "key Tab", "key 0x10 Return", "check 0x10", "uncheck 0x10",
                             "choose 0x10 \"Two\"", "choose 0x10 #3", "set 0x10 \"1,5\"", "ok", "cancel"}) {
        DialogStep step;
        std::string error;
        ASSERT_TRUE(UserScript::ParseStep(text, step, error)) << text << ": " << error;
        DialogStep again;
        ASSERT_TRUE(UserScript::ParseStep(step.ToString(), again, error)) << step.ToString() << ": " << error;
        EXPECT_EQ(again.ToString(), step.ToString()) << text;
    }
}

// Pointer lines are queued one step per line and handed over together by TakePointerSteps, while
// the menu line's choice is kept apart and taken by TakeMenuChoice.
TEST_F(UserScriptTest, PointerLinesQueueTheirStepsInOrderAndAMenuLineItsChoice)
{
    // These lines double as the expected output, so each must be spelled just as ToString writes
    // it, down to the order of the modifiers and the form of the numbers. The checks further down
    // use indexes into this array: a line added in the middle shifts them.
    const char* lines[] = {"hover 12 40.5",
                           "click 3 4 shift cmd",
                           "double-click 3 4",
                           "triple-click 3 4 alt",
                           "right-click -2 4",
                           "wheel 0 -3",
                           "wheel 0 12 precise",
                           "press 10 10",
                           "move 30 10",
                           "release",
                           "drag 1 2 to 300 4",
                           "drag 1 2 to panel 2 5 6",
                           "drag 1 2 to page 1 72 72",
                           "click 3 4 shift on 0x8cc56",
                           "click page 2 40 50 shift",
                           "drag page 1 400 615 to 0xe54c1 50 90",
                           "drag 0xe54c1 50 70 to page 2 300 400 alt",
                           "drag 1 2 to 0xe54c2 3 4"};
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\n";
    text += "menu \"Sort:Descending\"\n";
    std::string error;
    ASSERT_TRUE(UserScript::Load(text, error)) << error;
    // Each pointer step counts as a pending answer of its own, and the menu choice adds one: 18 +
    // 1 = 19.
    EXPECT_EQ(User().CountPendingAnswers(), std::size(lines) + 1);
    const std::vector<PointerStep> steps = User().TakePointerSteps();
    ASSERT_EQ(steps.size(), std::size(lines));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].ToString(), lines[i]);
        EXPECT_EQ(steps[i].fLine, static_cast<int32>(i + 1));
    }
    EXPECT_EQ(steps[1].fModifiers, ModifierKeys::kShift | ModifierKeys::kCommand);
    // Index 11 is "drag 1 2 to panel 2 5 6": the word before the number picks the kind of target.
    EXPECT_EQ(steps[11].fTarget, PointerStep::DragTarget::kPanel);
    EXPECT_EQ(steps[13].fOnPanel, 0x8cc56u) << "in the panel of that widget ID";
    // Index 12 is a drag that names no panel to start in, and 0 stands for that.
    EXPECT_EQ(steps[12].fOnPanel, 0u);
    EXPECT_EQ(steps[14].fOnPage, 2) << "a click on page 2 of the layout";
    EXPECT_EQ(steps[15].fOnPage, 1);
    // A hexadecimal ID after "to" makes the target a widget, where "to 300 4" at index 10 gives a
    // plain point.
    EXPECT_EQ(steps[15].fTarget, PointerStep::DragTarget::kWidget);
    EXPECT_EQ(steps[15].fToWidget, 0xe54c1u);
    EXPECT_EQ(steps[16].fWidget, 0xe54c1u) << "a drag from a shown panel's widget";
    EXPECT_EQ(steps[16].fModifiers, ModifierKeys::kOptionAlt);
    EXPECT_EQ(steps[17].fToWidget, 0xe54c2u);
    EXPECT_EQ(User().TakeMenuChoice(), PMString("Sort:Descending"));
    EXPECT_TRUE(User().TakePointerSteps().empty()) << "taken once";
}

// Panel, hold, undo, png and menu lines are queued as acts, which TakeAct hands out one at a time
// in the order of the text. Quoted text is opaque to the line's own punctuation: the semicolon in
// "lamp; desk" does not split the steps, and the colon in "A: B" does not end the panel's name.
TEST_F(UserScriptTest, PanelHoldUndoAndPngLinesQueueActsInTheirOrder)
{
    std::string error;
    ASSERT_TRUE(UserScript::Load("alert 1\n"
                                 "panel Catalogue: type 0xe54b2 \"lamp; desk\"; key 0xe54b2 Return\n"
                                 "hold alt\n"
                                 "panel \"A: B\" : click 0x8cc06\n"
                                 "undo 2\n"
                                 "hold none\n"
                                 "png \"d 1.png\"\n"
                                 "menu \"Main:Tabrova Zodi:Select Related\"\n",
                                 error))
        << error;
    EXPECT_EQ(User().CountPendingActs(), 7u);
    EXPECT_EQ(User().CountPendingAnswers(), 8u);
    // TakeAct gives an empty result once the queue is used up, which ends the loop. The line
    // number is put in front so that the comparison covers order and origin together.
    std::vector<std::string> acts;
    while (auto act = User().TakeAct()) acts.push_back(std::to_string(act->fLine) + " " + act->ToString());
    // ToString writes a panel's name in quotes even where the script had it bare (Catalogue), and
    // drops the space before the colon in the fourth line.
    EXPECT_EQ(acts, (std::vector<std::string>{"2 panel \"Catalogue\": type 0xe54b2 \"lamp; desk\"; key 0xe54b2 Return",
                                              "3 hold alt", "4 panel \"A: B\": click 0x8cc06", "5 undo 2",
                                              "6 hold none", "7 png \"d 1.png\"",
                                              "8 menu \"Main:Tabrova Zodi:Select Related\""}));
    EXPECT_EQ(User().GetModifierKeys(), 0u) << "keys are held when the line runs, not when it is read";
}

// Loading is all or nothing: one bad line refuses the text, the error opens with that line's
// number, and the good lines before it leave no answer behind.
TEST_F(UserScriptTest, ABadLineNamesItselfAndQueuesNothing)
{
    // fError holds only the start of the expected message, so several rows stop before its
    // explanatory tail. Rows with a good line ahead of the bad one check both the line count and
    // that the good line is not kept. Besides misspellings, the table covers ranges and repeats:
    // alert button 4, page 0 and undo 0 are refused, as are "shift shift" and a cells line whose
    // left and right are both 1.
    const struct {
        const char* fText;
        const char* fError;
    } bad[] = {
        {"alert 4", "line 1: an alert answer is a button from 1 to 3"},
        {"alert 1\nalert 1 twice", "line 2: after the button only \"ticked\" may follow"},
        {"chooser", "line 1: a chooser answer"},
        {"progress-cancel soon", "line 1: a progress cancel names the position"},
        {"alert 1\nwave", "line 2: unknown answer \"wave\""},
        {"dialog 480 ok", "line 1: a dialog line is"},
        {"dialog x: ok", "line 1: the dialog is named by its resource ID"},
        {"dialog 480: press 0x10", "line 1: unknown step \"press\""},
        {"dialog 480: ok 0x10", "line 1: \"ok\" takes nothing after it"},
        {"dialog 480: click", "line 1: \"click\" names a widget ID"},
        {"dialog 480: type 0x10 abc", "line 1: typed text is quoted"},
        {"dialog 480: choose 0x10 #many", "line 1: an entry is chosen by its text or by #POSITION"},
        {"chooser \"/open", "line 1: a quoted text is not closed"},
        {"hover 12 40\nhover 12", "line 2: \"hover\" takes the point X Y"},
        {"click 1 2 shift shift", "line 1: after the point only \"shift\", \"alt\" and \"cmd\" may follow"},
        {"click 1 2 ctrl", "line 1: after the point only"},
        {"move 1 2 shift", "line 1: \"move\" takes nothing more"},
        {"release now", "line 1: \"release\" takes nothing more"},
        {"click 1 2 on panel", "line 1: \"on\" names the panel's widget ID"},
        {"wheel 1", "line 1: a wheel turns by DX DY"},
        {"press 1 nan", "line 1: \"press\" takes the point X Y"},
        {"drag 1 2 3 4", "line 1: a drag is"},
        {"drag 1 2 to panel 0 3 4", "line 1: the panel is named by its number from 1"},
        {"drag 1 2 to page 2 3", "line 1: a drag is"},
        {"drag page 1 2 3 to 4 5", "line 1: a drag from a page ends on a widget"},
        {"click page 0 2 3", "line 1: the page is named by its number from 1"},
        {"menu Sort", "line 1: a menu choice is the item's quoted text"},
        {"right-click 1 2\nmenu \"A\"\nmenu \"B\"", "line 3: no menu is open for this choice"},
        {"click 1 2\nmenu \"A\"", "line 2: no menu is open for this choice"},
        {"panel Catalogue: flyout\nmenu \"A\"\nmenu \"B\"", "line 3: no menu is open for this choice"},
        {"panel Catalogue: flyout 0x10", "line 1: \"flyout\" takes nothing after it"},
        {"panel Catalogue", "line 1: a panel line is \"panel NAME: STEP; STEP...\""},
        {"panel : click 0x10", "line 1: a panel line is"},
        {"panel \"Cat: click 0x10", "line 1: a quoted text is not closed"},
        {"panel \"Cat\" click 0x10", "line 1: a panel line is"},
        {"panel Catalogue: ;", "line 1: a panel line names at least one step"},
        {"hold alt\npanel Catalogue: type 0x10 lamp", "line 2: typed text is quoted"},
        {"panel Catalogue: wave 0x10", "line 1: unknown step \"wave\""},
        {"hold ctrl", "line 1: the keys held are \"shift\", \"alt\" or \"none\""},
        {"hold", "line 1: the keys held are"},
        {"hold shift alt", "line 1: the keys held are"},
        {"undo", "line 1: an undo line names the number of steps, from 1"},
        {"undo 0", "line 1: an undo line names the number of steps"},
        {"undo two", "line 1: an undo line names the number of steps"},
        {"undo 1 2", "line 1: an undo line names the number of steps"},
        {"cells 0 0 1", "line 1: a cells line is \"cells TOP LEFT BOTTOM RIGHT\""},
        {"cells 0 1 2 1", "line 1: a cells line is"},
        {"cells 0 0 x 1", "line 1: a cells line is"},
        {"png", "line 1: a png line names the picture's file"},
        {"png a.png b.png", "line 1: a png line names the picture's file"},
        {"dialog 292: png", "line 1: \"png\" takes the picture's file name"},
        {"dialog 292: png 0x10 \"a.png\"", "line 1: \"png\" takes the picture's file name"},
    };
    // The user is not reset between rows, so an answer left by one row would also fail the count
    // of the rows after it.
    for (const auto& b : bad) {
        std::string error;
        EXPECT_FALSE(UserScript::Load(b.fText, error)) << b.fText;
        // rfind with position 0 can match only at the start of the string, so this asks whether
        // the error begins with fError.
        EXPECT_EQ(error.rfind(b.fError, 0), 0u) << b.fText << " gave: " << error;
        EXPECT_EQ(User().CountPendingAnswers(), 0u) << b.fText;
    }
}

// A dialog's steps take the pointer lines' forms on one of its widgets, a selection of a box's
// characters and the choice in the menu the step before shows; each reads back as written.
TEST_F(UserScriptTest, DialogStepsTakePointerFormsSelectionsAndMenuChoices)
{
    // Here ToString must give back the source text itself. The lone menu step parses on its own;
    // what has to come before it is judged by Load, as the refused lines below show.
    for (const char* text : {"click 0x8cc02 30 45 alt", "double-click 0x8cc02 3 4", "right-click 0x10 1 2",
                             "hover 0x10 12 40.5", "wheel 0x8cc02 0 -2", "select 0xa4267 2 5", "menu \"Tab (^t)\"",
                             "drag 0xa42af 50 65.5 to 0xa42ad 20 5 shift alt", "drag 0x10 1 2 to 0x10 3 4"}) {
        DialogStep step;
        std::string error;
        ASSERT_TRUE(UserScript::ParseStep(text, step, error)) << text << ": " << error;
        EXPECT_EQ(step.ToString(), text);
    }
    DialogStep click;
    std::string error;
    ASSERT_TRUE(UserScript::ParseStep("click 0x8cc02 30 45 alt", click, error));
    // A point after the widget ID turns the click into a pointer step: fWidget says where it
    // happens, and fPointer holds the kind, the point and the modifiers.
    EXPECT_EQ(click.fKind, DialogStep::Kind::kPointer);
    EXPECT_EQ(click.fWidget, WidgetID(0x8cc02));
    EXPECT_EQ(click.fPointer.fKind, PointerStep::Kind::kClick);
    EXPECT_EQ(click.fPointer.fWhere, PMPoint(30, 45));
    EXPECT_EQ(click.fPointer.fModifiers, ModifierKeys::kOptionAlt);
    DialogStep drag;
    ASSERT_TRUE(UserScript::ParseStep("drag 0xa42af 50 65 to 0xa42ad 20 5 shift", drag, error)) << error;
    // A drag keeps its two widgets in the step itself and both points in fPointer, fWhere for the
    // start and fTo for the end.
    EXPECT_EQ(drag.fKind, DialogStep::Kind::kDrag);
    EXPECT_EQ(drag.fWidget, WidgetID(0xa42af));
    EXPECT_EQ(drag.fToWidget, WidgetID(0xa42ad));
    EXPECT_EQ(drag.fPointer.fWhere, PMPoint(50, 65));
    EXPECT_EQ(drag.fPointer.fTo, PMPoint(20, 5));
    EXPECT_EQ(drag.fPointer.fModifiers, ModifierKeys::kShift);
    // Without a point a click stays the click on the widget's middle.
    ASSERT_TRUE(UserScript::ParseStep("click 0x8cc02", click, error));
    // The same variable still held the pointer click from above, so ParseStep has to set the kind
    // afresh.
    EXPECT_EQ(click.fKind, DialogStep::Kind::kClick);

    // Each line is paired with a part of its message. The selection "5 2" is refused because its
    // end, 2, lies before its start, 5; the menu step is refused because it is the first step of
    // its line.
    const std::pair<const char*, const char*> refused[] = {
        {"dialog 499: select 0xa4267 5 2\n", "END not before START"},
        {"dialog 499: select 0xa4267 2\n", "a selection is"},
        {"dialog 499: hover 0x10\n", "takes the point X Y"},
        {"dialog 499: wheel 12 1\n", "a wheel turns by DX DY"},
        {"dialog 499: menu \"Tab\"; ok\n", "a menu choice follows the step that shows the menu"},
        {"dialog 499: click 0x10 1 2; menu Tab\n", "a menu choice is the item's quoted text"},
        {"dialog 499: click 0x10 1 2 sideways\n", "after the point only"},
        {"dialog 499: drag 0x10 1 2 0x11 3 4\n", "a drag is \"drag W X Y to W X Y\""},
        {"dialog 499: drag 0x10 1 2 to 3 4\n", "a drag is"},
        {"dialog 499: drag 0x10 1 2 to 0x11 3 4 shift shift\n", "after the point only"},
    };
    for (const auto& [line, why] : refused) {
        ASSERT_FALSE(UserScript::Load(line, error)) << line;
        // The message is searched for the words at any place, since the line number comes first.
        EXPECT_NE(error.find(why), std::string::npos) << line << ": " << error;
    }
    // One check after the loop is enough: nothing is taken or reset in between, so an answer
    // queued by any of the refused lines would still be counted.
    EXPECT_EQ(User().CountPendingAnswers(), 0u);
}

// A dialog another dialog's step opens takes the next line that is for it or for any dialog,
// in the script's order; a dialog of its own takes its own resource's first.
TEST_F(UserScriptTest, ANestedDialogTakesTheNextLineForIt)
{
    // The "*" line stands first on purpose. TakeDialogScript(499) would pass over it for the line
    // of its own resource, while TakeNextDialogScript(499) takes it because it comes first.
    std::string error;
    ASSERT_TRUE(
        UserScript::Load("dialog *: cancel\n"
                         "dialog 499: ok\n"
                         "dialog 499: cancel\n",
                         error))
        << error;
    EXPECT_EQ(User().TakeNextDialogScript(499)->fResourceID, 0);
    EXPECT_EQ(User().TakeDialogScript(499)->fSteps[0].fKind, DialogStep::Kind::kOK);
    // No line is left for 498 or for any dialog. The call gives nothing and leaves the remaining
    // 499 line in the queue, which the next check takes.
    EXPECT_EQ(User().TakeNextDialogScript(498), std::nullopt);
    EXPECT_EQ(User().TakeNextDialogScript(499)->fSteps[0].fKind, DialogStep::Kind::kCancel);
}

}  // namespace
