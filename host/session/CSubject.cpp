/*
 * Keeps the observers attached to a subject, each under a protocol, and tells them about changes.
 * Change calls them at once, while ModelChange only queues a notice with LazyNotifier, whose flush
 * comes back later through DeliverLazy; both ways end in DeliverToSnapshot. The list holds plain
 * pointers without a reference, so an observer has to detach before it is destroyed.
 */
#include "CSubject.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/IObserver.h"
#include "session/LazyNotifier.h"

#include <algorithm>
#include <array>
#include <atomic>

REGISTER_HOST_IMPLEMENTATION(CSubject, kCSubjectImpl)

namespace {

// Holds one reference for a scope.
class KeepAlive {
public:
    explicit KeepAlive(const IPMUnknown* object) : fObject(object) { fObject->AddRef(); }
    ~KeepAlive() { fObject->Release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    const IPMUnknown* fObject;
};

// The total over all subjects: raised by one for each new attachment, lowered by the number
// removed in DetachObserver and in the destructor.
std::atomic<int64> gLiveAttachments{0};
std::atomic<LeftAttachmentReporter> gLeftAttachmentReporter{nullptr};

}  // namespace

int64 CountLiveAttachments()
{
    return gLiveAttachments.load();
}

void SetLeftAttachmentReporter(LeftAttachmentReporter reporter)
{
    gLeftAttachmentReporter = reporter;
}

CSubject::CSubject(IPMUnknown* boss) : CPMUnknown<ISubject>(boss) {}

CSubject::~CSubject()
{
    // Queued notices hold a plain pointer to this subject, so they must go with it; a later flush
    // would otherwise call DeliverLazy on a destroyed object.
    LazyNotifier::Forget(this);
    gLiveAttachments -= static_cast<int64>(fAttachments.size());
    if (fAttachments.empty()) return;
    // Attachments that nobody detached are reported one by one, but only if a reporter has been
    // set.
    if (LeftAttachmentReporter report = gLeftAttachmentReporter.load()) {
        const ClassID subjectClass = ::GetClass(GetBoss());
        for (const Attachment& a : fAttachments) report(subjectClass, a.fObserverClass, a.fProtocol);
    }
}

void CSubject::AttachObserver(IObserver* observer, PMIID protocol, PMIID observerIID)
{
    // Only an exact repeat of observer, protocol and IID is ignored. One observer attached to the
    // same protocol under two IIDs has two attachments and hears each change twice.
    if (!observer || IsAttached(observer, protocol, observerIID)) return;
    fAttachments.push_back({observer, protocol, observerIID, fNextSerial++, ::GetClass(observer)});
    ++gLiveAttachments;
}

void CSubject::DetachObserver(IObserver* observer, PMIID protocol, PMIID observerIID)
{
    gLiveAttachments -= static_cast<int64>(std::erase_if(fAttachments, [&](const Attachment& a) {
        return a.fObserver == observer && a.fProtocol == protocol && a.fObserverIID == observerIID;
    }));
}

bool CSubject::IsAttached(IObserver* observer, PMIID protocol, PMIID observerIID) const
{
    return std::any_of(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
        return a.fObserver == observer && a.fProtocol == protocol && a.fObserverIID == observerIID;
    });
}

int32 CSubject::CountObservers() const
{
    return static_cast<int32>(fAttachments.size());
}

std::vector<CSubject::Attachment> CSubject::SnapshotFor(PMIID protocol) const
{
    std::vector<Attachment> snapshot;
    for (const Attachment& a : fAttachments)
        if (a.fProtocol == protocol) snapshot.push_back(a);
    return snapshot;
}

bool CSubject::IsStillAttached(uint64 serial) const
{
    return std::any_of(fAttachments.begin(), fAttachments.end(), [serial](const Attachment& a) { return a.fSerial == serial; });
}

// Observers may attach, detach, or drop the last reference to this subject's boss while
// they hear a change: the delivery walks a snapshot, re-checks each attachment before
// calling it, and keeps both the subject's and the observer's boss alive for the call.
template <class Deliver>
void CSubject::DeliverToSnapshot(PMIID protocol, Deliver deliver)
{
    // Most changes reach a subject with at most a listener or two on the protocol: their
    // snapshot stays on the stack.
    constexpr size_t kInPlace = 4;
    std::array<Attachment, kInPlace> inPlace;
    size_t count = 0;
    // Counts each match but stores only the first four. With six matches, count ends at 6, inPlace
    // holds four of them, and the full list is then collected by SnapshotFor instead.
    for (const Attachment& a : fAttachments)
        if (a.fProtocol == protocol && count++ < kInPlace) inPlace[count - 1] = a;
    if (count == 0) return;
    std::vector<Attachment> more;
    if (count > kInPlace) more = SnapshotFor(protocol);
    const Attachment* first = count > kInPlace ? more.data() : inPlace.data();
    // An observer may release the last outside reference to the subject; without this one, the
    // next look at fAttachments would read freed memory.
    KeepAlive keepSelf(this);
    for (const Attachment* a = first; a != first + count; ++a) {
        // Compares serials, not pointers: if an earlier observer detaches number 3 and attaches
        // the same observer again as number 7, the snapshot's 3 is skipped and the new attachment
        // waits for the next change.
        if (!IsStillAttached(a->fSerial)) continue;
        KeepAlive keepObserver(a->fObserver);
        deliver(a->fObserver);
    }
}

void CSubject::Change(MessageID message, PMIID protocol, void* changedBy)
{
    DeliverToSnapshot(protocol, [&](IObserver* observer) { observer->Update(message, this, protocol, changedBy); });
}

void CSubject::ModelChange(MessageID message, PMIID protocol, void*)
{
    // The third argument is dropped here: a queued notice carries only subject, protocol and
    // message, so LazyUpdate cannot tell who made the change.
    LazyNotifier::Queue(this, protocol, message);
}

void CSubject::DeliverLazy(PMIID protocol, MessageID message)
{
    DeliverToSnapshot(protocol, [&](IObserver* observer) { observer->LazyUpdate(this, protocol, message); });
}
