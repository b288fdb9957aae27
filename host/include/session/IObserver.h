#pragma once
// Something that watches subjects. CObserver is the usual base: it remembers its own
// interface ID so AutoAttach/AutoDetach can name it when they attach to subjects.
// Subjects do not keep observers alive: an observer detaches itself before its boss goes.

#include "objectmodel/CPMUnknown.h"
#include "session/SessionIDs.h"

class ISubject;

class IObserver : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBSERVER;

    virtual void AutoAttach() = 0;
    virtual void AutoDetach() = 0;
    // A synchronous change: `message` on `protocol` of `subject`, with the changer's data.
    virtual void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) = 0;
    // A lazy change, coalesced: no changer data survives the wait.
    virtual void LazyUpdate(ISubject* subject, PMIID protocol, MessageID message) = 0;
    virtual PMIID GetAttachIID() const = 0;
};

class CObserver : public CPMUnknown<IObserver> {
public:
    explicit CObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER)
        : CPMUnknown<IObserver>(boss), fAttachIID(attachIID)
    {
    }
    void AutoAttach() override {}
    void AutoDetach() override {}
    void Update(MessageID, ISubject*, PMIID, void*) override {}
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return fAttachIID; }

private:
    PMIID fAttachIID;
};
