/*
 * Checks that alerts raised with no person present are answered from a script and written to a
 * record. The tests queue answers on the fixture's User(), call CAlert's static functions as a
 * caller would, and compare the button number returned, counted from 1, with the record, read as
 * text from Dump() or as events from GetRecord(). The answer queue, the remembered ticks and the
 * show-alerts setting outlast a single call, so the order of queueing, switching and asking
 * decides what an alert returns.
 */
#include "UserTestFixture.h"

#include "user/CAlert.h"
#include "user/UserScreen.h"

#include <sstream>

namespace {

using AlertTest = UserTest;

TEST_F(AlertTest, QueuedAnswersAreTakenInOrderThenTheDefault)
{
    // The first two alerts take 2 and 3 in the order queued. The third finds the queue empty and
    // falls back on its default, which is 2 here so that it cannot be confused with simply taking
    // the first button.
    User().QueueAlertAnswer(2);
    User().QueueAlertAnswer(3);

    EXPECT_EQ(CAlert::ModalAlert("Keep?", "Yes", "No", "", 1, CAlert::kQuestionIcon), 2);
    EXPECT_EQ(CAlert::ModalAlert("Really?", "Yes", "No", "Cancel", 1, CAlert::kQuestionIcon), 3);
    EXPECT_EQ(CAlert::ModalAlert("Again?", "Yes", "No", "", 2, CAlert::kWarningIcon), 2);
    EXPECT_EQ(User().CountPendingAnswers(), 0u);
    EXPECT_EQ(User().Dump(),
              "alert modal icon question \"Keep?\" buttons 1:\"Yes\" 2:\"No\" default 1 -> 2 (queued)\n"
              "alert modal icon question \"Really?\" buttons 1:\"Yes\" 2:\"No\" 3:\"Cancel\" default 1 -> 3 (queued)\n"
              "alert modal icon warning \"Again?\" buttons 1:\"Yes\" 2:\"No\" default 2 -> 2 (default)\n");
}

TEST_F(AlertTest, DefaultButtonWhenNothingIsScripted)
{
    struct Row {
        const char* name;
        const char* button1;
        const char* button2;
        const char* button3;
        int16 defaultButton;
        int16 expected;
    };
    // An empty label means there is no such button, but the others keep their numbers: with "",
    // "No", "Cancel" and default 1, button 1 does not exist, so the answer is 2, the first button
    // there is. A default of 3 with two labels falls back to 1 in the same way.
    const Row rows[] = {
        {"first", "Yes", "No", "", 1, 1},
        {"second", "Yes", "No", "", 2, 2},
        {"third", "Yes", "No", "Cancel", 3, 3},
        {"default names no button: first there is", "Yes", "No", "", 3, 1},
        {"gap before the default", "", "No", "Cancel", 1, 2},
        {"no labels: one OK", "", "", "", 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the record would grow from row to row, and both the size check and index 0
        // would refer to earlier alerts.
        User().ClearRecord();
        EXPECT_EQ(CAlert::ModalAlert("Q", row.button1, row.button2, row.button3, row.defaultButton, 4), row.expected);
        ASSERT_EQ(User().GetRecord().size(), 1u);
        // The record holds the default after it was settled, not the number passed in: the row
        // passing 3 for two buttons records 1.
        EXPECT_EQ(User().GetRecord()[0].fDefault, row.expected);
        EXPECT_EQ(User().GetRecord()[0].fSource, UserAnswerSource::kDefault);
    }
    // The returned 1 does not tell what the button says, so the label made up for an alert without
    // labels is read from the recorded choices.
    User().ClearRecord();
    CAlert::ModalAlert("Q", "", "", "", 1, 4);
    EXPECT_EQ(User().GetRecord()[0].fChoices[0], PMString("OK"));
}

TEST_F(AlertTest, SingleButtonAlertsLeaveTheScriptForTheNextQuestion)
{
    // A 2 names no button on an alert that has just OK, so a one-button alert taking it would
    // waste the answer. It has to outlast three such alerts and still answer the question after
    // them.
    User().QueueAlertAnswer(2);

    EXPECT_EQ(CAlert::ErrorAlert("Broken"), 1);
    EXPECT_EQ(CAlert::WarningAlert("Careful"), 1);
    EXPECT_EQ(CAlert::InformationAlert("Done"), 1);
    EXPECT_EQ(CAlert::ModalAlert("Go on?", "Yes", "No", "", 1, 4), 2);
    EXPECT_EQ(User().Dump(),
              "alert error icon error \"Broken\" buttons 1:\"OK\" default 1 -> 1 (default)\n"
              "alert warning icon warning \"Careful\" buttons 1:\"OK\" default 1 -> 1 (default)\n"
              "alert information icon information \"Done\" buttons 1:\"OK\" default 1 -> 1 (default)\n"
              "alert modal icon question \"Go on?\" buttons 1:\"Yes\" 2:\"No\" default 1 -> 2 (queued)\n");
}

TEST_F(AlertTest, ScriptedAnswerNamingNoButtonIsSpentAndRefused)
{
    // The third label is empty, so 3 names no button: the entry is used up, the alert returns its
    // default 1 and the record marks the answer as refused. The next alert then gets the 2 and
    // does not meet the 3 again.
    User().QueueAlertAnswer(3);
    User().QueueAlertAnswer(2);

    EXPECT_EQ(CAlert::ModalAlert("Two buttons", "Yes", "No", "", 1, 4), 1);
    EXPECT_EQ(User().GetRecord().back().fSource, UserAnswerSource::kRefused);
    EXPECT_EQ(CAlert::ModalAlert("Next", "Yes", "No", "", 1, 4), 2);
}

TEST_F(AlertTest, SuppressedAlertsAnswerTheDefaultWithoutTakingTheScript)
{
    User().QueueAlertAnswer(2);
    // From here on alerts answer their default without looking at the queue, but they still enter
    // the record, with a source of their own.
    CAlert::SetShowAlerts(kFalse);
    EXPECT_EQ(CAlert::GetShowAlerts(), kFalse);

    EXPECT_EQ(CAlert::ModalAlert("Overwrite?", "Yes", "No", "", 1, 4), 1);
    EXPECT_EQ(CAlert::ErrorAlert("Failed"), 1);
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Warn", 0x53506, 1, 2, "", "", "", CAlert::kSecondButton),
              CAlert::kSecondButton);
    EXPECT_EQ(User().CountPendingAnswers(), 1u);
    for (const auto& event : User().GetRecord()) EXPECT_EQ(event.fSource, UserAnswerSource::kSuppressed);

    // The same question now gets the 2 that waited through the suppressed alerts, so suppression
    // postpones scripted answers and does not discard them.
    CAlert::SetShowAlerts(kTrue);
    EXPECT_EQ(CAlert::ModalAlert("Overwrite?", "Yes", "No", "", 1, 4), 2);
}

TEST_F(AlertTest, DontShowAgainAnswerCodesTellButtonAndTick)
{
    struct Row {
        int16 button;
        bool ticked;
        int16 expected;
    };
    // One returned code carries two facts, the button and whether the box was ticked, so a caller
    // comparing with kFirstButton alone misses the first button pressed with a tick.
    const Row rows[] = {
        {1, false, CAlert::kFirstButton},
        {1, true, CAlert::kFirstButtonDontShowAgain},
        {2, false, CAlert::kSecondButton},
        {2, true, CAlert::kSecondButtonDontShowAgain},
    };
    // Each row needs an id of its own, because a ticked alert is not shown again and would leave
    // the next row's answer in the queue. The id is raised before use, so the rows run from
    // 0x53511 to 0x53514, the id expected in the last record line.
    int32 alertID = 0x53510;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        User().QueueAlertAnswer(row.button, row.ticked);
        EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Close?", ++alertID, 1, 4, "", "Yes", "No", 1), row.expected);
        EXPECT_EQ(User().IsDontShowAgainTicked(alertID), row.ticked);
    }
    EXPECT_EQ(User().GetRecord().back().ToString(),
              "alert dont-show-again id 0x53514 icon question \"Close?\" buttons 1:\"Yes\" 2:\"No\" default 1 -> 2 ticked "
              "(queued)");
}

