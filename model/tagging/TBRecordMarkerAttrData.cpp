#include "TBRecordMarkerAttrData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRecordMarkerAttrData, kTBRecordMarkerAttrDataImpl)

// An attribute is a value in a story's attribute runs, journaled with them, not on its own.
void TBRecordMarkerAttrData::SetType(int16 type)
{
    fType = type;
}

void TBRecordMarkerAttrData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    stream->XferInt16(fType);
    if (stream->IsReading() && fType > eEndMarker) fType = eInvalid;
}
