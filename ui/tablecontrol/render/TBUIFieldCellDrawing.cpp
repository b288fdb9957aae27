// One field's cell: a ground that tells the field's state (placed, differing from the
// document, a failed script, a placed field of a deleted record, a search hit, a disabled or
// locked column), its grid lines, dashed frames for changes by synchronisation and by the
// user, the selection, the expander of image and tabular fields, the placed-count badge and
// the text fitted into what is left.

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableRowUtils.h"
#include "TBUIDrawing.h"
#include "TBUIRenderSupport.h"
#include "TBUITableRenderer.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Utils.h"

namespace {

using TBUIDrawing::SetColour;

constexpr double kColourTolerance = 1e-8;

bool SameColour(const RealAGMColor& a, const RealAGMColor& b)
{
    auto near = [](const PMReal& x, const PMReal& y) {
        const double d = ToDouble(x) - ToDouble(y);
        return d <= kColourTolerance && d >= -kColourTolerance;
    };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}

void StrokeRect(IGraphicsPort* port, const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height)
{
    port->newpath();
    port->rectpath(x, y, width, height);
    port->stroke();
}

// Strokes a dashed frame just inside the cell's grid lines. The line is 2 wide and centred on its
// path: with width 100 and p 1 the path runs from x + 2 to x + 99 and the ink from x + 1 to x +
// 100. The dash is reset, as later lines would otherwise be dashed too; the line width stays 2, so
// whoever strokes next sets its own.
void DashedFrame(IGraphicsPort* port, const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height,
                 const PMReal& p)
{
    const PMReal dash = 3;
    port->setdash(1, &dash, 3);
    port->setlinewidth(2);
    StrokeRect(port, x + 1 + p, y + 1 + p, width - 3, height - 3);
    port->setdash(0, nullptr, 0);
}

}  // namespace

// Returns whether the selection was painted, from which DrawTextCell picks the text colour. The
// first matching field state gives the ground; a disabled column and then a search hit replace it.
// stateColoured remembers that the ground or a frame tells something, so that the selection leaves
// part of it visible.
bool TBUITableRenderer::DrawCellGround(const Cell& cell, ITBRecord* rowRecord, bool isTabular)
{
    IGraphicsPort* port = cell.fPort;
    ITBField* field = cell.fField;
    const PMReal p = fDevicePixel;
    const int32 x = cell.fX;
    const int32 y = cell.fY;
    const int32 w = cell.fWidth;
    const int32 h = cell.fHeight;

    RealAGMColor ground;
    bool stateColoured = false;
    // Tested first: the field is placed as well, so a later branch could give it the ground of an
    // ordinary placed field.
    if (rowRecord && rowRecord->GetSynchroniseStatus() == ITBRecord::kDeleted && field && field->IsPlaced()) {
        ground = fErrorColor;
        stateColoured = true;
    } else if (field &&
               (field->GetDocState() == ITBField::kDocStateContentDiffers || (field->IsErroneous() && !isTabular))) {
        ground = fErrorColor;
        stateColoured = true;
    } else if (field && field->IsPlaced()) {
        ground = fPlacedColor;
        stateColoured = true;
    } else if (cell.fState != 0) {
        // The ground is the plain row colour here, yet it counts as a state: a selected cell of a
        // record with placed fields keeps a border.
        if (rowRecord && rowRecord->AnyFieldsPlaced()) {
            ground = fRowColor;
            stateColoured = true;
        } else {
            ground = cell.fLocked ? fLockedColumnColor : fRowColor;
        }
    }
    // Tabular cells keep their own ground wherever a plain cell shows the row's.
    if (isTabular && SameColour(ground, fRowColor)) ground = fLockedColumnColor;
    // Comes after the field states, so that a disabled column hides them. For state 0 without a
    // field state this is also where the ground gets its colour.
    if (cell.fState == 0) {
        ground = fDisabledColor;
        stateColoured = false;
    }
    // DrawRecordCell writes 2 over the column's 0 or 1, so a hit in a disabled column is shown as
    // a hit.
    if (cell.fState == 2) {
        ground = fSearchHitColor;
        stateColoured = true;
    }
    SetColour(port, ground);
    // Starts p further in, because the left and top edges carry the grid lines of the neighbouring
    // cells; this cell strokes its own right and bottom ones next.
    port->fillrect(x + p, y + p, w - p, h - p);

    SetColour(port, fGridColor);
    port->setlinewidth(1);
    port->newpath();
    port->moveto(x + w, y + p);
    port->lineto(x + w, y + h);
    port->lineto(x, y + h);
    port->stroke();
    if (cell.fLastLocked) {
        SetColour(port, fLineColor);
        TBUIDrawing::Line(port, x + w, y + p, x + w, y + h);
    }

    if (field && field->UpdatedBySync()) {
        // Yellow when the change did not reach the document as it is.
        if (field->GetDocState() == ITBField::kDocStateContentDiffers || field->IsErroneous())
            port->setrgbcolor(1, 1, 0);
        else
            port->setrgbcolor(1, 0, 0);
        DashedFrame(port, x, y, w, h, p);
        stateColoured = true;
    }
    // Same place and same dashes as the frame above: for a field changed both ways the blue covers
    // the other colour.
    if (field && field->UpdatedByUser()) {
        port->setrgbcolor(0, 0, 1);
        DashedFrame(port, x, y, w, h, p);
        stateColoured = true;
    }

    const bool selected =
        (cell.fRow && cell.fModel && cell.fModel->IsSelected(cell.fRow, cell.fColumn)) || cell.fForceSelected;
    if (!selected) return false;
    SetColour(port, fSelectionColor);
    if (!stateColoured) {
        port->fillrect(x + p, y + p, w - 1, h - 1);
        return true;
    }
    // A border of the state's colour stays visible around the selection.
    const PMReal less = p == PMReal(1) ? PMReal(0) : p;
    // With w 100 and p 1 the ground runs from x + 1 to x + 100 and the selection from x + 3 to x +
    // 98, leaving 2 on both sides. With p 0.5 it ends at x + 97.5 and leaves 2.5 on both sides.
    port->fillrect(x + 3, y + 3, w - 5 - less, h - 5 - less);
    return true;
}

