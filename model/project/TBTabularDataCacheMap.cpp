#include "TBTabularDataCacheMap.h"

#include "ITBClassFactory.h"
#include "ITBTabularData.h"
#include "base/IPMStream.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool TabularCacheStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace

void TBTabularDataCacheMap::Add(const PMString& recordKey, const PMString& fieldKey, ITBTabularData* data)
{
    if (data) data->AddRef();
    std::vector<Entry>& entries = fEntries[recordKey];
    for (Entry& entry : entries) {
        if (entry.fFieldKey != fieldKey) continue;
        if (entry.fData) entry.fData->Release();
        entry.fData = data;
        return;
    }
    entries.push_back(Entry{fieldKey, data});
}

ITBTabularData* TBTabularDataCacheMap::Query(const PMString& recordKey, const PMString& fieldKey) const
{
    const auto found = fEntries.find(recordKey);
    if (found == fEntries.end()) return nullptr;
    for (const Entry& entry : found->second) {
        if (entry.fFieldKey != fieldKey) continue;
        if (entry.fData) entry.fData->AddRef();
        return entry.fData;
    }
    return nullptr;
}

void TBTabularDataCacheMap::Remove(const PMString& recordKey, const PMString& fieldKey, bool eraseEmptyKey)
{
    const auto found = fEntries.find(recordKey);
    if (found == fEntries.end()) return;
    std::vector<Entry>& entries = found->second;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&fieldKey](const Entry& e) { return e.fFieldKey == fieldKey; });
    if (entry == entries.end()) return;
    ITBTabularData* data = entry->fData;
    entries.erase(entry);
    if (eraseEmptyKey && entries.empty()) fEntries.erase(found);
    if (data) data->Release();
}

void TBTabularDataCacheMap::RemoveField(const PMString& fieldKey)
{
    for (auto& [recordKey, entries] : fEntries) Remove(recordKey, fieldKey, false);
}

int32 TBTabularDataCacheMap::ListEntries(std::vector<std::pair<PMString, PMString>>& pairs) const
{
    int32 added = 0;
    for (const auto& [recordKey, entries] : fEntries)
        for (const Entry& entry : entries) {
            pairs.emplace_back(recordKey, entry.fFieldKey);
            ++added;
        }
    return added;
}

void TBTabularDataCacheMap::RemoveKey(const PMString& recordKey)
{
    const auto found = fEntries.find(recordKey);
    if (found == fEntries.end()) return;
    std::vector<Entry> entries = std::move(found->second);
    fEntries.erase(found);
    for (Entry& entry : entries)
        if (entry.fData) entry.fData->Release();
}

void TBTabularDataCacheMap::Free()
{
    // Releasing a table may run code that asks the cache again: it is empty by then.
    auto entries = std::move(fEntries);
    fEntries.clear();
    for (auto& [unused, list] : entries)
        for (Entry& entry : list)
            if (entry.fData) entry.fData->Release();
}

void TBTabularDataCacheMap::CopyFrom(const TBTabularDataCacheMap& other)
{
    if (&other == this) return;
    Free();
    for (const auto& [recordKey, entries] : other.fEntries)
        for (const Entry& entry : entries) Add(recordKey, entry.fFieldKey, entry.fData);
}

void TBTabularDataCacheMap::Write(IPMStream* stream) const
{
    // A table's index among those written so far, found at once however many there are.
    std::unordered_map<const ITBTabularData*, int32> written;
    int32 keys = static_cast<int32>(fEntries.size());
    stream->XferInt32(keys);
    for (const auto& [recordKey, entries] : fEntries) {
        PMString key = recordKey;
        key.ReadWrite(stream);
        int32 count = static_cast<int32>(
            std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.fData != nullptr; }));
        stream->XferInt32(count);
        for (const Entry& entry : entries) {
            if (!entry.fData) continue;
            PMString fieldKey = entry.fFieldKey;
            fieldKey.ReadWrite(stream);
            const auto earlier = written.find(entry.fData);
            bool16 follows = earlier == written.end() ? kTrue : kFalse;
            stream->XferBool(follows);
            if (follows) {
                entry.fData->ReadWrite_ToFormattedContentFile(stream);
                written.emplace(entry.fData, static_cast<int32>(written.size()));
            } else {
                int32 index = earlier->second;
                stream->XferInt32(index);
            }
        }
    }
}

bool TBTabularDataCacheMap::Read(IPMStream* stream)
{
    Free();
    Utils<ITBClassFactory> factory;
    if (!factory) return false;
    TBTabularDataCacheMap read;
    // The tables read so far, each held by the entries that name it and by this list until the
    // reading ends, whichever way it ends.
    struct Tables {
        std::vector<ITBTabularData*> fRead;
        ~Tables()
        {
            for (ITBTabularData* table : fRead) table->Release();
        }
    } held;
    std::vector<ITBTabularData*>& tables = held.fRead;
    int32 keys = 0;
    stream->XferInt32(keys);
    if (!TabularCacheStreamIsGood(stream) || keys < 0) return false;
    for (int32 k = 0; k < keys; ++k) {
        PMString recordKey;
        recordKey.ReadWrite(stream);
        int32 count = 0;
        stream->XferInt32(count);
        if (!TabularCacheStreamIsGood(stream) || count < 0) return false;
        // A key met twice keeps its first list.
        const bool keep = read.fEntries.find(recordKey) == read.fEntries.end();
        std::vector<Entry> list;
        for (int32 e = 0; e < count; ++e) {
            PMString fieldKey;
            fieldKey.ReadWrite(stream);
            bool16 follows = kFalse;
            stream->XferBool(follows);
            if (!TabularCacheStreamIsGood(stream)) break;
            ITBTabularData* data = nullptr;
            if (follows) {
                data = factory->NewTabularData();
                if (!data) break;
                data->AddRef();
                data->ReadWrite_ToFormattedContentFile(stream);
                tables.push_back(data);
            } else {
                int32 index = -1;
                stream->XferInt32(index);
                // A reference to no table read before it means the block is not what was written.
                if (index < 0 || index >= static_cast<int32>(tables.size())) break;
                data = tables[static_cast<size_t>(index)];
            }
            data->AddRef();
            list.push_back(Entry{fieldKey, data});
        }
        if (!TabularCacheStreamIsGood(stream) || static_cast<int32>(list.size()) != count) {
            for (Entry& entry : list)
                if (entry.fData) entry.fData->Release();
            return false;
        }
        if (keep) {
            read.fEntries.emplace(recordKey, std::move(list));
        } else {
            for (Entry& entry : list) entry.fData->Release();
        }
    }
    Swap(read);
    return true;
}
