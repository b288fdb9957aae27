/*
 * Fills in, measures, shortens and draws strings for the interface. Measuring and shortening add
 * up TextMetric widths and leave the graphics context unused; only drawing needs a port. Where a
 * translate flag is taken, the text is translated in a copy first, so a caller should pass the
 * same flag when measuring and drawing to get a matching width.
 */
#include "drawing/StringUtils.h"

#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"

#include "compose/TextMetric.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

PMString Shown(const PMString& text, bool16 translate)
{
    PMString shown = text;
    if (translate) shown.Translate();
    return shown;
}

// Adds up the first `count` UTF-16 units, or all of them if there are fewer. Each unit is measured
// by itself, so both halves of a surrogate pair add their width.
double Width(const std::u16string& units, size_t count, const InterfaceFontInfo& font)
{
    double width = 0;
    for (size_t i = 0; i < count && i < units.size(); ++i)
        width += TextMetric::CharWidth(units[i], ToDouble(font.fSize), 100.0, font.IsBold());
    return width;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

namespace StringUtils {

void ReplaceStringParameters(PMString* text, const PMString& p1, const PMString& p2, const PMString& p3,
                             const PMString& p4, const PMString& p5, const PMString& p6, const PMString& p7)
{
    if (!text) return;
    const PMString* parameters[] = {&p1, &p2, &p3, &p4, &p5, &p6, &p7};
    const std::u16string& units = text->Units();
    std::u16string filled;
    filled.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t next = i + 1 < units.size() ? units[i + 1] : u'\0';
        // Either mark followed by a digit from 1 to 7 is a placeholder: with "A" and "B" as the
        // first two parameters, "^1-~2" becomes "A-B". Anything else, such as "^8" or a mark at
        // the end, is copied as it stands.
        if ((units[i] == u'^' || units[i] == u'~') && next >= u'1' && next <= u'7') {
            // The parameter goes straight to the output and is not scanned again, so a "^2" inside
            // it stays as text.
            filled += parameters[next - u'1']->Units();
            ++i;
            continue;
        }
        filled.push_back(units[i]);
    }
    text->Units() = std::move(filled);
    // The filled text is no longer a key to look up, so a later Translate should not treat it as
    // one.
    text->SetTranslatable(kFalse);
}

PMPoint PMMeasureString(IGraphicsContext*, const PMString& text, const InterfaceFontInfo& font, bool16 translate)
{
    // Measured where it is unless it is to be translated: tables measure every cell.
    const PMString translated = translate ? Shown(text, translate) : PMString();
    const PMString& shown = translate ? translated : text;
    // X holds the width and Y the height of one line, which depends on the font size and not on
    // the text.
    return PMPoint(Width(shown.Units(), shown.Units().size(), font), TextMetric::LineHeight(ToDouble(font.fSize)));
}

PMPoint PMMeasureStringDroverized(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font)
{
    return PMMeasureString(context, text, font, kFalse);
}

bool16 PMEllipsizeString(IGraphicsContext*, const PMReal& maxWidth, PMString& text, const InterfaceFontInfo& font,
                         bool16* truncated, bool16 translate)
{
    PMString shown = Shown(text, translate);
    const std::u16string& units = shown.Units();
    const double limit = ToDouble(maxWidth);
    bool cut = false;
    if (Width(units, units.size(), font) > limit + kPMRealTolerance) {
        cut = true;
        const double ellipsis = TextMetric::CharWidth(kEllipsis, ToDouble(font.fSize), 100.0, font.IsBold());
        // Widths grow with the count: the longest start that fits with the ellipsis.
        size_t low = 0, high = units.size();
        while (low < high) {
            // Rounded up so that the search ends: with low 3 and high 4, rounding down would give
            // 3 again and low would never move.
            const size_t middle = (low + high + 1) / 2;
            if (Width(units, middle, font) + ellipsis <= limit + kPMRealTolerance)
                low = middle;
            else
                high = middle - 1;
        }
        // A cut just before a low surrogate would leave half a character, so its high half is
        // dropped too.
        if (low > 0 && low < units.size() && IsLowSurrogate(units[low])) --low;
        std::u16string kept(units.substr(0, low));
        // When not even the ellipsis fits, the result is an empty string, still reported as cut.
        if (ellipsis <= limit + kPMRealTolerance) kept += kEllipsis;
        shown = PMString(std::u16string_view(kept));
    }
    shown.SetTranslatable(kFalse);
    // The caller's text is replaced even when nothing was cut, so it then holds the translated
    // form if translation was asked for.
    text = shown;
    if (truncated) *truncated = cut ? kTrue : kFalse;
    return cut ? kTrue : kFalse;
}

void PMDrawStringRGB(IGraphicsContext* context, const PMPoint& where, const PMString& text,
                     const InterfaceFontInfo& font, const RealAGMColor& color, bool16 translate, bool16, int32)
{
    IGraphicsPort* port = context ? context->GetGraphicsPort() : nullptr;
    if (!port) return;
    // The font and colour set here last only until grestore, so later drawing on the port keeps
    // its own.
    port->gsave();
    port->selectfont(font.fName, font.fSize);
    port->setrgbcolor(color.red, color.green, color.blue);
    port->show(where.X(), where.Y(), Shown(text, translate));
    port->grestore();
}

void PMDrawString(IGraphicsContext* context, const PMPoint& where, const PMString& text, const InterfaceFontInfo& font,
                  int32 colorID, bool16 translate, bool16 highlighted)
{
    RealAGMColor color;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IInterfaceColors> colors(session, IID_IINTERFACECOLORS);
    // Without a session colour table, the colour keeps its default value and the text is still
    // drawn.
    if (colors) colors->GetRealAGMColor(colorID, color);
    PMDrawStringRGB(context, where, text, font, color, translate, highlighted, 1);
}

}  // namespace StringUtils
