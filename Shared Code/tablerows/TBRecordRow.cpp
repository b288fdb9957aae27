#include "TBRecordRow.h"

#include "ITBProject.h"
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

namespace {
const PMString kNoIdentifier;
}

int32 TBRecordRow::CacheSize() const
{
    return 1 + SizeOfUTF16String(fRecord ? fRecord->GetUniqueIdentifier() : kNoIdentifier);
}

uint8* TBRecordRow::ToCache(uint8* at) const
{
    *at++ = kCacheTag;
    return WriteUTF16String(at, fRecord ? fRecord->GetUniqueIdentifier() : kNoIdentifier);
}

const uint8* TBRecordRow::FromCache(const uint8* at, const uint8* end, ITBProject* project)
{
    if (!at || at >= end) return nullptr;
    PMString key;
    at = ReadUTF16String(at + 1, end, key);
    Update(at && project ? project->FindRecord(key) : nullptr);
    return at;
}
