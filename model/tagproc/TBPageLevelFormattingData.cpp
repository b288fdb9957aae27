/*
 * Keeps a page's two override strings and saves them with the document; a setter marks the page
 * changed only when the value differs.
 */
#include "TBPageLevelFormattingData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBPageLevelFormattingData, kTBPageLevelFormattingDataImpl)

void TBPageLevelFormattingData::SetTwoDecimalOverrides(const PMString& codes)
{
    if (codes == fTwoDecimalOverrides) return;
    PreDirty();
    fTwoDecimalOverrides = codes;
}

void TBPageLevelFormattingData::SetWholeNumberOverrides(const PMString& codes)
{
    if (codes == fWholeNumberOverrides) return;
    PreDirty();
    fWholeNumberOverrides = codes;
}

void TBPageLevelFormattingData::Clone(const ITBPageLevelFormattingData* other)
{
    if (!other) return;
    SetWholeNumberOverrides(other->GetWholeNumberOverrides());
    SetTwoDecimalOverrides(other->GetTwoDecimalOverrides());
}

void TBPageLevelFormattingData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // The version read is not needed: there has been one layout only.
    int16 version = 1;
    // The same calls both read and write, so the order of these three transfers is the stored
    // layout: swapping the two strings would exchange the lists in documents already saved.
    stream->XferInt16(version);
    fWholeNumberOverrides.ReadWrite(stream);
    fTwoDecimalOverrides.ReadWrite(stream);
}
