/*
 * Paints one report row from its cells: background first, then the texts, then the grid lines in a
 * single stroke. DrawRow runs a horizontal position through the cells by their effective widths,
 * the same widths the tooltip uses to find a cell, so the two must change together. The colours
 * come from the plug-in's palette, except those of a selection.
 */
#include "TBReportRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUICustomReportRow.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBReportRowRenderer, kTBReportRowRendererImpl)

namespace {

// The tooltip divides by 20 and the dialog's observer sets the cell height to 20, so a change here
// must be made there too.
constexpr int32 kReportRowHeight = 20;
// The plug-in's palette: lines, heading background, background.
constexpr int32 kReportRowLineColour = 3;
constexpr int32 kReportRowHeadingColour = 10;
constexpr int32 kReportRowBackgroundColour = 0;
// The host's interface colours of a selection: its background and its text.
constexpr int32 kReportRowSelectionColour = 16;
constexpr int32 kReportRowSelectedTextColour = 17;

int32 ReportRowWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

void ReportRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

}  // namespace

void TBReportRowRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32, int32 columnOffset, int32,
                                  PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    auto* report = dynamic_cast<TBUICustomReportRow*>(row);
    InterfacePtr<ITBUIInterfaceColors> palette(this, IID_ITBUIINTERFACECOLORS);
    // The palette on the renderer's own boss comes first, the session's is the fallback.
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    InterfacePtr<IInterfaceColors> hostColours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    if (!report || !model || !rowRect || !port || !palette || !fonts) return;
    const PMRect& rect = *rowRect;
    const int32 x0 = ReportRowWhole(rect.Left() + columnOffset);
    const int32 top = ReportRowWhole(rect.Top());
    const bool selected = report->IsSelected() != 0;

    RealAGMColor background = palette->GetColor(kReportRowBackgroundColour);
    // Without the host's colours a selected row keeps the normal background.
    if (selected && hostColours) hostColours->GetRealAGMColor(kReportRowSelectionColour, background);
    // Placed after the selection so that a selected heading keeps its heading background; its text
    // still takes the selected colour.
    if (report->IsHeading()) background = palette->GetColor(kReportRowHeadingColour);
    ReportRowColour(port, background);
    // Starts one unit down and is 19 high, which leaves room for the line above.
    port->fillrect(x0, top + 1, model->GetColumnWidth(0), kReportRowHeight - 1);
    if (report->GetCellCount() < 2) port->fillrect(x0, top + 1, ReportRowWhole(rect.Right()), kReportRowHeight - 1);

    const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
    // For a row whose top is 100 the text's baseline is 114.
    const int32 baseline = ReportRowWhole(rect.Top() + kReportRowHeight - 6);
    const int32 textColour = selected ? kReportRowSelectedTextColour : palette->GetTextColorID();
    const bool whole = report->IsError() || report->GetCellCount() < 2;
    int32 x = x0;
    port->newpath();
    for (int32 i = 0; i < report->GetCellCount(); ++i) {
        const TBUICustomReportRow::Cell* cell = report->GetCell(i);
        const int32 width = cell->GetEffectiveWidth();
        PMString text(cell->GetText());
        text.SetTranslatable(kFalse);
        // The 5 taken off is the text's left inset: a cell of 150 leaves 145 for its text.
        if (!whole) StringUtils::PMEllipsizeString(context, width - 5, text, font);
        if (!text.IsEmpty()) StringUtils::PMDrawString(context, PMPoint(x + 5, baseline), text, font, textColour);
        // A separator stands at the left edge of its cell, so the first cell has none. The lines
        // collect in the path until the stroke after the loop.
        if (i > 0) {
            port->moveto(x, rect.Top());
            port->lineto(x, rect.Top() + kReportRowHeight);
        }
        x += width;
    }
    port->moveto(rect.Left(), rect.Top() + kReportRowHeight);
    port->lineto(rect.Right(), rect.Top() + kReportRowHeight);
    ReportRowColour(port, palette->GetColor(kReportRowLineColour));
    port->setlinewidth(1);
    port->stroke();
}
