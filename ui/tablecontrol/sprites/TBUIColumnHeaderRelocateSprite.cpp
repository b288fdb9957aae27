/*
 * Draws a thick mark and a thin guide line, both taken from the two points the drag last set. The
 * mark's point decides whether anything is painted, and it also pulls the guide line to itself
 * when the pointer comes near. The update region is empty, so the sprite relies on its
 * surroundings for repainting.
 */
#include "TBUIColumnHeaderRelocateSprite.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

namespace {

constexpr double kDividerOpacity = 0.66;

}  // namespace

double TBUIColumnHeaderRelocateSprite::GuideX() const
{
    const double pointer = ToDouble(fPosition.X());
    const double mark = ToDouble(fMark.X());
    // Only the horizontal distance counts, and the limit itself does not snap: with the mark at
    // 100, a pointer at 139 gives 100 and one at 140 gives 140.
    return std::fabs(pointer - mark) < kSnapDistance ? mark : pointer;
}

RectRegion* TBUIColumnHeaderRelocateSprite::QueryUpdateRegion() const
{
    return new RectRegion();
}

void TBUIColumnHeaderRelocateSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    // One coordinate of -1 is enough to hide the mark, and the guide line goes with it. All the
    // early returns come before gsave, so the graphics state stays balanced.
    if (!port || fMark.X() == -1 || fMark.Y() == -1) return;
    InterfacePtr<ITBUIInterfaceColors> colors(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!colors) return;
    const double line = colors->IsDarkInterface() ? 1.0 : 0.0;
    port->gsave();
    port->setrgbcolor(line, line, line);
    port->setopacity(kDividerOpacity);
    port->setlinewidth(5);
    port->newpath();
    port->moveto(fMark.X(), fMark.Y());
    port->lineto(fMark.X(), fMark.Y() + 19);
    port->stroke();
    // The guide line needs the table for its top and length; the mark is drawn without one.
    if (fTableController) {
        const double x = GuideX();
        const double top = fTableController->GetHeaderHeight();
        port->setopacity(kDividerOpacity);
        port->setlinewidth(1);
        port->newpath();
        port->moveto(x, top);
        port->lineto(x, top + fTableController->GetTableHeight());
        port->stroke();
    }
    port->grestore();
}
