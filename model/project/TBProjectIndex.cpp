// The project's record index: its records by unique identifier in one hash table, behind a
// one-entry cache of the last hit; and the indexes of single fields by
// content that tables drawn from this data source match their records through.

#include "TBProject.h"

#include "ITBField.h"
#include "ITBRecordList.h"
#include "TBRecord.h"
#include "TBRecordList.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

PMString Stripped(const PMString& key)
{
    PMString copy(key);
    copy.StripWhiteSpace();
    return copy;
}

// The record's key, read where its store holds it rather than made the record's string.
PMString IndexedKeyOf(const ITBRecord* record)
{
    TBTextArena::Text stored;
    if (const TBRecord* plain = TBRecord::PlainOf(record); plain && plain->GetStoredKey(stored)) {
        PMString key;
        stored.AssignTo(key);
        return key;
    }
    return record->GetUniqueIdentifier();
}

uint32 StrippedKeyHash(const PMString& stripped)
{
    return static_cast<uint32>(TBTextArena::HashUnits(stripped.Units()));
}

using StrippedKeys = std::vector<std::pair<uint32, uint32>>;

// (hash of the key stripped of white space, position) for each of `count` positions whose
// key `keyAt(position, key)` gives, sorted: equal hashes in the order of their positions.
template <class KeyAt>
void IndexStrippedKeys(size_t count, KeyAt keyAt, StrippedKeys& out)
{
    StrippedKeys().swap(out);
    out.reserve(count);
    PMString key;
    for (size_t i = 0; i < count; ++i)
        if (keyAt(i, key)) out.emplace_back(StrippedKeyHash(Stripped(key)), static_cast<uint32>(i));
    std::sort(out.begin(), out.end());
}

StrippedKeys::const_iterator FirstOfHash(const StrippedKeys& keys, uint32 hash)
{
    return std::lower_bound(keys.begin(), keys.end(), std::pair<uint32, uint32>{hash, 0});
}

}  // namespace

void TBProject::AddRecord(ITBRecord* record)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || !record) return;
    const bool current = fRecordIndex.Size() == static_cast<size_t>(records->Length());
    records->Append(record);
    if (!current) return BuildIndex();
    // One insertion into the index: rebuilding it on every add made building a large data
    // source record by record quadratic.
    FlushProductCache();
    // An index that reads the list takes no reference of its own.
    if (!fRecordIndex.Borrows()) record->AddRef();
    fRecordIndex.Add(record);
}

void TBProject::ReleaseIndex()
{
    // The index's list is taken whole rather than copied (a million records' pointers, faulted
    // in afresh at every close); a record let go that reaches back finds the index already empty.
    const std::vector<ITBRecord*> held = fRecordIndex.TakeRecords();
    for (ITBRecord* record : held) record->Release();
}

void TBProject::FlushProductCache() const
{
    fFieldContentIndexes.clear();
    std::vector<std::pair<uint32, uint32>>().swap(fStrippedKeys);
    fStrippedKeysMade = false;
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
    fIndexKeyChanges = TBRecord::CountKeyChanges();
    // Read where the list holds the records: a copy of the list was 8 MB over a million.
    if (const auto* list = dynamic_cast<const TBRecordList*>(records.get())) {
        fRecordIndex.AddList(list->Records());
        fIndexReorders = list->CountReorders();
    } else {
        fRecordIndex.Add(records->begin(), records->end());
    }
    if (!fRecordIndex.Borrows())
        for (ITBRecord* record : fRecordIndex.Records()) record->AddRef();
    ReleaseExternalDataIndex();
    if (!IsCombined()) return;
    InterfacePtr<ITBRecordList> sources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    BuildExternalDataIndex(sources);
}

void TBProject::ExtendIndex()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || IsCombined()) return BuildIndex();
    if (fRecordIndex.Borrows()) {
        if (!IndexReadsList(records) || !fRecordIndex.AddListTail()) return BuildIndex();
        FlushProductCache();
        ReleaseExternalDataIndex();
        return;
    }
    // The records indexed, nulls left out as the index leaves them, must open the list.
    const std::span<ITBRecord* const> indexed = fRecordIndex.Records();
    ITBRecord* const* at = records->begin();
    ITBRecord* const* const end = records->end();
    for (ITBRecord* record : indexed) {
        while (at != end && !*at) ++at;
        if (at == end || *at != record) return BuildIndex();
        ++at;
    }
    FlushProductCache();
    const size_t before = indexed.size();
    fRecordIndex.Add(at, end);
    const std::span<ITBRecord* const> now = fRecordIndex.Records();
    for (size_t i = before; i < now.size(); ++i) now[i]->AddRef();
    ReleaseExternalDataIndex();
}