TEST_F(AlertTest, TickedAlertIsNotShownAgainAndAnswersItsDefault)
{
    // The tick is remembered by alert id, not by text: the second alert below has other words and
    // labels but the same id, and so is not shown.
    User().QueueAlertAnswer(1, true);
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Locking", 0x8cc02), CAlert::kFirstButtonDontShowAgain);
    EXPECT_EQ(User().GetDontShowAgainTicked(), std::vector<int32>{0x8cc02});

    User().QueueAlertAnswer(2);
    // The default given here is a code that includes the tick. It comes back unchanged, while the
    // record names the plain button, 2.
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Furniture", 0x8cc02, 1, 4, "", "Yes", "No",
                                                    CAlert::kSecondButtonDontShowAgain),
              CAlert::kSecondButtonDontShowAgain);
    EXPECT_EQ(User().GetRecord().back().fSource, UserAnswerSource::kNotShown);
    EXPECT_EQ(User().GetRecord().back().fDefault, 2);
    EXPECT_EQ(User().CountPendingAnswers(), 1u);

    // Forgetting the ticks makes the alert appear again, and it takes the 2 still in the queue,
    // which the unshown alert had left there.
    User().ResetDontShowAgain();
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Locking", 0x8cc02, 1), CAlert::kSecondButton);
}

TEST_F(AlertTest, DontShowAgainDefaultDoesNotTickTheBox)
{
    // With nothing queued the default code is returned as given, tick included, yet no tick is
    // stored for the id. Just an answer that ticks the box does that, so this alert would be shown
    // again next time.
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain("Furniture", 0x53514, 1, 4, "", "Yes", "No",
                                                    CAlert::kSecondButtonDontShowAgain),
              CAlert::kSecondButtonDontShowAgain);
    EXPECT_FALSE(User().IsDontShowAgainTicked(0x53514));
    EXPECT_EQ(User().GetRecord().back().ToString(),
              "alert dont-show-again id 0x53514 icon question \"Furniture\" buttons 1:\"Yes\" 2:\"No\" default 2 -> 2 "
              "(default)");
}

