// Removing field markers: over a document or one page item, for a wrapper's records, in a
// text range, or at one place; the text between the markers stays.

#include "TBTagUtils.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBFrameProcessorManager.h"
#include "TBRemoveFieldMarkersTagProcessor.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// A document: stories, then frames. Anything else: the one page item.
void RemovalWalk(const UIDRef& target, TBRemoveFieldMarkersTagProcessor& processor)
{
    if (InterfacePtr<IDocument>(target, IID_IDOCUMENT)) {
        TBTextUtils::ProcessAllDocumentStories(target, &processor);
        TBFrameProcessorManager(target).ProcessFrames(&processor);
        return;
    }
    if (Utils<ITBUtils> utils; utils) utils->DoTagProcessor(UIDList(target), &processor, kFalse);
}

// One undo step under the removal's name.
class TBRemovalStep {
public:
    TBRemovalStep() : fSequence(CmdUtils::BeginCommandSequence())
    {
        if (fSequence) fSequence->SetName(PMString("0x53500kTBRemoveFieldMarkersKey"));
    }
    ~TBRemovalStep()
    {
        if (fSequence) CmdUtils::EndCommandSequence(fSequence);
    }
    TBRemovalStep(const TBRemovalStep&) = delete;
    TBRemovalStep& operator=(const TBRemovalStep&) = delete;

private:
    ICommandSequence* fSequence;
};

}  // namespace

void TBTagUtils::DoRemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults)
{
    if (!IsUsableDocument(documentOrItem)) return;
    TBRemovalStep step;
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    RemovalWalk(documentOrItem, processor);
    if (showResults) processor.ShowResults();
}

void TBTagUtils::DoRemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper)
{
    if (!IsUsableDocument(document) || !wrapper) return;
    TBRemovalStep step;
    TBRemoveFieldMarkersTagProcessor processor(wrapper, TBRemoveFieldMarkersTagProcessor::kDocument);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    processor.ShowResults();
}

void TBTagUtils::DoRemoveFieldMarkers(ITextModel* story, int32 start, int32 length)
{
    if (!story) return;
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kTextRange,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    TBTextUtils::ProcessTextModelRange(story, start, start + length, &processor, 0x3F);
}

bool16 TBTagUtils::ProcessRemoveFieldMakerAt(ITextModel* story, int32 start, int32 length)
{
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITBTagBoundsAttrData> marker(story && markers ? markers->QueryMarkerDataAt(story, start) : nullptr);
    if (!marker) return kFalse;
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    processor.ProcessTag(story, start, length, marker, nullptr, kFalse);
    return processor.GetRemovedCount() == 1 ? kTrue : kFalse;
}

bool16 TBTagUtils::ProcessRemoveFieldMakerAt(const UIDRef& item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data || data->GetType() == ITBPageItemData::kUntagged) return kFalse;
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    processor.ProcessAdornedFrame(item, data);
    return kTrue;
}
