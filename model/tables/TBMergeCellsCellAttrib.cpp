#include "TBMergeCellsCellAttrib.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBMergeCellsCellAttrib, kTBMergeCellsCellAttribImpl)

void TBMergeCellsCellAttrib::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    int32 option = fOption;
    stream->XferInt32(option);
    fOption = static_cast<TBTableCellOptions::eMergeOption>(option);
}
