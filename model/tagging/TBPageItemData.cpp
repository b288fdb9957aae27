#include "TBPageItemData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBPageItemData, kTBPageItemDataImpl)

namespace {

constexpr int16 kStreamVersion = 2;

bool16 Is(bool condition)
{
    return condition ? kTrue : kFalse;
}

}  // namespace

TBPageItemData::TBPageItemData(IPMUnknown* boss) : CPMUnknown<ITBPageItemData>(boss) {}

template <class T>
void TBPageItemData::Store(T& field, const T& value)
{
    if (field == value) return;
    PreDirty();
    field = value;
}

void TBPageItemData::SetProjectName(const PMString& name)
{
    Store(fProjectName, name);
}

void TBPageItemData::SetUniqueIdentifier(const PMString& key)
{
    Store(fUniqueIdentifier, key);
}

void TBPageItemData::SetFieldName(const PMString& name)
{
    Store(fFieldName, name);
}

void TBPageItemData::SetType(eType type)
{
    Store(fType, type);
}

void TBPageItemData::SetError(eErrorFlag error)
{
    Store(fError, error);
}

void TBPageItemData::SetSpiderImport(bool16 spiderImport)
{
    Store(fSpiderImport, spiderImport);
}

bool16 TBPageItemData::IsFieldOrSpecifier() const
{
    return Is(fType == kFieldFrame || fType == kFieldSpecifierFrame);
}

bool16 TBPageItemData::IsFieldOrLockedField() const
{
    return Is(fType == kFieldFrame || fType == kLockedFieldFrame);
}

bool16 TBPageItemData::IsField() const
{
    return Is(fType == kFieldFrame);
}

bool16 TBPageItemData::HasRecordData() const
{
    return Is(!fProjectName.IsEmpty() && !fUniqueIdentifier.IsEmpty() && !fFieldName.IsEmpty());
}

void TBPageItemData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    fProjectName.ReadWrite(stream);
    fUniqueIdentifier.ReadWrite(stream);
    fFieldName.ReadWrite(stream);
    int32 type = fType;
    int32 error = fError;
    stream->XferInt32(type);
    stream->XferInt32(error);
    if (!stream->IsReading() || version > 1) {
        stream->XferBool(fSpiderImport);
    } else {
        fSpiderImport = kFalse;
    }
    fType = static_cast<eType>(type);
    fError = static_cast<eErrorFlag>(error);
}
