// The rows of the table control view: each existing row from the top row down drawn by the
// row renderer, the rows below the data as an empty grid with the row header strip and the
// frozen columns, and the load-failed state of a data source panel whose data cannot be used.

#include "ITBDSVFieldViewList.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "TBID.h"
#include "TBPanelImagePreviewSize.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUIID.h"
#include "TBUITableControlView.h"
#include "TBUITableController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>
#include <cmath>

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

}  // namespace

// The clip set here cuts off what the first and last rows draw outside the inner rectangle, so
// rows are drawn whole even when they only partly show. The gsave and grestore pair keeps that
// clip from reaching later drawing.
void TBUITableControlView::DrawRows(const Paint& paint) const
{
    ITBTableController* model = paint.fModel;
    if (!model || !paint.fRenderer) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& b = paint.fBox;
    port->gsave();
    ClipTo(port, GetInnerRect(model, b));
    PMReal y = b.Top() + fHeaderHeight;
    int32 index = fViewTopRow;

    // A record panel row that shows a later slice of an image starts the image above it.
    if (GetClass(this) == kTBUIImageSliceTableWidgetBoss && fViewTopRow > 0) {
        // Rounds up to whole steps of 16: a preview size of 96 gives 6 rows, 100 gives 7.
        const int32 lookBack = (GetPanelImagePreviewSize() + 15) / 16;
        TBTableRow* top = model->GetRow(fViewTopRow);
        if (top && top->IsImageRowSlice() && top->GetImageSlice() > 0) {
            // Index and y must move back together: 7 rows earlier also starts 7 cell heights
            // higher, so the row at fViewTopRow still lands right under the header.
            index -= lookBack;
            y -= fCellHeight * lookBack;
        }
    }
    PMRect rect(Whole(b.Left()), 0, Whole(b.Right()), 0);
    for (; y < b.Bottom(); ++index, y += fCellHeight) {
        // Both edges come from the unrounded y, so one row's bottom equals the next row's top and
        // a fractional cell height neither opens gaps nor adds up rounding errors.
        rect.Top() = Whole(y);
        rect.Bottom() = Whole(y + fCellHeight);
        if (TBTableRow* row = model->GetRow(index)) {
            paint.fRenderer->DrawRow(row, model, paint.fFirstColumn, paint.fColumnOffset, index, &rect, port,
                                     paint.fContext, paint.fUpdate);
        } else {
            DrawEmptyRow(paint, y);
        }
        // A row height of 0 would never reach the bottom.
        if (fCellHeight <= PMReal(0)) break;
    }
    port->grestore();
}