void TBProject::TakeIndex(ITBRecordList* records, TBRecordKeyIndex& byKey, uint64 keyChanges)
{
    if (!records || IsCombined() || keyChanges != TBRecord::CountKeyChanges()) return;
    const auto* list = dynamic_cast<const TBRecordList*>(records);
    if (byKey.Borrows()) {
        // Made of the delivery's list, whose records the project's list now holds.
        if (!list || !byKey.MoveToList(list->Records())) return;
    } else {
        const std::span<ITBRecord* const> held = byKey.Records();
        if (held.size() != static_cast<size_t>(records->Length()) ||
            !std::equal(held.begin(), held.end(), records->begin()))
            return;
    }
    ReleaseIndex();
    FlushProductCache();
    fRecordIndex = std::move(byKey);
    byKey.Clear();
    fIndexKeyChanges = keyChanges;
    if (list) fIndexReorders = list->CountReorders();
    if (!fRecordIndex.Borrows())
        for (ITBRecord* record : fRecordIndex.Records()) record->AddRef();
    ReleaseExternalDataIndex();
}

void TBProject::RefreshIndex()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    // A key changed anywhere, even of a record of another project, builds it again.
    if (fIndexKeyChanges != TBRecord::CountKeyChanges() || !IndexHoldsList(records)) return BuildIndex();
    FlushProductCache();
    ReleaseExternalDataIndex();
}

bool TBProject::IndexReadsList(ITBRecordList* records) const
{
    const auto* list = dynamic_cast<const TBRecordList*>(records);
    if (!list || !fRecordIndex.Borrows() || !fRecordIndex.Reads(list->Records())) return false;
    if (list->CountReorders() == fIndexReorders) return true;
    // Changed, or only handed out: the records are compared with those indexed.
    if (!fRecordIndex.Opens(list->Records())) return false;
    fIndexReorders = list->CountReorders();
    return true;
}

bool TBProject::IndexHoldsList(ITBRecordList* records) const
{
    if (!records || IsCombined()) return false;
    if (fRecordIndex.Borrows())
        return IndexReadsList(records) && fRecordIndex.Size() == static_cast<size_t>(records->Length());
    const std::span<ITBRecord* const> indexed = fRecordIndex.Records();
    return indexed.size() == static_cast<size_t>(records->Length()) &&
           std::equal(indexed.begin(), indexed.end(), records->begin());
}

void TBProject::DropFromIndex(const std::vector<uint32>& positions, const TBRefCountedList<ITBRecord>& gone,
                              uint64 fingerprint)
{
    FlushProductCache();
    // With none gone the list is as the index read it, which the caller found: asked again, the
    // index summed the whole list for its fingerprint after every first load.
    if (fRecordIndex.Borrows() && !positions.empty()) {
        // The list has lost them already, so it is shorter than the index: asked whether the
        // index read the list as long as it holds its records, every purge built the index
        // again.
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        const auto* list = dynamic_cast<const TBRecordList*>(records.get());
        if (!list || !fRecordIndex.ReadsFrom(list->Records()) || !fRecordIndex.RemoveFromList(positions, gone, fingerprint))
            return BuildIndex();
        fIndexReorders = list->CountReorders();
    } else {
        for (ITBRecord* record : fRecordIndex.Remove(positions)) record->Release();
    }
    ReleaseExternalDataIndex();
}

ITBRecord* TBProject::FindRecord(const PMString& key) const
{
    ITBRecord* found = FindIndexedRecord(key);
    if (found || fExternalDataIndex.empty()) return found;
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || fRecordIndex.Size() != static_cast<size_t>(records->Length())) return nullptr;
    // A combined project's source records are found by their own identifiers too, but they
    // do not take the place of the last row found.
    return FindInExternalDataIndex(key);
}

