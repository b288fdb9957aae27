/*
 * Draws the rows of the options list in layers: background, kind badge, texts between column
 * lines, bottom line and, on a selected option, the move arrows. The title row takes the same path
 * but skips badge and arrows and has its texts translated. Drawing also writes to the row, storing
 * the width left over for the arrow column in its option. Port state such as opacity, line width
 * and drawing mode carries over from one step to the next, so each step sets or restores what the
 * following ones rely on.
 */
#include "TBUICleansingOptionsTableRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUICleansingOptionsRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsTableRowRenderer, kTBUICleansingOptionsTableRowRendererImpl)

namespace {

// Both are colour indices of the host: the first is looked up in its colour interface, the second
// is handed to the string drawing as a text colour.
constexpr int32 kCleansingRowSelectedBackground = 16;
constexpr int32 kCleansingRowSelectedText = 17;

int32 CleansingRowWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

void CleansingRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

// The badge circle from its left point through the top, right and bottom, each quarter a
// cubic curve that keeps within the circle's square.
void CleansingRowCircle(IGraphicsPort* port, const PMReal& cx, const PMReal& cy, const PMReal& r)
{
    // Equals 4/3 times (square root of 2 minus 1). For a radius of 7 the control points lie about
    // 3.87 from the points where the quarters meet.
    constexpr double k = 0.5522847498;  // a cubic's control distance for a quarter circle
    const PMReal c = r * k;
    port->newpath();
    port->moveto(cx - r, cy);
    port->curveto(cx - r, cy - c, cx - c, cy - r, cx, cy - r);
    port->curveto(cx + c, cy - r, cx + r, cy - c, cx + r, cy);
    port->curveto(cx + r, cy + c, cx + c, cy + r, cx, cy + r);
    port->curveto(cx - c, cy + r, cx - r, cy + c, cx - r, cy);
    port->closepath();
}

// The row's 1-based place among the table's rows; 0 when it is not among them.
int32 CleansingRowPosition(ITBTableController* model, const TBTableRow* row)
{
    for (int32 i = 0; const TBTableRow* other = model->GetRow(i); ++i)
        if (other == row) return i + 1;
    return 0;
}

}  // namespace

void TBUICleansingOptionsTableRowRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32, int32 columnOffset,
                                                   int32, PMRect* rowRect, IGraphicsPort* port,
                                                   IGraphicsContext* context, const RectRegion*)
{
    auto* cleansingRow = dynamic_cast<TBUICleansingOptionsRow*>(row);
    InterfacePtr<ITBUIInterfaceColors> palette(this, IID_ITBUIINTERFACECOLORS);
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (!cleansingRow || !model || !rowRect || !port || !palette || !fonts) return;
    const PMReal X = rowRect->Left();
    const PMReal Y = rowRect->Top();
    const int32 left = CleansingRowWhole(X + columnOffset);
    const int32 baseline = CleansingRowWhole(Y + 14);
    const int32 tableColumn = model->GetColumnWidth(0);
    const bool title = cleansingRow->GetRowKind() == TBUICleansingOptionsRow::kHeaderRowKind;
    const bool option = TBUICleansingOptionsRow::IsOptionRow(row);
    const bool selected = row->IsSelected() == 1;
    InterfacePtr<IDrawingMode> drawingMode(port, IID_IDRAWINGMODE);
    int32 mode = 1;
    // Used in pairs on one variable: the first call swaps the new mode in and keeps the former
    // one, the second swaps it back. The early return above comes before the first swap, so no
    // exit leaves the mode changed.
    if (drawingMode) drawingMode->ExchangeDrawingMode(mode);

    RealAGMColor background = palette->GetColor(0);
    if (title) {
        background = palette->GetColor(10);
    } else if (selected) {
        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        // Overwrites the plain background set above, which remains in use when the session has no
        // host colours.
        if (host) host->GetRealAGMColor(kCleansingRowSelectedBackground, background);
    }
    CleansingRowColour(port, background);
    port->fillrect(left, CleansingRowWhole(Y + 1), tableColumn, 19);

    TBUICleansingOption& entry = cleansingRow->GetOption();
    const int32 w1 = entry.GetColumnWidth(1);
    const int32 w2 = entry.GetColumnWidth(2);
    const int32 w3 = entry.GetColumnWidth(3);
    // The arrow column gets what the others leave: a table of 300 with columns of 30, 100 and 100
    // stores 70. It must happen before a press on the row is tested against the arrows.
    entry.SetColumnWidth(4, model->GetTableWidth() - (w1 + w2 + w3));

    PMString findWhat(entry.GetFindWhat());
    PMString changeTo(entry.GetChangeTo());
    // A title is no search text with a prefix to strip, so it is taken whole.
    PMString shownFind(title ? entry.GetFindWhat() : entry.GetFindWhatWithoutPrefix());
    if (title) {
        shownFind.Translate();
        changeTo.Translate();
    } else {
        // Keeps the user's own text from being looked up as a string key and replaced by a
        // translation.
        shownFind.SetTranslatable(kFalse);
        changeTo.SetTranslatable(kFalse);
    }
    const InterfaceFontInfo& textFont = fonts->GetFontInfo(kInterfaceFontSmall);
    const int32 textColour = selected && !title ? kCleansingRowSelectedText : palette->GetTextColorID();

    if (option) {
        int32 badgeMode = 2;
        if (drawingMode) drawingMode->ExchangeDrawingMode(badgeMode);
        // Applies to the disc, its outline and the letter alike, until it is put back to 1 after
        // the badge.
        port->setopacity(0.5);
        const TBUICleansingOptionKind kind = entry.GetKind();
        const char* label = kind == kRegexText ? "1" : kind == kRegex2Text ? "2" : "T";
        if (kind == kRegexText) {
            port->setrgbcolor(0, 0.5, 0);
        } else if (kind == kRegex2Text) {
            port->setrgbcolor(0, 0, 0.9);
        } else {
            port->setrgbcolor(0, 0, 0);
        }
        CleansingRowCircle(port, X + 13, Y + 10, 7);
        port->fill();
        // White on a dark interface, black on a light one.
        const PMReal outline = palette->IsDarkInterface() ? 1 : 0;
        port->setrgbcolor(outline, outline, outline);
        // Filling uses up the path, so the circle is built again for the outline.
        CleansingRowCircle(port, X + 13, Y + 10, 7);
        port->stroke();
        StringUtils::PMDrawString(context, PMPoint(X + 10, baseline), TBUIUntranslated(PMString(label)),
                                  fonts->GetFontInfo(kInterfaceFontSmallBold), 0);
        if (drawingMode) drawingMode->ExchangeDrawingMode(badgeMode);
        port->setopacity(1);
    }

    // The column lines go into one path, stroked with the bottom line at the end.
    CleansingRowColour(port, palette->GetColor(3));
    port->setlinewidth(1);
    // No other path may be started or painted between here and the stroke, or the column lines
    // gathered so far are lost.
    port->newpath();
    int32 x = left + w1;
    port->moveto(x, Y);
    port->lineto(x, Y + 20);
    if (!findWhat.IsEmpty()) {
        // Five less than the column, because the text starts 5 in from the line. In a very narrow
        // column nothing may be left, hence the second test for empty.
        StringUtils::PMEllipsizeString(context, w2 - 5, shownFind, textFont);
        if (!shownFind.IsEmpty()) StringUtils::PMDrawString(context, PMPoint(x + 5, baseline), shownFind, textFont, textColour);
    }
    x += w2;
    CleansingRowColour(port, palette->GetColor(3));
    port->setlinewidth(1);
    port->moveto(x, Y);
    port->lineto(x, Y + 20);
    if (!changeTo.IsEmpty()) {
        StringUtils::PMEllipsizeString(context, w3 - 5, changeTo, textFont);
        if (!changeTo.IsEmpty()) StringUtils::PMDrawString(context, PMPoint(x + 5, baseline), changeTo, textFont, textColour);
    }
    x += w3;
    port->moveto(x, Y);
    port->lineto(x, Y + 20);

    // The stroke uses the colour, opacity and width in force when it runs, so they are set once
    // more after the texts have been drawn.
    CleansingRowColour(port, palette->GetColor(3));
    port->setopacity(1);
    port->setlinewidth(1);
    port->moveto(X, Y + 20);
    port->lineto(X + tableColumn, Y + 20);
    port->stroke();
    // The arrows come after the stroke, so the lines' path is done before theirs starts.
    if (option && selected) {
        // Brings colour and opacity back after the arrows; the drawing mode is swapped back
        // separately.
        port->gsave();
        int32 arrowMode = 2;
        if (drawingMode) drawingMode->ExchangeDrawingMode(arrowMode);
        const int32 rows = model->GetNumberOfRows();
        const int32 position = CleansingRowPosition(model, row);
        port->setrgbcolor(0, 0, 0);
        // The header holds position 1 and the first option 2, so the up arrow is pale on the first
        // option and full from position 3 on.
        port->setopacity(position > 2 ? 1 : 0.2);
        port->newpath();
        // x now stands at the left edge of the arrow column. The up triangle spans 4 to 18 from
        // there and the down triangle 16 to 30.
        port->moveto(x + 11, Y + 6);
        port->lineto(x + 18, Y + 15.24);
        port->lineto(x + 4, Y + 15.24);
        port->closepath();
        port->fill();
        // Pale once the position reaches the number of rows, where no row follows to change places
        // with.
        port->setopacity(position < rows ? 1 : 0.2);
        port->newpath();
        port->moveto(x + 16, Y + 6);
        port->lineto(x + 30, Y + 6);
        port->lineto(x + 23, Y + 15.24);
        port->closepath();
        port->fill();
        if (drawingMode) drawingMode->ExchangeDrawingMode(arrowMode);
        port->grestore();
    }

    if (drawingMode) drawingMode->ExchangeDrawingMode(mode);
}