// Paints in layers: the scrolling cells first, then the row header strip and the frozen columns
// over them, so that parts of cells reaching under those are covered.
void TBUITableControlView::DrawEmptyRow(const Paint& paint, const PMReal& y) const
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!palette) return;
    ITBTableController* model = paint.fModel;
    IGraphicsPort* port = paint.fPort;
    const PMRect& b = paint.fBox;
    // Only the presence of this interface on the view counts; nothing is called on it. Such a view
    // gets a plain ground without grid lines.
    if (InterfacePtr<IPMUnknown> plain(this, IID_ITBUIPLAINEMPTYROWS); plain) {
        SetColour(port, palette->GetColor(0));
        port->fillrect(b.Left(), y + fOnePixel, b.Width(), Whole(fCellHeight));
        return;
    }
    const int32 yi = Whole(y);
    const int32 ci = Whole(fCellHeight);
    const int32 right = Whole(b.Right());
    const int32 rowHeader = model->GetLeftOffset();
    port->setlinewidth(1);
    // The column count is not checked here: the loop ends at the right edge or at the first column
    // of width 0. A negative column offset starts the first column partly outside: left 0, offset
    // -30 and a row header of 20 give x = -10.
    for (int32 column = paint.fFirstColumn, x = Whole(b.Left() + paint.fColumnOffset) + rowHeader; x < right;
         ++column) {
        int32 w = model->GetColumnWidth(column);
        const bool stretched = w == 0;
        // A width of 0 means the rest of the row: with right at 500 and x at 380 the column
        // becomes 120 wide and is the last one.
        if (stretched) w = right - x;
        SetColour(port, palette->GetColor(model->GetColumnEnabled(column) == 1 ? 0 : 4));
        port->fillrect(x + fOnePixel, yi + fOnePixel, w - fOnePixel, ci - fOnePixel);
        SetColour(port, palette->GetColor(2));
        port->newpath();
        // One path for the right and bottom edges; the left and top lines are those of the
        // neighbouring cells, which the inset fill above leaves visible.
        port->moveto(x + w, yi + fOnePixel);
        port->lineto(x + w, yi + ci);
        port->lineto(x, yi + ci);
        port->stroke();
        x += w;
        if (stretched) break;
    }
    if (rowHeader <= 0) return;
    const int32 left = Whole(b.Left());
    SetColour(port, palette->GetColor(0));
    port->fillrect(left, yi + fOnePixel, rowHeader, ci - fOnePixel);
    SetColour(port, palette->GetColor(3));
    Line(port, left + rowHeader, yi, left + rowHeader, yi + fCellHeight);
    SetColour(port, palette->GetColor(2));
    Line(port, left, yi + fCellHeight, left + rowHeader, yi + fCellHeight);
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    const int32 headerColumns = views ? views->GetHeaderCount() : 0;
    const int32 frozen = GetHeaderColumnsWidth(model);
    if (headerColumns <= 0 || frozen <= 0) return;
    int32 x2 = left + rowHeader;
    SetColour(port, palette->GetColor(3));
    Line(port, x2, yi, x2, yi + fCellHeight);
    // Frozen columns are counted from column 0 and placed without the column offset, so they stay
    // put while the other columns scroll.
    for (int32 i = 0; i < headerColumns && i < model->GetNumberOfColumns(); ++i) {
        const int32 w = model->GetColumnWidth(i);
        SetColour(port, palette->GetColor(model->GetColumnEnabled(i) == 0 ? 4 : 10));
        port->fillrect(x2 + fOnePixel, yi + fOnePixel, w - 1, ci - 1);
        SetColour(port, palette->GetColor(2));
        Line(port, x2 + w, yi, x2 + w, yi + fCellHeight);
        x2 += w;
    }
    Line(port, left + rowHeader + frozen, yi, left + rowHeader + frozen, yi + fCellHeight);
}

void TBUITableControlView::DrawLoadFailed(const Paint& paint) const
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!palette || !fonts) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& b = paint.fBox;
    port->gsave();
    // About one check per 40 units, and at least one so that a tiny panel still gets a valid grid:
    // 480 by 200 gives 12 columns and 5 rows.
    const int32 columns = std::max<int32>(1, Whole(b.Width() / 40));
    const int32 rows = std::max<int32>(1, Whole(b.Height() / 40));
    SetColour(port, palette->GetColor(0));
    port->fillrect(b.Left(), b.Top(), b.Width(), b.Height());
    // Set after the ground fill, so that the ground is not thinned and only what follows is drawn
    // at this opacity.
    port->setopacity(0.1);
    port->setrgbcolor(0, 0, 0);
    // The clip has to come before the translate: the box is in the coordinates from before the
    // move, and afterwards it would be shifted by its own origin.
    ClipTo(port, b);
    // FillChecks is given a size but no position, so the origin moves to the corner of the box.
    port->translate(b.Left(), b.Top());
    TBUIDrawing::FillChecks(port, static_cast<float>(b.Width().GetValue()), static_cast<float>(b.Height().GetValue()),
                            columns, rows);
    PMString message("0x53500kTBDataSourceLoadFailed");
    // Translate needs the key as it stands; switching translation off afterwards keeps the
    // finished text from being looked up again.
    message.Translate();
    message.SetTranslatable(kFalse);
    StringUtils::PMEllipsizeString(paint.fContext, b.Width() - 10, message, fonts->GetFont());
    StringUtils::PMDrawString(paint.fContext, PMPoint(5, 10), message, fonts->GetFont(), palette->GetTextColorID());
    port->grestore();
}
