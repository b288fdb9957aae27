/*
 * Holds a record ID and a field ID and streams them behind a version number.
 */
#include "TBTabularFieldIDs.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

namespace {
constexpr int16 kTabularIDsStreamVersion = 1;
}  // namespace

void TBTabularFieldIDs::Set(const PMString& recordID, const PMString& fieldID)
{
    fRecordID = recordID;
    fFieldID = fieldID;
}

void TBTabularFieldIDs::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kTabularIDsStreamVersion;
    stream->XferInt16(version);
    // Reading and writing share this code, so the order here is the stored layout.
    fRecordID.ReadWrite(stream);
    fFieldID.ReadWrite(stream);
}

REGISTER_PERSISTENT_IMPLEMENTATION(TBTabularFieldIDs, kTBTabularFieldIDsImpl)
