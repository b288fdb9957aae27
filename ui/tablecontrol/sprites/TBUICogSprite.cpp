/*
 * Paints a seven-toothed wheel with a dark hub in the lower right corner of a control and answers
 * whether a point lies on that corner. The update region, the drawing and the hit test each work
 * the corner out afresh from the control's current size, so nothing has to be kept up to date when
 * the control is resized. Region and drawing use the control's bounding box, while the hit test
 * uses the frame's width and height.
 */
#include "TBUICogSprite.h"

#include "TBUIDrawing.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535897;
constexpr int32 kTeeth = 7;
constexpr double kOuterRadius = 8;
constexpr double kInnerRadius = 6;
constexpr double kHubRadius = 3;
// Side of the corner square that region, drawing and hit test share. The wheel's centre lies half
// of it, 10 units, from both edges, so the outer radius of 8 leaves 2 units free all round; a
// radius above 10 would paint outside the update region.
constexpr double kCorner = 20;

}  // namespace

TBUICogSprite::TBUICogSprite(IPMUnknown*, ITBTableController*, IControlView* control) : fControl(control)
{
}

RectRegion* TBUICogSprite::QueryUpdateRegion() const
{
    // Without a control the region is empty, not null. With a box whose right is 300 and bottom
    // 200 it runs from (280, 180) to (300, 200).
    if (!fControl) return new RectRegion();
    const PMRect box = fControl->GetBBox();
    return new RectRegion(PMRect(box.Right() - kCorner, box.Bottom() - kCorner, box.Right(), box.Bottom()));
}

void TBUICogSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    if (!port || !fControl) return;
    const PMRect box = fControl->GetBBox();
    // The same blending the image previews' round badges are drawn with; given back after,
    // so that what is painted next is painted as before.
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    // Passed in as the mode to set and used afterwards as the mode to go back to, so it must not
    // be changed in between.
    int32 previous = 2;
    if (mode) mode->ExchangeDrawingMode(previous);
    port->setopacity(0.2);

    const double cx = box.Right().GetValue() - kCorner / 2;
    const double cy = box.Bottom().GetValue() - kCorner / 2;
    // Half a tooth period: a tooth and the gap after it take two steps, so seven teeth need
    // fourteen.
    const double step = 2 * kPi / (2 * kTeeth);
    // A quarter step. The first tooth's flat top runs from 0.25 to 0.75 of a step, and its gap's
    // floor, by the 0.175 below, from 1.175 to 1.825; the differences between them make the flanks
    // slope.
    const double outerHalf = step * 50 * 0.005;
    const double innerHalf = step * 35 * 0.005;
    auto at = [&](double radius, double angle) {
        return std::pair{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    };
    auto lineTo = [&](double radius, double angle) {
        const auto [x, y] = at(radius, angle);
        port->lineto(x, y);
    };
    port->setrgbcolor(1, 1, 1);
    port->newpath();
    const auto [startX, startY] = at(kOuterRadius, outerHalf);
    port->moveto(startX, startY);
    // Counted, not summed: fourteen added steps may land a hair past a full turn.
    for (int32 pass = 1; pass <= 2 * kTeeth; ++pass) {
        const double a = pass * step;
        if (pass % 2 == 1) {
            lineTo(kOuterRadius, a - outerHalf);
            lineTo(kInnerRadius, a + innerHalf);
        } else {
            lineTo(kInnerRadius, a - innerHalf);
            lineTo(kOuterRadius, a + outerHalf);
        }
    }
    port->fill();

    port->setrgbcolor(0, 0, 0);
    TBUIDrawing::Disc(port, cx, cy, kHubRadius);
    port->fill();

    if (mode) mode->SetDrawingMode(previous);
}

bool16 TBUICogSprite::HitTest(int32 x, int32 y) const
{
    if (!fControl) return kFalse;
    const PMRect frame = fControl->GetFrame();
    const double width = frame.Width().GetValue();
    const double height = frame.Height().GetValue();
    // The point counts from the control's own corner, so sizes are compared and no box offset is
    // added. In a control of 300 by 200, x from 280 to 300 and y from 180 to 200 hit.
    return x >= width - kCorner && x <= width && y >= height - kCorner && y <= height ? kTrue : kFalse;
}
