// What the project keeps of content written back from documents: the queue of fields
// written in one run, and the local updates of tabular cells.

#include "TBProject.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"

#include <algorithm>

namespace {

TBProject::TBRecordFieldUpdates* FindRecordUpdates(std::vector<TBProject::TBRecordFieldUpdates>& all,
                                                   const PMString& key)
{
    const auto found =
        std::find_if(all.begin(), all.end(), [&key](const auto& entry) { return entry.fRecordKey == key; });
    return found == all.end() ? nullptr : &*found;
}

// A snapshot read into a list that held entries already may give one record several entries:
// the first matching update in list order is the one that counts, whichever entry holds it.
TBProject::TBFieldUpdate* FindLocalUpdateAcrossEntries(std::vector<TBProject::TBRecordFieldUpdates>& all,
                                                       const PMString& recordKey, const PMString& fieldName,
                                                       const PMString& cellKey)
{
    for (TBProject::TBRecordFieldUpdates& entry : all) {
        if (entry.fRecordKey != recordKey) continue;
        for (TBProject::TBFieldUpdate& update : entry.fUpdates)
            if (update.fFieldName == fieldName && update.fCellKey == cellKey) return &update;
    }
    return nullptr;
}

}  // namespace

void TBProject::AddFieldToUpdatedQueue(const PMString& fieldName)
{
    if (std::find(fUpdatedFieldsQueue.begin(), fUpdatedFieldsQueue.end(), fieldName) == fUpdatedFieldsQueue.end())
        fUpdatedFieldsQueue.push_back(fieldName);
}

// The flags word is the content creation's; saving the data source is the caller's business,
// so no save is asked for here.
void TBProject::FlushUpdatedFieldContentQueue(int16 freeTabularCache, int16 rebuildPanels, int32)
{
    if (fUpdatedFieldsQueue.empty()) return;
    if (freeTabularCache) FlushTabularDataCache();
    TheseFieldsHaveBeenUpdated(fUpdatedFieldsQueue, kFalse, rebuildPanels, 0);
}

void TBProject::RegisterTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command,
                                           const PMString& text)
{
    if (!record || !field) return;
    TBRecordFieldUpdates* updates = FindRecordUpdates(fLocalUpdates, record->GetUniqueIdentifier());
    if (!updates) {
        fLocalUpdates.push_back(TBRecordFieldUpdates{record->GetUniqueIdentifier(), {}});
        updates = &fLocalUpdates.back();
    }
    for (TBFieldUpdate& update : updates->fUpdates) {
        if (update.fFieldName != field->GetName() || update.fCellKey != command) continue;
        update.fContent = text;
        update.fRemoved = kFalse;
        return;
    }
    updates->fUpdates.push_back(TBFieldUpdate{field->GetName(), command, text, kFalse});
}

void TBProject::RemoveTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command)
{
    if (!record || !field) return;
    TBFieldUpdate* update =
        FindLocalUpdateAcrossEntries(fLocalUpdates, record->GetUniqueIdentifier(), field->GetName(), command);
    if (update) update->fRemoved = kTrue;
}

// A removed update answers too, with its content and flag 1: the caller decides what a
// removed edit means to it.
bool16 TBProject::GetLocalUpdateContent(ITBRecord* record, ITBField* field, const PMString& command, PMString& content,
                                        int16& flag) const
{
    if (!record || !field) return kFalse;
    auto& all = const_cast<std::vector<TBRecordFieldUpdates>&>(fLocalUpdates);
    const TBFieldUpdate* update =
        FindLocalUpdateAcrossEntries(all, record->GetUniqueIdentifier(), field->GetName(), command);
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
    if (!definition->GetTabularFieldOptions().GetGroupPath().IsEmpty() &&
        !field->GetGroupPathCriteriaKey(record, key, error))
        return;
    fTransientTabularData.Remove(key, field->GetName(), true);
}
