// The report of panels, persisted views and projects written to the debug log, and the
// clean-up command that deletes views without a panel and closes panels without a view,
// processed once as the panels come back at start-up.

#include "FileSource.h"
#include "ITBDSVBossList.h"
#include "ITBDebugUtils.h"
#include "ITBProjectManager.h"
#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the panel report and the clean-up command in a headless host and compares what they write
// to the debug log with the expected text. The fixture makes one file data source; tests add views
// and stray panels, run the code inside Logged, and get the log file back without its banner and
// prefixes. Filled builds the expected report from a template, because UIDs are only known at run
// time. State is read through Views() and Panels(), which look their objects up anew at every call
// and so also work after a restart.
const std::string kHyphens(84, '-');
const std::string kVees(84, 'v');

class TBUIPanelReportTest : public UIHostTest {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the macro is needed to
    // stop here before a host that did not start is used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The header line gives three fields and the two lines below it two records. The listing
        // test expects exactly "Fields:3" and "Records:2", so a change here changes that text too.
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\nTB-100,Lamp,24\nTB-200,Chair,12\n");
        ASSERT_TRUE(fProject.GetDataBase());
        // Checked once here because the helpers and tests below dereference both results without
        // asking again.
        ASSERT_TRUE(Views() && Panels());
    }

    static ITBDSVBossList* Views()
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
        return views.get();  // the workspace keeps it
    }
    // The panels of views: the record panel is registered at every start besides them.
    static int32 ViewPanelCount()
    {
        // Each fixed panel is subtracted only if it is registered. With two view panels and the
        // record panel the count is 3 - 1 = 2. Stray panels are not subtracted.
        return Panels()->GetPanelCount() - (Panels()->DoesPanelExist(kTBUIRecordPanelWidgetID) ? 1 : 0) -
               (Panels()->DoesPanelExist(kTBUIFormattingRulesPanelWidgetID) ? 1 : 0) -
               (Panels()->DoesPanelExist(kTBUIVersionsPanelWidgetID) ? 1 : 0) -
               (Panels()->DoesPanelExist(kBookPanelWidgetID) ? 1 : 0);
    }
    static InterfacePtr<IPanelMgr> Panels()
    {
        Utils<ITBUIPanelUtilities> utilities;
        return InterfacePtr<IPanelMgr>(utilities ? utilities->QueryPanelManager() : nullptr);
    }
    static bool PanelOf(const UIDRef& view, WidgetID& widget)
    {
        // The action is required by the call but of no interest here; the answer and the widget ID
        // are what tests use.
        ActionID action;
        return Utils<ITBUIPanelUtilities>()->FindPanelOfView(view, action, widget);
    }
    // A registered panel no view asked for: docked, not shown.
    WidgetID StrayPanel(const char* name) const
    {
        // The InterfacePtr takes over the reference that CreatePanel returns. The last argument
        // keeps the panel from being shown.
        InterfacePtr<IControlView> panel(Utils<ITBUIPanelUtilities>()->CreatePanel(
            RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)), fProject, PMString(name), kFalse));
        return panel ? panel->GetWidgetID() : WidgetID();
    }

    std::filesystem::path LogFile() const
    {
        return fSandbox / "Documents" / "Tabrova Workspace" / "Tabrova Zodi Log.txt";
    }
    // What `write` puts into the debug log, without the banner and the lines' level prefix.
    template <class Write>
    std::string Logged(Write write)
    {
        // The whole file is read back, not just what `write` added, so each test here calls this
        // at most once.
        Utils<ITBDebugUtils> log;
        log->SetLogging(kTrue);
        write();
        // Logging goes off before the file is read, so nothing more is written to it meanwhile.
        log->SetLogging(kFalse);
        return Unprefixed(LogFile());
    }
    static std::string Unprefixed(const std::filesystem::path& file)
    {
        // A file that cannot be opened gives an empty text rather than a failure, so the caller's
        // comparison is what reports it.
        std::ifstream in(file);
        std::string line, text;
        while (std::getline(in, line)) {
            if (line.rfind("*** Starting up", 0) == 0) continue;
            // The carriage return has to go before the length is tested, otherwise it would count
            // as a character of the line and stay in the result.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The prefix is eight characters wide: a line of 11 characters keeps its last 3, one
            // of exactly 8 becomes an empty line, and a shorter one is kept whole.
            text += (line.size() >= 8 ? line.substr(8) : line) + "\n";
        }
        return text;
    }
    // `text` with the report's rules ("{hyphens}", "{vees}": 84 of each) and `values` put in.
    static std::string Filled(std::string text, const std::vector<std::pair<std::string, std::string>>& values = {})
    {
        // The rules are filled in first and the caller's values after them, in the order given.
        std::vector<std::pair<std::string, std::string>> all = {{"{hyphens}", kHyphens}, {"{vees}", kVees}};
        all.insert(all.end(), values.begin(), values.end());
        // The search goes on behind the inserted value, so a value that contains its own mark is
        // not replaced again without end.
        for (const auto& [mark, value] : all)
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
                text.replace(at, mark.size(), value);
        return text;
    }
    // A command that cannot be created gives kFailure, the same answer as a failed run.
    static ErrorCode Cleanup()
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBUICleanupPanelsCmdBoss));
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }
    static std::string CleanupLine(int views, int panels)
    {
        // Must match the logged line to the letter. The line break at the end is the one
        // Unprefixed puts after each line, so the result can be compared with a whole log.
        return "TBCleanupPanelsCmd::Do - there are " + std::to_string(views) + " orphaned data bosses and " +
               std::to_string(panels) + " orphaned panels\n";
    }

    UIDRef fProject;
};

