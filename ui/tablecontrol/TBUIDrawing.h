#pragma once
// Small drawing helpers of the table control's code: whole pixels and palette colours.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"

#include <cmath>

namespace TBUIDrawing {

// The integer part, as the control's geometry counts.
inline int32 Whole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

inline void SetColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

inline void Line(IGraphicsPort* port, const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2)
{
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

}  // namespace TBUIDrawing
