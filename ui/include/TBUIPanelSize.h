#pragma once
// A panel view's size kept between its least and largest sizes, as the panel views answer
// ConstrainDimensions. PMReal compares within its tolerance, so a size less than 1e-8 beyond
// a bound is left as it is.

#include "base/PMPoint.h"
#include "base/PMReal.h"

namespace TBUIPanelSize {

inline PMReal Clamp(PMReal value, PMReal least, PMReal most)
{
    if (value < least) return least;
    if (most < value) return most;
    return value;
}

inline PMPoint Clamp(const PMPoint& size, const PMPoint& least, const PMPoint& most)
{
    return PMPoint(Clamp(size.X(), least.X(), most.X()), Clamp(size.Y(), least.Y(), most.Y()));
}

}  // namespace TBUIPanelSize
