#pragma once
// One record of a data source: its key and its fields in order, one reference held on each.

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"

class TBRecord : public TTBRefCountedObject<ITBRecord> {
public:
    TBRecord() = default;
    explicit TBRecord(const PMString& key) : fUniqueIdentifier(key) {}

    const PMString& GetUniqueIdentifier() const override { return fUniqueIdentifier; }
    void SetUniqueIdentifier(const PMString& key) { fUniqueIdentifier = key; }
    ITBField* GetFieldByName(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    int32 GetSynchroniseStatus() const override { return fSynchroniseStatus; }
    void SetSynchroniseStatus(int32 status) { fSynchroniseStatus = status; }

    // Appends `field`, taking a reference.
    void AddField(ITBField* field) { fFields.Append(field); }
    int32 GetNumberOfFields() const { return fFields.Length(); }

private:
    PMString fUniqueIdentifier;
    int32 fSynchroniseStatus = kSynchroniseUnchanged;
    TBRefCountedList<ITBField> fFields;
};
