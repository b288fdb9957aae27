// Records found across the project's lists: the records that share a tabular field's group,
// and, in a combined project, the source records behind its rows.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

void AppendCounted(std::u16string& key, const PMString& text)
{
    key += static_cast<char16_t>(text.Units().size() & 0xFFFF);
    key += static_cast<char16_t>(text.Units().size() >> 16);
    key += text.Units();
}

// A group is told by the fields of its path and their exact values, each with its length:
// values may hold any separator, and the same values under another path are another group.
std::u16string GroupKey(const K2Vector<PMString>& names, const K2Vector<PMString>& values)
{
    std::u16string key;
    key += static_cast<char16_t>(names.size() & 0xFFFF);
    for (const PMString& name : names) AppendCounted(key, name);
    for (const PMString& value : values) AppendCounted(key, value);
    return key;
}

}  // namespace

ITBRecordList* TBProject::GetRelatedRecords(ITBRecord* record, ITBField* field, PMString& error)
{
    if (!record || !field) return nullptr;
    K2Vector<PMString> names;
    K2Vector<PMString> values;
    if (!field->GetGroupPathCriteria(record, &names, &values, error)) return nullptr;
    const std::u16string key = GroupKey(names, values);
    const auto cached = fRelatedRecords.find(key);
    if (cached != fRelatedRecords.end()) return cached->second;

    std::vector<int32> positions;
    for (const PMString& name : names) {
        const int32 position = record->GetFieldIndexByNameIgnoringWhiteSpace(name);
        if (position < 0) return nullptr;
        positions.push_back(position);
    }
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return nullptr;

    // One walk over the records sorts every one of them into its group, so that asking for
    // each record's group costs one walk in all rather than one per group.
    std::unordered_map<std::u16string, TBRefCountedList<ITBRecord>> groups;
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
        groups[GroupKey(names, criteria)].Append(candidate);
    }
    const auto keep = [this](const std::u16string& groupKey, const TBRefCountedList<ITBRecord>* members) {
        if (fRelatedRecords.count(groupKey)) return;
        InterfacePtr<ITBRecordList> list(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
        if (!list) return;
        if (members) list->Append(*members);
        fRelatedRecords.emplace(groupKey, list.forget());
    };
    // The asked record may be outside the list (or deleted): its group is then empty.
    if (!groups.count(key)) keep(key, nullptr);
    for (const auto& [groupKey, members] : groups) keep(groupKey, &members);
    const auto kept = fRelatedRecords.find(key);
    return kept != fRelatedRecords.end() ? kept->second : nullptr;
}

bool16 TBProject::ClearRelatedRecordsCache()
{
    auto cache = std::move(fRelatedRecords);
    fRelatedRecords.clear();
    for (auto& [unused, list] : cache) list->Release();
    // The rows behind the source records are made again by the same synchronisations.
    fSourceRowIndex = SourceRowIndex();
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
    ForgetStrippedExternalKeys();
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
    ForgetStrippedExternalKeys();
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

const std::vector<ITBRecord*>* TBProject::RowsUsing(ITBRecord* source, ITBRecordList* rows)
{
    SourceRowIndex& index = fSourceRowIndex;
    const int32 count = rows->Length();
    const ITBRecord* first = count > 0 ? rows->GetAt(0) : nullptr;
    const ITBRecord* last = count > 0 ? rows->GetAt(count - 1) : nullptr;
    if (!index.fValid || index.fRowCount != count || index.fFirstRow != first || index.fLastRow != last) {
        SourceRowIndex made;
        made.fValid = true;
        made.fUsable = true;
        made.fRowCount = count;
        made.fFirstRow = first;
        made.fLastRow = last;
        for (ITBRecord* row : *rows) {
            if (!row) continue;
            made.fRows.Append(row);
            if (const auto* proxy = dynamic_cast<const TBProxyRecord*>(row)) {
                for (ITBRecord* backing : proxy->GetBackingRecords()) made.fBySource[backing].push_back(row);
                continue;
            }
            // A plain record is backed by none; a row of another kind is asked one by one.
            if (!dynamic_cast<const TBRecord*>(row) || row->IsProxy()) made.fUsable = false;
        }
        index = std::move(made);
    }
    if (!index.fUsable) return nullptr;
    static const std::vector<ITBRecord*> kNone;
    const auto found = index.fBySource.find(source);
    return found != index.fBySource.end() ? &found->second : &kNone;
}

ITBRecord* TBProject::FindProxyRecordContainingActualRecord(ITBRecord* record, const PMString& fieldName)
{
    if (!record) return nullptr;
    if (!IsCombined()) return record;
    InterfacePtr<ITBRecordList> rows(this, IID_ITBRECORDLIST);
    if (rows) {
        // The rows using the record, found by index instead of a walk over every row for
        // every sibling field.
        const auto accepts = [record, &fieldName](ITBRecord* row) {
            if (!row || !row->UsesBackingRecord(record)) return false;
            ITBField* field = row->GetFieldByName(fieldName);
            return field && !field->IsPlaceHolder();
        };
        if (const std::vector<ITBRecord*>* using_ = RowsUsing(record, rows)) {
            for (ITBRecord* row : *using_)
                if (accepts(row)) return row;
        } else {
            for (ITBRecord* row : *rows)
                if (accepts(row)) return row;
        }
    }
    return record->GetFieldByName(fieldName) ? record : nullptr;
}

ITBRecord* TBProject::FindRecordForSiblingField(ITBRecord* record, const PMString& fieldName)
{
    ITBRecord* proxy = FindProxyRecordContainingActualRecord(record, fieldName);
    return proxy ? proxy->Resolve(fieldName) : nullptr;
}
