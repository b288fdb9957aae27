#include "TestRecord.h"

#include "database/DBUtils.h"
#include "database/IInvalHandler.h"

#include <limits>
#include <ostream>

namespace {

class ChangeJournalTest : public DataBaseTestBase {
protected:
    void SetUp() override
    {
        DataBaseTestBase::SetUp();
        fDB = DataBaseFactory::CreateDataBase("Doc");
        fA = NewRecord(db(), 1, "a");
        fB = NewRecord(db(), 2, "b");
    }
    void TearDown() override
    {
        fDB.reset();
        DataBaseTestBase::TearDown();
    }
    IDataBase* db() const { return fDB.get(); }
    // "uid:number text link" of every object, ascending.
    std::string State() const
    {
        std::string state;
        for (UID uid : db()->GetUIDs())
            state += (state.empty() ? "" : " | ") + std::to_string(uid.Get()) + ":" + Describe(db(), uid);
        return state;
    }
    static std::unique_ptr<Step> Commit(const char* name = "Step") { return ChangeJournal::Get().CommitFrame(name); }

    std::unique_ptr<IDataBase> fDB;
    UID fA, fB;
};

TEST_F(ChangeJournalTest, PreDirtiedChangeIsUndoneAndRedoneInPlace)
{
    InterfacePtr<ITestRecord> held = Record(db(), fA);
    ChangeJournal::Get().BeginFrame();
    held->Set(10, "ten", fB);
    held->Set(11, "eleven", fB);  // the pre-image is taken once per step
    auto step = Commit("Edit");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->GetName(), "Edit");
    EXPECT_EQ(step->GetDataBases(), std::vector<IDataBase*>{db()});

    step->Undo();
    EXPECT_EQ(held->GetNumber(), 1);  // the pointer held across undo sees the old state
    EXPECT_EQ(held->GetText(), PMString("a"));
    step->Redo();
    EXPECT_EQ(held->GetNumber(), 11);
    EXPECT_EQ(held->GetLink(), fB);
    EXPECT_EQ(Record(db(), fA).get(), held.get());
}

TEST_F(ChangeJournalTest, CreationAndDeletionAreUndoneAndRedone)
{
    const std::string start = State();
    ChangeJournal::Get().BeginFrame();
    const UID created = NewRecord(db(), 3, "new", fA);
    db()->DeleteUID(fB);
    auto step = Commit();
    ASSERT_TRUE(step);
    const std::string done = State();
    EXPECT_EQ(done, "1:1 a 0 | 3:3 new 1");

    step->Undo();
    EXPECT_EQ(State(), start);
    EXPECT_FALSE(db()->IsValidUID(created));
    step->Redo();
    EXPECT_EQ(State(), done);
    step->Undo();
    EXPECT_EQ(State(), start);
    // A UID taken once is not taken again, even when its object was undone away.
    EXPECT_GT(db()->NewUID(kTestRecordClass), created);
}

TEST_F(ChangeJournalTest, DeletionAfterAnEditRestoresTheStateBeforeBoth)
{
    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(100, "edited", kInvalidUID);
    ChangeJournal::Get().BeginFrame();
    db()->DeleteUID(fA);
    EXPECT_FALSE(Commit());  // inner frames answer no step
    auto step = Commit();
    step->Undo();
    EXPECT_EQ(Describe(db(), fA), "1 a 0");
    step->Redo();
    EXPECT_FALSE(db()->IsValidUID(fA));
}