TEST_F(TBUIPanelReportTest, AnEmptyWorkspaceGivesTheFramingLinesWithNoughts)
{
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    // The fixture's own project has to go first, or the report would count one project.
    projects->CloseProject(fProject);
    ASSERT_EQ(projects->CountProjects(), 0);
    // Preset to the opposite of what is expected, so a passing check proves that the call gave the
    // answer.
    bool16 answer = kTrue;
    const std::string report = Logged([&] { answer = Utils<ITBUIPanelUtilities>()->DumpPanelsAndProjects(); });
    // The answer works as a trouble flag: false for a complete report, true in the tests with an
    // unreachable project and without a log.
    EXPECT_FALSE(answer);
    EXPECT_EQ(report, Filled(R"(xxx{hyphens}
Panel Data Bosses Persisted by ITBDSVBossList:0
Project Bosses Persisted by ITBProjectManager:0
{vees}
{hyphens}
)"));
}

TEST_F(TBUIPanelReportTest, PanelsViewsAndProjectsAreListedAndEachViewHasItsUIDOnItsLine)
{
    const UIDRef view = MakeView(fProject, "Catalogue", true);
    ASSERT_TRUE(view.GetDataBase());
    // Names under the panels menu's own prefix lose it; other names are written whole.
    StrayPanel("Data Source Panels:Shelf");
    StrayPanel("Lamp");
    // UIDs are handed out while the test runs, so they enter the expected text through marks.
    const std::string uid = std::to_string(view.GetUID().Get());
    const std::string project = std::to_string(fProject.GetUID().Get());
    const std::string report = Logged([] { Utils<ITBUIPanelUtilities>()->DumpPanelsAndProjects(); });
    // The stray panels appear among the panel names only: three names stand against one persisted
    // view, since no view was made for them.
    EXPECT_EQ(report, Filled(R"(   Panel Name- "Catalogue"
   Panel Name- "Shelf"
   Panel Name- "Lamp"
xxx{hyphens}
Panel Data Bosses Persisted by ITBDSVBossList:1
   Panel Data Boss Name - "Catalogue"   Boss UID:{view}
Project Bosses Persisted by ITBProjectManager:1
{vees}
Project 0, Name - "Catalogue"
                  -  Loaded
                  -  Records:2
      Panel Data Boss 0 Name - "Catalogue"
      Fields:3
      Parent:Catalogue
      Parent Boss UID:{project}
{hyphens}
)",
                             {{"{view}", uid}, {"{project}", project}}));
}

TEST_F(TBUIPanelReportTest, AProjectEntryWithoutItsProjectIsReportedAndAnswersTrue)
{
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    // A view boss stands in for an entry whose project object is gone.
    const UIDRef view = MakeView(fProject, "Catalogue");
    // The list now has two entries, the real project at index 0 and the view behind it.
    projects->Append(view);
    bool16 answer = kFalse;
    const std::string report = Logged([&] { answer = Utils<ITBUIPanelUtilities>()->DumpPanelsAndProjects(); });
    // The false entry is taken out at once, so nothing after the report comes across it.
    projects->Remove(view);
    EXPECT_TRUE(answer);
    // The count is that of the list's entries, so the unreachable one is included.
    EXPECT_NE(report.find("Project Bosses Persisted by ITBProjectManager:2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Project 0, Name - \"Catalogue\"\n"), std::string::npos) << report;
    // The line break in front pins the message to the start of a line, and the hyphens right
    // behind it show that no view lines come between.
    EXPECT_NE(report.find("\nProject in ITBProjectManager that cannot be accessed - InterfacePtr<ITBProject> returned "
                          "nil!\n" +
                          kHyphens + "\n"),
              std::string::npos)
        << "the entry's views (none) follow, then the closing line\n"
        << report;
}

TEST_F(TBUIPanelReportTest, EveryViewWithItsPanelLeavesEverythingAsItWas)
{
    const UIDRef first = MakeView(fProject, "Catalogue", true);
    const UIDRef second = MakeView(fProject, "Shelf", true);
    IDataBase* db = Views()->GetDataBase();
    // Taken after both views are made, so that only steps added by the clean-up can change it.
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    ErrorCode result = kFailure;
    const std::string logged = Logged([&] { result = Cleanup(); });
    EXPECT_EQ(result, kSuccess);
    EXPECT_EQ(logged, CleanupLine(0, 0));
    EXPECT_EQ(Views()->Length(), 2);
    EXPECT_EQ(ViewPanelCount(), 2);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps) << "nothing changed, nothing to undo";
    WidgetID widget;
    EXPECT_TRUE(PanelOf(first, widget) && PanelOf(second, widget));
}

