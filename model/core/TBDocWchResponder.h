#pragma once
// Hooks each document into the plug-in while it is open: the document observer and the
// placed-count invalidation handler from its creation or opening to its closing, and the
// script events of a versioned document before it is saved or closed.

#include "base/UID.h"
#include "session/CResponder.h"

class TBDocWchResponder : public CResponder {
public:
    explicit TBDocWchResponder(IPMUnknown* boss);

    void Respond(ISignalMgr* signalManager) override;

    void AttachDocumentObserver(const UIDRef& document);
    void AttachDocumentInvalHandler(const UIDRef& document);
    void DetachDocumentObserver(const UIDRef& document);
    void DetachDocumentInvalHandler(const UIDRef& document);
    void HandleBeforeSaveDocForVersionedDocument(const UIDRef& document);
    void HandleBeforeCloseDocForVersionedDocument(const UIDRef& document);
};