// An object read back from stored bytes and then deleted: undoing the deletion brings back
// what the object held when it went, whether it was changed after it was read or not, and
// whether the change was made or taken back and made again by the journal.
TEST_F(ChangeJournalTest, DeletionOfAnObjectReadFromStoredBytesRestoresItsLastState)
{
    struct Case {
        const char* fName;
        bool fEdit;
        bool fUndoAndRedoTheEdit;
        const char* fRestored;
    };
    for (const Case& c : {Case{"unchanged", false, false, "1 a 0"}, Case{"edited", true, false, "100 edited 0"},
                          Case{"edit undone and redone", true, true, "100 edited 0"}}) {
        SCOPED_TRACE(c.fName);
        ChangeJournal::Get().BeginFrame();
        db()->DeleteUID(fA);
        Commit()->Undo();  // back as stored bytes, read on first use
        ASSERT_EQ(Describe(db(), fA), "1 a 0");
        std::unique_ptr<Step> edit;
        if (c.fEdit) {
            ChangeJournal::Get().BeginFrame();
            Record(db(), fA)->Set(100, "edited", kInvalidUID);
            edit = Commit();
        }
        if (c.fUndoAndRedoTheEdit) {
            edit->Undo();
            edit->Redo();
        }
        ChangeJournal::Get().BeginFrame();
        db()->DeleteUID(fA);
        auto deletion = Commit();
        deletion->Undo();
        EXPECT_EQ(Describe(db(), fA), c.fRestored);
        if (edit) {
            edit->Undo();
            EXPECT_EQ(Describe(db(), fA), "1 a 0");
        }
    }
}

TEST_F(ChangeJournalTest, AbortedInnerFrameRevertsOnlyItsOwnChanges)
{
    const std::string start = State();
    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(10, "outer", kInvalidUID);

    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(20, "inner", kInvalidUID);
    Record(db(), fB)->Set(21, "inner", kInvalidUID);
    const UID created = NewRecord(db(), 22, "inner");
    db()->DeleteUID(fB);
    ChangeJournal::Get().AbortFrame();
    EXPECT_EQ(State(), "1:10 outer 0 | 2:2 b 0");
    EXPECT_FALSE(db()->IsValidUID(created));

    Record(db(), fB)->Set(30, "after", kInvalidUID);
    auto step = Commit();
    ASSERT_TRUE(step);
    const std::string done = State();
    EXPECT_EQ(done, "1:10 outer 0 | 2:30 after 0");
    step->Undo();
    EXPECT_EQ(State(), start);
    step->Redo();
    EXPECT_EQ(State(), done);
}

TEST_F(ChangeJournalTest, AbortingTheOutermostFrameLeavesNoTrace)
{
    const std::string start = State();
    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(10, "gone", kInvalidUID);
    NewRecord(db(), 3, "gone");
    ChangeJournal::Get().AbortFrame();
    EXPECT_EQ(State(), start);
    EXPECT_EQ(ChangeJournal::Get().GetDepth(), 0);

    ChangeJournal::Get().BeginFrame();
    EXPECT_FALSE(Commit());  // nothing happened: no step
}

TEST_F(ChangeJournalTest, RollBackToMarkRestoresTheStateAtTheMark)
{
    const std::string start = State();
    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(10, "before mark", kInvalidUID);
    const int32 mark = ChangeJournal::Get().SetMark();
    const std::string atMark = State();

    for (int round = 0; round < 2; ++round) {
        Record(db(), fA)->Set(20, "after mark", kInvalidUID);
        Record(db(), fB)->Set(21, "after mark", kInvalidUID);
        NewRecord(db(), 22, "after mark");
        const int32 later = ChangeJournal::Get().SetMark();
        db()->DeleteUID(fB);
        ChangeJournal::Get().RollBackToMark(later);
        EXPECT_TRUE(db()->IsValidUID(fB)) << round;
        ChangeJournal::Get().RollBackToMark(mark);  // the mark stays usable
        EXPECT_EQ(State(), atMark) << round;
    }
    Record(db(), fB)->Set(30, "kept", kInvalidUID);
    auto step = Commit();
    ASSERT_TRUE(step);
    const std::string done = State();
    step->Undo();
    EXPECT_EQ(State(), start);
    step->Redo();
    EXPECT_EQ(State(), done);
}

