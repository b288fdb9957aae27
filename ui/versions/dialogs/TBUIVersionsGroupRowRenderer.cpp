/*
 * Paints one table row cell by cell, from the first visible column to the right edge of the row.
 * Colours and fonts come from the session, while widths, enabled state and cell selection come
 * from the table's model. Each cell gets its fill, then its border, then its text, so later steps
 * lie on top of earlier ones.
 */
#include "TBUIVersionsGroupRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionGroupRow.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsGroupRowRenderer, kTBUIVersionsGroupRowRendererImpl)

namespace {

// The host's interface colour of disabled text.
constexpr int32 kGroupRowDisabledTextColour = 15;

int32 GroupRowWhole(const PMReal& value)
{
    // Cuts toward zero: 10.9 becomes 10 and -0.5 becomes 0.
    return static_cast<int32>(std::trunc(value.GetValue()));
}

void GroupRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

const WideString* GroupRowColumnText(const TBUIVersionGroupRow* row, int32 column)
{
    // The pointers refer to the row's own strings and last no longer than they do. A column past
    // the third yields null, and its cell is drawn without text.
    switch (column) {
        case 0:
            return &row->GetFieldName();
        case 1:
            return &row->GetValue();
        case 2:
            return &row->GetVersionName();
        default:
            return nullptr;
    }
}

}  // namespace

void TBUIVersionsGroupRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController* model, int32 firstColumn,
                                           int32 columnOffset, int32, PMRect* rowRect, IGraphicsPort* port,
                                           IGraphicsContext* context, const RectRegion* updateRegion)
{
    auto* row = dynamic_cast<TBUIVersionGroupRow*>(tableRow);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    // Must stay ahead of gsave: after it no path returns early, so the port's state is restored by
    // grestore.
    if (!row || !model || !rowRect || !port || !palette || !fonts) return;
    const RealAGMColor background = palette->GetColor(row->IsSelected() ? 1 : 0);
    const RealAGMColor disabled = palette->GetColor(4);
    const RealAGMColor selectedCell = palette->GetColor(13);
    const RealAGMColor line = palette->GetColor(2);

    port->gsave();
    const int32 x0 = GroupRowWhole(rowRect->Left() + columnOffset);
    const int32 top = GroupRowWhole(rowRect->Top());
    const int32 h = GroupRowWhole(rowRect->Height());
    GroupRowColour(port, background);
    port->rectpath(x0, top + 1, model->GetColumnWidth(0), 19);
    port->fill();

    bool shownSelected = false;
    int32 x = x0;
    // Columns of 100, 80 and 60 in a row from 0 to 300 start at 0, 100 and 180. Column 3 is then a
    // filler from 240, 60 wide, which brings x to 300 and ends the loop.
    for (int32 column = firstColumn < 0 ? 0 : firstColumn; x < rowRect->Right(); ++column) {
        int32 w = 0;
        bool enabled = true;
        if (column < model->GetNumberOfColumns()) {
            w = model->GetColumnWidth(column);
            enabled = model->GetColumnEnabled(column) != 0;
        } else {
            w = GroupRowWhole(rowRect->Right() - x);
        }
        // Also stops the filler when less than one unit remains: with the right edge at 300.5 and
        // x at 300 the width is cut to 0, and x would never advance.
        if (w <= 0) break;
        const PMRect cell(x, top, x + w, top + h);
        if (updateRegion && !updateRegion->Intersects(cell)) {
            // A skipped cell must still move x on, or the cells after it would land in its place.
            x += w;
            continue;
        }
        RealAGMColor fill = background;
        // Disabled is tested first, so a disabled cell does not get the selected fill.
        if (!enabled) {
            fill = disabled;
        } else if (model->IsSelected(row, column) == 1) {
            fill = selectedCell;
            shownSelected = true;
        }
        GroupRowColour(port, fill);
        // For a cell at x 100 and 80 wide the fill runs from 101 to 180, leaving the left and top
        // edges to the lines of the neighbouring cells.
        port->rectpath(x + 1, top + 1, w - 1, h - 1);
        port->fill();
        GroupRowColour(port, line);
        port->setlinewidth(1);
        port->newpath();
        port->moveto(x + w, top);
        port->lineto(x + w, top + h);
        port->lineto(x, top + h);
        port->stroke();
        if (const WideString* text = GroupRowColumnText(row, column); text && !text->empty()) {
            const PMString shown = TBUIUntranslated(PMString(*text));
            const int32 colour = !enabled       ? kGroupRowDisabledTextColour
                                 : shownSelected ? palette->GetHighlightedTextColorID()
                                                 : palette->GetTextColorID();
            // Text starts 4 in from the left and gets w - 9, so an 80 wide cell offers 71 and
            // keeps 5 free on the right.
            fonts->DrawString(context, PMPoint(x + 4, top + h - 6), shown, fonts->GetFont(), colour, w - 9);
        }
        x += w;
    }
    port->grestore();
}
