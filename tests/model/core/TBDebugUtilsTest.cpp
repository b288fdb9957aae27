// The debug log: switched on by its file, written line by line with prefixes, tabs and
// line ends, from the main thread and from a worker.

#include "FilesHostFixture.h"
#include "ITBDebugUtils.h"
#include "TBDebugIndent.h"
#include "TBDebugUtils.h"

#include "actions/IActionManager.h"
#include "base/IDTime.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file of this name in the workspace folder is both switch and log: its presence turns logging
// on, and the tests read the written lines back from the same path.
constexpr const char* kSwitchFile = "Tabrova Zodi Log.txt";

// The host clock at 27 October 2021, 09:05:07 UTC.
void FixClock()
{
    // The banner and the timestamps are compared to the second, so the clock has to stand still
    // before the log is first asked whether it is on.
    IDTime time;
    ASSERT_TRUE(time.SetTime(2021, 10, 27, 9, 5, 7));
    HostClock::SetFixedTime(time);
}

// Expected once, ahead of the first logged line. Its date and time are those of FixClock, day
// before month, so the two have to change together.
const std::string kBanner =
    "*** Starting up: 17.0.0 Build 20211027(24841), Tabrova Zodi diagnostic log, 27/10/2021 09:05:07\r\n";

class TBDebugUtilsTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, because fSandbox, which the workspace path is built on,
        // comes from it.
        FilesHostFixture::SetUp();
        FixClock();
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        fLog = static_cast<ITBDebugUtils*>(UtilsBoss::QueryUtils(IID_ITBDEBUGUTILS));
        ASSERT_NE(fLog, nullptr);
    }
    void TearDown() override
    {
        // QueryUtils handed over a reference, which is given back while the host still stands. A
        // test that releases the log itself sets the pointer to null, so that it is not released
        // twice here.
        if (fLog) fLog->Release();
        FilesHostFixture::TearDown();
    }

    // The old text is not empty, so a test can tell an untouched switch file from one that was
    // started afresh.
    void SwitchOn() { WriteBytes(fWorkspace / kSwitchFile, "the last run's log"); }
    std::string LogText() const { return ReadBytes(fWorkspace / kSwitchFile); }

    fs::path fWorkspace;
    ITBDebugUtils* fLog = nullptr;
};

TEST_F(TBDebugUtilsTest, WithoutTheSwitchFileNothingIsLogged)
{
    // This first question settles the state for the run: the switch file created further down no
    // longer has an effect. The two dropped calls also show that logging never creates the file on
    // its own.
    EXPECT_FALSE(fLog->IsLogging());
    fLog->SuperLog("dropped\r\n");
    fLog->SuperLogTimestamp("dropped\r\n");
    EXPECT_FALSE(fs::exists(fWorkspace / kSwitchFile));
    SwitchOn();
    EXPECT_FALSE(fLog->IsLogging()) << "decided once per run";
}

TEST_F(TBDebugUtilsTest, LinesCarryBannerPrefixesTabsAndLineEnds)
{
    SwitchOn();
    ASSERT_TRUE(fLog->IsLogging());
    // Evaluation only deletes the old log. The new file, with its banner, appears with the first
    // line that is written.
    EXPECT_FALSE(fs::exists(fWorkspace / kSwitchFile)) << "the old log is gone at the first evaluation";

    fLog->SuperLog("first line\r\n");
    {
        TBDebugIndent indent;
        // A message without a line end leaves the line open, and the next one of the same kind
        // continues it without a second prefix. The two calls give one line: four stars, four
        // spaces, a tab and "warn one warn two".
        fLog->SuperLog(ITBDebugUtils::kLogWarning, "warn one ");
        fLog->SuperLog(ITBDebugUtils::kLogWarning, "warn two\r\n");
        // Here the open line is followed by a message of another kind. The log then ends the line
        // itself, so "error 42" starts on a line of its own with eight stars.
        fLog->SuperLog("normal without end");
        fLog->SuperLog(ITBDebugUtils::kLogError, "error %d\r\n", 42);
        // Even an empty message opens a line. Its prefix and tab are written while the indent is
        // in force, which is why " continued" still follows a tab although the indent has ended by
        // then.
        fLog->SuperLog("%s", "");
    }
    fLog->SuperLog(" continued\r\n");
    // The depth may go below zero and is returned as it is, but a negative depth writes no tabs.
    // The Indent call further down brings it back to 0 for the remaining lines.
    EXPECT_EQ(fLog->Outdent(), -1);
    fLog->SuperLog("no tabs below zero\r\n");
    EXPECT_EQ(fLog->Indent(), 0);
    // The cast picks the integer overload. The path is cut to "TBProject", while the header in the
    // next call keeps its ".h". These lines end in a bare line feed, and that too counts as a line
    // end, since the next one gets its prefix.
    fLog->LogReturnValue("/src/model/TBProject.cpp", "Load", 12, int32(-1));
    fLog->LogBoolReturnValue("a/b/TBProject.h", "IsOpen", 3, kTrue);
    fLog->LogReturnValue("TBProject", "Name", 4, PMString("Shop"));
    fLog->LogHere("x/y/TBDebug.cpp", "Here", 5);
    // A list is logged without a line end, so the test closes the line by hand. After the empty
    // list it does not, and the timestamp follows "{list is empty}" directly, with neither a line
    // break nor a prefix of its own.
    fLog->LogStringVector(K2Vector<PMString>{PMString("a"), PMString("b")});
    fLog->SuperLog("\r\n");
    fLog->LogStringVector(K2Vector<PMString>{});
    fLog->SuperLogTimestamp("stamped %s\r\n", "text");

    EXPECT_EQ(LogText(), kBanner +
                             "        first line\r\n"
                             "****    \twarn one warn two\r\n"
                             "        \tnormal without end\r\n"
                             "********\terror 42\r\n"
                             "        \t continued\r\n"
                             "        no tabs below zero\r\n"
                             "        Returning -1 from TBProject::Load @ line 12\n"
                             "        Returning kTrue from TBProject.h::IsOpen @ line 3\n"
                             "        Returning 'Shop' from TBProject::Name @ line 4\n"
                             "        TBDebug::Here @ line 5\n"
                             "        'a', 'b'\r\n"
                             "        {list is empty}"
                             "27/10/2021 09:05:07::stamped text\r\n");
}