// Logs every call of a handler and of the cookies it hands out.
struct LoggingHandler : IInvalHandler {
    struct Cookie : IInvalCookie {
        Cookie(std::vector<std::string>& log, std::string name) : fLog(log), fName(std::move(name)) {}
        void Merge(IInvalCookie*) override {}
        void InvalBeforeUndo() override { fLog.push_back(fName + " before undo"); }
        void InvalAfterUndo() override { fLog.push_back(fName + " after undo"); }
        void InvalBeforeRedo() override { fLog.push_back(fName + " before redo"); }
        void InvalAfterRedo() override { fLog.push_back(fName + " after redo"); }
        std::vector<std::string>& fLog;
        std::string fName;
    };
    LoggingHandler(std::vector<std::string>& log, std::string name, IDataBase* db)
        : fLog(log), fName(std::move(name)), fDB(db)
    {
    }
    IInvalCookie* EndCollectingInvals() override
    {
        fLog.push_back(fName + " end collecting");
        return new Cookie(fLog, fName);
    }
    uint32 GetID() const override { return 1; }
    void BeforeRevert_InvalAll() override { fLog.push_back(fName + " before revert: " + DataBaseTestBase::Describe(fDB, UID(1))); }
    void AfterRevert_InvalAll() override { fLog.push_back(fName + " after revert: " + DataBaseTestBase::Describe(fDB, UID(1))); }

    std::vector<std::string>& fLog;
    std::string fName;
    IDataBase* fDB;
};

TEST_F(ChangeJournalTest, CookiesRunAroundUndoAndRedoInOrder)
{
    std::vector<std::string> log;
    auto* handler = new LoggingHandler(log, "h", db());
    DBUtils::AttachInvalHandler(db(), handler, 1);
    auto other = DataBaseFactory::CreateDataBase("Other");
    auto* otherHandler = new LoggingHandler(log, "o", other.get());
    DBUtils::AttachInvalHandler(other.get(), otherHandler, 1);

    ChangeJournal::Get().BeginFrame();
    EXPECT_TRUE(DBUtils::StartCollectingInvals(db(), handler));
    EXPECT_TRUE(DBUtils::StartCollectingInvals(db(), handler));  // asking twice collects once
    ChangeJournal::Get().BeginFrame();
    EXPECT_TRUE(DBUtils::StartCollectingInvals(other.get(), otherHandler));
    Record(db(), fA)->Set(5, "changed", kInvalidUID);
    EXPECT_FALSE(Commit());
    // The inner frame set apart what the outer one had collected, and ended its own.
    EXPECT_EQ(log, (std::vector<std::string>{"h end collecting", "o end collecting"}));
    auto step = Commit();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->GetDataBases(), (std::vector<IDataBase*>{db(), other.get()}));

    step->Undo();
    step->Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"h end collecting", "o end collecting", "h before undo", "o before undo",
                                             "h after undo", "o after undo", "h before redo", "o before redo",
                                             "h after redo", "o after redo"}));

    // A step with only a cookie is still a step.
    log.clear();
    ChangeJournal::Get().BeginFrame();
    DBUtils::StartCollectingInvals(db(), handler);
    auto cookieOnly = Commit();
    ASSERT_TRUE(cookieOnly);
    EXPECT_FALSE(cookieOnly->IsEmpty());
}

// Hands out cookies that keep the numbers collected into them; a later cookie's numbers
// merge in after its own. Undo takes them back newest first, redo oldest first.
struct NumberHandler : IInvalHandler {
    struct Cookie : IInvalCookie {
        Cookie(std::vector<std::string>& log, std::string name) : fLog(log), fName(std::move(name)) {}
        void Merge(IInvalCookie* later) override
        {
            auto* other = dynamic_cast<Cookie*>(later);
            if (!other) return;
            fNumbers.insert(fNumbers.end(), other->fNumbers.begin(), other->fNumbers.end());
            other->fNumbers.clear();
        }
        void InvalBeforeUndo() override {}
        void InvalAfterUndo() override { fLog.push_back(fName + " undo" + Listed(fNumbers.rbegin(), fNumbers.rend())); }
        void InvalBeforeRedo() override {}
        void InvalAfterRedo() override { fLog.push_back(fName + " redo" + Listed(fNumbers.begin(), fNumbers.end())); }
        template <class At>
        static std::string Listed(At first, At last)
        {
            std::string listed;
            for (; first != last; ++first) listed += " " + std::to_string(*first);
            return listed;
        }
        std::vector<std::string>& fLog;
        std::string fName;
        std::vector<int> fNumbers;
    };
    NumberHandler(std::vector<std::string>& log, std::string name, IDataBase* db)
        : fLog(log), fName(std::move(name)), fDB(db)
    {
    }
    ~NumberHandler() override { delete fOpen; }
    void Add(int number)
    {
        if (!fOpen) {
            ASSERT_TRUE(DBUtils::StartCollectingInvals(fDB, this));
            fOpen = new Cookie(fLog, fName);
        }
        fOpen->fNumbers.push_back(number);
    }
    IInvalCookie* EndCollectingInvals() override { return std::exchange(fOpen, nullptr); }
    uint32 GetID() const override { return 2; }
    void BeforeRevert_InvalAll() override {}
    void AfterRevert_InvalAll() override {}

