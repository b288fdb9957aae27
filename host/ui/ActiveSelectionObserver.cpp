/*
 * Passes session-wide notices on to the handlers for selection and context changes. The observer
 * attaches to the session's subject under two protocols, and Update sorts what arrives: another
 * front document, a change within a selection, or a change of the active context. Both selection
 * paths ask QueryActiveSelection for the current selection and stay silent when there is none.
 */
#include "ui/ActiveSelectionObserver.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "tables/TablesIDs.h"

namespace {

InterfacePtr<ISubject> QuerySessionSubject()
{
    return InterfacePtr<ISubject>(GetExecutionContextSession(), IID_ISUBJECT);
}

}  // namespace

void ActiveSelectionObserver::AutoAttach()
{
    auto subject = QuerySessionSubject();
    if (!subject) return;
    subject->AttachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
    // The active selection is the front document's: another document in front, another selection.
    subject->AttachObserver(this, IID_IDOCUMENTLIST_PROTOCOL, GetAttachIID());
}

void ActiveSelectionObserver::AutoDetach()
{
    auto subject = QuerySessionSubject();
    if (!subject) return;
    // Each detach repeats the protocol and attach ID of one attach above; a pair added there needs
    // its partner here.
    subject->DetachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
    subject->DetachObserver(this, IID_IDOCUMENTLIST_PROTOCOL, GetAttachIID());
}

void ActiveSelectionObserver::Update(MessageID message, ISubject*, PMIID protocol, void* changedBy)
{
    if (protocol == IID_IDOCUMENTLIST_PROTOCOL && message == kFrontDocumentChangedMessage) {
        // Another document in front: its selection is the active one now, whatever it holds.
        InterfacePtr<ISelectionManager> active(QueryActiveSelection());
        if (!active) return;
        // The message lives on the stack, so a handler may use its pointer only during the call.
        SelectionMessage switched(active.get(), active->GetSelectionKind(),
                                  {IID_ILAYOUTTARGET, IID_ITEXTTARGET, IID_ITABLETARGET}, kFalse);
        HandleSelectionChanged(&switched);
        return;
    }
    // The casts below read changedBy, so a null one ends here; the document branch above does not
    // need it.
    if (protocol != IID_IACTIVECONTEXT || !changedBy) return;
    if (message == kSelectionChangedMessage) {
        const auto* change = static_cast<const SelectionMessage*>(changedBy);
        InterfacePtr<ISelectionManager> active(QueryActiveSelection());
        // Selections of documents that are not in front can change too; those changes are dropped.
        if (!active || change->GetSelectionManager() != active.get()) return;
        HandleSelectionChanged(change);
        return;
    }
    if (message == kActiveContextChangedMessage)
        HandleActiveContextChanged(*static_cast<const IActiveContext::ContextChange*>(changedBy));
}

IActiveContext* ActiveSelectionObserver::GetActiveContext() const
{
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}

ISelectionManager* ActiveSelectionObserver::QueryActiveSelection() const
{
    Utils<ISelectionUtils> selection;
    return selection ? selection->QueryActiveSelection() : nullptr;
}
