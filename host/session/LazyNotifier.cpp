#include "session/LazyNotifier.h"

#include "CSubject.h"

#include <algorithm>
#include <deque>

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
}

void LazyNotifier::Clear()
{
    ::Queue().clear();
}
