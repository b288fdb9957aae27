// Records found across the project's lists: the records that share a tabular field's group,
// and, in a combined project, the source records behind its rows.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>

ITBRecordList* TBProject::GetRelatedRecords(ITBRecord* record, ITBField* field, PMString& error)
{
    if (!record || !field) return nullptr;
    PMString key;
    if (!field->GetGroupPathCriteriaKey(record, key, error)) return nullptr;
    const auto cached = fRelatedRecords.find(key);
    if (cached != fRelatedRecords.end()) return cached->second;

    K2Vector<PMString> names;
    K2Vector<PMString> values;
    if (!field->GetGroupPathCriteria(record, &names, &values, error)) return nullptr;
    std::vector<int32> positions;
    for (const PMString& name : names) {
        const int32 position = record->GetFieldIndexByNameIgnoringWhiteSpace(name);
        if (position < 0) return nullptr;
        positions.push_back(position);
    }
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return nullptr;
    InterfacePtr<ITBRecordList> related(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!related) return nullptr;
    for (ITBRecord* candidate : *records) {
        if (!candidate || candidate->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        bool same = true;
        for (size_t c = 0; c < positions.size() && same; ++c) {
            ITBField* value = candidate->GetFieldByIndex(static_cast<int16>(positions[c]));
            // A record of another shape cannot be placed in the group: the list would be
            // incomplete, so none is kept and the next call tries again.
            if (!value) return nullptr;
            same = value->GetFormattedContent() == values[static_cast<int32>(c)];
        }
        if (same) related->Append(candidate);
    }
    ITBRecordList* kept = related.forget();
    fRelatedRecords.emplace(key, kept);
    return kept;
}

bool16 TBProject::ClearRelatedRecordsCache()
{
    auto cache = std::move(fRelatedRecords);
    fRelatedRecords.clear();
    for (auto& [unused, list] : cache) list->Release();
    return kTrue;
}

bool16 TBProject::IsCombined() const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    return provider && provider->IsCombined() ? kTrue : kFalse;
}

void TBProject::BuildExternalDataIndex(ITBRecordList* sourceRecords)
{
    if (!sourceRecords) return;
    InterfacePtr<ITBExternalDataManager> manager(this, IID_ITBEXTERNALDATAMANAGER);
    for (ITBRecord* record : *sourceRecords) {
        if (!record) continue;
        record->BuildUniqueIdentifier_MultipleSources(manager);
        record->AddRef();
        fExternalDataIndex.emplace_back(record->GetUniqueIdentifier(), record);
    }
    std::stable_sort(fExternalDataIndex.begin(), fExternalDataIndex.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.first < b.first; });
}

void TBProject::ReleaseExternalDataIndex()
{
    std::vector<IndexEntry> index;
    index.swap(fExternalDataIndex);
    for (IndexEntry& entry : index) entry.second->Release();
}

ITBRecord* TBProject::FindInExternalDataIndex(const PMString& key) const
{
    const auto at = std::lower_bound(fExternalDataIndex.begin(), fExternalDataIndex.end(), key,
                                     [](const IndexEntry& entry, const PMString& k) { return entry.first < k; });
    return at != fExternalDataIndex.end() && at->first == key ? at->second : nullptr;
}

ITBRecord* TBProject::FindProxyRecordContainingActualRecord(ITBRecord* record, const PMString& fieldName)
{
    if (!record) return nullptr;
    if (!IsCombined()) return record;
    InterfacePtr<ITBRecordList> rows(this, IID_ITBRECORDLIST);
    if (rows) {
        for (ITBRecord* row : *rows) {
            if (!row || !row->UsesBackingRecord(record)) continue;
            ITBField* field = row->GetFieldByName(fieldName);
            if (field && !field->IsPlaceHolder()) return row;
        }
    }
    return record->GetFieldByName(fieldName) ? record : nullptr;
}

ITBRecord* TBProject::FindRecordForSiblingField(ITBRecord* record, const PMString& fieldName)
{
    ITBRecord* proxy = FindProxyRecordContainingActualRecord(record, fieldName);
    return proxy ? proxy->Resolve(fieldName) : nullptr;
}
