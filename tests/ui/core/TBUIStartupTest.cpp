// The user interface's start-up in a fresh sandbox: the default workspace prepared unasked
// unless Shift is held, a vanished workspace folder reported, the debug log warning, and
// the UI-wide settings read once.

#include "ITBDebugUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBUISettings.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/ModifierKeys.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The interface is queried from the current session's workspace on each call, so it can be used
// again after a Restart. The caller must pass the IID that belongs to I, as nothing here checks
// that the two match.
template <class I>
InterfacePtr<I> QueryOnWorkspace(PMIID iid)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    return InterfacePtr<I>(workspace, iid);
}

PMString ProjectHome()
{
    return QueryOnWorkspace<ITBPreferences>(IID_ITBPREFERENCES)->GetProjectHome();
}

std::vector<std::string> Alerts()
{
    std::vector<std::string> alerts;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        alerts.push_back(event.fText.GetUTF8String());
    return alerts;
}

// The tests start the host themselves, because modifier keys and alert answers have to be in place
// before start-up asks for them. Restart keeps the sandbox, so folders and saved settings from the
// first run meet the second.
class TBUIStartupTest : public UIHostTest {
protected:
    // Keeps the base SetUp from launching the host. Each test must therefore call Launch() before
    // it touches the workspace or the preferences.
    bool LaunchAtSetUp() const override { return false; }

    fs::path DefaultFolder() const { return fSandbox / "Documents" / "Tabrova Workspace"; }
};

TEST_F(TBUIStartupTest, WithoutAFolderTheDefaultWorkspaceIsPreparedUnaskedAndNamed)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(fs::is_directory(DefaultFolder()));
    EXPECT_EQ(FileUtils::PMStringToSysFile(ProjectHome()).GetPath(), DefaultFolder());
    const PMString templates = QueryOnWorkspace<ITBProjectManager>(IID_ITBPROJECTMANAGER)->GetTemplateFolderPath();
    EXPECT_TRUE(fs::is_directory(FileUtils::PMStringToSysFile(templates).GetPath()));
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(alerts[0].find("Tabrova Workspace"), std::string::npos) << alerts[0];
    EXPECT_EQ(alerts[0].find("~1"), std::string::npos) << alerts[0];
    // The record shows that start-up looked at the modifier keys even though none was set.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kModifierKey).size() >= 1);

    // Set by the preferences command: it stays with the workspace.
    HeadlessUser::Get().Reset();
    // The first launch's alert was dropped by the Reset above, so an empty list below speaks for
    // the second start alone.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(FileUtils::PMStringToSysFile(ProjectHome()).GetPath(), DefaultFolder());
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIStartupTest, WithShiftHeldAnsweringNoLeavesEverythingAsItWas)
{
    // Keys and answer are set before Launch, since the question comes during start-up. Answer 2 is
    // the No of this test, and 1 is the Yes of the next.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift);
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_TRUE(ProjectHome().IsEmpty());
    EXPECT_FALSE(fs::exists(DefaultFolder()));
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(alerts[0].find("default workspace"), std::string::npos) << alerts[0];
}

