// The session's active context (kActiveContextImpl), on the session boss.

#include "session/IActiveContext.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

// Holds the current document as a plain reference and announces a change through the subject on
// the same boss.
class ActiveContext : public CPMUnknown<IActiveContext> {
public:
    explicit ActiveContext(IPMUnknown* boss) : CPMUnknown<IActiveContext>(boss) {}

    UIDRef GetContextDocumentRef() const override { return fDocument; }
    void SetContextDocument(const UIDRef& document) override;
    IWorkspace* GetContextWorkspace() const override;

private:
    UIDRef fDocument;
};

REGISTER_HOST_IMPLEMENTATION(ActiveContext, kActiveContextImpl)

void ActiveContext::SetContextDocument(const UIDRef& document)
{
    // Setting the same document again sends no message, so observers hear of real changes only.
    if (document == fDocument) return;
    // Stored before the message goes out, so an observer that asks for the document gets the new
    // one.
    fDocument = document;
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // Without a subject the new document still stands; only the message is left out.
    if (!subject) return;
    ContextChange change{kActiveContextDocumentPart};
    subject->Change(kActiveContextChangedMessage, IID_IACTIVECONTEXT, &change);
}

IWorkspace* ActiveContext::GetContextWorkspace() const
{
    InterfacePtr<ISession> session(this, IID_ISESSION);
    if (!session) return nullptr;
    // Borrowed: the workspace database keeps its root object alive while it is open.
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace.get();
}
