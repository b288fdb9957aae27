// Records found across the project's lists: the records that share a tabular field's group,
// and, in a combined project, the source records behind its rows.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // One walk over the records sorts every one of them into its group, so that asking for
    // each record's group costs one walk in all rather than one per group. A group is told
    // by its exact values (each with its length: values may hold the key's separator).
    const auto groupOf = [](const K2Vector<PMString>& criteria) {
        std::u16string group;
        for (const PMString& value : criteria) {
            group += std::u16string(u"") + static_cast<char16_t>(value.Units().size() & 0xFFFF) +
                     static_cast<char16_t>(value.Units().size() >> 16);
            group += value.Units();
        }
        return group;
    };
    std::unordered_map<std::u16string, std::pair<K2Vector<PMString>, TBRefCountedList<ITBRecord>>> groups;
    K2Vector<PMString> criteria(positions.size());
    for (ITBRecord* candidate : *records) {
        if (!candidate || candidate->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        for (size_t c = 0; c < positions.size(); ++c) {
            ITBField* value = candidate->GetFieldByIndex(static_cast<int16>(positions[c]));
            // A record of another shape cannot be placed in any group: the lists would be
            // incomplete, so none is kept and the next question tries again.
            if (!value) return nullptr;
            criteria[static_cast<int32>(c)] = value->GetFormattedContent();
        }
        auto& group = groups[groupOf(criteria)];
        if (group.second.Length() == 0) group.first = criteria;
        group.second.Append(candidate);
    }
    // The asked record's group first, so that it stands under its key whatever other group
    // would write the same key.
    const auto keep = [this](const PMString& groupKey, const TBRefCountedList<ITBRecord>* members) {
        if (fRelatedRecords.count(groupKey)) return;
        InterfacePtr<ITBRecordList> list(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
        if (!list) return;
        if (members) list->Append(*members);
        fRelatedRecords.emplace(groupKey, list.forget());
    };
    const auto own = groups.find(groupOf(values));
    keep(key, own != groups.end() ? &own->second.second : nullptr);
    for (const auto& [unused, group] : groups) {
        PMString groupKey;
        for (const PMString& value : group.first) {
            groupKey.Append(PMString("\xC2\xA7\xC2\xA7"));
            groupKey.Append(value);
        }
        keep(groupKey, &group.second);
    }
    const auto kept = fRelatedRecords.find(key);
    return kept != fRelatedRecords.end() ? kept->second : nullptr;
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
    std::vector<IndexEntry> added;
    added.reserve(static_cast<size_t>(sourceRecords->Length()));
    for (ITBRecord* record : *sourceRecords) {
        if (!record) continue;
        record->BuildUniqueIdentifier_MultipleSources(manager);
        record->AddRef();
        added.emplace_back(record->GetUniqueIdentifier(), record);
    }
    // Positions are sorted rather than the entries themselves, which would move every
    // identifier several times.
    std::vector<uint32> order(added.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&added](uint32 a, uint32 b) { return added[a].first < added[b].first; });
    const size_t before = fExternalDataIndex.size();
    fExternalDataIndex.reserve(before + added.size());
    for (uint32 at : order) fExternalDataIndex.push_back(std::move(added[at]));
    if (before > 0)
        std::inplace_merge(fExternalDataIndex.begin(), fExternalDataIndex.begin() + static_cast<std::ptrdiff_t>(before),
                           fExternalDataIndex.end(),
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
