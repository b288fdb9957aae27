/*
 * Transfers the value byte unchanged, so the not-set state 0xFF is kept in the document as well.
 */
#include "TBTableAttrBoolData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBTableAttrBoolData, kTBTableAttrBoolDataImpl)

void TBTableAttrBoolData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    stream->XferByte(fValue);
}
