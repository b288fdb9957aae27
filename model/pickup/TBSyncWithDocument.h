#pragma once
// The document check as the stateless service on the utility boss (ITBSyncWithDocument),
// for the project manager. The work is TBSyncWithDocProcessor's.

#include "ITBSyncWithDocument.h"
#include "objectmodel/CPMUnknown.h"

class TBSyncWithDocument : public CPMUnknown<ITBSyncWithDocument> {
public:
    explicit TBSyncWithDocument(IPMUnknown* boss) : CPMUnknown<ITBSyncWithDocument>(boss) {}

    void SyncWithDocument(const UIDRef& document) const override;
};
