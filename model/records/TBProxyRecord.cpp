/*
 * Keeps a combined record's fields in two lists, the field objects and, at the same positions, the
 * backing record of each, so adding, removing and replacing change both. A nil backing record
 * marks a field as the proxy's own. A third list holds each backing record added, once. Write
 * stores own fields in full and borrowed ones as numbers, which Read resolves against a backing
 * store, so that store has to be filled before a proxy is read.
 */
#include "TBProxyRecord.h"

#include "ITBField.h"
#include "ITBRecordList.h"
#include "TBComboCustomField.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"

#include "base/IPMStream.h"

namespace {

// Kinds of an own field in the proxy form.
enum eOwnKind : int16 { kOwnPlain = 0, kOwnDataField = 1, kOwnPlaceHolder = 2, kOwnComboCustomField = 3 };

// The smallest proxy entry: an origin alone.
constexpr int32 kMinProxyEntryBytes = 2;

int16 KindOf(const ITBField* field)
{
    if (field->IsDataField()) return kOwnDataField;
    if (field->IsPlaceHolderField()) return kOwnPlaceHolder;
    if (field->IsComboCustomField()) return kOwnComboCustomField;
    return kOwnPlain;
}

ITBField* NewFieldOfKind(int16 kind)
{
    switch (kind) {
        case kOwnDataField: return new TBDataField;
        case kOwnPlaceHolder: return new TBPlaceHolderField;
        case kOwnComboCustomField: return new TBComboCustomField;
        // Any other number, not just 0, gives a plain field.
        default: return new TBField;
    }
}

PMString LookupFailure(const char* what, int32 index)
{
    PMString message(what);
    message.AppendNumber(index);
    return message;
}

}  // namespace

void TBProxyRecord::ReserveFields(int32 count)
{
    TBRecord::ReserveFields(count);
    // A negative count cast to size_t would ask for a huge amount of room, so it is passed by.
    if (count > 0) fFieldRecords.Preallocate(static_cast<size_t>(count));
}

ITBField* TBProxyRecord::AddNewField()
{
    ITBField* field = new TBField;
    AddProxyField(nullptr, field);
    return field;
}

void TBProxyRecord::RemoveFieldByIndex(int16 index)
{
    const int32 position = index;
    // Checked once for both lists: removing from only one would shift the later fields onto the
    // wrong backing records.
    if (position < 0 || position >= GetNumberOfFields()) return;
    // The record stays in fBackingRecords, so UsesBackingRecord still answers true for it after
    // its last field is gone.
    fFieldRecords.Remove(position);
    FieldObjects().Remove(static_cast<uint32>(position));
}

void TBProxyRecord::AddBackingRecord(ITBRecord* backing)
{
    if (!backing || UsesBackingRecord(backing)) return;
    fBackingRecords.Append(backing);
}

void TBProxyRecord::AddProxyField(ITBRecord* backing, ITBField* field)
{
    FieldObjects().Append(field);
    fFieldRecords.push_back(backing);
    AddBackingRecord(backing);
}

ITBRecord* TBProxyRecord::GetRecordForFieldByName(const PMString& fieldName)
{
    const int32 index = GetFieldIndexByName(fieldName);
    if (index < 0) return nullptr;
    ITBRecord* backing = fFieldRecords[static_cast<size_t>(index)];
    // An own field resolves to the proxy itself, so nil is left for a name no field has.
    return backing ? backing : this;
}

ITBRecord* TBProxyRecord::GetBackingRecord(int32 fieldIndex) const
{
    if (fieldIndex < 0 || static_cast<size_t>(fieldIndex) >= fFieldRecords.size()) return nullptr;
    return fFieldRecords[static_cast<size_t>(fieldIndex)];
}

// Changes the first match only; when oldField is not found, nothing changes and the backing record
// is not added.
void TBProxyRecord::ReplaceProxyField(ITBField* oldField, ITBField* newField, ITBRecord* backing)
{
    for (int32 i = 0; i < GetNumberOfFields(); ++i) {
        if (Fields().GetAt(static_cast<uint32>(i)) != oldField) continue;
        // The backing record is held before the old field goes: it may be what keeps it alive.
        AddBackingRecord(backing);
        FieldObjects().Replace(static_cast<uint32>(i), newField);
        fFieldRecords[static_cast<size_t>(i)] = backing;
        return;
    }
}

