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

#include <unordered_set>

namespace {

// The flags of a source record's field against the same field of the source record of the
// previous load; the first rule that applies decides.
void CompareCombinedSourceField(ITBField* old, ITBField* fresh, ITBRecord* freshRecord)
{
    // Without a counterpart in the previous load there is nothing to compare, and the field keeps
    // the flags it came with. The same goes for place holders, custom fields and fields without a
    // definition.
    if (!old || !fresh) return;
    if (old->IsPlaceHolder() || fresh->IsPlaceHolder()) return;
    const ITBFieldDefinition* definition = old->GetFieldDefinition();
    if (!definition) return;
    if (fresh->IsCustom()) return;
    // Only the synchronise flag is cleared here; the user flag stays as it is, unlike in the rules
    // below.
    if (definition->GetExcludeFromSynchronize()) {
        fresh->SetUpdatedBySync(kFalse);
        return;
    }
    // A change between data field and plain field counts as an update without the contents being
    // compared.
    if (old->IsDataField() != fresh->IsDataField()) {
        fresh->SetUpdatedByUser(kFalse);
        fresh->SetUpdatedBySync(kTrue);
        return;
    }
    if (old->ContentIsSame(fresh)) {
        fresh->SetUpdatedByUser(kFalse);
        fresh->SetUpdatedBySync(kFalse);
        return;
    }
    // Reached only when the contents differ, because equal ones returned above. The new content
    // stays, but it is not flagged as a change.
    if (definition->GetExcludeFromStatusFlagging()) {
        fresh->SetUpdatedByUser(kFalse);
        fresh->SetUpdatedBySync(kFalse);
        return;
    }
    if (definition->HasPictureSettings() && old->HasSelectedImage() && old->UpdatedByUser()) {
        // The user's choice among the images carries over to the new content.
        fresh->SetUpdatedByUser(kFalse);
        fresh->SetUpdatedBySync(kTrue);
        fresh->SetSelectedImage(old->GetSelectedImage(), freshRecord);
        fresh->SetUpdatedBySync(old->ContentIsSame(fresh) ? kTrue : kFalse);
        return;
    }
    // The contents differ and no exception applied, so the change is put down to the source.
    fresh->SetUpdatedByUser(kFalse);
    fresh->SetUpdatedBySync(kTrue);
}

}  // namespace

// Fills both lists through the manager and turns any result other than success, cancelling
// included, into a TBError with the manager's message.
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
        // The identifier is built with the help of the manager and must exist before
        // _CompareFields_Multi, which finds a record's predecessor by it.
        record->BuildUniqueIdentifier_MultipleSources(manager);
    }
}

// Flags the fields of each new source record against the record with the same identifier from the
// previous load. Records without a predecessor are passed over, and with an empty index, as before
// any load, nothing is compared. It is called just before the row comparison, which asks the rows
// for fields updated by the synchronise.
void TBProject::_CompareFields_Multi(ITBRecordList* newSources)
{
    if (!newSources || fExternalDataIndex.empty()) return;
    // Fields by name: the sources of one load differ in layout, one source from the next.
    TBFieldNameLookup oldFields;
    for (ITBRecord* fresh : *newSources) {
        ITBRecord* old = fresh ? FindInExternalDataIndex(fresh->GetUniqueIdentifier()) : nullptr;
        if (!old) continue;
        for (int32 i = 0; i < fresh->GetNumberOfFields(); ++i) {
            ITBField* field = fresh->GetFieldByIndex(static_cast<int16>(i));
            if (field) CompareCombinedSourceField(oldFields.Find(old, field->GetName()), field, fresh);
        }
    }
}

