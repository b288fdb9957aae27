/*
 * Stores a cell's merge option in a document stream and ranks two attribute objects by that
 * option. One ReadWrite body serves both directions, so the order of its transfers is the stored
 * layout, and the comparison reads both options through the same interface.
 */
#include "TBMergeCellsCellAttrib.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBMergeCellsCellAttrib, kTBMergeCellsCellAttribImpl)
REGISTER_IMPLEMENTATION(TBMergeCellsAttrCompare, kTBMergeCellsAttrCompareImpl)

void TBMergeCellsCellAttrib::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    // The option passes through an int32 local, which fixes its stored width; the assignment back
    // matters on reading and leaves the value as it was on writing.
    int32 option = fOption;
    stream->XferInt32(option);
    fOption = static_cast<TBTableCellOptions::eMergeOption>(option);
}

int16 TBMergeCellsAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    InterfacePtr<ITBMergeCellsCellAttrib> theirs(other, IID_ITBMERGECELLSCELLATTRIB);
    InterfacePtr<ITBMergeCellsCellAttrib> mine(this, IID_ITBMERGECELLSCELLATTRIB);
    if (!theirs || !mine || theirs.get() == mine.get()) return 0;
    // By sign: a plain difference taken in 16 bits would make values 65536 apart equal.
    const int32 a = mine->Get();
    const int32 b = theirs->Get();
    return static_cast<int16>(a < b ? -1 : a > b ? 1 : 0);
}
