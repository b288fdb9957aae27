/*
 * Marks where dragged rows would land by filling one bar placed relative to a target rectangle.
 * GetTargetRect works out that rectangle afresh for both the update region and the drawing, so the
 * mark follows the table's current layout. The bottom variant shares all of this and replaces only
 * BarRect, which Draw calls virtually.
 */
#include "TBMoveProductSprite.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

namespace {

constexpr double kMoveProductOpacity = 0.5;

}  // namespace

bool16 TBMoveProductSprite::GetTargetRect(PMRect& rect) const
{
    if (!fUITableController) return kFalse;
    InterfacePtr<IControlView> view(fUITableController, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableControllerAccess> access(fUITableController, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!view || !model) return kFalse;
    // A row the controller can place needs no more; what follows builds a slot where no row is.
    if (fUITableController->GetRowRect(fRow, &rect)) return kTrue;
    const int32 rows = model->GetNumberOfRows();
    if (rows > 0) {
        PMRect last;
        if (!fUITableController->GetRowRect(rows - 1, &last)) return kFalse;
        rect = last;
        // The slot has the last row's size, moved down by one cell height: a last row from 100 to
        // 120 with cells 20 high gives 120 to 140.
        rect.MoveRel(0, model->GetCellHeight());
        return kTrue;
    }
    // The rows' own rectangle without a row: the control's, as the rows are laid out.
    const PMRect frame = view->GetFrame();
    rect = view->GetContentToWindowTransform().Transform(PMRect(0, 0, frame.Right(), frame.Bottom()));
    // The top has to move first because the bottom is measured from it. With the control's top at
    // 0, a header of 24 and cells of 20, the slot runs from 24 to 44.
    rect.Top() = rect.Top() + model->GetHeaderHeight();
    rect.Bottom() = rect.Top() + model->GetCellHeight();
    rect.Right() = rect.Right() + 1;
    return kTrue;
}

PMRect TBMoveProductSprite::BarRect(const PMRect& target) const
{
    PMRect bar = target;
    // A target top of 100 gives a bar from 98 to 102, half of it over the row above.
    bar.Top() = target.Top() - 2;
    bar.Bottom() = bar.Top() + 4;
    return bar;
}

PMRect TBMoveProductBottomSprite::BarRect(const PMRect& target) const
{
    PMRect bar = target;
    bar.Left() = target.Left() + 4;
    bar.Right() = target.Right() - 10;
    // The bottom is set before the top, which is derived from it: a target bottom of 120 gives a
    // bar from 110 to 118.
    bar.Bottom() = target.Bottom() - 2;
    bar.Top() = bar.Bottom() - 8;
    return bar;
}

RectRegion* TBMoveProductSprite::QueryUpdateRegion() const
{
    PMRect target;
    // With no target there is nothing to repaint, yet the caller still gets a region object, a
    // default one.
    if (!GetTargetRect(target)) return new RectRegion();
    target.Top() = target.Top() - 1;
    return new RectRegion(target);
}

void TBMoveProductSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    PMRect target;
    if (!port || !GetTargetRect(target)) return;
    InterfacePtr<ITBUIInterfaceColors> colors(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    // A missing palette counts as a light interface, so the bar is then black.
    const double shade = colors && colors->IsDarkInterface() ? 1.0 : 0.0;
    const PMRect bar = BarRect(target);
    port->setopacity(kMoveProductOpacity);
    port->setrgbcolor(shade, shade, shade);
    port->fillrect(bar.Left(), bar.Top(), bar.Width(), bar.Height());
}
