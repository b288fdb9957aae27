/*
 * Paints one row of the levels list: background, text, order icon and the line joining a level to
 * the one above. Positions come from the row rectangle, the level index and the first row in view.
 * Nothing is kept between calls, so rows may be drawn in any order.
 */
#include "TBUIGroupOptionsRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIDrawing.h"
#include "TBUIGroupOptionsRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIGroupOptionsRowRenderer, kTBUIGroupOptionsRowRendererImpl)

namespace {

constexpr int32 kGroupRowAscendingIcon = 20134;
constexpr int32 kGroupRowDescendingIcon = 20136;
constexpr int32 kGroupRowStep = 18;

}  // namespace

void TBUIGroupOptionsRowRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32, int32, int32,
                                          PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                          const RectRegion*)
{
    auto* level = static_cast<TBUIGroupOptionsRow*>(row);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!level || !rowRect || !port || !palette || !fonts) return;
    const bool selected = level->IsSelected() != 0;
    const InterfaceFontInfo& font = selected ? fonts->GetHeaderFont() : fonts->GetFont();
    const PMRect& r = *rowRect;
    const int32 left = TBUIDrawing::Whole(r.Left());
    const int32 top = TBUIDrawing::Whole(r.Top());
    const int32 width = TBUIDrawing::Whole(r.Width());
    const int32 height = TBUIDrawing::Whole(r.Height());

    // An empty row keeps the plain background even when selected, as it stands for no level.
    TBUIDrawing::SetColour(port, palette->GetColor(selected && !level->GetField().IsEmpty() ? 13 : 0));
    port->fillrect(left + 1, top + 1, width - 1, height);

    // Scrolled, the first level in view moves to the left edge and the staircase goes on
    // from there.
    int32 indent = level->GetLevelIndex();
    const int32 topRow = model ? model->GetViewTopRow() : 0;
    // The level with index topRow - 1 lands at indent 0. With topRow 3, level 4 gets 4 - 2 = 2,
    // and its text starts at left + 20 + 36 + 4 = left + 60. The max keeps earlier levels from a
    // negative indent.
    if (topRow >= 2) indent = std::max(0, indent - (topRow - 1));
    const int32 x = left + 20 + kGroupRowStep * indent + 4;
    const int32 y = top + height - 6;

    PMString text = level->GetField();
    // A field City with the match value Paris reads City(Paris), and the line along the bottom
    // edge sets the locked levels apart.
    if (level->IsLocked()) {
        text.Append("(");
        text.Append(level->GetLevelCriteria().fMatchValue);
        text.Append(")");
        TBUIDrawing::SetColour(port, palette->GetColor(3));
        port->setlinewidth(1);
        TBUIDrawing::Line(port, left + 1, top + height, left + width, top + height);
    }
    if (!text.IsEmpty()) {
        text = TBUIUntranslated(text);
        StringUtils::PMDrawString(context, PMPoint(x, y), text, font, selected ? 17 : 55);
        const int32 w = TBUIDrawing::Whole(StringUtils::PMMeasureString(context, text, font).X());
        PNGIcon icon;
        icon.LoadIcon(kTBUIPluginID,
                      RsrcID(level->GetAscending() ? kGroupRowAscendingIcon : kGroupRowDescendingIcon));
        // The icon takes a 16 by 16 box right after the text. In a row 20 high, y is top + 14 and
        // the box runs from top + 2 to top + 18.
        if (context) icon.Draw(context->GetViewPort(), PMRect(x + w, y - 12, x + w + 16, y + 4));
    }
    // The level index is tested, not the indent, so a level scrolled to the left edge still shows
    // its join to the one above.
    if (level->GetLevelIndex() > 0) {
        TBUIDrawing::SetColour(port, palette->GetColor(3));
        port->setlinewidth(1);
        port->newpath();
        port->moveto(x - 3, y - 3);
        port->lineto(x - 10, y - 3);
        port->lineto(x - 10, y - 13);
        port->stroke();
    }
}
