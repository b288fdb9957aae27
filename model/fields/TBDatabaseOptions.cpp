#include "TBDatabaseOptions.h"

#include "base/IPMStream.h"

namespace {

constexpr int16 kDatabaseStreamVersion = 1;

}  // namespace

void TBDatabaseOptions::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    // Only one layout was ever written, so the stored version is not consulted.
    int16 version = kDatabaseStreamVersion;
    stream->XferInt16(version);
    stream->XferInt16(fUpdateDatabase);
    fStatement.ReadWrite(stream);
}
