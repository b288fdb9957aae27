#include "TBRecordRow.h"

#include "ITBRecord.h"

TBRecordRow::TBRecordRow(ITBRecord* record)
{
    Update(record);
}

TBRecordRow::~TBRecordRow()
{
    if (fRecord) fRecord->Release();
}

void TBRecordRow::Update(ITBRecord* record)
{
    // The new reference first: `record` may be the one this row holds.
    if (record) record->AddRef();
    if (fRecord) fRecord->Release();
    fRecord = record;
}
