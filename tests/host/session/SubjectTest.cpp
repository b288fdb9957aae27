// Subjects: synchronous delivery, changes of the attachments during a delivery, lazy
// notifications and their coalescing.

#include "SessionTestFixture.h"

#include "session/IdlePump.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the two ways a subject tells its observers: Change() calls Update() before it returns,
// while ModelChange() queues a notice that LazyNotifier::Flush() or an idle slice later delivers
// through LazyUpdate(). The tests attach named observers under a protocol and compare the lines in
// TestLog(), whose order is the order of delivery. Hooks set on an observer run inside the
// delivery and change attachments, references or the queue from there. The last test covers
// LazyNoticeRecord, which keeps notices so that they can be queued again.
constexpr PMIID kProtocolP{0x7C01};
constexpr PMIID kProtocolQ{0x7C02};
constexpr MessageID kMessage1{1};
constexpr MessageID kMessage2{2};

using Log = std::vector<std::string>;

class SubjectTest : public SessionTest {
protected:
    // The returned pointer is what keeps the observer alive, since an attachment adds no
    // reference. A test must hold it for as long as the observer should hear anything.
    InterfacePtr<IObserver> NewObserver(const std::string& name)
    {
        InterfacePtr<IObserver> observer = Create<IObserver>(kTestObserverBoss);
        Impl_<TestObserver>(observer)->fName = name;
        return observer;
    }
    // Reaches the hooks and fields of the implementation. The result is a plain pointer without a
    // reference, so it is good only while the observer lives.
    static TestObserver* Of(const InterfacePtr<IObserver>& observer) { return Impl_<TestObserver>(observer); }
};

TEST_F(SubjectTest, ChangeReachesTheObserversOfItsProtocolInAttachOrder)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a"), b = NewObserver("b"), c = NewObserver("c");
    // Attached as c, b, a, so that the attach order differs from the order of creation and of the
    // names; the log can then match by attach order only.
    subject->AttachObserver(c, kProtocolP);
    subject->AttachObserver(b, kProtocolQ);
    subject->AttachObserver(a, kProtocolP);
    subject->AttachObserver(c, kProtocolP);  // again: still one attachment
    // Four calls leave three attachments: c on P, b on Q and a on P.
    EXPECT_EQ(subject->CountObservers(), 3);
    EXPECT_TRUE(subject->IsAttached(a, kProtocolP));
    EXPECT_FALSE(subject->IsAttached(a, kProtocolQ));
    // Observer and protocol alone do not decide a match: with this further ID it is not the
    // attachment made above.
    EXPECT_FALSE(subject->IsAttached(a, kProtocolP, PMIID{0x7C99}));

    int changer = 0;
    subject->Change(kMessage1, kProtocolP, &changer);
    EXPECT_EQ(TestLog(), (Log{"c update 1", "a update 1"}));
    EXPECT_EQ(Of(a)->fLastChangedBy, &changer);

    TestLog().clear();
    subject->Change(kMessage2, kProtocolQ);
    EXPECT_EQ(TestLog(), (Log{"b update 2"}));

    subject->DetachObserver(c, kProtocolP);
    subject->DetachObserver(c, kProtocolP);  // not attached: nothing
    TestLog().clear();
    subject->Change(kMessage1, kProtocolP);
    EXPECT_EQ(TestLog(), (Log{"a update 1"}));
}

TEST_F(SubjectTest, AttachmentsChangedDuringADeliveryTakeEffectAtOnce)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a"), b = NewObserver("b"), c = NewObserver("c"), d = NewObserver("d");
    for (IObserver* o : {a.get(), b.get(), c.get()}) subject->AttachObserver(o, kProtocolP);
    // a detaches itself and b, and attaches d: b is skipped, d hears from the next change.
    Of(a)->fOnUpdate = [&] {
        // The delivery stands on a's own entry when this removes it. c must still be reached,
        // although both entries before it have gone.
        subject->DetachObserver(a, kProtocolP);
        subject->DetachObserver(b, kProtocolP);
        subject->AttachObserver(d, kProtocolP);
    };
    subject->Change(kMessage1, kProtocolP);
    EXPECT_EQ(TestLog(), (Log{"a update 1", "c update 1"}));

    TestLog().clear();
    subject->Change(kMessage2, kProtocolP);
    EXPECT_EQ(TestLog(), (Log{"c update 2", "d update 2"}));
}

