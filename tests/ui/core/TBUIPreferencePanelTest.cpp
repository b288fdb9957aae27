// The system's page of the host's Preferences dialog, answered by the scripted user: the
// lock on the workspace settings, the one validation, the preferences applied as one undo
// step, the multi-user switch closing the open data sources, and passwords kept masked.

#include "FileSource.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUIUtils.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "base/CoreFileUtils.h"
#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IDialog.h"
#include "ui/IDialogUtils.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"
#include "user/DialogScript.h"

#include "user/UserScript.h"

#include <filesystem>
#include <string>

namespace {

using Step = DialogStep;
constexpr WidgetID kPage{0x8cc50};
constexpr WidgetID kFolder{0x146c2e};
constexpr WidgetID kChooseFolder{0x8cc4c};
constexpr WidgetID kProviderDefaults{0xa4209};
constexpr WidgetID kTagging{0x8cc9c};
constexpr WidgetID kTracking{0x8cc9d};
constexpr WidgetID kMultiUser{0xe5455};
constexpr WidgetID kHTTPAuthentication{0xe5497};
constexpr WidgetID kHTTPPassword{0xe5496};

// Each test queues its answers first and then opens the dialog. ShowPreferencesDialog returns once
// the script or callback has played, so results are read straight after the call, from the
// preferences or from the recorded alerts.
class TBUIPreferencePanelTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function. The macro makes this one
        // return as well, so nothing below runs on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Start-up can raise alerts of its own. Clearing the record here lets Alerts() hold just
        // what the test's dialogs say.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // Runs after every test, though just one marks a folder as a server, so that the mark
        // cannot reach the next test even when an assertion ends that one early.
        CoreFileUtils::MarkServerVolume(IDFile());
        UIHostTest::TearDown();
    }
    // Queries the session anew on each call, so a value read after the dialog has closed is the
    // current one.
    static InterfacePtr<ITBPreferences> Preferences()
    {
        return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>());
    }
    // Shows the page; `callback` sees it open, then the scripted steps run.
    IDialog* Show(std::vector<DialogStep> steps)
    {
        // The script is filed under the dialog's resource ID and has to be queued before the
        // dialog opens, because the next call plays it to its end.
        HeadlessUser::Get().QueueDialogScript(static_cast<int32>(kPreferencesDialogRsrcID.Get()), std::move(steps));
        return Utils<IDialogUtils>()->ShowPreferencesDialog(kPage);
    }
    // Returns the texts in the order they were recorded. Nothing is removed, so a second call
    // gives the same list.
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> alerts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            alerts.push_back(event.fText.GetUTF8String());
        return alerts;
    }
};

TEST_F(TBUIPreferencePanelTest, LockedWorkspaceSettingsDisableTheirThreeWidgets)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    settings->SetKeyValue(PMString("LockWorkspacePrefs"), PMString("true"), PMString("Tabrova"), kFalse);
    // Each entry starts as the opposite of what is expected below, so a callback that never runs
    // fails the test instead of passing it.
    bool enabled[4] = {true, true, true, false};
    // The widgets exist only while the dialog is open, so their state is copied out here.
    // Capturing by reference works because the dialog is shown and closed within this scope.
    HeadlessUser::Get().QueueDialogCallback(static_cast<int32>(kPreferencesDialogRsrcID.Get()), [&](IPMUnknown* dialog) {
        InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
        // The helper is queried on the page's own panel, not on the dialog, so the IDs are looked
        // up from the page.
        InterfacePtr<ITBUIUtils> utils(panel->FindWidget(kPage), IID_ITBUIUTILS);
        enabled[0] = utils->IsWidgetEnabled(kMultiUser);
        enabled[1] = utils->IsWidgetEnabled(kChooseFolder);
        enabled[2] = utils->IsWidgetEnabled(kProviderDefaults);
        enabled[3] = utils->IsWidgetEnabled(kFolder);
    });
    ASSERT_TRUE(Utils<IDialogUtils>()->ShowPreferencesDialog(kPage));
    EXPECT_FALSE(enabled[0]);
    EXPECT_FALSE(enabled[1]);
    EXPECT_FALSE(enabled[2]);
    EXPECT_TRUE(enabled[3]) << "the folder field itself is not locked";
}

