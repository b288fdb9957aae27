#pragma once
// What the user is working in: the front document and the workspace. Lives on the session
// boss; a change is broadcast on the session's subject, protocol IID_IACTIVECONTEXT,
// message kActiveContextChangedMessage, with a ContextChange as the changer's data.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IWorkspace;

class IActiveContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIVECONTEXT;

    struct ContextChange {
        PMIID fChangedPart;  // kActiveContextDocumentPart for the document
    };

    // The front document, or an empty UIDRef when no document is open.
    virtual UIDRef GetContextDocumentRef() const = 0;
    // Makes `document` the front one; nothing is broadcast when it already is.
    virtual void SetContextDocument(const UIDRef& document) = 0;
    // The session's workspace (borrowed), or null.
    virtual IWorkspace* GetContextWorkspace() const = 0;
};
