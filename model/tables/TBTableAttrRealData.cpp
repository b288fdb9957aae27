/*
 * Streams the value through a double local, which XferReal fills on reading; the assignment back
 * then stores it.
 */
#include "TBTableAttrRealData.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBTableAttrRealData, kTBTableAttrRealDataImpl)

void TBTableAttrRealData::ReadWrite(IPMStream* stream, ImplementationID)
{
    double value = ToDouble(fValue);
    stream->XferReal(value);
    fValue = value;
}