TEST_F(TBUIPanelReportTest, AViewWhosePanelWentIsDeletedUndoablyAndAPanelNoViewClaimsIsClosed)
{
    const UIDRef kept = MakeView(fProject, "Catalogue", true);
    const UIDRef orphan = MakeView(fProject, "Shelf", true);
    WidgetID widget;
    ASSERT_TRUE(PanelOf(orphan, widget));
    // This takes the panel away but leaves the view in the list, which is how the view becomes an
    // orphan.
    Utils<ITBUIPanelUtilities>()->ClosePanelByWidgetID(widget);
    ASSERT_FALSE(PanelOf(orphan, widget));
    const WidgetID stray = StrayPanel("Stray");
    ASSERT_FALSE(Panels()->IsPanelWithWidgetIDShown(stray)) << "never shown";

    IDataBase* db = Views()->GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    ErrorCode result = kFailure;
    const std::string logged = Logged([&] { result = Cleanup(); });
    EXPECT_EQ(result, kSuccess);
    EXPECT_EQ(logged, CleanupLine(1, 1));
    EXPECT_EQ(Views()->Length(), 1);
    // A name that is not in the list gives an empty UIDRef.
    EXPECT_EQ(Views()->GetByName(PMString("Shelf")), UIDRef());
    EXPECT_FALSE(Panels()->DoesPanelExist(stray));
    EXPECT_TRUE(PanelOf(kept, widget));
    EXPECT_EQ(ViewPanelCount(), 1);

    // The whole clean-up is one step. This has to hold before the undo, which would otherwise take
    // back something else.
    ASSERT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Views()->Length(), 2);
    // The same UID shows that the deleted view itself returned, not a new one of that name.
    EXPECT_EQ(Views()->GetByName(PMString("Shelf")).GetUID(), orphan.GetUID()) << "the view is back";
}

TEST_F(TBUIPanelReportTest, TwoViewsNamedAlikeShareOnePanelAndNeitherIsDeleted)
{
    const UIDRef shown = MakeView(fProject, "Twin", true);
    // Views and panels are matched by name, so this view finds the panel of the first although it
    // was made without one.
    const UIDRef other = MakeView(fProject, "Twin", false);
    ASSERT_TRUE(shown.GetDataBase() && other.GetDataBase());
    const std::string logged = Logged([] { Cleanup(); });
    EXPECT_EQ(logged, CleanupLine(0, 0)) << "the shared panel is taken off the list once";
    EXPECT_EQ(Views()->Length(), 2);
    EXPECT_EQ(ViewPanelCount(), 1);
}

TEST_F(TBUIPanelReportTest, TheCleanupRunsOnceAsThePanelsComeBackAtStartUp)
{
    MakeView(fProject, "Catalogue", true);
    // Empties the log, so what is read later was written from the restart on.
    std::ofstream(LogFile()) << "";
    HeadlessUser::Get().Reset();
    // Keep logging on when the start-up offers to switch it off.
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_NO_FATAL_FAILURE(Restart());
    Utils<ITBDebugUtils>()->SetLogging(kFalse);
    const std::string logged = Unprefixed(LogFile());
    const size_t at = logged.find(CleanupLine(0, 0));
    EXPECT_NE(at, std::string::npos) << logged;
    // A second hit behind the first would mean a second run. If there was no first hit, npos + 1
    // wraps round to 0, the search finds nothing again and only the check above fails.
    EXPECT_EQ(logged.find(CleanupLine(0, 0), at + 1), std::string::npos) << logged;
    EXPECT_EQ(Views()->Length(), 1);
}

// A host with the user interface alone: no model, so no debug log.
class TBUIPanelReportWithoutLogTest : public UIHostTest {
protected:
    // Keeps the base SetUp from starting its usual host; the test starts one with its own options.
    bool LaunchAtSetUp() const override { return false; }
};

TEST_F(TBUIPanelReportWithoutLogTest, WithoutTheDebugLogTheReportAnswersTrue)
{
    HeadlessHostOptions options{fSandbox, {}, {GetPlugIn()}};
    fHost = std::make_unique<HeadlessHost>(std::move(options));
    ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    // Confirms the condition under test: in this host the log utility cannot be had.
    ASSERT_FALSE(Utils<ITBDebugUtils>());
    Utils<ITBUIPanelUtilities> utilities;
    ASSERT_TRUE(utilities);
    // With nowhere to write, the report gives the same answer as for an unreachable project.
    EXPECT_TRUE(utilities->DumpPanelsAndProjects());
}

}  // namespace