TEST_F(AlertTest, ApplyToAllReportsTheTick)
{
    User().QueueAlertAnswer(2, true);
    bool16 applyToAll = kFalse;
    EXPECT_EQ(CAlert::ModalAlertWithApplyToAll("Overwrite a.xml?", "Yes", "No", "", 1, 4, applyToAll), 2);
    EXPECT_EQ(applyToAll, kTrue);

    // The variable still holds kTrue from the call before, so finding kFalse shows that the
    // function writes it when the box is left unticked as well.
    EXPECT_EQ(CAlert::ModalAlertWithApplyToAll("Overwrite b.xml?", "Yes", "No", "", 1, 4, applyToAll), 1);
    EXPECT_EQ(applyToAll, kFalse);
}

TEST_F(AlertTest, StartupAlertOffersCancelWhenAsked)
{
    // The second argument of the first alert adds Cancel as button 2; without that button the
    // queued 2 would be refused.
    User().QueueAlertAnswer(2);
    EXPECT_EQ(CAlert::StartupModalAlert("Logging is on", 1, 1, 4), 2);
    EXPECT_EQ(CAlert::StartupModalAlert("Ready"), 1);
    EXPECT_EQ(User().Dump(),
              "alert startup icon question \"Logging is on\" buttons 1:\"OK\" 2:\"Cancel\" default 1 -> 2 (queued)\n"
              "alert startup icon information \"Ready\" buttons 1:\"OK\" default 1 -> 1 (default)\n");
}

TEST_F(AlertTest, TextsAreTranslatedOnCopiesWhenShown)
{
    InstallTranslator({{u"0x53500kTBDeleteKey", u"Delete \u201cProducts\u201d?"},
                       {u"0x53500kTBYesStringKey", u"Ja"},
                       {u"0x57618dSMNbDfcbklBzy", u"Nein"},
                       {u"OK", u"Einverstanden"}});
    PMString message("0x53500kTBDeleteKey");
    // This text is a key in the table above, so just the cleared translatable flag keeps it from
    // appearing as "Nein".
    PMString literal("0x57618dSMNbDfcbklBzy");
    literal.SetTranslatable(kFalse);

    CAlert::ModalAlert(message, "0x53500kTBYesStringKey", "0x57618dSMNbDfcbklBzy", "", 1, 4);
    CAlert::InformationAlert(literal);

    // The caller's string must keep its key, or a second use of it would look up text that is
    // already translated.
    EXPECT_EQ(message, PMString("0x53500kTBDeleteKey"));
    EXPECT_TRUE(message.IsTranslatable());
    EXPECT_EQ(User().Dump(),
              "alert modal icon question \"Delete \u201cProducts\u201d?\" buttons 1:\"Ja\" 2:\"Nein\" default 1 -> 1 "
              "(default)\n"
              "alert information icon information \"0x57618dSMNbDfcbklBzy\" buttons 1:\"Einverstanden\" default 1 -> 1 "
              "(default)\n");
}

// A plain run's screen shows each alert the user was shown, one line each: its text, the answer
// and whether it was the default; what the user never saw stays off it.
TEST_F(AlertTest, TheScreenShowsEachAlertShownWithItsAnswer)
{
    std::ostringstream out;
    UserScreen screen(out, true, false);
    User().SetScreen(&screen);
    // The warning icon does not change the line's opening word: a modal alert is shown as
    // "Alert:", while WarningAlert gives "Warning:".
    CAlert::ModalAlert("/tmp/Lamp.pdf exists. Replace?", "Replace", "Cancel", PMString(), 1, CAlert::kWarningIcon);
    // Line breaks are folded so that an alert takes one line on the screen: after a colon or a
    // full stop the break becomes a space, between the two image lines it becomes "; ".
    CAlert::WarningAlert("The PDF was written, but not everything could be drawn:\nthe image uid 7\nthe image uid 9");
    CAlert::WarningAlert("The picture \"a.png\" was not found.\nThe picture \"b.png\" was not found.");
    User().QueueAlertAnswer(2);
    CAlert::ModalAlert("Save changes?", "Save", "Don't Save", PMString(), 1, CAlert::kNoIcon);
    CAlert::SetShowAlerts(kFalse);
    CAlert::ErrorAlert("not shown");
    // User() was given the address of a local object, so the screen is detached before that object
    // goes out of scope.
    User().SetScreen(nullptr);
    EXPECT_EQ(out.str(), "Alert: /tmp/Lamp.pdf exists. Replace? [answered \"Replace\", the default]\n"
                         "Warning: The PDF was written, but not everything could be drawn: the image uid 7; the image "
                         "uid 9 [answered \"OK\", the default]\n"
                         "Warning: The picture \"a.png\" was not found. The picture \"b.png\" was not found. "
                         "[answered \"OK\", the default]\n"
                         "Alert: Save changes? [answered \"Don't Save\"]\n");
}

}  // namespace
