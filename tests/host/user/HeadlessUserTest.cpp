/*
 * Checks the parts of the scripted user other than alert answers: held modifier keys, clipboard
 * text, requests to open things in other applications, and the record and reset they share. A test
 * sets the state through User(), calls the function a program would call, and reads back the
 * result and the record. What the program asks or does becomes an event, while setting up the
 * state does not.
 */
#include "UserTestFixture.h"

#include "user/CAlert.h"
#include "user/ExternalApplications.h"
#include "user/ExternalClipboard.h"
#include "user/ModifierKeys.h"
#include "user/RangeProgressBar.h"
#include "user/SDKFolderChooser.h"

namespace {

using HeadlessUserTest = UserTest;

TEST_F(HeadlessUserTest, ModifierKeysStayHeldUntilTheScriptChangesThem)
{
    // Keys are a state and not a queue: shift is read twice and is down both times. A second call
    // replaces the whole set, so shift reads as up once control and option are set.
    User().SetModifierKeys(ModifierKeys::kShift | ModifierKeys::kCommand);
    EXPECT_EQ(IsShiftKeyPressed(), kTrue);
    EXPECT_EQ(IsOptionAltKeyPressed(), kFalse);
    EXPECT_EQ(IsCommandKeyPressed(), kTrue);
    EXPECT_EQ(IsShiftKeyPressed(), kTrue);

    User().SetModifierKeys(ModifierKeys::kControl | ModifierKeys::kOptionAlt);
    EXPECT_EQ(IsMacControlKeyPressed(), kTrue);
    EXPECT_EQ(IsOptionAltKeyPressed(), kTrue);
    EXPECT_EQ(IsShiftKeyPressed(), kFalse);
    EXPECT_EQ(User().Dump(),
              "key shift down\nkey option up\nkey command down\nkey shift down\n"
              "key control down\nkey option down\nkey shift up\n");
}

TEST_F(HeadlessUserTest, ClipboardTextGoesBothWays)
{
    // Text put there by the script leaves no event; the record starts with the program's own read.
    User().SetClipboardText("from elsewhere");
    EXPECT_EQ(ExternalClipboard::GetText(), PMString("from elsewhere"));
    // The carriage return stays as it is in the clipboard and is escaped just in the record's
    // text, which keeps the event on one line.
    ExternalClipboard::SetText("line 1\rline 2");
    EXPECT_EQ(User().GetClipboardText(), PMString("line 1\rline 2"));
    EXPECT_EQ(User().Dump(), "clipboard read -> \"from elsewhere\"\nclipboard write \"line 1\\rline 2\"\n");
}

TEST_F(HeadlessUserTest, RequestsToOpenElsewhereAreRecorded)
{
    ExternalApplications::ShowFile("/sandbox/Reports");
    // The application is part of the record line when one is named; the next call names none and
    // its line ends after the path.
    ExternalApplications::OpenFile("/sandbox/Reports/r.csv", "Spreadsheet");
    ExternalApplications::OpenFile("/sandbox/Reports/r.xml");
    ExternalApplications::OpenURL("https://example.test/a%3Fb");
    EXPECT_EQ(User().Dump(),
              "show-file \"/sandbox/Reports\"\n"
              "open-file \"/sandbox/Reports/r.csv\" with \"Spreadsheet\"\n"
              "open-file \"/sandbox/Reports/r.xml\"\n"
              "open-url \"https://example.test/a%3Fb\"\n");
}

TEST_F(HeadlessUserTest, AFileOpensInTheApplicationRegisteredForItsExtensionAndRole)
{
    using Apps = ExternalApplications;
    // The application is chosen by the extension passed, not by the file's own: a .csv file asked
    // for as "XLSX" goes to the spreadsheet, and letter case does not matter. The viewer role has
    // no entry for it, so the next call returns false and records nothing.
    EXPECT_TRUE(Apps::OpenFileForExtension("/sandbox/r.csv", "XLSX", Apps::kEditorRole));
    EXPECT_FALSE(Apps::OpenFileForExtension("/sandbox/r.csv", "xlsx", Apps::kViewerRole));
    // The leading dot is dropped, so this entry is found under "txt" below.
    Apps::SetApplicationFor(".txt", Apps::kEditorRole, "Notes");
    EXPECT_TRUE(Apps::OpenFileForExtension("/sandbox/r.xml", "txt", Apps::kEditorRole));
    // An empty name removes the entry, after which opening fails.
    Apps::SetApplicationFor("txt", Apps::kEditorRole, PMString());
    EXPECT_FALSE(Apps::OpenFileForExtension("/sandbox/r.xml", "txt", Apps::kEditorRole));
    Apps::SetApplicationFor("txt", Apps::kEditorRole, "Text Editor");
    EXPECT_EQ(Apps::GetApplicationFor("html", Apps::kViewerRole), PMString("Browser"));
    EXPECT_EQ(User().Dump(),
              "open-file \"/sandbox/r.csv\" with \"Spreadsheet\"\n"
              "open-file \"/sandbox/r.xml\" with \"Notes\"\n");
}

TEST_F(HeadlessUserTest, RecordKeepsOrderAcrossKindsAndStaysOnOneLinePerEvent)
{
    User().QueueAlertAnswer(1);
    User().SetModifierKeys(ModifierKeys::kShift);
    if (IsShiftKeyPressed()) CAlert::ModalAlert("Set up \"default\"\nworkspace?", "Yes", "No", "", 2, 4);
    {
        // The inner scope closes the bar before the next alert, which puts its close line ahead of
        // that alert in the record.
        RangeProgressBar bar("", 0, 1);
        bar.SetPosition(1);
    }
    // A tab and a control character would spoil the line, so the record writes them as \t and
    // \x01.
    CAlert::InformationAlert("Tab\there \x01");

    EXPECT_EQ(User().GetRecord(UserEventKind::kAlert).size(), 2u);
    EXPECT_EQ(User().Dump(),
              "key shift down\n"
              "alert modal icon question \"Set up \\\"default\\\"\\nworkspace?\" buttons 1:\"Yes\" 2:\"No\" default 2 -> 1 "
              "(queued)\n"
              "progress #1 open range 0..1 \"\"\n"
              "progress #1 position 1\n"
              "progress #1 close\n"
              "alert information icon information \"Tab\\there \\x01\" buttons 1:\"OK\" default 1 -> 1 (default)\n");
}

TEST_F(HeadlessUserTest, ResetForgetsScriptRecordAndSettings)
{
    // Alert, chooser and progress answers are queued so that the single pending count below covers
    // the three kinds.
    User().QueueAlertAnswer(2);
    User().QueueChooserAnswer("/sandbox/x");
    User().QueueProgressCancel(1);
    User().SetModifierKeys(ModifierKeys::kShift);
    User().SetClipboardText("x");
    User().SetDontShowAgainTicked(0x53506, true);
    // This setting is reached through CAlert, yet resetting the user turns it back on. Otherwise
    // alerts in a later test would go unanswered by their script.
    CAlert::SetShowAlerts(kFalse);
    // Even a suppressed alert is recorded, so the record has something to lose when it is reset.
    CAlert::InformationAlert("x");

    User().Reset();

    EXPECT_EQ(User().CountPendingAnswers(), 0u);
    EXPECT_TRUE(User().GetRecord().empty());
    EXPECT_EQ(User().GetModifierKeys(), ModifierKeys::kNone);
    EXPECT_TRUE(User().GetClipboardText().IsEmpty());
    EXPECT_TRUE(User().GetDontShowAgainTicked().empty());
    EXPECT_EQ(CAlert::GetShowAlerts(), kTrue);
}

}  // namespace