bool16 TBProxyRecord::UsesBackingRecord(ITBRecord* record) const
{
    for (ITBRecord* backing : fBackingRecords)
        if (backing == record) return kTrue;
    return kFalse;
}

void TBProxyRecord::Write(IPMStream* stream, ITBRecordList*)
{
    WriteHeader(stream);
    int32 count = GetNumberOfFields();
    stream->XferInt32(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = Fields().GetAt(static_cast<uint32>(i));
        ITBRecord* backing = fFieldRecords[static_cast<size_t>(i)];
        if (backing) {
            int16 origin = kBorrowedField;
            int32 fieldIndex = i;
            // Read passes this number to the store's GetAt, so the record's index has to be its
            // place in the store when the proxy is written.
            int32 recordIndex = backing->GetIndex();
            stream->XferInt16(origin);
            stream->XferInt32(fieldIndex);
            stream->XferInt32(recordIndex);
            continue;
        }
        int16 origin = kOwnField;
        int16 kind = KindOf(field);
        stream->XferInt16(origin);
        stream->XferInt16(kind);
        WriteFieldEntry(stream, field);
        if (kind == kOwnDataField) WriteDataFieldForm(stream, field);
        if (kind == kOwnComboCustomField) {
            bool16 placeHolder = field->IsPlaceHolder();
            stream->XferBool(placeHolder);
        }
    }
}

// Appends to the fields already there, and keeps those read before a throw.
void TBProxyRecord::Read(IPMStream* stream, ITBRecordList* backingStore)
{
    ReadHeader(stream);
    // A count of 100 needs at least 200 bytes in the rest of the stream, where the stream can tell
    // its end; otherwise ReadFieldCount throws before room is reserved.
    const int32 count = ReadFieldCount(stream, kMinProxyEntryBytes);
    ReserveFields(count);
    for (int32 i = 0; i < count; ++i) {
        int16 origin = 0;
        stream->XferInt16(origin);
        if (origin == kOwnField) {
            int16 kind = kOwnPlain;
            stream->XferInt16(kind);
            ITBField* field = NewFieldOfKind(kind);
            AddProxyField(nullptr, field);
            // kFalse clears the valid bits, so the formatted content and real value are built
            // again rather than taken as stored.
            ReadFieldEntry(stream, field, kFalse);
            if (kind == kOwnDataField) field->ReadWrite(stream);
            if (kind == kOwnComboCustomField) {
                bool16 placeHolder = kFalse;
                stream->XferBool(placeHolder);
                static_cast<TBComboCustomField*>(field)->SetPlaceHolder(placeHolder ? 1 : 0);
            }
            continue;
        }
        if (origin != kBorrowedField) {
            // Any other origin means the entry cannot be read: the proxy would silently end up
            // with fewer fields than its project's definitions.
            stream->SetStreamState(IPMStream::kStreamStateFailure);
            throw TBError(kTBBadFileFormatErr);
        }
        int32 fieldIndex = 0;
        int32 recordIndex = 0;
        stream->XferInt32(fieldIndex);
        stream->XferInt32(recordIndex);
        // Without a store, only a proxy whose fields are all its own can be read.
        ITBRecord* backing = backingStore ? backingStore->GetAt(recordIndex) : nullptr;
        if (!backing) throw TBError(1, LookupFailure("failed to lookup record in backing record store ", recordIndex));
        // The range is checked before the cast to int16: in a backing record of 20 fields, 65536
        // would turn into 0 and pick the first one.
        ITBField* field = fieldIndex >= 0 && fieldIndex < backing->GetNumberOfFields()
                              ? backing->GetFieldByIndex(static_cast<int16>(fieldIndex))
                              : nullptr;
        if (!field) throw TBError(1, LookupFailure("failed to lookup field in backing record store ", fieldIndex));
        AddProxyField(backing, field);
    }
}
