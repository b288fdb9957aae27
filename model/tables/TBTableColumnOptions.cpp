#include "TBTableColumnOptions.h"

#include "base/IPMStream.h"

namespace {

void XferColumnReal(IPMStream* stream, PMReal& value)
{
    double number = ToDouble(value);
    stream->XferReal(number);
    value = number;
}

}  // namespace

void TBTableColumnOptions::ReadWrite(IPMStream* stream)
{
    int16 version = 1;
    stream->XferInt16(version);
    stream->XferInt32(fWidthOption);
    XferColumnReal(stream, fMinimumWidth);
    XferColumnReal(stream, fMaximumWidth);
}
