/*
 * Holds one display flag for a view and streams it behind a version number.
 */
#include "TBUIDSVViewOptions.h"

#include "TBUIID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBUIDSVViewOptions, kTBUIDSVViewOptionsImpl)

namespace {

constexpr int16 kVersion = 1;

}  // namespace

void TBUIDSVViewOptions::SetShowPlacedCount(bool16 show)
{
    // Any nonzero value becomes kTrue, so setting 2 over kTrue counts as no change and does not
    // dirty the view.
    const bool16 normal = show ? kTrue : kFalse;
    if (normal == fShowPlacedCount) return;
    // Must come before the field changes.
    PreDirty();
    fShowPlacedCount = normal;
}

void TBUIDSVViewOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kVersion;
    stream->XferInt16(version);
    stream->XferBool(fShowPlacedCount);
}
