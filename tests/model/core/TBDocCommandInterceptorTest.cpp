// The document command interceptor: the paste warning queued once per idle period, the
// table model observer attached and told before host table commands (never on undo), and
// a copied story given the rule set of its source. It never blocks a command.

#include "DocWatchFixture.h"

#include "ITBIdleProcessList.h"
#include "ITBRuleSetFacade.h"
#include "TBIdleTaskManager.h"
#include "TBPasteWarningIdler.h"
#include "layout/HierarchyUtils.h"
#include "session/IIdleTask.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "tables/TablesIDs.h"
#include "text/ItemCopyUtils.h"

#include <fstream>

namespace {

// Each test arms the warning from a file, pastes a frame tagged with a field, and lets the host go
// idle. The paste only queues the warning, and whether the user sees it is settled in the idle
// call. The queue length is therefore checked before that call and the alerts after it.
class PasteWarningTest : public DocWatchTest {
protected:
    void SetUp() override
    {
        DocWatchTest::SetUp();
        fDocument = fBuilder.TextFrame(0, PMRect(0, 0, 100, 50), "12.50").Build();
        Tag(fBuilder.GetFrame(0), "Products", "A1", "Price");
    }
    void TearDown() override
    {
        // The flag is static and would outlast the test, so that pastes in later tests could queue
        // warnings too.
        TBPasteWarningIdler::fIsOperative = kFalse;
        DocWatchTest::TearDown();
    }
    // Writes the warning file and arms the warning from it, as start-up does.
    bool16 Arm(const std::string& text)
    {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // on disk before Setup reads the file.
        std::ofstream(fWorkspaceFolder / "TagWarning.txt", std::ios::binary) << text;
        return TBPasteWarningIdler::Setup();
    }
    ErrorCode Paste()
    {
        const UIDRef layer = ParentOf(fBuilder.GetFrame(0));
        // A paste that copied a tagged frame counts it, as the placed-count adjustment does.
        ++TBPasteWarningIdler::gGlobalTagCopyCount;
        return Process(ItemCopyUtils::CreatePasteCmd(UIDList(fBuilder.GetFrame(0)), layer));
    }
    // Gives -1 when there is no queue, so a missing queue cannot pass for an empty one.
    static int32 QueueLength()
    {
        InterfacePtr<ITBIdleProcessList> queue(TBIdleTaskManager::fTBGenericIdler, IID_ITBIDLEPROCESSLIST);
        return queue ? queue->Length() : -1;
    }
    static std::vector<UserEvent> Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(PasteWarningTest, TwoPastesBeforeIdleQueueOneWarning)
{
    ASSERT_TRUE(Arm("Tagged content was pasted."));
    ASSERT_EQ(QueueLength(), 0);
    ASSERT_EQ(Paste(), kSuccess);
    ASSERT_EQ(Paste(), kSuccess);
    EXPECT_EQ(QueueLength(), 1);
    // The flag is set while a warning waits and cleared once the idle call has shown it. That is
    // why the second paste adds nothing to the queue, while the one after RunIdle does.
    EXPECT_TRUE(TBPasteWarningIdler::fPasteWarningIdlerIsRegistered);

    fHost->RunIdle();
    EXPECT_EQ(QueueLength(), 0);
    EXPECT_FALSE(TBPasteWarningIdler::fPasteWarningIdlerIsRegistered);
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAction, "information");
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Tagged content was pasted.");

