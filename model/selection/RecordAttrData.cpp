/*
 * Holds a key and a rule name, either of which makes the record valid, and streams them in a fixed
 * order.
 */
#include "RecordAttrData.h"

#include "base/IPMStream.h"
#include "objectmodel/ForeignFactory.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"

UIDRef RecordAttrData::GetDataSource(const IDocument* document) const
{
    // Carries only the document's database; the UID is invalid in every case.
    return UIDRef(document ? ::GetDataBase(document) : nullptr, kInvalidUID);
}

bool16 RecordAttrData::IsValid() const
{
    return !fData.fKey.empty() || !fData.fRuleName.empty();
}

void RecordAttrData::SetData(const WWRecordAttrData& record)
{
    PreDirty();
    fData = record;
}

bool16 RecordAttrData::GetData(WWRecordAttrData& record) const
{
    // An invalid record leaves the caller's variable untouched, unlike LinkData::GetDefinition,
    // which resets it. Equals therefore starts from a default record.
    if (!IsValid()) return kFalse;
    record = fData;
    return kTrue;
}

bool16 RecordAttrData::Equals(const IWWCatalogRecordAttrData* other) const
{
    WWRecordAttrData theirs;
    if (other) other->GetData(theirs);
    return theirs == fData;
}

void RecordAttrData::ReadWrite(IPMStream* stream, ImplementationID)
{
    fData.fKey.ReadWrite(stream);
    fData.fRuleName.ReadWrite(stream);
}

REGISTER_FOREIGN_PERSISTENT_IMPLEMENTATION(RecordAttrData, kWWCatalog_RecordAttrDataImpl_OBSOLETE_)
