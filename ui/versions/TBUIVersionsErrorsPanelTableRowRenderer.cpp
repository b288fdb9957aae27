/*
 * Draws one row of the errors table and places its action buttons in the same pass. DrawRow gets
 * the action labels from the front version data, and LayOutButtons sets the buttons from the right
 * edge inwards and returns where they begin. The text columns are cut at that limit, and the
 * buttons are painted last. The bounds stay in the row's button list, where the mouse handling
 * finds them. ErrorsRowPaint carries the port, fonts and colours to the helpers that draw.
 */
#include "TBUIVersionsErrorsPanelTableRowRenderer.h"

#include "ContainerData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBVersionData.h"
#include "TBUIActionButtonVersion.h"
#include "TBUIID.h"
#include "TBUIVersionsErrorPanelTableRow.h"
#include "TBUIVersionsPanelObserver.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>
#include <string>

REGISTER_IMPLEMENTATION(TBUIVersionsErrorsPanelTableRowRenderer, kTBUIVersionsErrorsPanelTableRowRendererImpl)

namespace {

constexpr int32 kErrorsRowBase = 0;
constexpr int32 kErrorsRowDefaultButton = 1;
constexpr int32 kErrorsRowLine = 3;
constexpr int32 kErrorsRowCell = 10;
constexpr int32 kErrorsRowHostHighlight = 16;
constexpr double kErrorsRowHeight = 20;
constexpr double kErrorsRowGap = 5;
constexpr double kErrorsRowButtonPadding = 20;
constexpr double kErrorsRowTolerance = 1e-8;

// Restores the port's state on every way out of DrawRow, the early returns included. The port must
// not be null, so DrawRow tests it before making the scope.
class ErrorsRowStateScope {
public:
    explicit ErrorsRowStateScope(IGraphicsPort* port) : fPort(port) { fPort->gsave(); }
    ~ErrorsRowStateScope() { fPort->grestore(); }
    ErrorsRowStateScope(const ErrorsRowStateScope&) = delete;
    ErrorsRowStateScope& operator=(const ErrorsRowStateScope&) = delete;

private:
    IGraphicsPort* fPort;
};

void ErrorsRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

void ErrorsRowLine(IGraphicsPort* port, double x1, double y1, double x2, double y2)
{
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

PMString ErrorsRowPlain(const PMString& text)
{
    // Works on a copy, so the caller's string keeps its own translation flag.
    PMString plain(text);
    plain.SetTranslatable(kFalse);
    return plain;
}

// What one drawing needs: the port, the text context, the font, the colours.
struct ErrorsRowPaint {
    IGraphicsPort* fPort;
    IGraphicsContext* fContext;
    ITBUIInterfaceFonts* fFonts;
    ITBUIInterfaceColors* fColours;
    RealAGMColor fHighlight;

    PMReal Width(const PMString& text) const
    {
        // Measures the same untranslated text in the same font that is drawn, so the width fits
        // what appears.
        return StringUtils::PMMeasureString(fContext, ErrorsRowPlain(text), fFonts->GetFont()).X();
    }

    // A text cell: filled with `background` when there is one, the text shortened to the
    // cell, the left edge and the bottom and right edges in the line colour. With `fit` the
    // width shrinks to the text and comes back.
    void TextCell(const PMString& text, double x, double& w, double top, bool fit, const RealAGMColor* background) const
    {
        // The 8 is the margin of 4 on each side. With w = 200 and a text of 52 the cell becomes 60
        // wide, and the caller moves on by that, since w is a reference.
        if (fit) w = std::min(w, ToDouble(Width(text)) + 8);
        if (background) {
            ErrorsRowColour(fPort, *background);
            fPort->fillrect(x, top, w, kErrorsRowHeight);
        }
        PMString shown = ErrorsRowPlain(text);
        if (fContext) {
            StringUtils::PMEllipsizeString(fContext, w - 8, shown, fFonts->GetFont());
            StringUtils::PMDrawString(fContext, PMPoint(x + 4, top + 16), shown, fFonts->GetFont(),
                                      fColours->GetTextColorID());
        }
        ErrorsRowColour(fPort, fColours->GetColor(kErrorsRowLine));
        // The top edge is not stroked; with rows 20 high, the bottom line of the row above falls
        // there.
        ErrorsRowLine(fPort, x, top, x, top + kErrorsRowHeight);
        fPort->newpath();
        fPort->moveto(x, top + kErrorsRowHeight);
        fPort->lineto(x + w, top + kErrorsRowHeight);
        fPort->lineto(x + w, top);
        fPort->stroke();
    }

    void Button(const TBUIActionButtonVersion& button, const PMRect& row) const
    {
        const PMRect& b = button.GetBounds();
        // A button that starts beyond the row's right edge is not drawn at all.
        if (ToDouble(b.Left()) > ToDouble(row.Right()) + kErrorsRowTolerance) return;
        const RealAGMColor& fill = fColours->GetColor(button.IsDefault() ? kErrorsRowDefaultButton : kErrorsRowLine);
        double tw = ToDouble(Width(button.GetLabel()));
        // How far the button would stick out of the row. With left 150, text 60 and row right 200
        // it is 150 + 60 + 20 - 200 = 30, so the text room shrinks to 30 and the button ends at
        // 200.
        const double excess = ToDouble(b.Left()) + tw + kErrorsRowButtonPadding - ToDouble(row.Right());
        if (excess > kErrorsRowTolerance) tw = std::max(0.0, tw - excess);
        // The outline runs from left + 1.5 to left + tw + 18.5, so it stays inside the text width
        // plus the padding of 20; vertically it leaves 1.5 above and below in a row of 20.
        const double cx = ToDouble(b.Left()) + 10, cy = ToDouble(b.Top()) + 10, r = 8.5;
        {
            InterfacePtr<IDrawingMode> mode(fPort, IID_IDRAWINGMODE);
            // The earlier mode is put back after the outline, so the label and later drawing are
            // not affected. A port without this interface is drawn in the mode it has.
            const int32 previous = mode ? mode->GetDrawingMode() : 0;
            if (mode) mode->SetDrawingMode(2);
            fPort->newpath();
            // Starts at the middle of the left end and goes round by the top, with one curve for
            // each corner and straight lines between the ends.
            fPort->moveto(cx - r, cy);
            fPort->quadto(cx - r, cy - r, cx, cy - r);
            fPort->lineto(cx + tw, cy - r);
            fPort->quadto(cx + tw + r, cy - r, cx + tw + r, cy);
            fPort->quadto(cx + tw + r, cy + r, cx + tw, cy + r);
            fPort->lineto(cx, cy + r);
            fPort->quadto(cx - r, cy + r, cx - r, cy);
            fPort->closepath();
            // Filling uses up the current path; saving and restoring around it keeps the path for
            // the stroke.
            fPort->gsave();
            ErrorsRowColour(fPort, fill);
            fPort->fill();
            fPort->grestore();
            fPort->setrgbcolor(0, 0, 0);
            fPort->setlinewidth(1.5);
            fPort->stroke();
            if (mode) mode->SetDrawingMode(previous);
        }
        if (!fContext) return;
        PMString label = ErrorsRowPlain(button.GetLabel());
        // tw may have been cut above, so the label is shortened to the room that is left, down to
        // none.
        StringUtils::PMEllipsizeString(fContext, tw, label, fFonts->GetFont());
        StringUtils::PMDrawString(fContext, PMPoint(b.Left() + 10, b.Top() + 14), label, fFonts->GetFont(),
                                  fColours->GetTextColorID());
    }
};

// The parts of a slot name joined by "::::"; an empty name has none.
std::vector<PMString> ErrorsRowSlotParts(const PMString& slotName)
{
    std::vector<PMString> parts;
    const std::string text = slotName.GetUTF8String();
    if (text.empty()) return parts;
    for (size_t start = 0;;) {
        // "A::::B" gives "A" and "B", and "A::::" gives "A" and an empty part. The search goes on
        // 4 characters further, past the separator.
        const size_t at = text.find("::::", start);
        parts.push_back(ErrorsRowPlain(PMString(text.substr(start, at == std::string::npos ? at : at - start).c_str(),
                                                PMString::kDontTranslateDuringCall)));
        if (at == std::string::npos) break;
        start = at + 4;
    }
    return parts;
}

}  // namespace

// Places the buttons from the right edge inwards, the first label last, so it ends up leftmost and
// is the default. With row right 400, a first label 30 wide and a second 40 wide, the second takes
// 335 to 395 and the first 280 to 330, and 280 is returned. The measuring is passed in, so the
// method needs no port.
PMReal TBUIVersionsErrorsPanelTableRowRenderer::LayOutButtons(TBUIActionButtonVersionList& buttons,
                                                              const std::vector<PMString>& labels, const PMRect& row,
                                                              const Measure& measure)
{
    double x = ToDouble(row.Right());
    const auto next = [&](const PMString& label) {
        const double w = ToDouble(measure(label)) + kErrorsRowButtonPadding;
        // The gap is left out once x is at or below 0, where the buttons have already run out of
        // room.
        if (x > 0) x -= kErrorsRowGap;
        x -= w;
        return w;
    };
    if (!labels.empty()) {
        const PMString& first = labels.front();
        for (const PMString& label : labels) {
            // A repeat of the first label is passed over here, as that button is placed after the
            // loop.
            if (label == first) continue;
            const double w = next(label);
            buttons.AddOrUpdate(label, PMRect(x, row.Top(), x + w, row.Top()), 0);
        }
        const double w = next(first);
        buttons.AddOrUpdate(first, PMRect(x, row.Top(), x + w, row.Top()), 1);
    }
    // Taken before LayOut, which may move the buttons right. With row right 100 and the widths
    // above, x ends at -20 and the buttons are moved to 5 to 55 and 60 to 120; the caller still
    // gets -20, which leaves its cut columns no width.
    const PMReal limit = x;
    buttons.SortByLeft();
    buttons.LayOut(kErrorsRowGap, kErrorsRowGap);
    return limit;
}

void TBUIVersionsErrorsPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32, int32,
                                                      PMRect* rowRect, IGraphicsPort* port,
                                                      IGraphicsContext* context, const RectRegion*)
{
    if (!port || !rowRect) return;
    const ErrorsRowStateScope state(port);
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    auto* row = TBUIVersionsErrorPanelTableRow::From(tableRow);
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!versions || !row || !colours || !fonts) return;
    // The highlight starts as the base colour and is replaced if the session offers the host's
    // interface colours.
    ErrorsRowPaint paint{port, context, fonts.get(), colours.get(), colours->GetColor(kErrorsRowBase)};
    if (InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS); host)
        host->GetRealAGMColor(kErrorsRowHostHighlight, paint.fHighlight);
    const PMRect& r = *rowRect;
    const double left = ToDouble(r.Left()), top = ToDouble(r.Top());
    const bool selected = row->IsSelected() != 0;
    ErrorsRowColour(port, selected ? paint.fHighlight : colours->GetColor(kErrorsRowBase));
    // Lays the selection or base colour under the swatch; the strip reaches past 20, where the
    // columns begin and cover it.
    port->fillrect(left, top + 1, 25, ToDouble(r.Height()) - 2);
    ContainerData* container = row->GetContainer();
    // Without a container the row shows nothing but this strip.
    if (!container) return;

    std::vector<PMString> labels;
    for (int32 i = 0; i < container->CountActions(); ++i)
        if (ContainerAction* action = container->GetAction(i)) labels.push_back(versions->DescribeContainerAction(action));
    // Has to come before the columns are drawn, because each call of the column helper cuts its
    // cell at this limit.
    const double limit = ToDouble(LayOutButtons(row->GetButtons(), labels, r,
                                                [&paint](const PMString& text) { return paint.Width(text); }));

    // The swatch of the container's version.
    RealAGMColor swatch;
    // The common layer is tested first and has its own colour; a layer name that matches no
    // version leaves the swatch at its default colour.
    if (container->GetLayerName() == versions->GetCommonLayerName())
        swatch = versions->GetCommonLayerColour();
    else if (const ITBVersionData::Version* version = versions->Get(container->GetLayerName()))
        swatch = version->fColour;
    // The swatch is 10 wide and gives way to the buttons: with left 0 and limit 12 it runs from 7
    // to 12, and with a limit of 7 or less it has no width.
    double sl = left + 7, sr = left + 17;
    if (sl >= limit - kErrorsRowTolerance)
        sl = sr = 0;
    else if (sr > limit)
        sr = limit;
    ErrorsRowColour(port, swatch);
    port->setopacity(0.7);
    port->fillrect(sl, top + 5, sr - sl, 10);
    // Set back at once, or the lines and texts after it would be drawn translucent too.
    port->setopacity(1);

    ErrorsRowColour(port, colours->GetColor(kErrorsRowLine));
    ErrorsRowLine(port, 0, top + kErrorsRowHeight, ToDouble(r.Width()), top + kErrorsRowHeight);
    ErrorsRowLine(port, 0, top, 0, top + kErrorsRowHeight);
    ErrorsRowLine(port, 20, top, 20, top + kErrorsRowHeight);

    const RealAGMColor cell = colours->GetColor(kErrorsRowCell);
    // In a selected row the highlight replaces both backgrounds; otherwise the frame cells have
    // none, which TextCell takes as no fill.
    const RealAGMColor* columnBackground = selected ? &paint.fHighlight : &cell;
    const RealAGMColor* frameBackground = selected ? &paint.fHighlight : nullptr;
    double x = 20;
    // Draws a cell at the running x and moves x on by the width really used. At x = 200 with width
    // 100 and limit 250 the cell is cut to 50; beyond the limit nothing is drawn and x stays.
    const auto column = [&](const PMString& text, double width, const RealAGMColor* background) {
        double w = width;
        if (x > limit)
            w = 0;
        else if (x + w > limit)
            w = limit - x;
        if (w > 0) paint.TextCell(text, x, w, top, false, background);
        x += std::max(0.0, w);
    };
    column(container->GetLayerName(), ToDouble(TBUIVersionsPanelObserver::GetErrorsVersionColumnWidth()),
           columnBackground);
    const double frameWidth = ToDouble(TBUIVersionsPanelObserver::GetErrorsFrameColumnWidth());
    {
        // This cell keeps its full width whatever the limit is, so x may pass the limit here and
        // the columns after it then get no width; buttons in the same place are painted over it.
        double w = frameWidth;
        paint.TextCell(TBUIVersionsPanelObserver::ErrorsFrameLabel(container), x, w, top, false, frameBackground);
        x += frameWidth;
    }
    // Each part of the slot name gets a narrow cell of its own; an empty name adds no cell.
    for (const PMString& part : ErrorsRowSlotParts(row->GetSlotName())) column(part, 25, columnBackground);
    column(container->GetFrameName(), frameWidth, frameBackground);
    const RealAGMColor red{0.5, 0, 0}, green{0, 0.5, 0};
    for (int32 i = 0; i < container->CountInstances(); ++i) {
        VersionedInstance* instance = container->GetInstance(i);
        if (!instance) continue;
        // Up to 200 wide, but TextCell shrinks it to the field name: a text of 52 gives 60, and
        // the next cell starts 62 further on, 2 being the space between. Red marks an instance in
        // error, green the others.
        double w = 200;
        if (x > limit)
            w = 0;
        else if (x + w > limit)
            w = limit - x;
        if (w > 0) paint.TextCell(instance->GetFieldName(), x, w, top, true, instance->IsInError() ? &red : &green);
        x += std::max(0.0, w) + 2;
    }

    // Painted after the cells so that the buttons lie on top; the bounds are those LayOutButtons
    // has just set in this drawing.
    TBUIActionButtonVersionList& buttons = row->GetButtons();
    for (int32 i = 0; i < buttons.CountButtons(); ++i)
        if (const TBUIActionButtonVersion* button = buttons.GetButton(i)) paint.Button(*button, r);
}
