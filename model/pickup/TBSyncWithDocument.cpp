#include "TBSyncWithDocument.h"

#include "TBFrameProcessorManager.h"
#include "TBSyncWithDocProcessor.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBSyncWithDocument, kTBSyncWithDocumentImpl)

void TBSyncWithDocument::SyncWithDocument(const UIDRef& document) const
{
    // One processor for the whole document: a field found differing in a story stays
    // differing when its frames are checked.
    TBSyncWithDocProcessor processor;
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
}
