#pragma once
// The queue of lazy notifications (ISubject::ModelChange). Entries are coalesced per
// (subject, protocol, message) while they wait. The command processor flushes at the end
// of the outermost command or sequence; the idle pump flushes at every slice. Main thread only.

#include "base/SmallObjectAllocator.h"
#include "objectmodel/IDs.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class CSubject;

// The lazy notifications queued while an undo step was made, kept with the step: undoing or
// redoing it tells the same subjects again, as the commands told them when done. A subject
// that goes away leaves every record.
class LazyNoticeRecord {
public:
    LazyNoticeRecord();
    ~LazyNoticeRecord();
    LazyNoticeRecord(const LazyNoticeRecord&) = delete;
    LazyNoticeRecord& operator=(const LazyNoticeRecord&) = delete;

    void Add(CSubject* subject, PMIID protocol, MessageID message);
    // Adds what another record holds (a later step joining this one).
    void Join(const LazyNoticeRecord& other);
    // Queues every notification held again.
    void QueueAgain() const;
    bool IsEmpty() const { return fBySubject.empty(); }
    void Forget(const CSubject* subject);

private:
    struct Notice {
        CSubject* fSubject;
        PMIID fProtocol;
        MessageID fMessage;
        bool operator==(const Notice&) const = default;
    };
    void Compact();

    // Every undo step keeps a record until the history lets go of it, so a long session's
    // records are dropped by the ten thousand when a document closes: their small pieces come
    // from the pool, whose free does not walk the heap's lists of freed pieces.
    template <class T>
    using Pieces = std::vector<T, SmallObjectAllocator<T>>;
    using Positions = Pieces<size_t>;

    // In the order told. A subject that goes leaves its notices there with a null subject
    // until they are half of them: a large step whose subjects all go is not searched once
    // per subject.
    Pieces<Notice> fNotices;
    // Where each subject's notices stand in fNotices.
    std::unordered_map<const CSubject*, Positions, std::hash<const CSubject*>, std::equal_to<const CSubject*>,
                       SmallObjectAllocator<std::pair<const CSubject* const, Positions>>>
        fBySubject;
    size_t fForgotten = 0;
};

class LazyNotifier {
public:
    // Queues one notification unless the same (subject, protocol, message) already waits.
    static void Queue(CSubject* subject, PMIID protocol, MessageID message);
    // Delivers everything queued, in queue order, including what deliveries queue meanwhile.
    // A Flush called from inside a delivery returns at once: the outer one goes on.
    static void Flush();
    static bool HasPending();
    // A subject going away: its waiting notifications are dropped.
    static void Forget(const CSubject* subject);
    // Drops every waiting notification (a session ends).
    static void Clear();
    // While set, every notification queued is also added to `record` (null: none).
    static void SetRecord(LazyNoticeRecord* record);
};
