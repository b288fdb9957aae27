#pragma once
// A record of a combined project (one that joins several data sources). Most of its fields are
// borrowed from records of a backing record store; each field remembers the record it came
// from, so that name lookups can be resolved to that record.

#include "TBRecord.h"

class TBProxyRecord : public TBRecord {
public:
    TBProxyRecord() = default;
    ~TBProxyRecord() override = default;

    void ReserveFields(int32 count) override;
    // A proxy's fields are replaced with ReplaceProxyField.
    void Replace(ITBField*, ITBField*) override {}
    void AddField(ITBField* field) override { AddProxyField(nullptr, field); }
    ITBField* AddNewField() override;
    void RemoveFieldByIndex(int16 index) override;
    bool16 IsProxy() const override { return kTrue; }
    ITBRecord* Resolve(const PMString& fieldName) override { return GetRecordForFieldByName(fieldName); }

    void AddProxyField(ITBRecord* backing, ITBField* field) override;
    ITBRecord* GetRecordForFieldByName(const PMString& fieldName) override;
    void Write(IPMStream* stream, ITBRecordList* backingStore) override;
    // Throws TBError (code 1) when a borrowed field's record or field is not in the store.
    void Read(IPMStream* stream, ITBRecordList* backingStore) override;
    ITBRecord* GetBackingRecord(int32 fieldIndex) const override;
    void ReplaceProxyField(ITBField* oldField, ITBField* newField, ITBRecord* backing) override;
    bool16 UsesBackingRecord(ITBRecord* record) const override;
    // Every record UsesBackingRecord answers true for, in the order they were added.
    const TBRefCountedList<ITBRecord>& GetBackingRecords() const { return fBackingRecords; }

    // Where a field entry of the proxy form comes from.
    enum eOrigin : int16 { kOwnField = 1, kBorrowedField = 2 };

private:
    void AddBackingRecord(ITBRecord* backing);

    TBRefCountedList<ITBRecord> fBackingRecords;
    // Parallel to fFields: the record that owns each field, nil for the proxy's own. Borrowed.
    K2Vector<ITBRecord*> fFieldRecords;
};