    std::vector<std::string>& fLog;
    std::string fName;
    IDataBase* fDB;
    Cookie* fOpen = nullptr;
};

// Every command of a step collects in a frame of its own: the step keeps one cookie for each
// run of one handler's cookies, holding all they collected, and what an aborted frame
// collected goes back with it and never reaches the step.
TEST_F(ChangeJournalTest, CookiesOfOneHandlerInARowMergeIntoOneThatUndoesAndRedoesAllTheyCollected)
{
    std::vector<std::string> log;
    auto* handler = new NumberHandler(log, "h", db());
    DBUtils::AttachInvalHandler(db(), handler, 2);
    auto* other = new NumberHandler(log, "o", db());
    DBUtils::AttachInvalHandler(db(), other, 3);
    const auto inFrame = [](NumberHandler* collecting, int number, bool abort = false) {
        ChangeJournal::Get().BeginFrame();
        collecting->Add(number);
        if (abort) return ChangeJournal::Get().AbortFrame();
        EXPECT_FALSE(Commit());
    };

    ChangeJournal::Get().BeginFrame();
    for (int number = 1; number <= 3; ++number) inFrame(handler, number);
    inFrame(handler, 99, true);
    EXPECT_EQ(log, (std::vector<std::string>{"h undo 99"}));
    handler->Add(4);  // in the outer frame itself
    inFrame(other, 7);
    inFrame(handler, 5);
    auto step = Commit();
    ASSERT_TRUE(step);

    log.clear();
    step->Undo();
    step->Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"h undo 4 3 2 1", "o undo 7", "h undo 5", "h redo 1 2 3 4", "o redo 7",
                                             "h redo 5"}));
}

TEST_F(ChangeJournalTest, AbortRunsTheRevertCallsOfTouchedDataBasesAroundTheRevert)
{
    std::vector<std::string> log;
    auto* handler = new LoggingHandler(log, "h", db());
    DBUtils::AttachInvalHandler(db(), handler, 1);
    auto untouched = DataBaseFactory::CreateDataBase("Untouched");
    DBUtils::AttachInvalHandler(untouched.get(), new LoggingHandler(log, "u", untouched.get()), 1);

    ChangeJournal::Get().BeginFrame();
    DBUtils::StartCollectingInvals(db(), handler);
    Record(db(), fA)->Set(5, "changed", kInvalidUID);
    ChangeJournal::Get().AbortFrame();
    // What the cookie stands for goes back with the data.
    EXPECT_EQ(log, (std::vector<std::string>{"h before revert: 5 changed 0", "h after revert: 1 a 0", "h end collecting",
                                             "h before undo", "h after undo"}));
}

TEST_F(ChangeJournalTest, CollectingIsRefusedWithoutAFrameOrWithUndoSupportOff)
{
    std::vector<std::string> log;
    auto* handler = new LoggingHandler(log, "h", db());
    DBUtils::AttachInvalHandler(db(), handler, 1);
    EXPECT_FALSE(DBUtils::StartCollectingInvals(db(), handler));

    EXPECT_TRUE(db()->SetUndoSupport(false));
    ChangeJournal::Get().BeginFrame();
    EXPECT_FALSE(DBUtils::StartCollectingInvals(db(), handler));
    Record(db(), fA)->Set(5, "unjournaled", kInvalidUID);
    NewRecord(db(), 6, "unjournaled");
    EXPECT_FALSE(Commit());  // nothing was recorded
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(db()->SetUndoSupport(true));
}

