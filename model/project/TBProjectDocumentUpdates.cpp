// What the project keeps of content written back from documents: the queue of fields
// written in one run, and the local updates of tabular cells.

#include "TBProject.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// FNV-1a over the keys, each ended by its length, so that no two key triples run together.
uint64 Mix(uint64 hash, const PMString& text)
{
    for (const char16_t unit : text.Units()) hash = (hash ^ unit) * 0x100000001B3ull;
    return (hash ^ (text.Units().size() + 0x10000)) * 0x100000001B3ull;
}

uint64 RecordHash(const PMString& recordKey)
{
    return Mix(0xCBF29CE484222325ull, recordKey);
}

uint64 CellHash(const PMString& recordKey, const PMString& fieldName, const PMString& cellKey)
{
    return Mix(Mix(RecordHash(recordKey), fieldName), cellKey);
}

}  // namespace

// A snapshot read into a list that held entries already may give one record several entries:
// the first matching update in list order is the one that counts, whichever entry holds it.
void TBProject::IndexLocalUpdates()
{
    LocalUpdateIndex& index = fLocalUpdateIndex;
    if (index.fValid && index.fData == fLocalUpdates.data() && index.fSize == fLocalUpdates.size()) return;
    index.fPositions.Clear();
    size_t cells = 0;
    for (const TBRecordFieldUpdates& entry : fLocalUpdates) cells += entry.fUpdates.size();
    index.fPositions.Reserve(fLocalUpdates.size(), cells);
    for (size_t e = 0; e < fLocalUpdates.size(); ++e) {
        const TBRecordFieldUpdates& entry = fLocalUpdates[e];
        index.fPositions.AddRecord(RecordHash(entry.fRecordKey), e);
        for (size_t u = 0; u < entry.fUpdates.size(); ++u) {
            const TBFieldUpdate& update = entry.fUpdates[u];
            index.fPositions.AddCell(CellHash(entry.fRecordKey, update.fFieldName, update.fCellKey), e, u);
        }
    }
    index.fValid = true;
    index.fData = fLocalUpdates.data();
    index.fSize = fLocalUpdates.size();
}

// The position of the record's first entry; the list's length when it has none.
size_t TBProject::FindLocalUpdateEntry(const PMString& recordKey)
{
    IndexLocalUpdates();
    size_t first = fLocalUpdates.size();
    fLocalUpdateIndex.fPositions.ForEachRecord(RecordHash(recordKey), [&](size_t e) {
        if (e < first && e < fLocalUpdates.size() && fLocalUpdates[e].fRecordKey == recordKey) first = e;
    });
    return first;
}

TBProject::TBFieldUpdate* TBProject::FindLocalUpdate(const PMString& recordKey, const PMString& fieldName,
                                                     const PMString& cellKey, std::pair<size_t, size_t>* where)
{
    IndexLocalUpdates();
    TBFieldUpdate* first = nullptr;
    std::pair<size_t, size_t> firstAt;
    fLocalUpdateIndex.fPositions.ForEachCell(CellHash(recordKey, fieldName, cellKey), [&](size_t e, size_t u) {
        const std::pair<size_t, size_t> at(e, u);
        if (first && at > firstAt) return;
        if (e >= fLocalUpdates.size() || !(fLocalUpdates[e].fRecordKey == recordKey) ||
            u >= fLocalUpdates[e].fUpdates.size())
            return;
        TBFieldUpdate& update = fLocalUpdates[e].fUpdates[u];
        if (!(update.fFieldName == fieldName) || !(update.fCellKey == cellKey)) return;
        first = &update;
        firstAt = at;
    });
    if (first && where) *where = firstAt;
    return first;
}

void TBProject::AddFieldToUpdatedQueue(const PMString& fieldName)
{
    if (std::find(fUpdatedFieldsQueue.begin(), fUpdatedFieldsQueue.end(), fieldName) == fUpdatedFieldsQueue.end())
        fUpdatedFieldsQueue.push_back(fieldName);
}