// Actions are named as the application's action manager names them, translated; one it
// does not know goes by its number.
TEST_F(TBDebugUtilsTest, ActionsAreLoggedByTheirNames)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    ASSERT_TRUE(actions);
    // The first name is a string key and has to come out translated, the second is plain text and
    // comes out unchanged. 0x53503 is not added at all, so its number is logged in hexadecimal.
    actions->AddAction(ActionID{0x53501}, PMString("0x53500kTBUpdateDocumentMenuNameKey"));
    actions->AddAction(ActionID{0x53502}, PMString("Refresh Panel"));
    SwitchOn();
    ASSERT_TRUE(fLog->IsLogging());

    for (uint32 action : {0x53501u, 0x53502u, 0x53503u}) fLog->LogAction(ActionID{action});
    EXPECT_EQ(LogText(), kBanner +
                             "        User selected 'Update Document'\r\n"
                             "        User selected 'Refresh Panel'\r\n"
                             "        User selected '0x53503'\r\n");
}

TEST_F(TBDebugUtilsTest, TrimFilePath)
{
    // What follows the last slash is kept, and of the endings tried .cpp and .mm are cut but .h is
    // not. The dot in "dir.d/file" belongs to the folder and cuts nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"/src/TBProject.cpp", "TBProject"}, {"TBProject.h", "TBProject.h"}, {"a/b/c", "c"},
        {"name.mm", "name"},                  {"", ""},                       {"dir.d/file", "file"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(TrimFilePath(path).GetUTF8String(), expected) << path;
}

TEST_F(TBDebugUtilsTest, MultiUserWorkspaceLogsToTheComputersFile)
{
    SetWorkspace(fWorkspace, /*multiUser=*/true);
    // The name holds characters that do not go into the file name as they are: the colon becomes
    // %3a, its character code in hexadecimal, and the tab at the end is dropped.
    FileUtils::SetComputerName(PMString(u"Ann's Mac: 2\t"));
    SwitchOn();
    ASSERT_TRUE(fLog->IsLogging());
    fLog->SuperLog("hello\r\n");
    EXPECT_EQ(LogText(), "the last run's log") << "the switch file stays";
    EXPECT_EQ(ReadBytes(fWorkspace / "Tabrova Zodi(Ann's Mac%3a 2) Log.txt"), kBanner + "        hello\r\n");
}

TEST_F(TBDebugUtilsTest, WithoutAWorkspaceFolderTheDocumentsFolderIsTried)
{
    // With the project home cleared, the log looks for its switch file in the fallback folder and
    // also writes there.
    SetProjectHome(PMString());
    const fs::path fallback = fSandbox / "Documents/Tabrova Workspace";
    WriteBytes(fallback / kSwitchFile, "");
    ASSERT_TRUE(fLog->IsLogging());
    fLog->SuperLog("found\r\n");
    EXPECT_EQ(ReadBytes(fallback / kSwitchFile), kBanner + "        found\r\n");
}

TEST_F(TBDebugUtilsTest, SwitchingOnAndOff)
{
    SwitchOn();
    ASSERT_TRUE(fLog->IsLogging());
    fLog->SuperLog("one\r\n");
    // Switching off keeps what was written. Switching on again deletes that file and starts over,
    // this time without the banner.
    fLog->DisableLogging();
    fLog->SuperLog("dropped\r\n");
    EXPECT_FALSE(fLog->IsLogging());
    EXPECT_EQ(LogText(), kBanner + "        one\r\n");

    fLog->SetLogging(kTrue);
    EXPECT_FALSE(fs::exists(fWorkspace / kSwitchFile)) << "a fresh log";
    fLog->SuperLog("two\r\n");
    EXPECT_EQ(LogText(), "        two\r\n") << "the banner is written once per process";
    fLog->SetLogging(kFalse);
    EXPECT_FALSE(fLog->IsLogging());
}

TEST_F(TBDebugUtilsTest, OnlyTimestampedMessagesEmptyAnOversizedLog)
{
    SwitchOn();
    ASSERT_TRUE(fLog->IsLogging());
    fLog->SuperLog("start\r\n");
    // 100 x 1024 x 1024 + 1, one byte more than 100 MiB.
    constexpr std::uintmax_t kOversized = 104'857'601;
    fs::resize_file(fWorkspace / kSwitchFile, kOversized);  // sparse: no 100 MiB written
    // A plain message is appended whatever the size. The stamped one empties the file first, so
    // its own text is all that is left, without the banner.
    fLog->SuperLog("plain\r\n");
    EXPECT_GT(fs::file_size(fWorkspace / kSwitchFile), kOversized);
    fLog->SuperLogTimestamp("stamped\r\n");
    EXPECT_EQ(LogText(), "27/10/2021 09:05:07::stamped\r\n");
}

// A worker thread only appends: its lines reach the file whole, between the main thread's.
TEST_F(TBDebugUtilsTest, WorkerThreadLinesStayWhole)
{
    SwitchOn();
    // The state has to be decided here, on the main thread, because a worker's call would not
    // decide it and its lines would be lost.
    ASSERT_TRUE(fLog->IsLogging());
    ITBDebugUtils* log = fLog;
    constexpr int kLines = 200;
    std::thread worker([log] {
        for (int i = 0; i < kLines; ++i) log->SuperLog("worker %d\r\n", i);
    });
    for (int i = 0; i < kLines; ++i) log->SuperLog("main %d\r\n", i);
    worker.join();

    std::istringstream lines(LogText());
    std::string line;
    // getline removes the line feed but leaves the carriage return, so adding "\n" restores the
    // banner's full line end.
    std::getline(lines, line);
    EXPECT_EQ(line + "\n", kBanner);
    int workerLines = 0;
    int mainLines = 0;
    while (std::getline(lines, line)) {
        // rfind from position 0 tests for the start of the line. A line torn or mixed by the other
        // thread would fail here, at the check of its end or in the counts below.
        ASSERT_TRUE(line.rfind("        worker ", 0) == 0 || line.rfind("        main ", 0) == 0) << line;
        ASSERT_EQ(line.back(), '\r') << line;
        ++(line.find("worker") != std::string::npos ? workerLines : mainLines);
    }
    EXPECT_EQ(workerLines, kLines);
    EXPECT_EQ(mainLines, kLines);
}

// The worker's path needs nothing from the object model: it decides nothing, and it still
// writes once the host is gone.
TEST_F(TBDebugUtilsTest, WorkerThreadNeverDecidesTheState)
{
    SwitchOn();
    // A log object of its own, made without a boss, so its state starts undecided and does not
    // depend on fLog.
    TBDebugUtils undecided(nullptr);
    // Joined at once: what matters is which thread calls, not that two run at the same time.
    std::thread([&] { undecided.SuperLog("too early\r\n"); }).join();
    EXPECT_EQ(undecided.GetLogState(), TBDebugUtils::kUndecided);
    EXPECT_EQ(LogText(), "the last run's log") << "the switch file is untouched";

    std::thread([&] { EXPECT_FALSE(undecided.IsLogging()); }).join();
    EXPECT_EQ(undecided.GetLogState(), TBDebugUtils::kUndecided);
    ASSERT_TRUE(undecided.IsLogging()) << "the main thread decides";

    // The reference has to go before the host does, and the null pointer keeps TearDown from
    // releasing it again.
    fLog->Release();
    fLog = nullptr;
    fHost.reset();  // no session, no workspace, no utility boss
    ASSERT_EQ(GetExecutionContextSession(), nullptr);
    std::thread([&] { undecided.SuperLog(ITBDebugUtils::kLogWarning, "after the host\r\n"); }).join();
    // This is the first line since the decision, so the banner is written by the worker's call as
    // well, with no host left to ask for its contents.
    EXPECT_EQ(LogText(), kBanner + "****    after the host\r\n");
}

}  // namespace
