/*
 * Paints a record row from left to right, moving x on by each cell's width until it reaches the
 * row's right edge. Widths, enabled state and selection come from the table controller, the
 * content from the row's record. Past the last column one blank cell takes whatever width is left.
 * Text is shortened by FitCellText before it is drawn.
 */
#include "TBUIRecordRowCells.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUITableRenderer.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>
#include <limits>

namespace {

using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

InterfacePtr<ITBUIInterfaceColors> QueryPalette(const IPMUnknown* owner)
{
    InterfacePtr<ITBUIInterfaceColors> palette(owner, IID_ITBUIINTERFACECOLORS);
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette;
}

}  // namespace

namespace TBUIRecordRowCells {

void FitCellText(const PMReal& width, IGraphicsContext* context, PMString& text, const InterfaceFontInfo& font)
{
    TBUITableRenderer::EllipsizeToWidth(context, text, font, width);
}

void Draw(const IPMUnknown* paletteOwner, TBTableRow* row, ITBTableController* model, int32 firstColumn,
          int32 columnOffset, const PMRect& rowRect, IGraphicsPort* port, IGraphicsContext* context,
          const RectRegion* updateRegion)
{
    InterfacePtr<ITBUIInterfaceColors> palette = QueryPalette(paletteOwner);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!row || !model || !port || !palette || !fonts) return;
    const InterfaceFontInfo& font = fonts->GetFont();
    ITBRecord* record = row->GetRowRecord();
    const int32 height = Whole(rowRect.Height());
    const int32 top = Whole(rowRect.Top());
    const int32 right = Whole(rowRect.Right());
    const int32 columns = model->GetNumberOfColumns();

    int32 x = Whole(rowRect.Left() + columnOffset);
    // With columns of 60 and 80 in a row from 0 to 200, cells start at 0 and 60, and a blank one
    // fills 140 to 200.
    for (int32 column = firstColumn; rowRect.Right() > x; ++column) {
        ITBField* field = nullptr;
        int32 width = right - x;
        bool16 enabled = kTrue;
        if (record && column < columns) {
            // The record takes a 16-bit index, so a column above 32767 gets no field instead of a
            // wrapped index; its cell is still drawn, without text.
            field = column <= std::numeric_limits<int16>::max() ? record->GetFieldByIndex(static_cast<int16>(column))
                                                                : nullptr;
            width = model->GetColumnWidth(column);
            enabled = model->GetColumnEnabled(column);
        }
        // A column of no width has no cell.
        if (width <= 0 && column < columns) continue;
        const PMRect cell(x, top, x + width, top + height);
        // A cell outside the update region is skipped, but x must still move on below. No region
        // means every cell is painted.
        if (!updateRegion || updateRegion->Intersects(cell)) {
            // A cell of a disabled column is never shown as selected, whatever the controller
            // would answer.
            const bool16 selected = enabled && model->IsSelected(row, column) == 1;
            port->gsave();
            SetColour(port, palette->GetColor(!enabled ? 4 : selected ? 13 : 0));
            // The ground starts 1 in from the left and top, which spares the grid lines drawn
            // there by the cell before and the row above.
            port->fillrect(x + 1, top + 1, width - 1, height - 1);
            SetColour(port, palette->GetColor(2));
            port->setlinewidth(1);
            port->newpath();
            port->moveto(x + width, top);
            port->lineto(x + width, top + height);
            port->lineto(x, top + height);
            port->stroke();
            port->grestore();
            if (field) {
                PMString text(field->GetFormattedContent());
                if (!text.IsEmpty()) {
                    text.SetTranslatable(kFalse);
                    // The text starts 4 in and keeps 5 free on the right: a cell 60 wide leaves 51
                    // for it.
                    FitCellText(width - 9, context, text, font);
                    const int32 colour = !enabled   ? 15
                                         : selected ? palette->GetHighlightedTextColorID()
                                                    : palette->GetTextColorID();
                    StringUtils::PMDrawString(context, PMPoint(x + 4, top + height - 6), text, font, colour);
                }
            }
        }
        x += width;
    }
}

}  // namespace TBUIRecordRowCells