ITBRecord* TBProject::FindIndexedRecord(const PMString& key) const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return nullptr;
    // An index shorter or longer than the list is not current: nothing is found until
    // it is rebuilt.
    if (fRecordIndex.Size() != static_cast<size_t>(records->Length())) return nullptr;
    // An index reading a list rearranged since finds the records where they stand now, as one
    // holding its own copy found them.
    if (fRecordIndex.Borrows() && !IndexReadsList(records)) const_cast<TBProject*>(this)->BuildIndex();
    if (!fLastLookupKey.IsEmpty() && fLastLookupKey == key) return fLastLookupRecord;
    ITBRecord* found = fRecordIndex.Find(key.Units());
    if (!found) return nullptr;
    CacheLookup(key, found);
    return found;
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
    // The records are borrowed from the list the index reads: once it changed, some may be gone.
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    const auto* list = dynamic_cast<const TBRecordList*>(records.get());
    const uint64 reorders = list ? list->CountReorders() : 0;
    if (!fStrippedKeysMade || fStrippedKeysKeyChanges != TBRecord::CountKeyChanges() ||
        (fRecordIndex.Borrows() && fStrippedKeysReorders != reorders)) {
        const std::span<ITBRecord* const> indexed = fRecordIndex.Records();
        IndexStrippedKeys(
            indexed.size(),
            [&indexed](size_t i, PMString& indexedKey) {
                if (!indexed[i]) return false;
                indexedKey = IndexedKeyOf(indexed[i]);
                return true;
            },
            fStrippedKeys);
        fStrippedKeysMade = true;
        fStrippedKeysKeyChanges = TBRecord::CountKeyChanges();
        fStrippedKeysReorders = reorders;
    }
    const PMString stripped = Stripped(key);
    const uint32 hash = StrippedKeyHash(stripped);
    // Of several that match, the one of the least key, as when the index was kept sorted (of
    // equal keys, the first indexed).
    ITBRecord* found = nullptr;
    PMString foundKey;
    for (auto at = FirstOfHash(fStrippedKeys, hash); at != fStrippedKeys.end() && at->first == hash; ++at) {
        ITBRecord* candidate = fRecordIndex.RecordAt(at->second);
        if (!candidate) continue;
        const PMString candidateKey = IndexedKeyOf(candidate);
        if (Stripped(candidateKey).Units() != stripped.Units()) continue;
        if (!found || candidateKey < foundKey) {
            found = candidate;
            foundKey = candidateKey;
        }
    }
    if (!found) return FindProxyRecordIgnoreWhiteSpace(key);
    CacheLookup(key, found);
    return found;
}

ITBRecord* TBProject::FindProxyRecordIgnoreWhiteSpace(const PMString& key) const
{
    if (fExternalDataIndex.empty()) return nullptr;
    // A look-up of the source records on every miss of the rows: walking them all, each
    // stripped afresh, made a combined source's Adopt Fields and frame tags quadratic.
    if (!fStrippedExternalKeysMade) {
        IndexStrippedKeys(
            fExternalDataIndex.size(),
            [this](size_t i, PMString& identifier) {
                identifier = fExternalDataIndex[i].first;
                return true;
            },
            fStrippedExternalKeys);
        fStrippedExternalKeysMade = true;
    }
    const PMString stripped = Stripped(key);
    const uint32 hash = StrippedKeyHash(stripped);
    // The index is sorted by identifier, so the least position that matches is the first by
    // identifier, as the walk in order found it.
    for (auto at = FirstOfHash(fStrippedExternalKeys, hash); at != fStrippedExternalKeys.end() && at->first == hash;
         ++at) {
        const IndexEntry& entry = fExternalDataIndex[at->second];
        if (Stripped(entry.first) == stripped) return entry.second;
    }
    return nullptr;
}

void TBProject::ForgetStrippedExternalKeys() const
{
    std::vector<std::pair<uint32, uint32>>().swap(fStrippedExternalKeys);
    fStrippedExternalKeysMade = false;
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

bool16 TBProject::FindRecordPositionsByKey(const PMString& key, K2Vector<int32>& positions) const
{
    positions.clear();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    // Only an index of exactly the list's records, no key changed since and none twice, puts
    // every record of a key where the table finds it. The count of key changes is of every
    // record anywhere (a synchronisation's delivered rows are keyed too): an index it left
    // behind is built again once, rather than every placed rule walking all the records.
    if (!IndexHoldsList(records)) return kFalse;
    if (fIndexKeyChanges != TBRecord::CountKeyChanges()) {
        const_cast<TBProject*>(this)->BuildIndex();
        if (!IndexHoldsList(records)) return kFalse;
    }
    if (fRecordIndex.HasRepeatedKeys()) return kFalse;
    const int64 at = fRecordIndex.PositionOf(key.Units(), 0);
    if (at >= 0) positions.push_back(static_cast<int32>(at));
    return kTrue;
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
