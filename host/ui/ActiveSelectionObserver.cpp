#include "ui/ActiveSelectionObserver.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"

namespace {

InterfacePtr<ISubject> QuerySessionSubject()
{
    return InterfacePtr<ISubject>(GetExecutionContextSession(), IID_ISUBJECT);
}

}  // namespace

void ActiveSelectionObserver::AutoAttach()
{
    if (auto subject = QuerySessionSubject()) subject->AttachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
}

void ActiveSelectionObserver::AutoDetach()
{
    if (auto subject = QuerySessionSubject()) subject->DetachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
}

void ActiveSelectionObserver::Update(MessageID message, ISubject*, PMIID protocol, void* changedBy)
{
    if (protocol != IID_IACTIVECONTEXT || message != kActiveContextChangedMessage || !changedBy) return;
    HandleActiveContextChanged(*static_cast<const IActiveContext::ContextChange*>(changedBy));
}

IActiveContext* ActiveSelectionObserver::GetActiveContext() const
{
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}
