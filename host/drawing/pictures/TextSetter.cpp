#include "TextSetter.h"

#include "base/UnicodeUtils.h"
#include "drawing/FontStack.h"

#include <pango/pangocairo.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The text's runs of one script, as byte ranges: spaces, digits, signs and marks belong to
// the script around them (the one before, or the one after at the start). A run's family is
// chosen by its letters and marks: a sign the family lacks falls back alone.
struct ScriptRun {
    size_t fStart = 0, fEnd = 0;
    std::u32string fLetters;
};

std::vector<ScriptRun> ScriptRuns(const std::string& text)
{
    std::vector<ScriptRun> runs;
    UScriptCode current = USCRIPT_COMMON;
    const std::u16string units = UnicodeUtils::UTF8ToUTF16(text);
    size_t byte = 0;
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &length);
        const size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        const bool shared = U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
        if (runs.empty() || (!shared && current != USCRIPT_COMMON && script != current)) {
            runs.push_back(ScriptRun{byte, byte, {}});
            current = USCRIPT_COMMON;
        }
        if (!shared) current = script;
        runs.back().fEnd = byte + bytes;
        if (U_SUCCESS(status) && script != USCRIPT_COMMON) runs.back().fLetters.push_back(static_cast<char32_t>(c));
        byte += bytes;
        i += length;
    }
    return runs;
}

// Each run of one script in the first family that has all of its letters, the face's own first.
PangoAttrList* FamiliesOfScripts(const std::string& text, double size, std::string_view font)
{
    FontStack& fonts = FontStack::Get();
    PangoAttrList* attributes = pango_attr_list_new();
    for (const ScriptRun& run : ScriptRuns(text)) {
        const std::string family = fonts.GetFamilyFor(run.fLetters, font);
        if (family.empty()) continue;
        PangoFontDescription* description = fonts.NewDescription(size, font, family);
        PangoAttribute* attribute = pango_attr_font_desc_new(description);
        pango_font_description_free(description);
        attribute->start_index = static_cast<guint>(run.fStart);
        attribute->end_index = static_cast<guint>(run.fEnd);
        pango_attr_list_insert(attributes, attribute);
    }
    return attributes;
}

}  // namespace

namespace TextSetter {

void Show(cairo_t* cr, std::string_view utf8, double x, double y, double size, std::string_view font,
          double width, bool rightToLeft)
{
    const std::string text = Settable(utf8);
    if (text.empty() || !(size > 0)) return;
    FontStack& fonts = FontStack::Get();
    pango_context_set_base_dir(fonts.GetContext(), rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    PangoLayout* layout = pango_layout_new(fonts.GetContext());
    // A run of a right-to-left paragraph goes right to left whatever it starts with.
    pango_layout_set_auto_dir(layout, rightToLeft ? FALSE : TRUE);
    PangoFontDescription* description = fonts.NewDescription(size, font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoAttrList* families = FamiliesOfScripts(text, size, font);
    pango_layout_set_attributes(layout, families);
    pango_attr_list_unref(families);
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
        // What the stretch cannot fill stays empty at the run's end: the left for right to left.
        const double empty = rightToLeft && width > natural * scale ? width - natural * scale : 0;
        cairo_save(cr);
        cairo_translate(cr, x + empty, y);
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
