#pragma once
// A list of records on a host object, one reference per entry.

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
    void Remove(int32 index) override;
    int32 Length() const override { return fRecords.Length(); }
    int32 size() const override { return fRecords.Length(); }
    void Reserve(int32) override {}
    void Sort(TBRefCountedList<ITBRecord>::CompareProc compare) override { fRecords.Sort(compare); }
    void EmptyList() override { fRecords.EmptyList(); }
    TBRefCountedList<ITBRecord>& GetList() override { return fRecords; }
    void Append(const TBRefCountedList<ITBRecord>& records) override { fRecords.Append(records); }
    void Copy(TBRefCountedList<ITBRecord>& records) override;
    int32 IndexOf(ITBRecord* record) const override;

private:
    TBRefCountedList<ITBRecord> fRecords;
};