TEST_F(TBUIStartupTest, WithShiftHeldAnsweringYesPreparesTheFolderTheSettingNames)
{
    // A first launch without Shift gives the test a workspace to store settings in. It also
    // creates the default folder, so the checks at the end must tell the chosen folder from that
    // one.
    ASSERT_NO_FATAL_FAILURE(Launch());
    const fs::path chosen = fSandbox / "Elsewhere";
    // Back to no folder, with a folder of the user's own named in the settings.
    QueryOnWorkspace<ITBPreferences>(IID_ITBPREFERENCES)->SetProjectHome(PMString());
    // Setting and emptied project home both have to be stored before Restart: with a project home
    // still set, start-up would find its folder and have nothing to prepare.
    QueryOnWorkspace<ITBPreferenceManager>(IID_ITBPREFERENCEMANAGER)
        ->SetKeyValue(PMString("DefaultWorkspaceFolder"), FileUtils::SysFileToPMString(IDFile(chosen)),
                      PMString("Tabrova"), kTrue);
    // Reset comes before the key and the answer are set, so that it clears what the first launch
    // left and not what the second one needs.
    HeadlessUser::Get().Reset();
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift);
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_EQ(FileUtils::PMStringToSysFile(ProjectHome()).GetPath(), chosen);
    // One alert more than after No, where the question was the only one.
    EXPECT_EQ(Alerts().size(), 2u) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIStartupTest, AWorkspaceFolderThatHasGoneIsReportedWithItsPathAndNotMadeAgain)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    // The folder goes while the preferences still name it, which is the state the next start has
    // to report.
    fs::remove_all(DefaultFolder());
    HeadlessUser::Get().Reset();
    ASSERT_NO_FATAL_FAILURE(Restart());
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(alerts[0].find("cannot be found"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("Tabrova Workspace"), std::string::npos) << alerts[0];
    EXPECT_FALSE(fs::exists(DefaultFolder()));
}

TEST_F(TBUIStartupTest, AnActiveDebugLogIsOfferedToBeSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    // An empty file of this name is enough to make the log active at the next start. The temporary
    // stream closes at the end of the statement, so the file is complete before Restart. Its
    // folder exists only because Launch prepared it.
    std::ofstream(DefaultFolder() / "Tabrova Zodi Log.txt") << "";
    HeadlessUser::Get().Reset();
    // Answer 1 accepts the offer, which is why logging is expected to be off at the end.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(alerts[0].find("debug log"), std::string::npos) << alerts[0];
    EXPECT_FALSE(Utils<ITBDebugUtils>()->IsLogging());
}

TEST_F(TBUIStartupTest, WithoutALayoutUserInterfaceAnActiveDebugLogStaysOnUnasked)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::ofstream(DefaultFolder() / "Tabrova Zodi Log.txt") << "";
    HeadlessUser::Get().Reset();
    // Started without the layout user interface, the host gets no queued answer, because no
    // question may come. The log file alone then keeps logging on.
    ASSERT_NO_FATAL_FAILURE(Restart(false));
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
    EXPECT_TRUE(Utils<ITBDebugUtils>()->IsLogging());
}

TEST_F(TBUIStartupTest, TheUIWideSettingsAreReadAtStartUp)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_FALSE(TBUISettings::IsPrintFieldMarkers());
    EXPECT_TRUE(TBUISettings::GetImageFrameLabel().IsEmpty());
    EXPECT_FALSE(TBUISettings::IsMixedPlacedGroupError());

    {
        // The block releases the interface pointer before Restart ends the session it belongs to.
        auto settings = QueryOnWorkspace<ITBPreferenceManager>(IID_ITBPREFERENCEMANAGER);
        // The two switches are written as "yes" and "True" on purpose: both spellings have to be
        // read as true after the restart.
        settings->SetKeyValue(PMString("PrintFieldMarkers"), PMString("yes"), PMString("Tabrova"), kFalse);
        settings->SetKeyValue(PMString("ImageFrameLabel"), PMString("Picture"), PMString("Tabrova"), kFalse);
        settings->SetKeyValue(PMString("MixedPlacedGroupError"), PMString("True"), PMString("Tabrova"), kTrue);
    }
    // Read once per session: a change counts from the next start.
    EXPECT_FALSE(TBUISettings::IsPrintFieldMarkers());
    // The values checked above were still the old ones. After this they must come from the
    // settings stored in the workspace.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(TBUISettings::IsPrintFieldMarkers());
    EXPECT_EQ(TBUISettings::GetImageFrameLabel().GetUTF8String(), "Picture");
    EXPECT_TRUE(TBUISettings::IsMixedPlacedGroupError());
}

}  // namespace