TEST_F(SubjectTest, AnObserverMayDropTheLastReferenceToTheSubjectWhileHearingIt)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a"), b = NewObserver("b");
    subject->AttachObserver(a, kProtocolP);
    subject->AttachObserver(b, kProtocolP);
    // Drops the reference held here while Change() is still going through the attachments. The
    // subject has to last until b has been told as well.
    Of(a)->fOnUpdate = [&] { subject.reset(); };
    // The hook empties the smart pointer during the call, so the call is made through a plain one.
    ISubject* raw = subject.get();
    raw->Change(kMessage1, kProtocolP);
    EXPECT_EQ(TestLog(), (Log{"a update 1", "b update 1"}));
    EXPECT_FALSE(subject);
}

TEST_F(SubjectTest, SubjectsHoldObserversWeakly)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a");
    subject->AttachObserver(a, kProtocolP);
    // The observer's destructor detaches from what these two fields name; without them the subject
    // would keep an entry for an observer that is gone. fWatched is a plain pointer, so it does
    // not keep the subject alive in return.
    Of(a)->fWatched = subject;
    Of(a)->fWatchedProtocol = kProtocolP;
    // The attachment adds no reference: releasing ours ends the observer, which detaches.
    a.reset();
    EXPECT_EQ(TestLog(), (Log{"a destroyed"}));
    EXPECT_EQ(subject->CountObservers(), 0);
    subject->Change(kMessage1, kProtocolP);
    // The one line is still "a destroyed": the change found nobody to tell.
    EXPECT_EQ(TestLog().size(), 1u);
}

TEST_F(SubjectTest, ModelChangesWaitCoalescedForTheFlushAndArriveInQueueOrder)
{
    InterfacePtr<ISubject> first = Create<ISubject>(kTestSubjectBoss), second = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a"), b = NewObserver("b");
    first->AttachObserver(a, kProtocolP);
    first->AttachObserver(b, kProtocolQ);
    second->AttachObserver(b, kProtocolP);

    first->ModelChange(kMessage1, kProtocolP);
    first->ModelChange(kMessage2, kProtocolP);
    first->ModelChange(kMessage1, kProtocolP);  // same subject, protocol and message: coalesced
    first->ModelChange(kMessage1, kProtocolQ);
    second->ModelChange(kMessage1, kProtocolP);
    first->ModelChange(kMessage2, kProtocolP);
    EXPECT_TRUE(TestLog().empty());
    EXPECT_TRUE(LazyNotifier::HasPending());

    LazyNotifier::Flush();
    const std::string p = std::to_string(kProtocolP.Get()), q = std::to_string(kProtocolQ.Get());
    // Six calls give four notices, as the third and the sixth repeat an earlier one. A repeat
    // keeps the place of the first: message 2 on P was queued again last, yet arrives second. The
    // protocol and the subject both count, so message 1 arrives three times, once for each pair of
    // them.
    EXPECT_EQ(TestLog(), (Log{"a lazy " + p + ":1", "a lazy " + p + ":2", "b lazy " + q + ":1", "b lazy " + p + ":1"}));
    EXPECT_FALSE(LazyNotifier::HasPending());

    TestLog().clear();
    // Delivered notices have left the queue, so a second flush tells nothing.
    LazyNotifier::Flush();
    EXPECT_TRUE(TestLog().empty());
}

TEST_F(SubjectTest, TheIdleSliceDeliversLazyChanges)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a");
    subject->AttachObserver(a, kProtocolP);
    subject->ModelChange(kMessage1, kProtocolP);
    // A waiting notice counts as idle work, so the pump is not quiet until a slice has delivered
    // it.
    EXPECT_FALSE(IdlePump::IsQuiet());
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog().size(), 1u);
    EXPECT_TRUE(IdlePump::IsQuiet());
}

