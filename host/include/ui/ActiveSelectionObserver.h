#pragma once
// Base of observers that follow what the user works in. Attached to the session's subject
// (IID_IACTIVECONTEXT and the document list's protocol), it hears when the context's
// document changes (HandleActiveContextChanged) and when the active selection, the front
// document's, changes: what it holds (layout, text or table selection, or nothing) through
// HandleSelectionChanged, which also hears when another document comes to the front and
// its selection becomes the active one. Changes of selections of documents that are not
// in front are not passed on.

#include "selection/SelectionMessage.h"
#include "session/IActiveContext.h"
#include "session/IObserver.h"

class ISelectionManager;

class ActiveSelectionObserver : public CObserver {
public:
    explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER) : CObserver(boss, attachIID) {}

    void AutoAttach() override;
    void AutoDetach() override;
    // Subclasses that override it call it first: selection messages reach the hooks here.
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    // What changed in the context (kActiveContextDocumentPart: the front document).
    virtual void HandleActiveContextChanged(const IActiveContext::ContextChange&) {}
    // The active selection now holds something else (the user selected, or an edit moved
    // it), or another selection became the active one.
    virtual void HandleSelectionChanged(const SelectionMessage*) {}

    // The session's active context (borrowed), or null.
    IActiveContext* GetActiveContext() const;
    // The active selection (one reference), or null outside a session.
    ISelectionManager* QueryActiveSelection() const;
};
