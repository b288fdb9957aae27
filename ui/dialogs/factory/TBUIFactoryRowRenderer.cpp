/*
 * Paints one list row in a fixed order: the band, the name, then the line below. Band and line
 * need just the row, its rectangle and the port; the name also needs a TBUIFactoryRow that has one
 * and both font interfaces, and is left out otherwise.
 */
#include "TBUIFactoryRowRenderer.h"

#include "ITBUIInterfaceFonts.h"
#include "TBUIDrawing.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIFactoryRowRenderer, kTBUIFactoryRowRendererImpl)

void TBUIFactoryRowRenderer::DrawRow(TBTableRow* row, ITBTableController*, int32, int32, int32, PMRect* rowRect,
                                     IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    if (!row || !rowRect || !port) return;
    const bool selected = row->IsSelected() != 0;
    InterfacePtr<ITBUIInterfaceFonts> ours(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<IInterfaceFonts> host(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    const PMReal x = rowRect->Left();
    const PMReal y = rowRect->Top();
    const PMReal width = rowRect->Width();
    const PMReal height = rowRect->Height();
    if (selected)
        port->setrgbcolor(0.5, 0.5, 0.7);
    else
        port->setrgbcolor(0.8666, 0.8666, 0.8666);
    // The band reaches one unit past y + height: for a row at 20 with height 18 it covers 21 to
    // 39. The white line at 38 therefore has to be drawn after it.
    port->fillrect(x + 1, y + 1, width - 1, height);
    auto* factory = dynamic_cast<TBUIFactoryRow*>(row);
    if (factory && factory->HasName() && ours && host) {
        // The selected row's font is the bold one of the host's small interface fonts.
        const InterfaceFontInfo& font = selected ? host->GetFontInfo(kInterfaceFontSmallBold) : ours->GetFont();
        PMString name = TBUIUntranslated(factory->GetName());
        // A copy is shortened, so the row keeps its full name. The limit is a fixed 140, whatever
        // the row's width.
        StringUtils::PMEllipsizeString(context, 140, name, font);
        StringUtils::PMDrawString(context, PMPoint(x + 5, y + 15), name, font, 12);
    }
    port->setrgbcolor(1, 1, 1);
    port->setlinewidth(1);
    TBUIDrawing::Line(port, x, y + height, x + width, y + height);
}
