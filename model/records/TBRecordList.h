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
    void Remove(int32 index) override;
    int32 Length() const override { return fRecords.Length(); }
    int32 size() const override { return fRecords.Length(); }
    int32 GetNumberOfColumns() const override;
    void Reserve(int32 count) override { fRecords.Reserve(count); }
    void Sort(TBRefCountedList<ITBRecord>::CompareProc compare) override { fRecords.Sort(compare); }
    RecordIterator begin() const override { return fRecords.begin(); }
    RecordIterator end() const override { return fRecords.end(); }
    void EmptyList() override { fRecords.EmptyList(); }
    TBRefCountedList<ITBRecord>& GetList() override { return fRecords; }
    void Append(const TBRefCountedList<ITBRecord>& records) override { fRecords.Append(records); }
    void Copy(TBRefCountedList<ITBRecord>& records) override;
    void Copy(ITBRecordList* other, int16 excludeDeleted) override;
    int32 IndexOf(ITBRecord* record) const override;
    uint32 GetMaximumTimeStamp() const override;
    void SortByIndex() override;

    ITBDeliveredRowFilter* GetDeliveryFilter() const override { return fDeliveryFilter; }
    void SetDeliveryFilter(ITBDeliveredRowFilter* filter) override { fDeliveryFilter = filter; }

private:
    TBRefCountedList<ITBRecord> fRecords;
    ITBDeliveredRowFilter* fDeliveryFilter = nullptr;
};
