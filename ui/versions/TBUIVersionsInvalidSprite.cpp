#include "TBUIVersionsInvalidSprite.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"

PMRect TBUIVersionsInvalidSprite::Area() const
{
    InterfacePtr<IControlView> view(fTable, IID_ICONTROLVIEW);
    if (!view) return PMRect();
    const PMRect box = view->GetBBox();
    return PMRect(0, 0, box.Width(), box.Height());
}

RectRegion* TBUIVersionsInvalidSprite::QueryUpdateRegion() const
{
    return new RectRegion(Area());
}

void TBUIVersionsInvalidSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    InterfacePtr<IControlView> view(fTable, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!port || !view || !palette || !fonts) return;
    const PMRect frame = Area();
    port->gsave();
    port->rectpath(frame.Left(), frame.Top(), frame.Width(), frame.Height());
    port->clip();
    const RealAGMColor& ground = palette->GetColor(0);
    port->setrgbcolor(ground.red, ground.green, ground.blue);
    port->fillrect(frame.Left(), frame.Top(), frame.Width(), frame.Height());
    const RealAGMColor& line = palette->GetColor(3);
    port->setrgbcolor(line.red, line.green, line.blue);
    port->setlinewidth(1.0);
    port->rectpath(frame.Left(), frame.Top(), frame.Width(), frame.Height());
    port->stroke();
    if (fStatus != 0 && context) {
        PMString text(fMessage);
        text.SetTranslatable(kFalse);
        StringUtils::PMEllipsizeString(context, frame.Width() - 40, text, fonts->GetFont(), nullptr, kFalse);
        StringUtils::PMDrawString(context, PMPoint(frame.Left() + 15, frame.Top() + 20), text, fonts->GetFont(),
                                  palette->GetTextColorID());
    }
    port->grestore();
}
