#pragma once
// The record sets a page item was populated from, never two equal ones, with the number of
// records they were built from and those records' latest modification time.

#include "TBRecordSet.h"

#include <cstddef>
#include <unordered_map>

class TBRecordSets {
public:
    using const_iterator = K2Vector<TBRecordSet>::const_iterator;

    TBRecordSets() = default;
    TBRecordSets(const TBRecordSets& other);
    TBRecordSets& operator=(const TBRecordSets& other);

    // Appends a copy unless an equal set is held already.
    void AddRecordSet(const TBRecordSet& set);
    bool16 ContainsRecordSet(const TBRecordSet& set) const;

    int32 GetNumberOfRecords() const { return fNumberOfRecords; }
    void SetNumberOfRecords(int32 count) { fNumberOfRecords = count; }
    // Seconds since 1970, as records keep their time stamps.
    uint64 GetLatestModificationTime() const { return fLatestModificationTime; }
    void SetLatestModificationTime(uint64 time) { fLatestModificationTime = time; }

    const_iterator begin() const { return fRecordSets.begin(); }
    const_iterator end() const { return fRecordSets.end(); }
    int32 Length() const { return fRecordSets.Length(); }

    // Version, count, each set, number of records, time.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    PMString ToString() const;
    void Trace() const;

private:
    bool Find(const TBRecordSet& set, std::size_t hash) const;

    K2Vector<TBRecordSet> fRecordSets;
    // Where in fRecordSets each set stands, by its hash: a selection of thousands of products
    // is thousands of sets, and each added is checked against those held.
    std::unordered_multimap<std::size_t, int32> fIndex;
    int32 fNumberOfRecords = 0;
    uint64 fLatestModificationTime = 0;
};
