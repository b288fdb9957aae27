#include "TBContentProcessor.h"

#include "DVKPictureImport.h"
#include "TBFrameProcessorManager.h"
#include "TBSelectiveImportTagProcessor.h"
#include "TBTextUtils.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBContentProcessor, kTBContentProcessorImpl)

namespace {

// The document the user looks at; gNull when none is open.
UIDRef FrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? ::GetUIDRef(front.get()) : UIDRef::gNull;
}

// Both walks run in the caller's context: each image is placed by the services the
// processor calls, so no step of their own is opened here.
void WalkDocument(const UIDRef& document, ITBTagProcessor* processor)
{
    TBFrameProcessorManager(document).ProcessFrames(processor);
    TBTextUtils::ProcessAllDocumentStories(document, processor);
}

}  // namespace

TBContentProcessor::TBContentProcessor(IPMUnknown* boss) : CPMUnknown<ITBContentProcessor>(boss) {}

void TBContentProcessor::SetPageRange(int32 first, int32 last)
{
    fPageFirst = first;
    fPageLast = last;
}

void TBContentProcessor::SetPartialNameMatch(int16 partial)
{
    fPartialNameMatch = partial;
}

void TBContentProcessor::ProcessTaggedFrames(const K2Vector<IDFile>& files)
{
    const UIDRef document = FrontDocument();
    if (!document.GetDataBase()) return;
    TBSelectiveImportTagProcessor processor(files, fPageFirst, fPageLast, fPartialNameMatch);
    WalkDocument(document, &processor);
}

void TBContentProcessor::Process_Wexmoor(const PMString& folderPath)
{
    DVKPictureImport importer;
    importer.ScanTopLevelFolder(folderPath);
    importer.SetPageRange(fPageFirst, fPageLast);
    const UIDRef document = FrontDocument();
    if (!document.GetDataBase()) return;
    WalkDocument(document, &importer);
}
