#pragma once
// Base of observers that follow what the user works in: attached to the session's active
// context, it hears when the front document changes (HandleActiveContextChanged).

#include "session/IActiveContext.h"
#include "session/IObserver.h"

class ActiveSelectionObserver : public CObserver {
public:
    explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER) : CObserver(boss, attachIID) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    // What changed in the context (kActiveContextDocumentPart: the front document).
    virtual void HandleActiveContextChanged(const IActiveContext::ContextChange&) {}
    // The session's active context (borrowed), or null.
    IActiveContext* GetActiveContext() const;
};
