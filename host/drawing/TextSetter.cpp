#include "TextSetter.h"

#include "base/UnicodeUtils.h"
#include "drawing/FontStack.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

namespace {

// A run much narrower in its fonts than the metric says (a lone capital J, Thai with its
// marks) is widened only this far; the rest of its width stays empty after it.
constexpr double kMostStretch = 1.25;

// What pango is given: broken UTF-8 repaired, controls left out (pango would break the line
// at some and show others as boxes), a tab as the em space the composer makes of it.
std::string Settable(std::string_view utf8)
{
    const std::u16string units = UnicodeUtils::UTF8ToUTF16(utf8);
    std::u16string kept;
    kept.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &length);
        if (c == 0x09)
            kept.push_back(u'\u2003');
        else if (!(c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029))
            kept.append(units, i, length);
        i += length;
    }
    return UnicodeUtils::UTF16ToUTF8(kept);
}

// A glyph that no font of the stack has becomes glyph 0 of the font pango chose, the box a
// font draws for what it lacks, at that glyph's own advance: pango's own stand-in, a box with
// the code in tiny digits, would put those digits into the PDF's text.
void MissingGlyphsAsBoxes(PangoGlyphItem* run)
{
    PangoFont* font = run->item->analysis.font;
    if (!font) return;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
        if (!(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
        PangoRectangle logical;
        pango_font_get_glyph_extents(font, 0, nullptr, &logical);
        glyph.glyph = 0;
        glyph.geometry.width = logical.width;
        glyph.geometry.x_offset = 0;
        glyph.geometry.y_offset = 0;
    }
}

}  // namespace

namespace TextSetter {

void Show(cairo_t* cr, std::string_view utf8, double x, double y, double size, std::string_view font, double width)
{
    const std::string text = Settable(utf8);
    if (text.empty() || !(size > 0)) return;
    FontStack& fonts = FontStack::Get();
    PangoLayout* layout = pango_layout_new(fonts.GetContext());
    PangoFontDescription* description = fonts.NewDescription(size, font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // One line: the text holds no breaks and the layout has no width to wrap at.
    PangoLayoutLine* line = pango_layout_get_line(layout, 0);
    double natural = 0;
    for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
        auto* glyphs = static_cast<PangoGlyphItem*>(run->data);
        MissingGlyphsAsBoxes(glyphs);
        natural += pango_glyph_string_get_width(glyphs->glyphs) / static_cast<double>(PANGO_SCALE);
    }
    if (natural > 0) {
        const double scale = width > 0 ? std::min(width / natural, kMostStretch) : 1.0;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, 1);
        double at = 0;
        // Runs come in visual order: a right-to-left one is already turned round.
        for (GSList* run = line->runs; run; run = run->next) {
            auto* glyphs = static_cast<PangoGlyphItem*>(run->data);
            cairo_move_to(cr, at, 0);
            pango_cairo_show_glyph_item(cr, text.c_str(), glyphs);
            at += pango_glyph_string_get_width(glyphs->glyphs) / static_cast<double>(PANGO_SCALE);
        }
        cairo_restore(cr);
    }
    g_object_unref(layout);
}

}  // namespace TextSetter
