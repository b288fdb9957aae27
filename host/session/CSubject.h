#pragma once
// The host's subject implementation (kCSubjectImpl), declarable on any boss.

#include "session/ISubject.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class CSubject : public CPMUnknown<ISubject> {
public:
    explicit CSubject(IPMUnknown* boss);
    ~CSubject() override;

    void AttachObserver(IObserver* observer, PMIID protocol, PMIID observerIID) override;
    void DetachObserver(IObserver* observer, PMIID protocol, PMIID observerIID) override;
    bool IsAttached(IObserver* observer, PMIID protocol, PMIID observerIID) const override;
    void Change(MessageID message, PMIID protocol, void* changedBy) override;
    void ModelChange(MessageID message, PMIID protocol, void* changedBy) override;
    int32 CountObservers() const override;

    // Called by the lazy notifier when a queued notification of this subject is due.
    void DeliverLazy(PMIID protocol, MessageID message);

private:
    struct Attachment {
        IObserver* fObserver;
        PMIID fProtocol;
        PMIID fObserverIID;
        uint64 fSerial;          // tells a re-attachment made during a delivery from the original
        ClassID fObserverClass;  // taken at attaching: the observer may be gone when it is reported
    };

    // The attachments for `protocol` as they stand now.
    std::vector<Attachment> SnapshotFor(PMIID protocol) const;
    bool IsStillAttached(uint64 serial) const;
    template <class Deliver>
    void DeliverToSnapshot(PMIID protocol, Deliver deliver);

    std::vector<Attachment> fAttachments;
    uint64 fNextSerial = 1;
};
