// The synchronisation of a combined project: the records of its external sources gathered
// into one list and joined into the rows the project shows.

#include "TBProject.h"

#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBFieldNameLookup.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "user/RangeProgressBar.h"

#include <unordered_map>

namespace {

// The fresh field differs from the known one; the fresh one carries the flags from now on.
bool FlagChange(ITBField* known, ITBField* fresh)
{
    if (!known || !fresh || fresh->IsCustom()) return false;
    const ITBFieldDefinition* definition = fresh->GetFieldDefinition();
    const bool differs = !known->ContentIsSame(fresh);
    const bool counts = differs && !(definition && (definition->GetExcludeFromSynchronize() ||
                                                    definition->GetExcludeFromStatusFlagging()));
    fresh->SetUpdatedByUser(kFalse);
    fresh->SetUpdatedBySync(counts ? kTrue : kFalse);
    return counts;
}

}  // namespace

void TBProject::_LoadExternalData(ITBRecordList* records, ITBFieldDefinitionList* definitions, RangeProgressBar* bar)
{
    InterfacePtr<ITBExternalDataManager> manager(this, IID_ITBEXTERNALDATAMANAGER);
    if (!manager) throw TBError(__FILE__, __LINE__);
    PMString message;
    const int32 loaded = manager->LoadExternalData(records, definitions, message, bar);
    if (loaded == kCancel) throw TBError(kCancel, message, kTrue);
    if (loaded != kSuccess) throw TBError(loaded, message, kTrue);
    for (ITBRecord* record : *records) {
        record->SetTimeStampAsNow();
        record->BuildUniqueIdentifier_MultipleSources(manager);
    }
}

void TBProject::_CompareCombinedRecords_Multi(ITBRecordList* rows, ITBRecordList* projectRows, uint32& unchanged,
                                              uint32& newCount, uint32& updated, uint32& deleted)
{
    std::unordered_map<std::u16string, ITBRecord*> known;
    for (ITBRecord* row : *projectRows)
        if (row->GetSynchroniseStatus() != ITBRecord::kDeleted) known.emplace(row->GetUniqueIdentifier().Units(), row);
    const bool firstSynchronisation = GetSynchroniseCount() == 0;
    TBFieldNameLookup previousFields;
    for (ITBRecord* row : *rows) {
        const auto found = known.find(row->GetUniqueIdentifier().Units());
        if (found == known.end()) {
            row->SetSynchroniseStatus(firstSynchronisation ? ITBRecord::kUnchanged : ITBRecord::kInserted);
            ++newCount;
            continue;
        }
        ITBRecord* old = found->second;
        known.erase(found);
        bool changed = false;
        const int32 count = std::min(row->GetNumberOfFields(), old->GetNumberOfFields());
        for (int32 i = 0; i < count; ++i) {
            ITBField* previous = previousFields.Find(old, row->GetFieldByIndex(static_cast<int16>(i))->GetName());
            if (FlagChange(previous, row->GetFieldByIndex(static_cast<int16>(i)))) changed = true;
        }
        if (changed) {
            row->SetSynchroniseStatus(ITBRecord::kUpdated);
            ++updated;
        } else {
            row->SetSynchroniseStatus(ITBRecord::kUnchanged);
            row->SetTimeStamp(old->GetTimeStamp());
            ++unchanged;
        }
    }
    deleted += static_cast<uint32>(known.size());
}

void TBProject::_DoSynchronize_Combined(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                                        uint32& deleted, eSynchronizeType type, int16)
{
    fieldsChanged = 0;
    unchanged = newCount = updated = deleted = 0;

    InterfacePtr<ITBExternalDataManager> manager(this, IID_ITBEXTERNALDATAMANAGER);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> primary(this, IID_ITBPRIMARYSOURCERECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!manager || !records || !primary || !definitions) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRecordList> gathered(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> gatheredDefinitions(gathered, IID_ITBFIELDDEFINITIONLIST);
    if (!gathered || !gatheredDefinitions) throw TBError(__FILE__, __LINE__);

    RangeProgressBar bar(PMString("0x53500kTBSynchDataSourceMenuNameKey"), 0,
                         manager->GetExternalDataSourceCount() + 1, kTrue, kTrue);
    _LoadExternalData(gathered, gatheredDefinitions, &bar);

    FreeTabularLocalUpdate();
    _HandleCleanupFieldNames(gatheredDefinitions);
    // Every field the project already knows keeps the project's settings.
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* own = definitions->GetByIndex(static_cast<uint32>(i));
        if (own->IsCustomField()) AddCustomField(own, gatheredDefinitions, gathered);
        ITBFieldDefinition* same = gatheredDefinitions->GetByName(own->GetName());
        if (same && same != own) gatheredDefinitions->Replace(same, own);
    }
    _CleanseFields(gathered, 1);
    _PurgeEmptyRecords(gathered);
    _CheckFieldsAreConsistent(gathered, gatheredDefinitions);
    _CheckFieldNamesAreUnique(gatheredDefinitions);
    _CheckForEmptyFieldNames(gatheredDefinitions);

    int32 code = 0;
    PMString message;
    InterfacePtr<ITBRecordList> rows(manager->QueryLinkedRecordList(gathered, gatheredDefinitions, code, message));
    if (!rows) throw TBError(code, message, kTrue);
    IndexRecords(rows);
    _TimeStampAsNow(rows);
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(rows, gatheredDefinitions);
    _HandleRemoveDuplicates(rows);
    _CheckUniqueIdentifiers(rows);
    _ConfirmDeletions(rows, type);
    if (type != eReplace && type != eForceRefresh)
        _CompareCombinedRecords_Multi(rows, records, unchanged, newCount, updated, deleted);

    primary->Copy(gathered, kFalse);
    records->Copy(rows, kFalse);
    for (int32 i = 0; i < gatheredDefinitions->Length(); ++i)
        gatheredDefinitions->GetByIndex(static_cast<uint32>(i))->SetLogicalPosition(static_cast<int16>(i));
    definitions->Replace(gatheredDefinitions);

    _FinishSynchronize();
    AdoptFieldDefinitionsToAllDSVs();
}
