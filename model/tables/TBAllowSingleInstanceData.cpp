/*
 * Registers the class for persistence and moves its single int16 through the stream in either
 * direction.
 */
#include "TBAllowSingleInstanceData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBAllowSingleInstanceData, kTBAllowSingleInstanceDataImpl)

void TBAllowSingleInstanceData::ReadWrite(IPMStream* stream, ImplementationID)
{
    stream->XferInt16(fAllow);
}
