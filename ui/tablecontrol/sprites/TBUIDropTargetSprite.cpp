/*
 * Shows the target of a drop either as one darkened row or as a frame round the whole control.
 * Both sprites ask the controller for its view and the current geometry at each call and keep no
 * rectangle, so they follow scrolling and resizing. When that geometry cannot be had, the region
 * is empty and nothing is painted.
 */
#include "TBUIDropTargetSprite.h"

#include "ITBUITableController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

namespace {

constexpr double kDropTargetOpacity = 0.5;
constexpr double kDropTargetOutlineWidth = 3.0;

}  // namespace

RectRegion* TBUIDropTargetSprite::QueryUpdateRegion() const
{
    InterfacePtr<IControlView> view(fUITableController, IID_ICONTROLVIEW);
    PMRect rect;
    // Draw makes the same query, so region and painting agree on whether the row is in view and
    // where.
    if (!view || !fUITableController->GetRowRect(fRow, &rect)) return new RectRegion();
    return new RectRegion(rect);
}

void TBUIDropTargetSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    InterfacePtr<IControlView> view(fUITableController, IID_ICONTROLVIEW);
    PMRect rect;
    if (!port || !view || !fUITableController->GetRowRect(fRow, &rect)) return;
    port->setopacity(kDropTargetOpacity);
    port->setrgbcolor(0, 0, 0);
    port->fillrect(rect.Left(), rect.Top(), rect.Width(), rect.Height());
}

RectRegion* TBUIDropTargetSprite2::QueryUpdateRegion() const
{
    InterfacePtr<IControlView> view(fUITableController, IID_ICONTROLVIEW);
    return view ? new RectRegion(view->GetBBox()) : new RectRegion();
}

void TBUIDropTargetSprite2::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    InterfacePtr<IControlView> view(fUITableController, IID_ICONTROLVIEW);
    if (!port || !view) return;
    PMRect box = view->GetBBox();
    // A stroke lies half on each side of its path. In a box 200 wide the path runs from 1.5 to
    // 198.5 and the line covers 0 to 3 and 197 to 200, so nothing falls outside the update region.
    const double inset = kDropTargetOutlineWidth / 2;
    box.Inset(inset, inset);
    port->setopacity(kDropTargetOpacity);
    port->setlinewidth(kDropTargetOutlineWidth);
    port->setrgbcolor(0, 0, 0);
    port->newpath();
    port->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
    port->stroke();
}