// The flags go on unchanged: the first frees the persisted tabular cache before the rebuild
// and counts every custom field in, the last says what the rebuild saves afterwards.
void TBProject::FlushUpdatedFieldContentQueue(int16 allCustomFields, int16 rebuildPanels, int32 saveAfterwards)
{
    if (fUpdatedFieldsQueue.empty()) return;
    // The queue is the argument: copied, since the rebuild may queue names of its own.
    const K2Vector<PMString> names = fUpdatedFieldsQueue;
    TheseFieldsHaveBeenUpdated(names, allCustomFields, rebuildPanels, saveAfterwards);
}

void TBProject::FlushUpdatedFieldOptionsQueue(int16 allCustomFields, int16 rebuildPanels, int32 saveAfterwards)
{
    if (fUpdatedFieldsQueue.empty()) return;
    // The queue is the argument: copied, since the rebuild may queue names of its own.
    const K2Vector<PMString> names = fUpdatedFieldsQueue;
    TheseFieldOptionsHaveBeenUpdated(names, allCustomFields, rebuildPanels, saveAfterwards);
}

void TBProject::RegisterTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command,
                                           const PMString& text)
{
    if (!record || !field) return;
    const PMString& recordKey = record->GetUniqueIdentifier();
    const PMString& fieldName = field->GetName();
    // The record's first entry takes the update: a later entry's update of the same cell
    // then no longer counts.
    const size_t e = FindLocalUpdateEntry(recordKey);
    if (e == fLocalUpdates.size()) {
        fLocalUpdates.push_back(TBRecordFieldUpdates{recordKey, {}});
        fLocalUpdateIndex.fPositions.AddRecord(RecordHash(recordKey), e);
        fLocalUpdateIndex.fData = fLocalUpdates.data();
        fLocalUpdateIndex.fSize = fLocalUpdates.size();
    }
    std::vector<TBFieldUpdate>& updates = fLocalUpdates[e].fUpdates;
    std::pair<size_t, size_t> where;
    TBFieldUpdate* update = FindLocalUpdate(recordKey, fieldName, command, &where);
    if (update && where.first == e) {
        update->fContent = text;
        update->fRemoved = kFalse;
        return;
    }
    updates.push_back(TBFieldUpdate{fieldName, command, text, kFalse});
    fLocalUpdateIndex.fPositions.AddCell(CellHash(recordKey, fieldName, command), e, updates.size() - 1);
}

void TBProject::RemoveTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command)
{
    if (!record || !field) return;
    if (TBFieldUpdate* update = FindLocalUpdate(record->GetUniqueIdentifier(), field->GetName(), command))
        update->fRemoved = kTrue;
}

// A removed update answers too, with its content and flag 1: the caller decides what a
// removed edit means to it.
bool16 TBProject::GetLocalUpdateContent(ITBRecord* record, ITBField* field, const PMString& command, PMString& content,
                                        int16& flag) const
{
    if (!record || !field) return kFalse;
    // The lookup index is the only thing a question changes.
    const TBFieldUpdate* update =
        const_cast<TBProject*>(this)->FindLocalUpdate(record->GetUniqueIdentifier(), field->GetName(), command);
    if (!update) return kFalse;
    content = update->fContent;
    flag = update->fRemoved ? 1 : 0;
    return kTrue;
}

void TBProject::RemoveTemporaryTabularData(ITBRecord* record, ITBField* field)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!record || !definition) return;
    PMString key = record->GetUniqueIdentifier();
    PMString error;
    if (!definition->GetTabularFieldOptions().GetGroupPath().IsEmpty()) {
        // The group's table is kept under the criteria alone, as the field made it.
        key.Clear();
        if (!field->GetGroupPathCriteriaKey(record, key, error)) return;
    }
    fTransientTabularData.Remove(key, field->GetName(), true);
}
