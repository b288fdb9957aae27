/*
 * Holds the record sets and the pagination record of one item, each owned through a unique_ptr.
 * The getters lend bare pointers and give nil while nothing is held, so a pointer taken from them
 * must not be kept past the matching Clear call or the end of this object.
 */
#pragma once
// ITBRecordSetsPersistData on page items: the record sets and pagination level stored
// with the item in its document.

#include "ITBRecordSetsPersistData.h"
#include "TBRecordSets.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

class TBRecordSetsPersistData : public CPMUnknown<ITBRecordSetsPersistData> {
public:
    // Both pointers start nil, so a new item reports no record sets until something fills them.
    explicit TBRecordSetsPersistData(IPMUnknown* boss) : CPMUnknown<ITBRecordSetsPersistData>(boss) {}
    ~TBRecordSetsPersistData() override;

    // Tells whether a sets object is held, not whether it has anything in it; the pagination level
    // does not count.
    bool16 HasRecordSetsData() const override { return fRecordSets ? kTrue : kFalse; }
    void Flush() override;
    int16 SetAllowReadWrite(int16 allow) override;
    int16 GetAllowReadWrite() const override { return fAllowReadWrite; }
    void SetRecordSetsData(const TBRecordSets* sets) override;
    const TBRecordSets* GetRecordSetsData() const override { return fRecordSets.get(); }
    TBRecordSets* GetRecordSetsData() override { return fRecordSets.get(); }
    void SetPaginationLevel(const TBRecordSet* level) override;
    const TBRecordSet* GetPaginationLevel() const override { return fPaginationLevel.get(); }
    uint64 GetModificationTime() const override;
    int32 GetNumberOfRecords() const override;
    void ReadWrite(IPMStream* stream, ImplementationID implementation) override;
    void Copy(const ITBRecordSetsPersistData* other) override;
    void Clear_fRecordSets() override { fRecordSets.reset(); }
    void Clear_fPaginationLevel() override { fPaginationLevel.reset(); }

private:
    std::unique_ptr<TBRecordSets> fRecordSets;
    std::unique_ptr<TBRecordSet> fPaginationLevel;

    // Shared by every page item of the session.
    static int16 fAllowReadWrite;
};
