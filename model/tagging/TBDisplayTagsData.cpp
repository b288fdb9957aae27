#include "TBDisplayTagsData.h"

#include "TBID.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBDisplayTagsData, kTBDisplayTagsDataImpl)

void TBDisplayTagsData::Set(eDisplayOptions option)
{
    if (option == fOption) return;
    PreDirty();
    fOption = option;
}

void TBDisplayTagsData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // The version has had one value so far; it is read past.
    int16 version = 1;
    stream->XferInt16(version);
    int32 option = fOption;
    stream->XferInt32(option);
    fOption = static_cast<eDisplayOptions>(option);
}
