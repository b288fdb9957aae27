// Re-pointing tags without placing them again: fields to other fields of the same records,
// records to other records, and the placed children of a tabular field to other children.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include <memory>

void TBTagUtils::ReplaceFields(const UIDRef& documentOrItem, ITBProject* project, const Keys& oldFieldNames,
                               const Keys& newFieldNames, eReplaceFieldsLayerType layerType, const PMString& layerName,
                               PMString& info)
{
    if (!IsUsableDocument(documentOrItem) || !project) return;
    info = DocumentRuns()->ReplaceFields(documentOrItem, project, oldFieldNames, newFieldNames, layerType, layerName);
}

void TBTagUtils::ReplaceRecords(const UIDRef& document, ITBProject* project, const Keys& oldKeys, const Keys& newKeys,
                                PMString& info)
{
    if (!IsUsableDocument(document) || !project) return;
    info = DocumentRuns()->ReplaceRecords(document, project, oldKeys, newKeys);
}

void TBTagUtils::RelinkRecords(const UIDRef& document, const PMString& projectName,
                               const TBRefCountedList<ITBRecord>& records)
{
    // One step: a tag that cannot be relinked takes only its own change back, a walk that
    // throws takes the whole step back.
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString());
    const std::unique_ptr<ITBTagProcessor> processor(TagProcessors()->NewRecordRelinker(projectName, records));
    // Stories first: the keys are numbered in the order the walk meets them.
    TBTextUtils::ProcessAllDocumentStories(document, processor.get());
    runs->ProcessFrames(document, processor.get());
    sequence.SetState(kSuccess);
}

void TBTagUtils::UpdateTabularFieldChildField(const UIDRef& document, ITBProject* project, const PMString& fieldName,
                                              const PMString& oldRecordID, const PMString& oldFieldID,
                                              const PMString& newRecordID, const PMString& newFieldID)
{
    if (!IsUsableDocument(document) || !project) return;
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    const std::unique_ptr<ITBTagProcessor> processor(
        TagProcessors()->NewTabularChildReplacer(project, fieldName, oldRecordID, oldFieldID, newRecordID, newFieldID));
    // Frames first, then stories: a frame retagged is not met again as text.
    runs->ProcessFrames(document, processor.get());
    TBTextUtils::ProcessAllDocumentStories(document, processor.get());
}
