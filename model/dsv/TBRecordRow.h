#pragma once
// The panel row of one record; holds one reference on its record (which may be nil).

#include "TBTableRow.h"

class ITBRecord;

class TBRecordRow : public TBTableRow {
public:
    explicit TBRecordRow(ITBRecord* record);
    ~TBRecordRow() override;

    // Borrowed.
    ITBRecord* GetRecord() const { return fRecord; }
    // Takes a reference on `record` and lets go of the current one.
    void Update(ITBRecord* record);
    // 1 only in the expanded record row of the view utilities.
    virtual int16 IsExpandedRecordRow() const { return 0; }

private:
    ITBRecord* fRecord = nullptr;
};
