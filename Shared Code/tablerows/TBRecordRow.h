#pragma once
// The panel row of one record; holds one reference on its record (which may be nil).

#include "TBTableRow.h"

class ITBRecord;
class ITBTableController;

class TBRecordRow : public TBTableRow {
public:
    static constexpr uint8 kCacheTag = 'p';

    explicit TBRecordRow(ITBRecord* record);
    ~TBRecordRow() override;

    // Borrowed.
    ITBRecord* GetRecord() const { return fRecord; }
    ITBRecord* GetRowRecord() const override { return fRecord; }
    // Takes a reference on `record` and lets go of the current one.
    void Update(ITBRecord* record);
    // 1 only in the expanded record row of the view utilities.
    virtual int16 IsExpandedRecordRow() const { return 0; }
    // The expanded record row takes its component rows out of the table or puts them in.
    virtual void RemoveExposedRows(ITBTableController* /*table*/) {}
    virtual void ExposeComponents(ITBTableController* /*table*/) {}

    // 'p' and the record's unique identifier. Reading looks the record up in the project;
    // a record that is gone leaves the row without one.
    int32 CacheSize() const override;
    uint8* ToCache(uint8* at) const override;
    const uint8* FromCache(const uint8* at, const uint8* end, ITBProject* project) override;

    // A product wrapper of the record, unless the data source deleted it.
    void AddToWrapper(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent, int32 index,
                      int32& rowNumber) override;
    void AddToWrapperIfSelected(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent,
                                int32 flags, int32 index, int32& rowNumber, int16 force) override;

private:
    ITBRecord* fRecord = nullptr;
};
