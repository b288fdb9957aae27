#pragma once
// A boss that others watch. Observers attach for a protocol (an interface ID) under
// their own observer interface ID; Change delivers synchronously, in attach order, to
// every observer of that protocol. ModelChange is queued as a lazy notification and
// delivered (coalesced per subject, protocol and message) through IObserver::LazyUpdate
// when the outermost command or sequence ends, or at the next idle slice.
//
// A subject holds its observers weakly: attaching adds no reference, so a subject never
// keeps an observer's boss alive. An observer must detach from every subject it attached
// to before its boss goes away (AutoDetach is the usual place).

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IObserver;

class ISubject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISUBJECT;

    // Attaching twice under the same (observer, protocol, observer IID) keeps one attachment.
    virtual void AttachObserver(IObserver* observer, PMIID protocol, PMIID observerIID = IID_IOBSERVER) = 0;
    // Detaching what is not attached does nothing.
    virtual void DetachObserver(IObserver* observer, PMIID protocol, PMIID observerIID = IID_IOBSERVER) = 0;
    virtual bool IsAttached(IObserver* observer, PMIID protocol, PMIID observerIID = IID_IOBSERVER) const = 0;
    // Synchronous: every observer attached for `protocol` hears `message` now, in attach
    // order. Observers detached during the delivery are skipped; observers attached
    // during it hear from the next change on.
    virtual void Change(MessageID message, PMIID protocol, void* changedBy = nullptr) = 0;
    // Lazy: queued and delivered later through IObserver::LazyUpdate to the observers
    // attached for `protocol` at delivery time. `changedBy` is not kept.
    virtual void ModelChange(MessageID message, PMIID protocol, void* changedBy = nullptr) = 0;
    // Number of attachments (all protocols); dumps and tests use it.
    virtual int32 CountObservers() const = 0;
};

// Attachments still in place on every subject of the process (leak checks compare it).
int64 CountLiveAttachments();

// A subject that goes away drops the observers still attached to it, so none is left
// pointing at it. The reporter set here hears of each such attachment, by the classes of
// the subject's and the observer's bosses and the protocol, so that a test build can name
// the observer that never detached. Null stops the reports.
using LeftAttachmentReporter = void (*)(ClassID subjectClass, ClassID observerClass, PMIID protocol);
void SetLeftAttachmentReporter(LeftAttachmentReporter reporter);
