#include "session/LazyNotifier.h"

#include "CSubject.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

struct Pending {
    CSubject* fSubject;
    PMIID fProtocol;
    MessageID fMessage;
    bool operator==(const Pending&) const = default;
};

// Observers that answer a lazy update with another model change of the same kind would
// keep a flush going for ever; after this many rounds the rest waits for the next flush.
constexpr int32 kMaxFlushRounds = 64;

std::deque<Pending>& Queue()
{
    static std::deque<Pending> queue;
    return queue;
}

bool& Flushing()
{
    static bool flushing = false;
    return flushing;
}

LazyNoticeRecord*& Recording()
{
    static LazyNoticeRecord* record = nullptr;
    return record;
}

std::vector<LazyNoticeRecord*>& LiveRecords()
{
    // Never destroyed: undo steps of databases closed at exit still leave it.
    static auto* records = new std::vector<LazyNoticeRecord*>;
    return *records;
}

// How many records name each subject: most subjects that go were never recorded, and then
// the records are not searched.
std::unordered_map<const CSubject*, int32>& RecordedSubjects()
{
    static auto* subjects = new std::unordered_map<const CSubject*, int32>;
    return *subjects;
}

void UncountRecorded(const CSubject* subject)
{
    auto& subjects = RecordedSubjects();
    auto found = subjects.find(subject);
    if (found != subjects.end() && --found->second <= 0) subjects.erase(found);
}

class FlushingScope {
public:
    FlushingScope() { Flushing() = true; }
    ~FlushingScope() { Flushing() = false; }
    FlushingScope(const FlushingScope&) = delete;
    FlushingScope& operator=(const FlushingScope&) = delete;
};

}  // namespace

void LazyNotifier::Queue(CSubject* subject, PMIID protocol, MessageID message)
{
    if (!subject) return;
    if (LazyNoticeRecord* record = Recording()) record->Add(subject, protocol, message);
    const Pending entry{subject, protocol, message};
    auto& queue = ::Queue();
    if (std::find(queue.begin(), queue.end(), entry) != queue.end()) return;
    queue.push_back(entry);
}

void LazyNotifier::Flush()
{
    if (Flushing()) return;
    FlushingScope scope;
    auto& queue = ::Queue();
    for (int32 round = 0; round < kMaxFlushRounds && !queue.empty(); ++round) {
        // Only what was queued before this round: later entries form the next round, so
        // an entry taken out can be queued again (and is then delivered again).
        for (size_t count = queue.size(); count > 0 && !queue.empty(); --count) {
            const Pending entry = queue.front();
            queue.pop_front();
            entry.fSubject->DeliverLazy(entry.fProtocol, entry.fMessage);
        }
    }
}

bool LazyNotifier::HasPending()
{
    return !::Queue().empty();
}

void LazyNotifier::Forget(const CSubject* subject)
{
    std::erase_if(::Queue(), [subject](const Pending& p) { return p.fSubject == subject; });
    if (!RecordedSubjects().contains(subject)) return;
    // A copy: a record left empty leaves the list.
    const std::vector<LazyNoticeRecord*> records = LiveRecords();
    for (LazyNoticeRecord* record : records) record->Forget(subject);
    RecordedSubjects().erase(subject);
}

void LazyNotifier::Clear()
{
    ::Queue().clear();
}

void LazyNotifier::SetRecord(LazyNoticeRecord* record)
{
    Recording() = record;
}

LazyNoticeRecord::LazyNoticeRecord() = default;

LazyNoticeRecord::~LazyNoticeRecord()
{
    if (Recording() == this) Recording() = nullptr;
    if (fNotices.empty()) return;
    std::erase(LiveRecords(), this);
    std::vector<const CSubject*> counted;
    for (const Notice& notice : fNotices)
        if (std::find(counted.begin(), counted.end(), notice.fSubject) == counted.end()) {
            counted.push_back(notice.fSubject);
            UncountRecorded(notice.fSubject);
        }
}

void LazyNoticeRecord::Add(CSubject* subject, PMIID protocol, MessageID message)
{
    const Notice notice{subject, protocol, message};
    if (std::find(fNotices.begin(), fNotices.end(), notice) != fNotices.end()) return;
    // Only records holding something are searched when a subject goes.
    if (fNotices.empty()) LiveRecords().push_back(this);
    const bool named = std::any_of(fNotices.begin(), fNotices.end(),
                                   [subject](const Notice& n) { return n.fSubject == subject; });
    if (!named) ++RecordedSubjects()[subject];
    fNotices.push_back(notice);
}

void LazyNoticeRecord::Join(const LazyNoticeRecord& other)
{
    for (const Notice& notice : other.fNotices) Add(notice.fSubject, notice.fProtocol, notice.fMessage);
}

void LazyNoticeRecord::QueueAgain() const
{
    for (const Notice& notice : fNotices) LazyNotifier::Queue(notice.fSubject, notice.fProtocol, notice.fMessage);
}

// Called for a subject going away, whose count LazyNotifier::Forget drops as a whole.
void LazyNoticeRecord::Forget(const CSubject* subject)
{
    std::erase_if(fNotices, [subject](const Notice& n) { return n.fSubject == subject; });
    if (fNotices.empty()) std::erase(LiveRecords(), this);
}