    ASSERT_EQ(Paste(), kSuccess);
    EXPECT_EQ(QueueLength(), 1) << "a paste after the idle call queues a new warning";
}

TEST_F(PasteWarningTest, NoWarningWhenNothingTaggedWasCopiedOrTheLastStepIsNoPaste)
{
    ASSERT_TRUE(Arm("Tagged content was pasted."));
    const UIDRef layer = ParentOf(fBuilder.GetFrame(0));
    // Issued directly and not through Paste(), so the count of copied tagged frames is not raised.
    ASSERT_EQ(Process(ItemCopyUtils::CreatePasteCmd(UIDList(fBuilder.GetFrame(0)), layer)), kSuccess);
    fHost->RunIdle();
    EXPECT_TRUE(Alerts().empty()) << "the paste copied no tagged content";

    // This paste does qualify for a warning. The steps after it matter: a duplicate would still
    // allow the alert, but the move comes last, and it is the newest step at idle time that
    // decides.
    ASSERT_EQ(Paste(), kSuccess);
    ASSERT_EQ(Process(ItemCopyUtils::CreateDuplicateCmd(UIDList(fBuilder.GetFrame(0)))), kSuccess);
    InterfacePtr<ICommand> move(HierarchyUtils::CreateAddToHierarchyCmd(UIDList(fBuilder.GetFrame(0)), layer, 0));
    ASSERT_EQ(Process(move.forget()), kSuccess);
    fHost->RunIdle();
    EXPECT_TRUE(Alerts().empty()) << "the newest step is no paste or duplicate";
}

TEST_F(PasteWarningTest, WithoutWarningTextAPasteQueuesNothing)
{
    struct Case {
        const char* fName;
        bool fWriteFile;
        const char* fText;
    };
    const Case cases[] = {{"no file", false, ""}, {"empty file", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // The workspace folder is shared by the cases, so a file left by an earlier one would
        // spoil "no file".
        std::filesystem::remove(fWorkspaceFolder / "TagWarning.txt");
        if (c.fWriteFile) {
            // Setup returns true for an empty file and false for a missing one. Its result tells
            // whether the file was there, and only fIsOperative tells whether a paste will warn.
            EXPECT_TRUE(Arm(c.fText));
        } else {
            EXPECT_FALSE(TBPasteWarningIdler::Setup());
        }
        EXPECT_FALSE(TBPasteWarningIdler::fIsOperative);
        ASSERT_EQ(Paste(), kSuccess);
        EXPECT_EQ(QueueLength(), 0);
    }
}

// Host table commands on a 3 by 3 table of the document's story.
class TableCommandTest : public DocWatchTest {
protected:
    void SetUp() override
    {
        DocWatchTest::SetUp();
        fDocument = fBuilder.TextFrame(0, PMRect(0, 0, 200, 200), "Table").Build();
        fTable = TableUtils::CreateTable(fBuilder.GetStory(0), 3, 3);
        ASSERT_TRUE(fTable.GetDataBase());
        fSubject = InterfacePtr<ISubject>(fTable, IID_ISUBJECT);
        ASSERT_TRUE(fSubject);
        // The recorder listens on the same protocol as the observer under test, so it notes the
        // interceptor's announcements and the host's own messages in one sequence.
        fSubject->AttachObserver(&fTableLog.fObserver, IID_ITABLEMODEL);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so it has to leave the subject before it is
        // destroyed and before the base class takes the document down.
        fSubject->DetachObserver(&fTableLog.fObserver, IID_ITABLEMODEL);
        fSubject.reset();
        DocWatchTest::TearDown();
    }
    bool ObserverAttached() const
    {
        InterfacePtr<IObserver> observer(fTable, IID_ITBTABLEMODELOBSERVER);
        // The last argument names the observer's interface, so the recorder, attached for the same
        // protocol, is not mistaken for it.
        return observer && fSubject->IsAttached(observer, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER);
    }

    // What the table's subject tells, in order, by message number.
    struct TableLog {
        struct Recorder : CObserver {
            explicit Recorder(IPMUnknown* boss) : CObserver(boss) {}
            void Update(MessageID message, ISubject*, PMIID, void*) override { fMessages.push_back(message.Get()); }
            std::vector<uint32> fMessages;
        };
        // Has to stay ahead of fObserver: members are built in the order of their declaration, and
        // the recorder is given this object's address.
        BosslessUnknown fBoss;
        Recorder fObserver{&fBoss};
    };

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fTable;
    InterfacePtr<ISubject> fSubject;
    TableLog fTableLog;
};

TEST_F(TableCommandTest, MergeAttachesTheObserverAndAnnouncesItselfFirstButNotOnUndo)
{
    IDataBase* db = fDocument.GetDataBase();
    EXPECT_FALSE(ObserverAttached());
    ASSERT_EQ(Process(TableCommandUtils::CreateMergeCellsCmd(fTable, GridArea(0, 0, 2, 2))), kSuccess);
    EXPECT_TRUE(ObserverAttached());
    // 0x5350E is the announcement made ahead of the merge and 0xB642 the message that follows it.
    // The comparison is exact, so swapped or additional messages fail as well.
    EXPECT_EQ(fTableLog.fObserver.fMessages, (std::vector<uint32>{0x5350E, 0xB642}))
        << "the observer hears of the merge before the table changes";
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    // Cell (1, 1) lies within the merged two by two block, so its area is the whole block. After
    // the undo it is a single cell again.
    EXPECT_EQ(spans->GetCellArea(GridAddress(1, 1)), GridArea(0, 0, 2, 2));

    fTableLog.fObserver.fMessages.clear();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(spans->GetCellArea(GridAddress(1, 1)), GridArea(GridAddress(1, 1)));
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    // The record was cleared before the undo and not since, so this one check covers both undo and
    // redo.
    EXPECT_TRUE(fTableLog.fObserver.fMessages.empty()) << "undo and redo announce nothing";
}

TEST_F(TableCommandTest, EachTableCommandAttachesTheObserverAndOnlySomeAnnounce)
{
    struct Case {
        const char* fName;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        ICommand* (*fMake)(const UIDRef&);
        std::vector<uint32> fAnnounced;
    };
    // The cases run on one table without undo, each on what the one before has left. The
    // conversion of the whole table to text therefore stays last.
    const Case cases[] = {
        // The host itself tells of inserts, by the command's class, before and after.
        {"insert rows", [](const UIDRef& t) { return TableCommandUtils::CreateInsertRowsCmd(t, 1, 1); }, {0xB618, 0xB618}},
        {"insert columns", [](const UIDRef& t) { return TableCommandUtils::CreateInsertColsCmd(t, 1, 1); }, {0xB619, 0xB619}},
        {"split cell", [](const UIDRef& t) { return TableCommandUtils::CreateSplitCellCmd(t, GridAddress(0, 0), TableCommandUtils::kSplitHorizontally); }, {0xB628, 0xB628}},
        {"table to text", [](const UIDRef& t) { return TableCommandUtils::CreateTableToTextCmd(t); }, {0x53510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<IObserver> observer(fTable, IID_ITBTABLEMODELOBSERVER);
        // Takes off the observer that the previous command attached, so every case has to show
        // that its own command attaches it again.
        observer->AutoDetach();
        fTableLog.fObserver.fMessages.clear();
        Process(c.fMake(fTable));  // carried out or refused by the host; the interceptor has run before
        EXPECT_TRUE(ObserverAttached());
        EXPECT_EQ(fTableLog.fObserver.fMessages, c.fAnnounced);
    }
}

TEST_F(TableCommandTest, ACommandOnTwoTablesAttachesNothingAndAnnouncesNothing)
{
    const UIDRef second = TableUtils::CreateTable(fBuilder.GetStory(0), 2, 2);
    UIDList both(fTable);
    both.Append(second.GetUID());
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(fTable, GridArea(0, 0, 2, 2)));
    // Replaces the command's single table with two. The interceptor then has no one table to
    // attach to, and the host refuses the command, which is the failure expected below.
    merge->SetItemList(both);
    EXPECT_EQ(Process(merge.forget()), kFailure);
    EXPECT_FALSE(ObserverAttached());
    EXPECT_TRUE(fTableLog.fObserver.fMessages.empty());
}

class StoryCopyTest : public DocWatchTest {
protected:
    void SetUp() override
    {
        DocWatchTest::SetUp();
        // Two separate frames give two stories: 0 is the source of the copies and 1 the target.
        fBuilder.TextFrame(0, PMRect(0, 0, 100, 100), "Rule set text").TextFrame(0, PMRect(0, 110, 100, 200), "Other");
        fDocument = fBuilder.Build();
    }
    static WideString RuleSetOf(const UIDRef& story)
    {
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        // The text in brackets keeps a story without the facade apart from one that has no rule
        // set.
        return facade ? facade->GetAppliedRuleSet() : WideString("(no facade)");
    }
    void ApplyRuleSet(const UIDRef& story, const char* name)
    {
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        ASSERT_TRUE(facade);
        ASSERT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString(name)), kSuccess);
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(StoryCopyTest, ACopiedStoryTakesTheSourcesRuleSetOnceTheHostIsIdle)
{
    ApplyRuleSet(fBuilder.GetStory(0), "Sale");
    ASSERT_EQ(Process(ItemCopyUtils::CreateStoryCopyCmd(fBuilder.GetStory(0), fBuilder.GetStory(1))), kSuccess);
    // The copy only schedules the rule set, so the target is still without one here. RunIdle
    // carries it out, and a single undo afterwards takes back both the copy and the rule set.
    EXPECT_EQ(RuleSetOf(fBuilder.GetStory(1)), WideString("")) << "queued for idle time, not done in the copy";
    fHost->RunIdle();
    EXPECT_EQ(RuleSetOf(fBuilder.GetStory(1)), WideString("Sale"));

    // Undoing the copy takes the rule set that came with it back as well.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(RuleSetOf(fBuilder.GetStory(1)), WideString(""));
}

TEST_F(StoryCopyTest, EqualRuleSetsScheduleNothing)
{
    ApplyRuleSet(fBuilder.GetStory(0), "Sale");
    ApplyRuleSet(fBuilder.GetStory(1), "Sale");
    ASSERT_EQ(Process(ItemCopyUtils::CreateStoryCopyCmd(fBuilder.GetStory(0), fBuilder.GetStory(1))), kSuccess);
    // The scheduled commands are counted directly. Comparing the rule sets after idle time would
    // prove nothing, as both stories have "Sale" anyway.
    EXPECT_EQ(CommandProcessor::Get().CountScheduledCommands(), 0);
}

TEST_F(DocWatchTest, TheInterceptorSitsOnTheSessionFromStartUpAndLeavesAtDeinstall)
{
    InterfacePtr<ICommandInterceptor> interceptor(GetExecutionContextSession(), IID_ITBCOMMANDINTERCEPTOR);
    ASSERT_TRUE(interceptor);
    // Counts the entries instead of looking for one, so an interceptor that was installed twice
    // would show.
    auto installed = [&interceptor] {
        const auto list = CommandProcessor::Get().GetInterceptors();
        return std::count(list.begin(), list.end(), interceptor.get());
    };
    EXPECT_EQ(installed(), 1);
    EXPECT_EQ(interceptor->InterceptProcessCommand(nullptr), ICommandInterceptor::kCmdNotHandled);
    interceptor->DeinstallSelf();
    EXPECT_EQ(installed(), 0);
    // Puts the interceptor back after the removal, so the session ends as the test found it.
    interceptor->InstallSelf();
    EXPECT_EQ(installed(), 1);
}

}  // namespace