// Gives each new row a status and counts it once as new, updated or unchanged. If the project has
// A, B and C and the load brings a changed A, the same B and a new D, each of the three counts
// rises by one, C goes to missing and deleted becomes 1. Only deleted and missing are reset here;
// the caller must zero the other counts.
void TBProject::_CompareCombinedRecords_Multi(ITBRecordList* rows, ITBRecordList* projectRows, uint32& unchanged,
                                              uint32& newCount, uint32& updated, uint32& deleted,
                                              TBRefCountedList<ITBRecord>& missing)
{
    deleted = 0;
    // Starts with all rows of the project and loses each one that is found again; what is left is
    // missing. It works by address, so the lookup must return the very objects held in
    // projectRows.
    std::unordered_set<const ITBRecord*> remaining;
    for (ITBRecord* row : *projectRows) remaining.insert(row);
    const bool firstSynchronisation = GetSynchroniseCount() == 0;
    for (ITBRecord* row : *rows) {
        // The project's index still holds the rows of before.
        ITBRecord* old = FindIndexedRecord(row->GetUniqueIdentifier());
        if (old) remaining.erase(old);
        if (!old) {
            // In the first synchronise every row would be new, so the rows are shown as unchanged,
            // yet they still go into the new count.
            row->SetSynchroniseStatus(firstSynchronisation ? ITBRecord::kUnchanged : ITBRecord::kInserted);
            ++newCount;
        } else if (row->AnyFieldsUpdatedBySync()) {
            row->SetSynchroniseStatus(ITBRecord::kUpdated);
            ++updated;
        } else if (old->GetSynchroniseStatus() == ITBRecord::kDeleted) {
            // A row marked deleted earlier has come back and is shown as inserted. If it also has
            // updated fields, the branch above has already taken it as updated.
            row->SetSynchroniseStatus(ITBRecord::kInserted);
            ++newCount;
        } else {
            row->SetSynchroniseStatus(ITBRecord::kUnchanged);
            // All new rows were stamped with the present time before the comparison, so an
            // unchanged one gets its earlier time back.
            row->SetTimeStamp(old->GetTimeStamp());
            ++unchanged;
        }
    }
    missing.EmptyList();
    // Walks the list and not the set, so that the missing rows keep the project's order.
    for (ITBRecord* row : *projectRows) {
        if (remaining.count(row) == 0) continue;
        missing.Append(row);
        // Marked deleted by an earlier synchronisation: counted then.
        if (row->GetSynchroniseStatus() != ITBRecord::kDeleted) ++deleted;
    }
}

// Works on lists of its own: sources are gathered, matched with the project's field settings,
// cleaned, checked, linked into rows and compared. The project's record and definition lists are
// replaced only near the end, so a cancelled load or a failed link throws before that. The steps
// depend on each other's results, so their order matters.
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

    // The range has one step more than there are sources: three sources give 0 to 4.
    RangeProgressBar bar(PMString("0x53500kTBSynchDataSourceMenuNameKey"), 0,
                         manager->GetExternalDataSourceCount() + 1, kTrue, kTrue);
    _LoadExternalData(gathered, gatheredDefinitions, &bar);

    FreeTabularLocalUpdate();
    _HandleCleanupFieldNames(gatheredDefinitions);
    // Every field the project already knows keeps the project's settings.
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* own = definitions->GetByIndex(static_cast<uint32>(i));
        // Custom fields of the project are added to the gathered definitions and records, because
        // the gathered lists replace the project's own further down.
        if (own->IsCustomField()) AddCustomField(own, gatheredDefinitions, gathered);
        ITBFieldDefinition* same = gatheredDefinitions->GetByName(own->GetName());
        // The definition found may be the project's own object already, and then there is nothing
        // to replace.
        if (same && same != own) gatheredDefinitions->Replace(same, own);
    }
    // Cleaning and purging come before the three checks, which therefore judge only what is left.
    _CleanseFields(gathered, 1);
    _PurgeEmptyRecords(gathered);
    _CheckFieldsAreConsistent(gathered, gatheredDefinitions);
    _CheckFieldNamesAreUnique(gatheredDefinitions);
    _CheckForEmptyFieldNames(gatheredDefinitions);

    int32 code = 0;
    PMString message;
    InterfacePtr<ITBRecordList> rows(manager->QueryLinkedRecordList(gathered, gatheredDefinitions, code, message));
    // Without rows, the code and message filled in by the manager become the error.
    if (!rows) throw TBError(code, message, kTrue);
    IndexRecords(rows);
    _TimeStampAsNow(rows);
    // The rows need their definitions and keys before duplicates are removed and identifiers are
    // checked.
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(rows, gatheredDefinitions);
    _HandleRemoveDuplicates(rows);
    _CheckUniqueIdentifiers(rows);
    _ConfirmDeletions(rows, type);
    // With these two types nothing is compared, so all four counts stay at the zero set above.
    if (type != eReplace && type != eForceRefresh) {
        _CompareFields_Multi(gathered);
        TBRefCountedList<ITBRecord> missing;
        _CompareCombinedRecords_Multi(rows, records, unchanged, newCount, updated, deleted, missing);
    }

    // Must follow the comparison, which reads the rows of before from records.
    primary->Copy(gathered, kFalse);
    records->Copy(rows, kFalse);
    // Positions are renumbered from 0 in list order, since the definitions taken over from the
    // project can bring positions of the former layout. Five definitions get 0 to 4.
    for (int32 i = 0; i < gatheredDefinitions->Length(); ++i)
        gatheredDefinitions->GetByIndex(static_cast<uint32>(i))->SetLogicalPosition(static_cast<int16>(i));
    definitions->Replace(gatheredDefinitions);

    // Runs once the records and definitions are both in place; the field definitions are passed on
    // to the DSVs after it.
    _FinishSynchronize();
    AdoptFieldDefinitionsToAllDSVs();
}