TEST_F(TBUIPreferencePanelTest, AnEmptyFolderKeepsThePageOpenAndOKAppliesOneUndoStep)
{
    // The folder, the tracking flag and the undo count are read before the dialog opens. The
    // script puts this folder back after emptying the field, which gives the second OK a valid
    // value.
    const PMString folder = Preferences()->GetProjectHome();
    const bool16 tracking = Preferences()->IsContentTracking();
    IDataBase* workspace = GetExecutionContextSession()->GetWorkspaceDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(workspace);
    // The first OK meets the empty field, so the alert comes and the page stays open. The
    // remaining steps go on in that same dialog, and the second OK applies the restored folder and
    // the flipped tracking flag.
    IDialog* dialog = Show({StepOf(Step::Kind::kSet, kFolder, PMString()),
                            StepOf(Step::Kind::kOK),
                            StepOf(Step::Kind::kSet, kFolder, folder),
                            StepOf(tracking ? Step::Kind::kUncheck : Step::Kind::kCheck, kTracking),
                            StepOf(Step::Kind::kOK)});
    ASSERT_TRUE(dialog);
    // Comparing the whole list also shows that the second OK raised no alert.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please choose a workspace folder."});
    EXPECT_EQ(Preferences()->IsContentTracking(), !tracking);
    // One step more in total: the refused OK left none behind, and the accepted one put its
    // changes into a single step.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(workspace), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(workspace), kSuccess);
    EXPECT_EQ(Preferences()->IsContentTracking(), tracking);
}

TEST_F(TBUIPreferencePanelTest, TheDataProviderButtonOpensTheDefaultDataProviderPreferences)
{
    bool opened = false;
    // 460 is the resource ID under which the dialog behind the button is scripted. The callback
    // just notes that it opened.
    HeadlessUser::Get().QueueDialogCallback(460, [&](IPMUnknown*) { opened = true; });
    // Cancel belongs to the preferences dialog and is played after the click has opened the other
    // one.
    ASSERT_TRUE(Show({StepOf(Step::Kind::kClick, kProviderDefaults), StepOf(Step::Kind::kCancel)}));
    EXPECT_TRUE(opened) << HeadlessUser::Get().Dump();
    EXPECT_TRUE(Alerts().empty()) << "nothing said to be unavailable";
}

// The dialog a step opens takes the script's next line that is for it or for any dialog,
// even when a line of its own resource comes later: that one waits for the next time.
TEST_F(TBUIPreferencePanelTest, TheDialogAStepOpensTakesTheNextLine)
{
    const std::string preferences = std::to_string(kPreferencesDialogRsrcID.Get());
    std::string error;
    // The first line drives the preferences dialog, and its click on 0xa4209, the same ID as
    // kProviderDefaults, opens dialog 460. That dialog takes the "*" line because it comes first,
    // which leaves "dialog 460: ok" in the queue.
    ASSERT_TRUE(UserScript::Load("dialog " + preferences +
                                     ": click 0xa4209; cancel\n"
                                     "dialog *: cancel\n"
                                     "dialog 460: ok\n",
                                 error))
        << error;
    ASSERT_TRUE(Utils<IDialogUtils>()->ShowPreferencesDialog(kPage));
    const auto left = HeadlessUser::Get().TakeDialogScript(460, true);
    ASSERT_TRUE(left) << HeadlessUser::Get().Dump();
    // OK identifies the remaining script as the third line. Had the dialog taken its own line, the
    // "*" line with its cancel would be left.
    EXPECT_EQ(left->fSteps[0].fKind, DialogStep::Kind::kOK);
    // Taking the script above removed the last entry, so zero here means the other two lines were
    // used up by the dialogs.
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u);
    EXPECT_NE(HeadlessUser::Get().Dump().find("dialog wait 460"), std::string::npos);
}

