/*
 * Holds one link record, compares it and streams it. A record counts as valid if it has a key or a
 * key cell of 0 or more, and anything else is handled as a reset record.
 */
#include "LinkData.h"

#include "base/IPMStream.h"
#include "objectmodel/ForeignFactory.h"

bool16 LinkData::IsValid() const
{
    return !fData.fKey.empty() || fData.fKeyCell >= 0;
}

void LinkData::SetDefinition(const WWLinkData& record)
{
    // Must come before the change, as the host has to learn of it first.
    PreDirty();
    if (record.fKey.empty() && record.fKeyCell < 0)
        fData.Reset();
    else
        fData = record;
}

bool16 LinkData::GetDefinition(WWLinkData& record) const
{
    if (!IsValid()) {
        record.Reset();
        return kFalse;
    }
    record = fData;
    return kTrue;
}

WideString LinkData::GetKey() const
{
    // Empty for a link that only names a key cell; DataTag::GetTableKey resolves those.
    return IsValid() ? fData.fKey : WideString();
}

bool16 LinkData::Equals(const IWWCatalogLinkData* other) const
{
    // A null or invalid other is compared as a default record. The two stream-only members play no
    // part.
    WWLinkData theirs;
    if (other) other->GetDefinition(theirs);
    return theirs == fData;
}

void LinkData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // One sequence serves both reading and writing, so moving a line breaks stored documents.
    fData.fKey.ReadWrite(stream);
    fData.fText2.ReadWrite(stream);
    fData.fFieldName.ReadWrite(stream);
    fData.fText4.ReadWrite(stream);
    fExtraText.ReadWrite(stream);
    fData.fText5.ReadWrite(stream);
    stream->XferInt32(fExtraNumber);
    stream->XferInt32(fData.fNumber3);
    stream->XferInt32(fData.fKeyCell);
    stream->XferInt32(fData.fNumber2);
    stream->XferInt32(fData.fNumber4);
    fData.fText7.ReadWrite(stream);
    stream->XferInt32(fData.fNumber5);
    fData.fText8.ReadWrite(stream);
    stream->XferBool(fData.fFlag1);
    fData.fText9.ReadWrite(stream);
    stream->XferBool(fData.fFlag2);
    stream->XferBool(fData.fFlag3);
}

REGISTER_FOREIGN_PERSISTENT_IMPLEMENTATION(LinkData, kWWCatalog_LinkDataImpl_OBSOLETE_)
