#include "session/LazyNotifier.h"

#include "CSubject.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace {

struct Pending {
    CSubject* fSubject;
    PMIID fProtocol;
    MessageID fMessage;
    bool operator==(const Pending&) const = default;
};

struct PendingHash {
    size_t operator()(const Pending& p) const noexcept
    {
        const size_t subject = std::hash<const void*>()(p.fSubject);
        return subject ^ (std::hash<PMIID>()(p.fProtocol) * 0x9E3779B97F4A7C15ull) ^
               (std::hash<MessageID>()(p.fMessage) << 1);
    }
};

// Observers that answer a lazy update with another model change of the same kind would
// keep a flush going for ever; after this many rounds the rest waits for the next flush.
constexpr int32 kMaxFlushRounds = 64;

// What waits, in queue order, with what is in it for coalescing and, per subject, how many
// entries it has there: a subject going away searches the queue only when it waits in it.
struct PendingQueue {
    std::deque<Pending> fEntries;
    std::unordered_set<Pending, PendingHash> fWaiting;
    std::unordered_map<const CSubject*, int32> fPerSubject;

    void Push(const Pending& entry)
    {
        if (!fWaiting.insert(entry).second) return;
        fEntries.push_back(entry);
        ++fPerSubject[entry.fSubject];
    }
    Pending PopFront()
    {
        const Pending entry = fEntries.front();
        fEntries.pop_front();
        fWaiting.erase(entry);
        if (auto found = fPerSubject.find(entry.fSubject); found != fPerSubject.end() && --found->second <= 0)
            fPerSubject.erase(found);
        return entry;
    }
    void Drop(const CSubject* subject)
    {
        const auto found = fPerSubject.find(subject);
        if (found == fPerSubject.end()) return;
        fPerSubject.erase(found);
        std::erase_if(fEntries, [this, subject](const Pending& p) {
            if (p.fSubject != subject) return false;
            fWaiting.erase(p);
            return true;
        });
    }
    void Clear()
    {
        fEntries.clear();
        fWaiting.clear();
        fPerSubject.clear();
    }
};

PendingQueue& Queue()
{
    static PendingQueue queue;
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

// The records naming each subject: a subject that goes visits only those, and a record that
// goes leaves only its own subjects' sets. Never destroyed: undo steps of databases closed
// at exit still leave it.
using RecordSet = std::unordered_set<LazyNoticeRecord*, std::hash<LazyNoticeRecord*>, std::equal_to<LazyNoticeRecord*>,
                                     SmallObjectAllocator<LazyNoticeRecord*>>;
using RecordsBySubject = std::unordered_map<const CSubject*, RecordSet, std::hash<const CSubject*>,
                                            std::equal_to<const CSubject*>,
                                            SmallObjectAllocator<std::pair<const CSubject* const, RecordSet>>>;

RecordsBySubject& RecordsNaming()
{
    static auto* records = new RecordsBySubject;
    return *records;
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
    ::Queue().Push(Pending{subject, protocol, message});
}

void LazyNotifier::Flush()
{
    if (Flushing()) return;
    FlushingScope scope;
    PendingQueue& queue = ::Queue();
    for (int32 round = 0; round < kMaxFlushRounds && !queue.fEntries.empty(); ++round) {
        // Only what was queued before this round: later entries form the next round, so
        // an entry taken out can be queued again (and is then delivered again).
        for (size_t count = queue.fEntries.size(); count > 0 && !queue.fEntries.empty(); --count) {
            const Pending entry = queue.PopFront();
            entry.fSubject->DeliverLazy(entry.fProtocol, entry.fMessage);
        }
    }
}

bool LazyNotifier::HasPending()
{
    return !::Queue().fEntries.empty();
}

void LazyNotifier::Forget(const CSubject* subject)
{
    ::Queue().Drop(subject);
    auto& naming = RecordsNaming();
    const auto found = naming.find(subject);
    if (found == naming.end()) return;
    const RecordSet records = std::move(found->second);
    naming.erase(found);
    for (LazyNoticeRecord* record : records) record->Forget(subject);
}

void LazyNotifier::Clear()
{
    ::Queue().Clear();
}

void LazyNotifier::SetRecord(LazyNoticeRecord* record)
{
    Recording() = record;
}

LazyNoticeRecord::LazyNoticeRecord() = default;

LazyNoticeRecord::~LazyNoticeRecord()
{
    if (Recording() == this) Recording() = nullptr;
    auto& naming = RecordsNaming();
    for (const auto& [subject, at] : fBySubject) {
        const auto found = naming.find(subject);
        if (found == naming.end()) continue;
        found->second.erase(this);
        if (found->second.empty()) naming.erase(found);
    }
}

void LazyNoticeRecord::Add(CSubject* subject, PMIID protocol, MessageID message)
{
    const Notice notice{subject, protocol, message};
    Positions& at = fBySubject[subject];
    if (at.empty()) RecordsNaming()[subject].insert(this);
    // A subject is told few kinds of change: its own notices are searched, not the record's.
    for (const size_t i : at)
        if (fNotices[i] == notice) return;
    at.push_back(fNotices.size());
    fNotices.push_back(notice);
}

void LazyNoticeRecord::Join(const LazyNoticeRecord& other)
{
    for (const Notice& notice : other.fNotices)
        if (notice.fSubject) Add(notice.fSubject, notice.fProtocol, notice.fMessage);
}

void LazyNoticeRecord::QueueAgain() const
{
    for (const Notice& notice : fNotices)
        if (notice.fSubject) LazyNotifier::Queue(notice.fSubject, notice.fProtocol, notice.fMessage);
}

// Called for a subject going away, which LazyNotifier::Forget has taken out of the records
// naming it as a whole.
void LazyNoticeRecord::Forget(const CSubject* subject)
{
    const auto found = fBySubject.find(subject);
    if (found == fBySubject.end()) return;
    for (const size_t i : found->second) fNotices[i].fSubject = nullptr;
    fForgotten += found->second.size();
    fBySubject.erase(found);
    if (fForgotten * 2 > fNotices.size()) Compact();
}

void LazyNoticeRecord::Compact()
{
    std::erase_if(fNotices, [](const Notice& n) { return n.fSubject == nullptr; });
    fForgotten = 0;
    for (auto& [subject, at] : fBySubject) at.clear();
    for (size_t i = 0; i < fNotices.size(); ++i) fBySubject[fNotices[i].fSubject].push_back(i);
}
