/*
 * Paints one preview row per DrawRow call, from back to front. The whole row is first filled with
 * the line colour, then the cells from the first visible column are laid over it until the right
 * edge is reached, and the number cell is painted last at the fixed left edge. The grid is made of
 * filled rectangles, so the order of the fills decides which lines stay visible.
 */
#include "TBUIXSLTableRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "TBUIXSLTableRow.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIXSLTableRenderer, kTBUIXSLTableRendererImpl)

namespace {

constexpr int32 kXSLRenderInset = 4;
constexpr int32 kXSLRenderBaseline = 6;

void XSLRenderColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

// A cell's inside in `fill`, its left and right edges in colour 2.
void XSLRenderBox(IGraphicsPort* port, ITBUIInterfaceColors* palette, int32 left, int32 top, int32 width,
                  int32 height, int32 fill)
{
    // The fill starts one pixel in from the top, so the row's background shows through there as
    // the top line. With left 0 and width 100 the right edge lies at 100, the same pixel as the
    // left edge of the next cell.
    XSLRenderColour(port, palette->GetColor(fill));
    port->fillrect(left + 1, top + 1, width - 1, height - 1);
    XSLRenderColour(port, palette->GetColor(2));
    port->fillrect(left + width, top, 1, height);
    port->fillrect(left, top, 1, height);
}

void XSLRenderText(IGraphicsContext* context, const PMString& text, int32 left, int32 bottom, int32 room,
                   const InterfaceFontInfo& font, int32 colour)
{
    if (text.IsEmpty()) return;
    // Shortening changes the string, so it works on a copy and the row keeps its full text.
    PMString shown(text);
    StringUtils::PMEllipsizeString(context, room, shown, font);
    StringUtils::PMDrawString(context, PMPoint(left + kXSLRenderInset, bottom - kXSLRenderBaseline), shown, font,
                              colour);
}

}  // namespace

void TBUIXSLTableRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                   int32, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                   const RectRegion*)
{
    // A row of another class gives null and is not drawn.
    auto* xslRow = dynamic_cast<TBUIXSLTableRow*>(row);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!xslRow || !model || !rowRect || !port || !palette || !fonts) return;
    const int32 left = static_cast<int32>(std::trunc(ToDouble(rowRect->Left())));
    const int32 top = static_cast<int32>(std::trunc(ToDouble(rowRect->Top())));
    const int32 right = static_cast<int32>(std::trunc(ToDouble(rowRect->Right())));
    const int32 height = static_cast<int32>(std::trunc(ToDouble(rowRect->Height())));
    const int32 textColour = palette->GetTextColorID();
    XSLRenderColour(port, palette->GetColor(2));
    port->fillrect(left, top, right - left, height);
    int32 x = left + columnOffset;
    for (int32 column = firstColumn; column < model->GetNumberOfColumns() && x < right; ++column) {
        const int32 stored = model->GetColumnWidth(column);
        // A stored width of 0 is drawn as 1000, so x still moves on and the loop reaches the right
        // edge.
        const int32 width = stored == 0 ? 1000 : stored;
        XSLRenderBox(port, palette, x, top, width, height, 0);
        // The text starts 4 pixels in and gets the width less 13: a column of 100 leaves 87 before
        // the ellipsis.
        XSLRenderText(context, xslRow->GetCellText(column), x, top + height, width - 13, fonts->GetFont(), textColour);
        x += width;
    }
    // Drawn last, so the row number stays over what scrolled under it.
    const int32 numberWidth = model->GetColumnWidth(0);
    XSLRenderBox(port, palette, left, top, numberWidth, height, 10);
    if (xslRow->GetCellCount() > 0)
        XSLRenderText(context, xslRow->GetCellText(0), left, top + height, numberWidth - 8, fonts->GetHeaderFont(),
                      textColour);
    // The top visible row also paints the corner above the row numbers, over what scrolled into
    // the header there; 20 is the header height that BuildPreview sets.
    if (model->GetRow(model->GetViewTopRow()) == row) XSLRenderBox(port, palette, left, top - 20, numberWidth, 20, 10);
}
