/*
 * Implements a record's table row: its counted hold on the record, its cached form and the wrapper
 * it adds to a product group. The constructor and the cache reader both set the record through
 * Update, which keeps the reference count balanced.
 */
#include "TBRecordRow.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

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
    // Given the same record at a count of 1, the count went to 2 above and returns to 1 here;
    // releasing first would have brought it to 0.
    if (fRecord) fRecord->Release();
    fRecord = record;
}

namespace {
const PMString kNoIdentifier;
}

// One byte for the tag, then the string. Keep it in step with ToCache, which is given no end to
// check against.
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
    // An unreadable string or a null project leaves the row without a record. A failed read also
    // returns null, while a record that is not found still returns the position after the string.
    Update(at && project ? project->FindRecord(key) : nullptr);
    return at;
}

// Adds nothing when the row has no record or there is no parent. The row number is read but not
// advanced here.
void TBRecordRow::AddToWrapper(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent,
                               int32 index, int32& rowNumber)
{
    if (!fRecord || !parent || fRecord->GetSynchroniseStatus() == ITBRecord::kDeleted) return;
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        factory->NewProductWrapper(project, fRecord, fRecord->HasGeometry() ? 1 : 0), kTrue);
    if (!wrapper) return;
    InterfacePtr<ITBDSV> view(table, IID_ITBDSV);
    wrapper->SetDSV(view.get());
    wrapper->SetDSVRowID(rowNumber);
    wrapper->SetSelected(IsSelected() ? kTrue : kFalse);
    wrapper->SetIndexInParent(index);
    parent->Append(wrapper.get());
}

void TBRecordRow::AddToWrapperIfSelected(ITBTableController* table, ITBProject* project,
                                         ITBProductGroupWrapper* parent, int32, int32 index, int32& rowNumber, int16)
{
    if (IsSelected()) AddToWrapper(table, project, parent, index, rowNumber);
}
