#include "AttrImportExport.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(AttrImportExport, kAttrImportExportImpl)

void AttrImportExport::GetTagName(PMString* name) const
{
    if (name) *name = PMString("Tabrova", PMString::kDontTranslateDuringCall);
}

void AttrImportExport::GetTagAbbr(PMString* abbreviation) const
{
    if (abbreviation) *abbreviation = PMString("TBROV", PMString::kDontTranslateDuringCall);
}

PMIID AttrImportExport::GetDataPMIID() const
{
    return IID_ITBTAGBOUNDSATTRDATA;
}

ClassID AttrImportExport::GetClassID() const
{
    return kTBTagBoundsAttrBoss;
}

void AttrImportExport::ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase* db)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(this, IID_ITBTAGBOUNDSATTRDATA);
    if (marker) marker->ReadWriteTagValue(stream, encoding, db);
}