TEST_F(TBUIPreferencePanelTest, SwitchingTheMultiUserWorkspaceClosesTheOpenDataSources)
{
    MakeFileSource(fSandbox, "Items", "Code,Name\n1,Chair\n");
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_EQ(projects->CountProjects(), 1);
    // OK without a change must leave the data source open. This ties the closing below to the
    // switch itself and not to every OK.
    ASSERT_TRUE(Show({StepOf(Step::Kind::kOK)}));
    EXPECT_EQ(projects->CountProjects(), 1) << "applied without a change";
    // The step is chosen from the current state, because checking a box that is already checked
    // would change nothing and close nothing.
    ASSERT_TRUE(Show({StepOf(Preferences()->GetIsMultiUserWorkspace() ? Step::Kind::kUncheck : Step::Kind::kCheck, kMultiUser),
                      StepOf(Step::Kind::kOK)}));
    EXPECT_EQ(projects->CountProjects(), 0);
}

TEST_F(TBUIPreferencePanelTest, PasswordsAreSetButNeverShown)
{
    std::string dump;
    // The windows are dumped while the dialog is open; after ShowPreferencesDialog returns, the
    // page is no longer there to be read.
    HeadlessUser::Get().QueueDialogCallback(static_cast<int32>(kPreferencesDialogRsrcID.Get()), [&](IPMUnknown*) {
        dump = UIDumper::DumpWindows();
    });
    // Set before the page opens, so that the page has a password to fill its field with.
    Preferences()->SetHTTPAuthenticationPassword(PMString("S3cret!"));
    ASSERT_TRUE(Utils<IDialogUtils>()->ShowPreferencesDialog(kPage));
    // Finding the password widget's ID proves that the page was in the dump. Without this check an
    // empty dump would satisfy the next line too.
    EXPECT_NE(dump.find("0xe5496"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("S3cret!"), std::string::npos) << "masked";
    // The password field is left untouched while another setting is applied. If the page stored
    // the masking text it shows, the comparison below would fail.
    ASSERT_TRUE(Show({StepOf(Step::Kind::kCheck, kHTTPAuthentication), StepOf(Step::Kind::kOK)}));
    EXPECT_EQ(Preferences()->GetHTTPAuthenticationPassword().GetUTF8String(), "S3cret!") << "kept as it was";
    EXPECT_TRUE(Preferences()->GetHTTPAuthentication());
}

TEST_F(TBUIPreferencePanelTest, AFolderOnAServerSuggestsTheMultiUserWorkspace)
{
    const auto server = fSandbox / "Server";
    std::filesystem::create_directories(server / "Shared");
    // The mark is put on the parent folder and the chooser returns "Shared" inside it, so the
    // server has to be recognised from a folder further down.
    CoreFileUtils::MarkServerVolume(IDFile(server));
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(server / "Shared")));
    // The script cancels and never presses OK, so the alert must come from choosing the folder,
    // not from applying the page.
    ASSERT_TRUE(Show({StepOf(Step::Kind::kClick, kChooseFolder), StepOf(Step::Kind::kCancel)}));
    // Fatal on purpose: the next line indexes the first alert, which must exist.
    ASSERT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(Alerts()[0].find("lies on a server"), std::string::npos);
}

// The chooser opens in the folder the field names: OK there keeps it.
TEST_F(TBUIPreferencePanelTest, ChoosingTheFolderStartsInTheFolderOfTheField)
{
    const auto other = fSandbox / "Other Workspace";
    std::filesystem::create_directories(other);
    const PMString otherPath = FileUtils::SysFileToPMString(IDFile(other));
    // The chooser is told to accept whatever it offers and is given no path. The result can equal
    // otherPath only if the chooser was opened there, since the preferences still hold the earlier
    // folder when the button is clicked.
    HeadlessUser::Get().QueueChooserAcceptOffered();
    ASSERT_TRUE(Show({StepOf(Step::Kind::kSet, kFolder, otherPath), StepOf(Step::Kind::kClick, kChooseFolder),
                      StepOf(Step::Kind::kOK)}));
    EXPECT_EQ(Preferences()->GetProjectHome(), otherPath);
    const std::string record = HeadlessUser::Get().Dump();
    EXPECT_NE(
        record.find("chooser folder \"Where is your workspace folder?\" in \"" + otherPath.GetUTF8String() + "\""),
        std::string::npos)
        << record;
}

}  // namespace
