#pragma once
// An observer that is no boss: it records what a subject announces on one protocol while
// it lives (attached on construction, detached on destruction), immediate and lazy alike.

#include "session/IObserver.h"
#include "session/ISubject.h"

#include <vector>

class SubjectRecorder : public IObserver {
public:
    struct Heard {
        MessageID fMessage;
        PMIID fProtocol;
        void* fChangedBy;  // null for a lazy notification
        bool fLazy;
    };

    SubjectRecorder(ISubject* subject, PMIID protocol) : fSubject(subject), fProtocol(protocol)
    {
        if (fSubject) fSubject->AttachObserver(this, fProtocol);
    }
    ~SubjectRecorder() override
    {
        if (fSubject) fSubject->DetachObserver(this, fProtocol);
    }
    SubjectRecorder(const SubjectRecorder&) = delete;
    SubjectRecorder& operator=(const SubjectRecorder&) = delete;

    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        fHeard.push_back({message, protocol, changedBy, false});
    }
    void LazyUpdate(ISubject*, PMIID protocol, MessageID message) override
    {
        fHeard.push_back({message, protocol, nullptr, true});
    }
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

    // What was heard, immediate or lazy only.
    std::vector<Heard> Immediate() const { return Only(false); }
    std::vector<Heard> Lazy() const { return Only(true); }

    std::vector<Heard> fHeard;

private:
    std::vector<Heard> Only(bool lazy) const
    {
        std::vector<Heard> only;
        for (const Heard& heard : fHeard)
            if (heard.fLazy == lazy) only.push_back(heard);
        return only;
    }

    ISubject* fSubject;
    PMIID fProtocol;
};
