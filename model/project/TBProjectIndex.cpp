// The project's record index: its records sorted by unique identifier, searched by binary
// search behind a one-entry cache of the last hit; and the indexes of single fields by
// content that tables drawn from this data source match their records through.

#include "TBProject.h"

#include "ITBField.h"
#include "ITBRecordList.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

bool KeyLess(const std::pair<PMString, ITBRecord*>& entry, const PMString& key)
{
    return entry.first < key;
}

PMString Stripped(const PMString& key)
{
    PMString copy(key);
    copy.StripWhiteSpace();
    return copy;
}

}  // namespace

void TBProject::AddRecord(ITBRecord* record)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || !record) return;
    const bool current = fRecordIndex.size() == static_cast<size_t>(records->Length());
    records->Append(record);
    if (!current) return BuildIndex();
    // One insertion into the sorted index: rebuilding it on every add made building a
    // large data source record by record quadratic.
    FlushProductCache();
    record->AddRef();
    const PMString key = record->GetUniqueIdentifier();
    const auto at = std::upper_bound(fRecordIndex.begin(), fRecordIndex.end(), key,
                                     [](const PMString& k, const IndexEntry& entry) { return k < entry.first; });
    fRecordIndex.emplace(at, key, record);
}

void TBProject::ReleaseIndex()
{
    std::vector<IndexEntry> index;
    index.swap(fRecordIndex);
    for (IndexEntry& entry : index)
        if (entry.second) entry.second->Release();
}

void TBProject::FlushProductCache() const
{
    fFieldContentIndexes.clear();
    ITBRecord* cached = fLastLookupRecord;
    fLastLookupRecord = nullptr;
    fLastLookupKey.Clear();
    if (cached) cached->Release();
}

void TBProject::CacheLookup(const PMString& key, ITBRecord* record) const
{
    if (record) record->AddRef();
    ITBRecord* previous = fLastLookupRecord;
    fLastLookupRecord = record;
    fLastLookupKey = key;
    if (previous) previous->Release();
}

void TBProject::BuildIndex()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    ReleaseIndex();
    FlushProductCache();
    if (!records) return;
    fRecordIndex.reserve(static_cast<size_t>(records->Length()));
    for (ITBRecord* record : *records) {
        if (!record) continue;
        record->AddRef();
        fRecordIndex.emplace_back(record->GetUniqueIdentifier(), record);
    }
    std::sort(fRecordIndex.begin(), fRecordIndex.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.first < b.first; });
    ReleaseExternalDataIndex();
    if (!IsCombined()) return;
    InterfacePtr<ITBRecordList> sources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    BuildExternalDataIndex(sources);
}

ITBRecord* TBProject::FindRecord(const PMString& key) const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return nullptr;
    // An index shorter or longer than the list is not current: nothing is found until
    // it is rebuilt.
    if (fRecordIndex.size() != static_cast<size_t>(records->Length())) return nullptr;
    if (!fLastLookupKey.IsEmpty() && fLastLookupKey == key) return fLastLookupRecord;
    const auto found = std::lower_bound(fRecordIndex.begin(), fRecordIndex.end(), key, KeyLess);
    if (found == fRecordIndex.end() || !(found->first == key)) return nullptr;
    CacheLookup(key, found->second);
    return found->second;
}

ITBRecord* TBProject::QueryRecord(const PMString& key) const
{
    ITBRecord* record = FindRecord(key);
    if (record) record->AddRef();
    return record;
}

ITBRecord* TBProject::FindRecordIgnoreWhiteSpace(const PMString& key) const
{
    if (!fLastLookupKey.IsEmpty() && fLastLookupKey == key) return fLastLookupRecord;
    const PMString stripped = Stripped(key);
    for (const IndexEntry& entry : fRecordIndex) {
        if (!(entry.first == key) && !(Stripped(entry.first) == stripped)) continue;
        CacheLookup(key, entry.second);
        return entry.second;
    }
    return nullptr;
}

ITBRecord* TBProject::QueryRecordIgnoreWhiteSpace(const PMString& key) const
{
    ITBRecord* record = FindRecordIgnoreWhiteSpace(key);
    if (record) record->AddRef();
    return record;
}

void TBProject::IndexRecords(ITBRecordList* list)
{
    if (!list) return;
    int32 index = 0;
    for (ITBRecord* record : *list)
        if (record) record->SetIndex(index++);
}

bool16 TBProject::FindRecordPositionsByField(int32 fieldIndex, const PMString& content,
                                             K2Vector<int32>& positions) const
{
    positions.clear();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || fieldIndex < 0) return kFalse;
    // Every record of a document's tables asks: one walk of the records answers them all.
    FieldContentIndex& index = fFieldContentIndexes[fieldIndex];
    if (index.fRecordCount != records->Length() || index.fPositions.empty()) {
        index.fPositions.clear();
        index.fRecordCount = records->Length();
        for (int32 r = 0; r < index.fRecordCount; ++r) {
            ITBRecord* record = records->GetAt(r);
            const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(fieldIndex)) : nullptr;
            if (field) index.fPositions[field->GetFormattedContent()].push_back(r);
        }
    }
    const auto found = index.fPositions.find(content);
    if (found != index.fPositions.end()) positions = found->second;
    return kTrue;
}
