// Re-pointing tags without placing them again: fields to other fields of the same records,
// records to other records, and the placed children of a tabular field to other children.

#include "TBTagUtils.h"

#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFrameProcessorManager.h"
#include "TBReplaceFieldsTagProcessor.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBReplaceRecordsTagProcessor.h"
#include "TBReplaceTabularFieldTagProcessor.h"
#include "TBTextUtils.h"

#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Frames first, then stories: a frame retagged is not met again as text.
void ReplacementWalk(const UIDRef& document, TBTagProcessor& processor)
{
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
}

}  // namespace

void TBTagUtils::ReplaceFields(const UIDRef& documentOrItem, ITBProject* project, const Keys& oldFieldNames,
                               const Keys& newFieldNames, eReplaceFieldsLayerType layerType, const PMString& layerName,
                               PMString& info)
{
    if (!IsUsableDocument(documentOrItem) || !project) return;
    TBReplaceFieldsTagProcessor processor(project, oldFieldNames, newFieldNames, kFalse);
    processor.SetLayerRestriction(layerType, layerName);
    if (InterfacePtr<IDocument>(documentOrItem, IID_IDOCUMENT))
        ReplacementWalk(documentOrItem, processor);
    else if (Utils<ITBUtils> utils; utils)
        utils->DoTagProcessor(UIDList(documentOrItem), &processor, kFalse);
    info = processor.GetInfoString();
}

void TBTagUtils::ReplaceRecords(const UIDRef& document, ITBProject* project, const Keys& oldKeys, const Keys& newKeys,
                                PMString& info)
{
    if (!IsUsableDocument(document) || !project) return;
    TBReplaceRecordsTagProcessor processor(project, oldKeys, newKeys);
    ReplacementWalk(document, processor);
    info = processor.GetInfoString();
}

void TBTagUtils::RelinkRecords(const UIDRef& document, const PMString& projectName,
                               const TBRefCountedList<ITBRecord>& records)
{
    // One step: a tag that cannot be relinked takes only its own change back, a walk that
    // throws takes the whole step back.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString());
    TBRelinkRecordsTagProcessor processor(projectName, records);
    // Stories first: the keys are numbered in the order the walk meets them.
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    sequence.SetState(kSuccess);
}

void TBTagUtils::UpdateTabularFieldChildField(const UIDRef& document, ITBProject* project, const PMString& fieldName,
                                              const PMString& oldRecordID, const PMString& oldFieldID,
                                              const PMString& newRecordID, const PMString& newFieldID)
{
    if (!IsUsableDocument(document) || !project) return;
    TBReplaceTabularFieldTagProcessor processor(project, fieldName, oldRecordID, oldFieldID, newRecordID, newFieldID);
    ReplacementWalk(document, processor);
}
