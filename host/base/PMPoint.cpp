/*
 * Streams a point as x then y, and prints it as (x, y).
 */
#include "base/PMPoint.h"

#include "base/IPMStream.h"

#include <ostream>

void PMPoint::ReadWrite(IPMStream* stream)
{
    fX.ReadWrite(stream);
    fY.ReadWrite(stream);
}

std::ostream& operator<<(std::ostream& os, const PMPoint& p)
{
    return os << '(' << p.X() << ", " << p.Y() << ')';
}
