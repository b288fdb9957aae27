// Writing what the user edited in a document back into the data.

#include "TBTagUtils.h"

#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

// Every story, then every frame; the processor's end rebuilds what was written.
void TBTagUtils::UpdateFromDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper)
{
    if (!document.GetDataBase()) return;
    TBUpdateListFromDocumentTagProcessor processor(wrapper);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager frames(document);
    frames.ProcessFrames(&processor);
}
