/*
 * Streams, prints and rounds the double held by a PMReal, with a conversion to int32 that
 * saturates.
 */
#include "base/PMReal.h"

#include "base/IPMStream.h"

#include <cmath>
#include <limits>
#include <ostream>

void PMReal::ReadWrite(IPMStream* stream)
{
    stream->XferReal(fValue);
}

std::ostream& operator<<(std::ostream& os, PMReal r)
{
    return os << r.GetValue();
}

int32 ToInt32(PMReal r)
{
    double v = std::round(r.GetValue());
    // These tests must precede the cast, which is undefined for NaN and out-of-range values. 3e9
    // gives 2147483647, and -2.5 rounds to -3.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32>::max())) return std::numeric_limits<int32>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32>::min())) return std::numeric_limits<int32>::min();
    return static_cast<int32>(v);
}

PMReal Round(PMReal r)
{
    return std::round(r.GetValue());
}