TEST_F(ChangeJournalTest, PreDirtyMarksTheDataBaseModified)
{
    ASSERT_EQ(db()->SaveAs(fFolder / "doc.tzdb"), kSuccess);
    Record(db(), fA)->Set(5, "outside any frame", kInvalidUID);
    EXPECT_TRUE(db()->IsModified());

    ASSERT_EQ(db()->Save(), kSuccess);
    db()->SetUndoSupport(false);
    Record(db(), fA)->Set(6, "undo off", kInvalidUID);
    EXPECT_TRUE(db()->IsModified());
}

TEST_F(ChangeJournalTest, StepsSurviveTheirDataBaseGoingAway)
{
    auto other = DataBaseFactory::CreateDataBase("Other");
    const UID inOther = NewRecord(other.get(), 7, "other");
    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(5, "changed", kInvalidUID);
    Record(other.get(), inOther)->Set(8, "changed", kInvalidUID);
    auto step = Commit();
    other.reset();
    EXPECT_EQ(step->GetDataBases(), std::vector<IDataBase*>{db()});
    step->Undo();
    EXPECT_EQ(Describe(db(), fA), "1 a 0");
}

// Each step hears of only the databases it names going away; one that named only such a
// database is left with nothing to undo, and later databases (at whatever address) going
// away, or the steps going first, reach none of it.
TEST_F(ChangeJournalTest, ADataBaseGoingAwayLeavesEveryStepThatNamedIt)
{
    std::vector<std::unique_ptr<Step>> steps;
    auto other = DataBaseFactory::CreateDataBase("Other");
    const UID inOther = NewRecord(other.get(), 7, "other");
    for (int32 i = 0; i < 3; ++i) {
        ChangeJournal::Get().BeginFrame();
        if (i != 1) Record(db(), fA)->Set(20 + i, "mine", kInvalidUID);
        if (i != 2) Record(other.get(), inOther)->Set(30 + i, "theirs", kInvalidUID);
        steps.push_back(Commit());
        ASSERT_TRUE(steps.back());
    }
    other.reset();
    EXPECT_EQ(steps[0]->GetDataBases(), std::vector<IDataBase*>{db()});
    EXPECT_TRUE(steps[1]->GetDataBases().empty());
    EXPECT_TRUE(steps[1]->IsEmpty());
    for (size_t i = steps.size(); i-- > 0;) steps[i]->Undo();
    EXPECT_EQ(Describe(db(), fA), "1 a 0");
    steps[1].reset();
    auto later = DataBaseFactory::CreateDataBase("Later");
    NewRecord(later.get(), 9, "later");
    later.reset();
    for (auto& step : steps)
        if (step) step->Redo();
    EXPECT_EQ(Describe(db(), fA), "22 mine 0");
}

TEST_F(ChangeJournalTest, UndoHistoryMovesStepsAcross)
{
    UndoHistory& history = db()->GetUndoHistory();
    for (int32 i = 1; i <= 2; ++i) {
        ChangeJournal::Get().BeginFrame();
        Record(db(), fA)->Set(10 * i, "step", kInvalidUID);
        history.Push(Commit(("Step " + std::to_string(i)).c_str()));
    }
    history.Push(nullptr);  // an empty step is no step
    EXPECT_EQ(history.GetUndoCount(), 2);
    EXPECT_EQ(history.GetUndoName(), "Step 2");
    EXPECT_FALSE(history.CanRedo());

    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(Record(db(), fA)->GetNumber(), 10);
    EXPECT_EQ(history.GetRedoName(), "Step 2");
    EXPECT_TRUE(history.Undo());
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(Record(db(), fA)->GetNumber(), 1);
    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(Record(db(), fA)->GetNumber(), 10);

    // A new step drops what could have been redone.
    ChangeJournal::Get().BeginFrame();
    Record(db(), fB)->Set(3, "new", kInvalidUID);
    history.Push(Commit("Step 3"));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetUndoName(), "Step 3");
    history.Discard();
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace

