/*
 * Draws a translucent copy of a column header at the pointer and, once the move is given up, lets
 * it run back towards the mark. While steps remain, the mark's point is the target of the glide
 * and is not painted. Draw itself moves the ghost and uses up a step, so the update region works
 * out the same next position beforehand without storing it. The region must therefore be asked for
 * before the drawing it is meant for.
 */
#include "TBUIColumnHeaderSprite.h"

#include "ITBDSVFieldView.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

namespace {

constexpr int32 kGhostFillEntry = 10;
constexpr double kGhostOpacity = 0.8;
constexpr double kGhostMarkOpacity = 0.66;

// Cuts towards zero, so 7.9 becomes 7 and -3.7 becomes -3; the units added round the region's
// rectangles take up the lost fraction.
int32 GhostTruncated(const PMReal& value)
{
    return static_cast<int32>(std::trunc(ToDouble(value)));
}

}  // namespace

TBUIColumnHeaderSprite::TBUIColumnHeaderSprite(ITBTableController*, ITBDSVFieldView* fieldView)
    : fFieldView(fieldView)
{
    // Paired with the Release in the destructor; both test for null, so a sprite without a field
    // view is allowed and has width 0.
    if (fFieldView) fFieldView->AddRef();
}

TBUIColumnHeaderSprite::~TBUIColumnHeaderSprite()
{
    if (fFieldView) fFieldView->Release();
}

bool TBUIColumnHeaderSprite::HasMark() const
{
    // One coordinate of -1 is enough to count as no mark.
    return fMark.X() != -1 && fMark.Y() != -1;
}

int32 TBUIColumnHeaderSprite::Width() const
{
    return fFieldView ? fFieldView->GetWidth() : 0;
}

RectRegion* TBUIColumnHeaderSprite::QueryUpdateRegion() const
{
    auto* region = new RectRegion();
    const int32 width = Width();
    PMPoint at = fPosition;
    int32 above = 10;
    if (fSnapBackSteps >= 1) {
        // Must stay the same formula as in Draw, or the ghost is painted outside the region. With
        // the mark at x 100 and the ghost at 200, the next three drawings stand at 150, 125 and
        // 112.5.
        at = PMPoint(fMark.X() + (fPosition.X() - fMark.X()) / 2, fMark.Y() + (fPosition.Y() - fMark.Y()) / 2);
        above = 0;
    }
    // A resting ghost at (50, 100) of width 80 gives 50 to 131 across and 90 to 123 down; in a
    // glide the 10 units above are left out.
    region->Union(PMRect(GhostTruncated(at.X()), GhostTruncated(at.Y() - above), GhostTruncated(at.X()) + width + 1,
                         GhostTruncated(at.Y()) + kCellHeight + 3));
    // The mark's line is 5 wide, 2.5 to each side of its x, so 3 units each way cover it. It is
    // included during a glide too, although Draw leaves it out then.
    if (HasMark())
        region->Union(PMRect(GhostTruncated(fMark.X() - 3), GhostTruncated(fMark.Y()), GhostTruncated(fMark.X()) + 3,
                             GhostTruncated(fMark.Y()) + kCellHeight));
    return region;
}

void TBUIColumnHeaderSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    InterfacePtr<ITBUIInterfaceColors> colors(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    // Returns before the position is halved, so a drawing that cannot paint uses up no step of the
    // glide.
    if (!port || !colors) return;
    const RealAGMColor fill = colors->GetColor(kGhostFillEntry);
    const bool dark = colors->IsDarkInterface();
    const int32 textColor = dark ? 0 : 12;
    const double line = dark ? 1.0 : 0.0;
    // Read once, before the step is taken below, so that the last frame of the glide still counts
    // as gliding and shows no mark.
    const bool gliding = fSnapBackSteps >= 1;
    if (gliding)
        fPosition = PMPoint(fMark.X() + (fPosition.X() - fMark.X()) / 2, fMark.Y() + (fPosition.Y() - fMark.Y()) / 2);
    const int32 width = Width();

    port->gsave();
    port->setrgbcolor(fill.red, fill.green, fill.blue);
    port->setopacity(kGhostOpacity);
    port->newpath();
    port->rectpath(fPosition.X(), fPosition.Y(), width, kCellHeight);
    port->fill();
    port->setrgbcolor(line, line, line);
    port->newpath();
    port->rectpath(fPosition.X(), fPosition.Y(), width, kCellHeight);
    port->stroke();
    // The glide ends by count, not on arrival: an offset of 80 is still 10 after three steps.
    if (gliding) --fSnapBackSteps;

    if (fFieldView && fonts && context) {
        // A copy, since the shortening changes the string. The text starts 4 units in, hence the
        // width less 4.
        PMString name = fFieldView->GetName();
        StringUtils::PMEllipsizeString(context, width - 4, name, fonts->GetHeaderFont(), nullptr, kTrue);
        StringUtils::PMDrawString(context, PMPoint(fPosition.X() + 4, fPosition.Y() + 14), name, fonts->GetHeaderFont(),
                                  textColor);
    }
    if (!gliding && HasMark()) {
        port->setopacity(kGhostMarkOpacity);
        port->setrgbcolor(line, line, line);
        port->setlinewidth(5);
        port->newpath();
        port->moveto(fMark.X(), fMark.Y());
        port->lineto(fMark.X(), fMark.Y() + kCellHeight - 1);
        port->stroke();
    }
    port->grestore();
}