TEST_F(SubjectTest, ChangesMadeWhileFlushingArriveInTheSameFlushButCannotLoopForEver)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a"), b = NewObserver("b");
    subject->AttachObserver(a, kProtocolP);
    subject->AttachObserver(b, kProtocolQ);
    // a's lazy update makes a change on Q once, b's keeps re-queuing its own.
    bool once = false;
    Of(a)->fOnLazyUpdate = [&] {
        // std::exchange gives back the old value, so only the first call queues the change on Q.
        if (!std::exchange(once, true)) subject->ModelChange(kMessage1, kProtocolQ);
        LazyNotifier::Flush();  // nested: returns at once
    };
    int bRuns = 0;
    Of(b)->fOnLazyUpdate = [&] {
        ++bRuns;
        // Each delivery to b queues the next one, so the queue would never run empty by itself.
        subject->ModelChange(kMessage1, kProtocolQ);
    };
    subject->ModelChange(kMessage1, kProtocolP);
    LazyNotifier::Flush();
    ASSERT_GE(TestLog().size(), 2u);
    EXPECT_EQ(TestLog()[0], "a lazy " + std::to_string(kProtocolP.Get()) + ":1");
    // More than one run shows that a notice queued during a flush is delivered by that flush; the
    // upper bound shows that the flush stops on an endless chain. The bound is loose on purpose of
    // the check: it does not pin the exact limit.
    EXPECT_GT(bRuns, 1);
    EXPECT_LT(bRuns, 1000);
    EXPECT_TRUE(LazyNotifier::HasPending());  // the rest waits for the next flush
}

TEST_F(SubjectTest, ASubjectThatGoesAwayTakesItsWaitingChangesWithIt)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> a = NewObserver("a");
    subject->AttachObserver(a, kProtocolP);
    subject->ModelChange(kMessage1, kProtocolP);
    // The observer stays alive and only the subject goes, so the empty log below is due to the
    // subject's end.
    subject.reset();
    EXPECT_FALSE(LazyNotifier::HasPending());
    LazyNotifier::Flush();
    EXPECT_TRUE(TestLog().empty());
}

}  // namespace

namespace {

// An undo step's record of what it told: telling it again gives the same notices in the
// order first told, once each, without those of subjects that went meanwhile (here more
// than half of them, so that the record is compacted on the way).
TEST_F(SubjectTest, ARecordTellsItsNoticesAgainInOrderWithoutThoseOfSubjectsThatWent)
{
    std::vector<InterfacePtr<ISubject>> subjects;
    std::vector<InterfacePtr<IObserver>> observers;
    for (int i = 0; i < 6; ++i) {
        subjects.push_back(Create<ISubject>(kTestSubjectBoss));
        // Each subject has an observer named after its index, so a log line tells which subject it
        // came from.
        observers.push_back(NewObserver("s" + std::to_string(i)));
        subjects.back()->AttachObserver(observers.back(), kProtocolP);
    }
    subjects[0]->AttachObserver(observers[0], kProtocolQ);
    auto record = std::make_unique<LazyNoticeRecord>();
    auto joined = std::make_unique<LazyNoticeRecord>();
    // From here until SetRecord(nullptr) the notices are recorded as well as queued. Only a plain
    // pointer is handed over, so the record must live until then.
    LazyNotifier::SetRecord(record.get());
    subjects[0]->ModelChange(kMessage1, kProtocolP);
    subjects[1]->ModelChange(kMessage1, kProtocolP);
    subjects[0]->ModelChange(kMessage1, kProtocolP);  // held once
    subjects[2]->ModelChange(kMessage2, kProtocolP);
    for (int i = 3; i < 6; ++i) subjects[i]->ModelChange(kMessage1, kProtocolP);
    subjects[0]->ModelChange(kMessage2, kProtocolQ);
    LazyNotifier::SetRecord(nullptr);
    // joined takes over the same notices and must be able to tell them after record is destroyed.
    joined->Join(*record);
    // Delivers the first round and then drops its log lines, so that what follows comes from the
    // records alone.
    LazyNotifier::Flush();
    TestLog().clear();

    // Seven different notices were recorded. Without these four subjects three remain: two of
    // subject 0, with that of subject 2 between them.
    for (const int gone : {1, 3, 4, 5}) subjects[gone].reset();
    EXPECT_FALSE(record->IsEmpty());
    record->QueueAgain();
    LazyNotifier::Flush();
    const std::string p = std::to_string(kProtocolP.Get()), q = std::to_string(kProtocolQ.Get());
    const Log told{"s0 lazy " + p + ":1", "s2 lazy " + p + ":2", "s0 lazy " + q + ":2"};
    EXPECT_EQ(TestLog(), told);

    // A record let go before its subjects leaves nothing behind for them to reach.
    record.reset();
    TestLog().clear();
    joined->QueueAgain();
    LazyNotifier::Flush();
    EXPECT_EQ(TestLog(), told);
    subjects[2].reset();
    subjects[0].reset();
    // The last recorded subjects have gone, so the record is empty and queuing it again adds
    // nothing.
    EXPECT_TRUE(joined->IsEmpty());
    joined->QueueAgain();
    EXPECT_FALSE(LazyNotifier::HasPending());
}

}  // namespace
