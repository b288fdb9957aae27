#pragma once
// Small drawing helpers of the table control's code: whole pixels, palette colours and the
// shapes more than one of its parts draws.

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

// The path of a circle of radius r round (cx, cy), ready to fill or stroke.
inline void Disc(IGraphicsPort* port, const PMReal& cx, const PMReal& cy, const PMReal& r)
{
    port->newpath();
    port->moveto(cx - r, cy);
    port->quadto(cx - r, cy - r, cx, cy - r);
    port->quadto(cx + r, cy - r, cx + r, cy);
    port->quadto(cx + r, cy + r, cx, cy + r);
    port->quadto(cx - r, cy + r, cx - r, cy);
}

// A checker of columns x rows squares, each half filled, over (0, 0) to (width, height) of
// the port as it stands; the caller sets the colour, opacity and place.
inline void FillChecks(IGraphicsPort* port, float width, float height, int32 columns, int32 rows)
{
    const float cellW = width / static_cast<float>(columns);
    const float cellH = height / static_cast<float>(rows);
    auto round = [](float value) { return std::floor(value + 0.5f); };
    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < columns; ++c) {
            const float a = static_cast<float>(c) * cellW;
            const float b = static_cast<float>(r) * cellH;
            const float left = round(a);
            const float top = round(b);
            const float w = round(a + cellW / 2) - left;
            const float h = round(b + cellH / 2) - top;
            port->fillrect(left, top, w, h);
            port->fillrect(left + round(cellW / 2), top + round(cellH / 2), w, h);
        }
    }
}

}  // namespace TBUIDrawing
