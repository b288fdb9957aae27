/*
 * Carries out the tag operations on a concrete selection. Each action builds its own tag processor
 * and hands it to RunOperation, which runs it through DoGenericTagProcessor inside an abortable
 * command sequence. The lock tests run a counting processor without any sequence and compare the
 * totals.
 */
#include "TBGenericTagProcessorCSB.h"

#include "TBAbortableCmdSequenceContext.h"
#include "TBAdoptSelectionTagProcessor.h"
#include "TBConvertToFieldSpecifiersTagProcessor.h"
#include "TBError.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBReplaceFieldParams.h"
#include "TBReplaceFieldsTagProcessor.h"
#include "TBSelectedFieldTypesTagProcessor.h"
#include "TBSelectionSuiteFailure.h"

#include "base/IDFile.h"

// A failure code from the processor is returned as it is, while a TBError is first passed to
// TBSelectionSuiteFailure. Either way the sequence is marked as failed.
ErrorCode TBGenericTagProcessorCSB::RunOperation(TBTagProcessor& processor, const PMString& name,
                                                 const std::function<void()>& after) const
{
    TBAbortableCmdSequenceContext sequence(kSuccess);
    // An empty name leaves the sequence unnamed, as for ReplaceFields and ReplaceLinks.
    if (!name.IsEmpty()) sequence.SetName(name);
    try {
        const ErrorCode result = DoGenericTagProcessor(&processor, kCleanUpFirst);
        sequence.SetState(result);
        // Still inside the try block: a TBError thrown by the follow-up step turns the sequence's
        // state from success back to failure.
        if (result == kSuccess && after) after();
        return result;
    } catch (const TBError& error) {
        sequence.SetState(kFailure);
        return TBSelectionSuiteFailure::Report(error);
    }
}

ErrorCode TBGenericTagProcessorCSB::RemoveFieldMarkers() const
{
    TBRemoveFieldMarkersTagProcessor processor(RemovalContext(), TBRemoveFieldMarkersTagProcessor::kDocument);
    // The count is told only for a removal that stays: a failed one is rolled back.
    return RunOperation(processor, PMString("0x53500kTBRemoveFieldMarkersKey"), [&] { processor.ShowResults(); });
}

ErrorCode TBGenericTagProcessorCSB::ConvertToFieldSpecifiers() const
{
    TBConvertToFieldSpecifiersTagProcessor processor;
    return RunOperation(processor, PMString("0x53500kTBConvertToFieldSpecifierKey"));
}

ErrorCode TBGenericTagProcessorCSB::AdoptSelection(const PMString& dataSourceName, const PMString& key) const
{
    TBAdoptSelectionTagProcessor processor(dataSourceName, key);
    return RunOperation(processor, PMString("0x53500kTBUIAdoptSelectionKey"));
}

ErrorCode TBGenericTagProcessorCSB::ReplaceFields(const TBReplaceFieldParams& params) const
{
    TBReplaceFieldsTagProcessor processor(params.fProject, params.fFieldNames, params.fReplacementFieldNames, kFalse);
    return RunOperation(processor, PMString());
}

ErrorCode TBGenericTagProcessorCSB::LockUnlockFields(bool16 lock)
{
    TBSelectedFieldTypesTagProcessor processor(lock ? TBSelectedFieldTypesTagProcessor::kLock
                                                    : TBSelectedFieldTypesTagProcessor::kUnlock);
    return RunOperation(processor, PMString("0x53500kTBUILockUnlockSelectionTextKey"));
}

ErrorCode TBGenericTagProcessorCSB::ReplaceLinks(const PMString& dataSourceName, TBRefCountedList<ITBRecord>& records,
                                                 IDFile* customRelink)
{
    TBRelinkRecordsTagProcessor processor(dataSourceName, records);
    // Has to happen before RunOperation, which starts the walk. A null file means no custom
    // relink.
    if (customRelink) processor.SetupCustomRelink(*customRelink);
    return RunOperation(processor, PMString());
}

void TBGenericTagProcessorCSB::CountFields(int32& locked, int32& unlocked) const
{
    // A menu asks this: counting must not edit the document, so nothing is cleaned up.
    TBSelectedFieldTypesTagProcessor processor(TBSelectedFieldTypesTagProcessor::kCount);
    // The return code is not used; the counts are read from the processor whatever the walk
    // answers.
    DoGenericTagProcessor(&processor, kWalkOnly);
    locked = processor.GetLockedCount();
    unlocked = processor.GetUnlockedCount();
}

bool16 TBGenericTagProcessorCSB::CanLockFields() const
{
    int32 locked = 0, unlocked = 0;
    CountFields(locked, unlocked);
    // Locking is offered unless locked fields are in the majority: 2 locked and 3 unlocked give
    // true, and so does a tie of 2 and 2. Without any fields both tests are false.
    return (locked > 0 || unlocked > 0) && locked <= unlocked ? kTrue : kFalse;
}

bool16 TBGenericTagProcessorCSB::CanUnLockFields() const
{
    int32 locked = 0, unlocked = 0;
    CountFields(locked, unlocked);
    // The exact counterpart of CanLockFields: 3 locked and 2 unlocked give true here and false
    // there, so one suite never offers both for the same counts.
    return locked > unlocked ? kTrue : kFalse;
}