namespace {

// What the counts of one class and one implementation, and one object's last change, say
// about a change: whether each moved.
struct Moved {
    bool fClass, fImplementation, fObject;
    bool operator==(const Moved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Moved& moved)
{
    return out << "class " << moved.fClass << " implementation " << moved.fImplementation << " object "
               << moved.fObject;
}

class ChangeCountTest : public ChangeJournalTest {
protected:
    // Which of the counts `change` moves, for the record class, the label implementation and
    // object `watched`.
    template <class Change>
    Moved Watch(UID watched, Change change)
    {
        const uint64 byClass = DataBaseChanges::Count(kTestRecordClass);
        const uint64 byImplementation = DataBaseChanges::Count(kTestLabelImpl);
        const uint64 before = DataBaseChanges::Count();
        EXPECT_LE(DataBaseChanges::ChangedAt(db(), watched), before);
        change();
        return {DataBaseChanges::Count(kTestRecordClass) != byClass,
                DataBaseChanges::Count(kTestLabelImpl) != byImplementation,
                DataBaseChanges::ChangedAt(db(), watched) > before};
    }
};

// Answers kept by the kinds of objects they read outlive changes to other kinds, and those
// kept by objects outlive changes to other objects, through edits, undo, redo and deletion.
TEST_F(ChangeCountTest, ACountMovesWithChangesToItsKindAndAnObjectsWithItsOwn)
{
    const UID plain = db()->NewUID(kTestPlainClass);
    EXPECT_EQ(Watch(fA, [&] { Record(db(), plain)->Set(5, "plain", kInvalidUID); }), (Moved{false, false, false}));
    EXPECT_EQ(Watch(fA, [&] { Record(db(), fB)->Set(6, "b", kInvalidUID); }), (Moved{true, false, false}));
    EXPECT_EQ(Watch(fA, [&] { InterfacePtr<ITestLabel>(db(), fA, IID_ITESTLABEL)->SetLabel("A"); }),
              (Moved{true, true, true}));

    ChangeJournal::Get().BeginFrame();
    Record(db(), fA)->Set(7, "seven", kInvalidUID);
    auto step = Commit();
    ASSERT_TRUE(step);
    EXPECT_EQ(Watch(fA, [&] { step->Undo(); }), (Moved{true, false, true}));
    EXPECT_EQ(Watch(fB, [&] { step->Redo(); }), (Moved{true, false, false}));

    // Made and deleted, an object's every implementation changes; one not there never stands.
    UID made;
    EXPECT_EQ(Watch(fA, [&] { made = NewRecord(db(), 8, "made"); }), (Moved{true, true, false}));
    EXPECT_EQ(Watch(made, [&] { db()->DeleteUID(made); }), (Moved{true, true, true}));
    EXPECT_EQ(DataBaseChanges::ChangedAt(db(), made), std::numeric_limits<uint64>::max());
    EXPECT_EQ(Watch(fA, [&] { db()->DeleteUID(plain); }), (Moved{false, false, false}));
}

// The objects changed since a count, in order, while the recent changes reach back that far.
TEST_F(ChangeCountTest, TheObjectsChangedSinceACountAreKnownWhileRecent)
{
    const uint64 since = DataBaseChanges::Count();
    std::vector<UIDRef> changed{UIDRef(db(), fA)};
    ASSERT_TRUE(DataBaseChanges::ChangedSince(since, changed));
    EXPECT_TRUE(changed.empty());
    InterfacePtr<ITestLabel>(db(), fA, IID_ITESTLABEL)->SetLabel("A");
    Record(db(), fB)->Set(6, "b", kInvalidUID);
    db()->DeleteUID(fA);
    ASSERT_TRUE(DataBaseChanges::ChangedSince(since, changed));
    EXPECT_EQ(changed, (std::vector<UIDRef>{UIDRef(db(), fA), UIDRef(db(), fB), UIDRef(db(), fA)}));

    for (int32 i = 0; i < 10000; ++i) Record(db(), fB)->Set(i, "b", kInvalidUID);
    EXPECT_FALSE(DataBaseChanges::ChangedSince(since, changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(DataBaseChanges::ChangedSince(DataBaseChanges::Count() + 1, changed)) << "a count not reached";
}

}  // namespace
