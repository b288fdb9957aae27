#include "TBAdoptFieldsTagProcessor.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"

#include "user/CAlert.h"

namespace {

void CollectKeys(ITBProductGroupWrapper* wrapper, std::set<std::u16string>& keys)
{
    if (!wrapper) return;
    if (wrapper->GetNumberOfFields() > 0)
        if (ITBRecord* record = wrapper->GetRecordForFieldByIndex(0))
            keys.insert(record->GetUniqueIdentifier().Units());
    for (int32 i = 0; i < wrapper->Length(); ++i) CollectKeys(wrapper->GetByIndex(static_cast<uint32>(i)), keys);
}

}  // namespace

TBAdoptFieldsTagProcessor::TBAdoptFieldsTagProcessor(ITBProject* project, bool16 stopAtUnresolved,
                                                     ITBProductGroupWrapper* wrapper, RecordMaker makeRecord)
    : TBRelinkRecordsTagProcessor(project ? project->GetProjectName() : PMString(), TBRefCountedList<ITBRecord>()),
      fProject(project),
      fStopAtUnresolved(stopAtUnresolved),
      fMakeRecord(std::move(makeRecord))
{
    if (wrapper) {
        fRestricted = true;
        CollectKeys(wrapper, fWrapperKeys);
    }
}

ITBRecord* TBAdoptFieldsTagProcessor::FindNewRecord(const PMString& oldKey)
{
    if (!fProject || (fRestricted && fWrapperKeys.count(oldKey.Units()) == 0)) return nullptr;
    if (ITBRecord* record = fProject->FindRecord(oldKey)) return record;
    if (fMissingRecords == kAskMissingRecords) {
        PMString question("The data source does not hold the record ", PMString::kDontTranslateDuringCall);
        question.Append(oldKey);
        question.Append(". Create the records it lacks?");
        question.SetTranslatable(kFalse);
        // The answer holds for the rest of the run; without alerts nothing is made.
        const int16 answer =
            CAlert::ModalAlert(question, PMString("Create"), PMString("Skip"), PMString(), 2, 1);
        fMissingRecords = answer == 1 ? kCreateMissingRecords : kSkipMissingRecords;
    }
    ITBRecord* made = fMissingRecords == kCreateMissingRecords && fMakeRecord ? fMakeRecord(oldKey) : nullptr;
    if (!made && fStopAtUnresolved) {
        PMString message("The record ", PMString::kDontTranslateDuringCall);
        message.Append(oldKey);
        message.Append(" is not in the data source: nothing was adopted.");
        message.SetTranslatable(kFalse);
        throw TBError(kFailure, message, kTrue);
    }
    return made;
}
