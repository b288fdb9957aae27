/*
 * Paints the preview table one row per call onto the port it is given. Each row is first covered
 * with its background, then gets either icon, number and label or one line of result text with its
 * differences marked, and last a rule where a block ends. The small helpers cut coordinates to
 * whole units, find the palette and measure text for the drawing methods. Nothing is remembered
 * between calls, so whatever a draw needs comes from its arguments or is looked up again.
 */
#include "TBUICleansingOptionsPreviewRowRender.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUICleansingOptionsPreviewRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>
#include <cmath>
#include <string_view>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsPreviewRowRender, kTBUICleansingOptionsPreviewRowRenderImpl)

namespace {

using PreviewRow = TBUICleansingOptionsPreviewRow;
using PreviewOptionsRow = TBUICleansingOptionsPreviewOptionsRow;
using PreviewResultRow = TBUICleansingOptionsPreviewResultRow;

// Cuts toward zero: 14.9 gives 14 and -0.5 gives 0. Fills, markers and text go through it so that
// they land on the same units.
int32 PreviewRenderWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

// The renderer's own boss is asked first and the session second. The result is null when neither
// has the interface, so callers test it before use.
ITBUIInterfaceColors* PreviewRenderPalette(const IPMUnknown* renderer)
{
    InterfacePtr<ITBUIInterfaceColors> palette(renderer, IID_ITBUIINTERFACECOLORS);
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette.get();  // the session or the renderer's boss keeps it
}

void PreviewRenderColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

PMReal PreviewRenderWidth(IGraphicsContext* context, std::u16string_view text, const InterfaceFontInfo& font)
{
    if (text.empty()) return 0;
    return StringUtils::PMMeasureString(context, TBUIUntranslated(PMString(text)), font).X();
}

}  // namespace

void TBUICleansingOptionsPreviewRowRender::DrawRow(TBTableRow* row, ITBTableController* model, int32,
                                                   int32 columnOffset, int32, PMRect* rowRect, IGraphicsPort* port,
                                                   IGraphicsContext* context, const RectRegion*)
{
    if (!rowRect) return;
    DrawPreviewRow(row, model, columnOffset, *rowRect, port, context);
}

