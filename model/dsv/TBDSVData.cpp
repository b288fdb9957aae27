/*
 * Holds the name of a view's project and streams it behind a version number.
 */
#include "TBDSVData.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

constexpr int16 kDSVDataFormatVersion = 1;

}  // namespace

TBDSVData::TBDSVData(IPMUnknown* boss) : CPMUnknown<ITBDSVData>(boss) {}

void TBDSVData::SetProjectName(const PMString& name)
{
    if (name == fProjectName) return;
    // Must come before the assignment; an equal name returned above, so it does not mark the view
    // changed.
    PreDirty();
    fProjectName = name;
}

void TBDSVData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // Written as 1; on reading, the stream's number replaces it.
    int16 version = kDSVDataFormatVersion;
    stream->XferInt16(version);
    fProjectName.ReadWrite(stream);
    if (stream->IsReading()) fProjectName.SetTranslatable(kFalse);
}

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVData, kTBDSVDataImpl)