// Takes 15 units off the left of the cell through x and width, so it has to run before the badge
// and the text are placed. Without the row utilities the field is shown as closed.
void TBUITableRenderer::DrawExpander(const Cell& cell, int32& x, int32& width) const
{
    IGraphicsPort* port = cell.fPort;
    Utils<ITBTableRowUtils> rows;
    const bool expanded = rows && cell.fField && rows->IsFieldOpen(cell.fRow, cell.fField->GetName());
    const int32 left = x + 6;
    const int32 top = cell.fY + 6;
    port->setlinewidth(1);
    port->setrgbcolor(0.7, 0.7, 0.7);
    TBUIDrawing::Line(port, left, top + 4, left + 8, top + 4);
    if (!expanded) TBUIDrawing::Line(port, left + 4, top, left + 4, top + 8);
    port->setopacity(1);
    x += 15;
    width -= 15;
}

// Takes its room off the right end through width; cell.fField must not be null. With x 0, width
// 100 and a label 12 wide, the box covers 82 to 98, the label starts at 84 and width becomes 84,
// so that the text, which keeps 4 free on both sides, ends at 80.
void TBUITableRenderer::DrawPlacedCountBadge(const Cell& cell, int32 x, int32& width)
{
    InterfacePtr<ITBUIInterfaceColors> palette = TBUIRenderSupport::QueryPalette(this);
    if (!palette) return;
    const int32 count = cell.fField->GetPlacedCount();
    PMString label = PMString::AsNumber(count);
    label.SetTranslatable(kFalse);
    const PMReal w = StringUtils::PMMeasureString(cell.fContext, label, *cell.fFont).X();
    cell.fPort->setlinewidth(1);
    SetColour(cell.fPort, palette->GetColor(count == 1 ? 0 : 15));
    cell.fPort->fillrect(x + width - 4 - w - 2, cell.fY + 3, w + 4, 14);
    StringUtils::PMDrawString(cell.fContext, PMPoint(x + width - 4 - w, cell.fY + cell.fHeight - 6), label, *cell.fFont,
                              fTextColorID);
    width -= TBUIDrawing::Whole(w) + 4;
}

void TBUITableRenderer::DrawCellText(const Cell& cell, PMString& text, int32 x, int32 width, bool fitShortTexts,
                                     bool selected) const
{
    if (text.IsEmpty()) return;
    text.SetTranslatable(kFalse);
    const PMReal room = width - 8;
    // Texts of one or two characters are drawn unmeasured, even in a column too narrow for them,
    // unless the caller asks for fitting.
    if (fitShortTexts || text.CharCount() > 2) EllipsizeToWidth(cell.fContext, text, *cell.fFont, room);
    // Fitting shows tabs already; a short text that kept one is fitted after all.
    if (TBUIRenderSupport::ReplaceCharacter(text, u'\t', TBUIRenderSupport::kTabMark))
        EllipsizeToWidth(cell.fContext, text, *cell.fFont, room);
    // The host's text colour on the selection is white: on a cell's own ground the list's
    // text colour stays readable.
    StringUtils::PMDrawString(cell.fContext, PMPoint(x + 4, cell.fY + cell.fHeight - 6), text, *cell.fFont,
                              selected ? fSelectedTextColorID : fTextColorID);
}

void TBUITableRenderer::DrawTextCell(const Cell& cell)
{
    ITBField* field = cell.fField;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    const int32 display = definition ? definition->GetDisplayType() : ITBFieldDefinition::kDisplayText;
    const bool isTabular = display == ITBFieldDefinition::kDisplayTabular;
    const bool isImage = display == ITBFieldDefinition::kDisplayImage;
    const bool selected = DrawCellGround(cell, cell.fRecord, isTabular);
    if (!field) return;

    PMString text(field->IsErroneous() ? field->GetContent() : field->GetFormattedContent());
    int32 x = cell.fX;
    int32 width = cell.fWidth;
    if (cell.fRow && ((isImage && !text.IsEmpty()) || isTabular)) {
        DrawExpander(cell, x, width);
        // The definition is not null here: without one the display type falls back to text and
        // isTabular is false.
        if (isTabular) text = definition->GetName();
    }
    if (cell.fShowPlacedCount && field->IsPlaced()) DrawPlacedCountBadge(cell, x, width);
    DrawCellText(cell, text, x, width, false, selected);
}
