#include "TBUIVersionsMoveSlotSprite.h"

#include "ITBTableController.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

namespace {

void MoveSlotHead(IGraphicsPort* port, const PMPoint& at, bool right)
{
    const PMReal back = right ? -4 : 4;
    port->setlinewidth(1);
    port->newpath();
    port->moveto(at.X(), at.Y());
    port->lineto(at.X() + back, at.Y() - 4);
    port->lineto(at.X() + back, at.Y() + 4);
    port->lineto(at.X(), at.Y());
    port->closepath();
    port->stroke();
}

}  // namespace

RectRegion* TBUIVersionsMoveSlotSprite::QueryUpdateRegion() const
{
    return new RectRegion();
}

void TBUIVersionsMoveSlotSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    if (!port || !fTable || (fStart.X() == fEnd.X() && fStart.Y() == fEnd.Y())) return;
    InterfacePtr<IControlView> view(fTable, IID_ICONTROLVIEW);
    if (!view) return;
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    const int32 previous = mode ? mode->GetDrawingMode() : 0;
    if (mode) mode->SetDrawingMode(2);
    port->gsave();
    const PMRect frame = view->GetFrame();
    port->newpath();
    port->rectpath(0, 0, frame.Width(), frame.Height());
    port->clip();
    port->setlinewidth(2);
    port->newpath();
    port->moveto(fStart.X(), fStart.Y());
    port->lineto(fEnd.X(), fEnd.Y());
    port->stroke();
    if (fHeadAtEnd) MoveSlotHead(port, fEnd, fEnd.X() > fStart.X());
    if (fHeadAtStart) MoveSlotHead(port, fStart, fStart.X() > fEnd.X());
    port->grestore();
    if (mode) mode->SetDrawingMode(previous);
}