void TBUICleansingOptionsPreviewRowRender::DrawPreviewRow(TBTableRow* row, ITBTableController* model,
                                                          int32 columnOffset, const PMRect& rowRect,
                                                          IGraphicsPort* port, IGraphicsContext* context)
{
    auto* preview = dynamic_cast<PreviewRow*>(row);
    ITBUIInterfaceColors* palette = PreviewRenderPalette(this);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    // The cast yields null for a null row and for a row of another class; such a row is left
    // undrawn.
    if (!preview || !model || !port || !palette || !fonts) return;
    const PMReal X = rowRect.Left();
    const PMReal Y = rowRect.Top();
    const int32 left = PreviewRenderWhole(X + columnOffset);
    const int32 top = PreviewRenderWhole(Y);
    const int32 baseline = PreviewRenderWhole(Y + 14);
    const int32 cw = model->GetColumnWidth(0);
    const bool options = preview->GetRowKind() == PreviewRow::kPreviewOptionsRowKind;

    PreviewRenderColour(port, palette->GetColor(options ? 10 : 0));
    // The band runs from one unit below the row's top down to 20, where the rule goes. It has to
    // be filled first, since everything after it is painted on top.
    port->fillrect(left, top + 1, cw, 19);
    const PMString text = TBUIUntranslated(PMString(preview->GetText()));
    const int32 textColour = palette->GetTextColorID();
    bool bottomLine = options;

    if (options) {
        auto* pair = static_cast<PreviewOptionsRow*>(preview);
        PNGIcon icon;
        const bool expanded = pair->IsExpanded() != kFalse;
        // The second icon is tried only when the first fails to load, and drawing is skipped when
        // both do, so the row still gets its number and label.
        if (icon.LoadIcon(PluginID(0x16401), RsrcID(expanded ? 260 : 259)) ||
            icon.LoadIcon(kTBUIPluginID, expanded ? kTBUIScopeExpandedIconRsrcID : kTBUIScopeCollapsedIconRsrcID))
            icon.Draw(context ? context->GetViewPort() : nullptr, PMRect(X + 5, Y + 3, X + 21, Y + 19));
        const InterfaceFontInfo& labelFont = fonts->GetFontInfo(kInterfaceFontSmallBold);
        int32 x = left + 25;
        if (pair->GetOptionNumber() > 0) {
            PMString number;
            number.AppendNumber(pair->GetOptionNumber());
            StringUtils::PMDrawString(context, PMPoint(x, baseline), TBUIUntranslated(number), labelFont, textColour);
            // Steps on by the width of three digits whatever the number is, so labels of options 7
            // and 120 start at the same x. A row without a positive number starts its label at 25.
            x += PreviewRenderWhole(PreviewRenderWidth(context, u"999", labelFont));
        }
        PMString label = text;
        StringUtils::PMEllipsizeString(context, cw - x + 5, label, labelFont);
        if (!label.IsEmpty()) StringUtils::PMDrawString(context, PMPoint(x, baseline), label, labelFont, textColour);
    } else if (auto* result = PreviewRow::As<PreviewResultRow>(row, PreviewRow::kPreviewResultRowKind)) {
        bottomLine = result->GetLineNumber() == result->GetLineCount();
        const std::u16string_view line = preview->GetText().Units();
        if (!line.empty()) {
            const InterfaceFontInfo& textFont = fonts->GetFontInfo(kInterfaceFontSmall);
            const std::u16string_view full = result->GetFullText().Units();
            const int32 A = result->GetLineOffset();
            const int32 B = static_cast<int32>(line.size());
            const int32 origin = PreviewRenderWhole(PMReal(left) + 5);
            // Distance from the start of the text to a unit of this line. Counts of zero or less
            // give 0, and counts past the end are held to the line's length.
            const auto widthUpTo = [&](int32 units) {
                return units <= 0 ? 0
                                  : PreviewRenderWhole(PreviewRenderWidth(
                                        context, line.substr(0, static_cast<size_t>(std::min(units, B))), textFont));
            };
            // Turns each entry's position into an index in the full text by adding what earlier
            // entries inserted: after an entry that put in 2 units, one with position 10 is looked
            // for at 12. The total must grow before any of the skips below, because entries
            // outside this line still shift the later ones.
            int32 inserted = 0;
            for (int32 i = 0; i < result->CountDifferences(); ++i) {
                const ITextModel::SingleReplacementInfo entry = result->GetDifference(i);
                const int32 p = entry.fPosition + inserted;
                const int32 d = entry.fLength;
                const int32 n = entry.fText.Length();
                inserted += n;
                // An insertion that ends at or before the line's first unit, or starts at or after
                // its end, has nothing to show here.
                if (n > 0 && (p + n <= A || p >= A + B)) continue;
                if (n == 0) {
                    // Both ends of the line count, so a removal exactly at its end still gets a
                    // bar there. An entry that neither inserts nor removes draws nothing.
                    if (d > 0 && A <= p && p <= A + B) DrawDeletionMarker(rowRect, port, origin + widthUpTo(p - A));
                    continue;
                }
                // Clips the insertion to this line. With A = 40 and B = 30, five units put in at
                // 38 cover 38 to 43, so the box here spans 40 to 43 and the first two units belong
                // to the line before.
                const int32 from = std::max(p, A);
                const int32 to = std::min(p + n, A + B);
                if (to <= from || to > static_cast<int32>(full.size())) continue;
                const int32 boxLeft = origin + widthUpTo(from - A);
                const int32 boxWidth = PreviewRenderWhole(
                    PreviewRenderWidth(context, full.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                                       textFont));
                PreviewRenderColour(port, palette->GetColor(6));
                port->fillrect(boxLeft, top + 4, boxWidth, 14);
            }
            // Text comes after all boxes and bars, otherwise the fills would cover it.
            StringUtils::PMDrawString(context, PMPoint(PMReal(left) + 5, baseline), text, textFont, textColour);
        }
    }

    if (bottomLine) {
        PreviewRenderColour(port, palette->GetColor(2));
        port->setopacity(1);
        // The width has to be set again here, because a deletion marker drawn in the same row
        // leaves it at 2.
        port->setlinewidth(1);
        port->newpath();
        port->moveto(X, Y + 20);
        port->lineto(X + cw, Y + 20);
        port->stroke();
    }
}

// Draws a vertical bar at x, which the caller has already turned into port coordinates. Colour and
// line width stay changed on return.
void TBUICleansingOptionsPreviewRowRender::DrawDeletionMarker(const PMRect& rowRect, IGraphicsPort* port, int32 x)
{
    ITBUIInterfaceColors* palette = PreviewRenderPalette(this);
    if (!port || !palette) return;
    const int32 top = PreviewRenderWhole(rowRect.Top());
    PreviewRenderColour(port, palette->GetColor(7));
    port->setlinewidth(2);
    port->newpath();
    // A stroke 2 wide centred on x - 1 covers x - 2 to x, so the bar ends where the next character
    // begins.
    port->moveto(x - 1, top + 3);
    port->lineto(x - 1, top + 17);
    port->stroke();
}
