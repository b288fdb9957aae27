#pragma once
// A list of records on a host object, one reference per entry. Not persistent: records are
// stored by the project's snapshot.

#include "ITBRecordList.h"
#include "objectmodel/CPMUnknown.h"

class TBRecordList : public CPMUnknown<ITBRecordList> {
public:
    explicit TBRecordList(IPMUnknown* boss) : CPMUnknown<ITBRecordList>(boss) {}

    void Append(ITBRecord* record) override { fRecords.Append(record); }
    void Append(ITBRecord** first, ITBRecord** last) override;
    void AppendProductIfNotAlreadyInList(ITBRecord* record) override;
    ITBRecord* QueryByIndex(int32 index) const override;
    ITBRecord* GetAt(int32 index) const override;
    ITBRecord* GetByUniqueIdentifier(const PMString& key) const override;
    ITBRecord* GetByUniqueIdentifierIngoreCase(const PMString& key) const override;
    void SetAllUnplaced() override;
    void Remove(int32 index) override
    {
        ++fReorders;
        fRecords.Remove(static_cast<uint32>(index));
    }
    int32 Length() const override { return fRecords.Length(); }
    int32 size() const override { return fRecords.Length(); }
    int32 GetNumberOfColumns() const override;
    void Reserve(int32 count) override { fRecords.Reserve(count); }
    void Sort(TBRefCountedList<ITBRecord>::CompareProc compare) override
    {
        ++fReorders;
        fRecords.Sort(compare);
    }
    RecordIterator begin() const override { return fRecords.begin(); }
    RecordIterator end() const override { return fRecords.end(); }
    void EmptyList() override
    {
        ++fReorders;
        fRecords.EmptyList();
    }
    // Whoever takes the list may change it anywhere: counted as a change.
    TBRefCountedList<ITBRecord>& GetList() override
    {
        ++fReorders;
        return fRecords;
    }
    void Append(const TBRefCountedList<ITBRecord>& records) override { fRecords.Append(records); }
    void Copy(TBRefCountedList<ITBRecord>& records) override;
    void Copy(ITBRecordList* other, int16 excludeDeleted) override;
    int32 IndexOf(ITBRecord* record) const override;
    uint32 GetMaximumTimeStamp() const override;
    void SortByIndex() override;

    // The records, read only: not counted.
    const TBRefCountedList<ITBRecord>& Records() const { return fRecords; }
    // The changes that may have moved, replaced or removed records the list held (anything
    // but appending to it): a reader of the records where they lie tells from an unchanged
    // count that they still stand there.
    uint64 CountReorders() const { return fReorders; }

    ITBDeliveredRowFilter* GetDeliveryFilter() const override { return fDeliveryFilter; }
    void SetDeliveryFilter(ITBDeliveredRowFilter* filter) override { fDeliveryFilter = filter; }

private:
    TBRefCountedList<ITBRecord> fRecords;
    ITBDeliveredRowFilter* fDeliveryFilter = nullptr;
    uint64 fReorders = 0;
};
