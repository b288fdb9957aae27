/*
 * Paints one row of the table in a fixed layout 20 units high: background, colour square, name and
 * a line along the bottom. DrawRow only unwraps the rectangle and hands over to DrawSelectionRow,
 * which takes the name, colour and tick from the row and its other colours from the palette and
 * the host. Graphics state is saved and restored around the drawing, so nothing leaks into the
 * next row.
 */
#include "TBUIVersionsSelectionTableRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUIID.h"
#include "TBUIVersionSelectionRow.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "drawing/IInterfaceFonts.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsSelectionTableRowRenderer, kTBUIVersionsSelectionTableRowRendererImpl)

namespace {

// The first two are indexes for the palette and the next two for the host's interface colours; the
// two sets are not interchangeable.
constexpr int32 kVersionsSelectionLine = 3;
constexpr int32 kVersionsSelectionBase = 0;
constexpr int32 kVersionsSelectionHostHighlight = 16;
constexpr int32 kVersionsSelectionHostHighlightText = 17;
constexpr int32 kVersionsSelectionFont = kInterfaceFontSmall;

void VersionsSelectionColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

}  // namespace

void TBUIVersionsSelectionTableRowRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32,
                                                    int32 columnOffset, int32, PMRect* rowRect, IGraphicsPort* port,
                                                    IGraphicsContext* context, const RectRegion*)
{
    if (rowRect) DrawSelectionRow(row, model, columnOffset, *rowRect, port, context);
}

void TBUIVersionsSelectionTableRowRenderer::DrawSelectionRow(TBTableRow* tableRow, ITBTableController* model,
                                                             int32 columnOffset, const PMRect& r, IGraphicsPort* port,
                                                             IGraphicsContext* context)
{
    auto* row = TBUIVersionSelectionRow::From(tableRow);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!row || !port || !model || !palette) return;
    InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    RealAGMColor ticked = palette->GetColor(kVersionsSelectionBase);
    // The ticked colour starts as the base colour, so without the host's colours a ticked row
    // keeps the plain background.
    if (host) host->GetRealAGMColor(kVersionsSelectionHostHighlight, ticked);
    // Saved only after the early return above, so every save meets its restore at the end.
    port->gsave();
    const double x = std::trunc(ToDouble(r.Left()) + columnOffset);
    const double y = std::trunc(ToDouble(r.Top()));
    const double w = model->GetColumnWidth(0);
    const bool selected = row->IsSelected() != 0;
    VersionsSelectionColour(port, selected ? ticked : palette->GetColor(kVersionsSelectionBase));
    // For a row whose top is 40 the fill covers 41 to 60, the square 44 to 54, and the line lies
    // at 60.
    port->fillrect(x, y + 1, w, 19);
    VersionsSelectionColour(port, row->GetColour());
    port->setopacity(0.7);
    port->fillrect(r.Left() + 5, r.Top() + 4, 10, 10);
    // Full opacity must be back before the name and the line are drawn, or they would be
    // translucent too.
    port->setopacity(1);
    PMString name(row->GetName());
    // The name is data, not a string key, so it must not be looked up for translation.
    name.SetTranslatable(kFalse);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (context && fonts && !name.IsEmpty()) {
        const InterfaceFontInfo& font = fonts->GetFontInfo(kVersionsSelectionFont);
        // Shortening alters the string it is given, which here is the local copy.
        StringUtils::PMEllipsizeString(context, 1000, name, font);
        StringUtils::PMDrawString(context, PMPoint(x + 20, std::trunc(ToDouble(r.Top()) + 14)), name, font,
                                  selected ? kVersionsSelectionHostHighlightText : palette->GetTextColorID());
    }
    VersionsSelectionColour(port, palette->GetColor(kVersionsSelectionLine));
    port->setlinewidth(1);
    port->newpath();
    port->moveto(r.Left(), r.Top() + 20);
    port->lineto(r.Left() + w, r.Top() + 20);
    port->stroke();
    port->grestore();
}
