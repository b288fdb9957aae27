#pragma once
// Tables of tabular fields kept by a project, by record key (or group-path key) and field
// name. Each entry holds one reference to its table; one table may stand under many record
// keys, as grouped computations store it for every record of the group.

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <map>
#include <utility>
#include <vector>

class IPMStream;
class ITBTabularData;

class TBTabularDataCacheMap {
public:
    TBTabularDataCacheMap() = default;
    ~TBTabularDataCacheMap() { Free(); }
    TBTabularDataCacheMap(const TBTabularDataCacheMap&) = delete;
    TBTabularDataCacheMap& operator=(const TBTabularDataCacheMap&) = delete;

    // Replaces the entry of that field under the key, or appends one.
    void Add(const PMString& recordKey, const PMString& fieldKey, ITBTabularData* data);
    // One reference for the caller, or nil.
    ITBTabularData* Query(const PMString& recordKey, const PMString& fieldKey) const;
    // Removes the field's entry under the key; with `eraseEmptyKey` a key left without
    // entries goes too.
    void Remove(const PMString& recordKey, const PMString& fieldKey, bool eraseEmptyKey);
    // Every entry of the key.
    void RemoveKey(const PMString& recordKey);
    // The field's entry under every key; the keys stay, also when left without entries.
    void RemoveField(const PMString& fieldKey);
    // Appends (record key, field key) of every entry, keys in ascending order and each key's
    // entries in their order; how many.
    int32 ListEntries(std::vector<std::pair<PMString, PMString>>& pairs) const;
    void Free();
    int32 CountKeys() const { return static_cast<int32>(fEntries.size()); }
    void Swap(TBTabularDataCacheMap& other) { fEntries.swap(other.fEntries); }
    // This map becomes a copy of the other, sharing its tables.
    void CopyFrom(const TBTabularDataCacheMap& other);

    // The block form: a table kept under several keys is written once, later appearances
    // by its position among the tables written before. Entries without a table are left out.
    void Write(IPMStream* stream) const;
    // Replaces the map by the stream's block; false, the map empty, when the stream ends
    // early or a back reference names no table read before it.
    bool Read(IPMStream* stream);

private:
    struct Entry {
        PMString fFieldKey;
        ITBTabularData* fData = nullptr;  // one reference
    };
    std::map<PMString, std::vector<Entry>> fEntries;
};
