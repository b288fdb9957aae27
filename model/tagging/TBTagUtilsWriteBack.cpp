// Writing what the user edited in a document back into the data.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "TBTextUtils.h"

#include <memory>

// Every story, then every frame; the processor's end rebuilds what was written.
void TBTagUtils::UpdateFromDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper)
{
    if (!document.GetDataBase()) return;
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    const std::unique_ptr<ITBTagProcessor> processor(TagProcessors()->NewWriteBack(wrapper));
    TBTextUtils::ProcessAllDocumentStories(document, processor.get());
    runs->ProcessFrames(document, processor.get());
}
