#include "TextSetter.h"

#include "base/UnicodeUtils.h"
#include "drawing/FontStack.h"

#include <pango/pangocairo.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// A run much narrower in its fonts than the metric says (a lone capital J, Thai with its
// marks) is widened only this far; the rest of its width stays empty after it.
constexpr double kMostStretch = 1.25;

// Colour glyphs are painted from a picture of them made at this many pixels per point at
// least, 600 per inch: a PDF's units are points, at which an emoji would be a dozen pixels.
constexpr double kColourPixelsPerPoint = 600.0 / 72.0;
// And at most this many pixels across, however large the emoji.
constexpr double kMostColourPixels = 4096.0;
// Pictures of emoji kept for the next time they show.
constexpr size_t kMostColourPictures = 256;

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

// An emoji starts with a character shown as one by default, one that a variation selector
// asks to be, or a regional indicator (half a flag).
bool StartsEmoji(UChar32 c, UChar32 next)
{
    return u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR) ||
           (next == 0xFE0F && u_hasBinaryProperty(c, UCHAR_EMOJI));
}

// What belongs to the emoji before it: its variation selector, keycap, skin tone or tags.
bool ModifiesEmoji(UChar32 c)
{
    return c == 0xFE0F || c == 0x20E3 || u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER) || (c >= 0xE0020 && c <= 0xE007F);
}

// Whether pango set the run in a font whose glyphs are colour pictures.
bool IsColourRun(const PangoGlyphItem* run)
{
    PangoFont* font = run->item->analysis.font;
    if (!font) return false;
    PangoFontDescription* description = pango_font_describe(font);
    const char* family = pango_font_description_get_family(description);
    const bool colour = family && FontStack::Get().IsColourFamily(family);
    pango_font_description_free(description);
    return colour;
}

// Carries the run's text under two glyphs that show nothing (spaces of the face `font`
// names, at the run's ends): a colour glyph painted as a picture is no text, and one
// cluster of two glyphs makes cairo hand its characters to the reader as the text shown.
void CarryText(cairo_t* cr, const std::string& text, const PangoGlyphItem* run, double at, double size,
               std::string_view font)
{
    FontStack& fonts = FontStack::Get();
    PangoFontDescription* description = fonts.NewDescription(size, font);
    PangoFont* carrier = pango_context_load_font(fonts.GetContext(), description);
    pango_font_description_free(description);
    if (!carrier) return;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(carrier));
    cairo_glyph_t* space = nullptr;
    int count = 0;
    if (scaled &&
        cairo_scaled_font_text_to_glyphs(scaled, 0, 0, " ", 1, &space, &count, nullptr, nullptr, nullptr) ==
            CAIRO_STATUS_SUCCESS &&
        count == 1) {
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, space, 1, &extents);
        const double advance = pango_glyph_string_get_width(run->glyphs) / static_cast<double>(PANGO_SCALE);
        cairo_glyph_t glyphs[2] = {{space->index, at, 0},
                                   {space->index, at + std::max(advance - extents.x_advance, 0.0), 0}};
        cairo_text_cluster_t cluster{run->item->length, 2};
        cairo_save(cr);
        cairo_set_scaled_font(cr, scaled);
        cairo_show_text_glyphs(cr, text.c_str() + run->item->offset, run->item->length, glyphs, 2, &cluster, 1,
                               static_cast<cairo_text_cluster_flags_t>(0));
        cairo_restore(cr);
    }
    if (space) cairo_glyph_free(space);
    g_object_unref(carrier);
}

// The picture of a run of colour glyphs, `columns` x `rows` pixels, `density` pixels a unit,
// its top left at (`left`, `top`) of the run's origin. The same emoji at the same size is one
// picture, which a PDF then holds once however often it shows; the pictures kept are bounded.
cairo_surface_t* ColourPicture(const std::string& text, const PangoGlyphItem* run, double left, double top,
                               double density, int columns, int rows)
{
    static std::map<std::string, cairo_surface_t*> kept;
    PangoFontDescription* description = pango_font_describe_with_absolute_size(run->item->analysis.font);
    char* name = pango_font_description_to_string(description);
    std::string key = std::string(name) + "|" + std::to_string(std::lround(density * 100));
    g_free(name);
    pango_font_description_free(description);
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
        key += "|" + std::to_string(glyph.glyph) + "," + std::to_string(glyph.geometry.width) + "," +
               std::to_string(glyph.geometry.x_offset) + "," + std::to_string(glyph.geometry.y_offset);
    }
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    if (kept.size() >= kMostColourPictures) {
        for (auto& [unused, picture] : kept) cairo_surface_destroy(picture);
        kept.clear();
    }
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns, rows);
    cairo_t* painter = cairo_create(picture);
    cairo_scale(painter, density, density);
    cairo_translate(painter, -left, -top);
    cairo_move_to(painter, 0, 0);
    pango_cairo_show_glyph_item(painter, text.c_str(), const_cast<PangoGlyphItem*>(run));
    cairo_destroy(painter);
    return kept.emplace(std::move(key), picture).first->second;
}

// The run's colour glyphs painted from (`at`, baseline 0) as a picture of them at print
// resolution, or the surface's own where that is finer.
void ShowColourRun(cairo_t* cr, const std::string& text, PangoGlyphItem* run, double at, double size,
                   std::string_view font)
{
    PangoRectangle ink;
    pango_glyph_string_extents(run->glyphs, run->item->analysis.font, &ink, nullptr);
    const double left = ink.x / static_cast<double>(PANGO_SCALE), top = ink.y / static_cast<double>(PANGO_SCALE);
    const double width = ink.width / static_cast<double>(PANGO_SCALE),
                 height = ink.height / static_cast<double>(PANGO_SCALE);
    double ux = 1, uy = 0, vx = 0, vy = 1;
    cairo_user_to_device_distance(cr, &ux, &uy);
    cairo_user_to_device_distance(cr, &vx, &vy);
    double density = std::max({std::hypot(ux, uy), std::hypot(vx, vy), kColourPixelsPerPoint});
    if (width > 0 && height > 0) density = std::min(density, kMostColourPixels / std::max(width, height));
    const int columns = static_cast<int>(std::ceil(width * density));
    const int rows = static_cast<int>(std::ceil(height * density));
    if (columns > 0 && rows > 0 && std::isfinite(density)) {
        cairo_surface_t* picture = ColourPicture(text, run, left, top, density, columns, rows);
        cairo_save(cr);
        cairo_translate(cr, at + left, top);
        cairo_scale(cr, 1 / density, 1 / density);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_rectangle(cr, 0, 0, columns, rows);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    CarryText(cr, text, run, at, size, font);
}

}  // namespace

namespace TextSetter {

std::vector<std::string_view> Pieces(std::string_view utf8)
{
    struct Character {
        UChar32 fC;
        size_t fAt;
    };
    std::vector<Character> characters;
    const auto length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        characters.push_back(Character{c, static_cast<size_t>(start)});
    }
    const size_t count = characters.size();
    const auto at = [&](size_t i) { return i < count ? characters[i].fC : UChar32(-1); };
    const auto byte = [&](size_t i) { return i < count ? characters[i].fAt : utf8.size(); };
    std::vector<std::string_view> pieces;
    size_t pieceStart = 0;
    bool pieceIsEmoji = false;
    const auto cut = [&](size_t i, bool emoji) {
        if (i > pieceStart && emoji != pieceIsEmoji) {
            pieces.push_back(utf8.substr(byte(pieceStart), byte(i) - byte(pieceStart)));
            pieceStart = i;
        }
        pieceIsEmoji = emoji;
    };
    for (size_t i = 0; i < count;) {
        if (!StartsEmoji(at(i), at(i + 1))) {
            cut(i, false);
            ++i;
            continue;
        }
        cut(i, true);
        size_t j = i + 1;
        if (u_hasBinaryProperty(at(i), UCHAR_REGIONAL_INDICATOR) &&
            u_hasBinaryProperty(at(j), UCHAR_REGIONAL_INDICATOR))
            ++j;
        while (j < count) {
            if (ModifiesEmoji(at(j)))
                ++j;
            else if (at(j) == 0x200D && u_hasBinaryProperty(at(j + 1), UCHAR_EMOJI))
                j += 2;
            else
                break;
        }
        i = j;
    }
    if (count > pieceStart) pieces.push_back(utf8.substr(byte(pieceStart)));
    return pieces;
}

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
    bool colourOnly = line && line->runs;
    for (GSList* run = line ? line->runs : nullptr; run; run = run->next)
        colourOnly = colourOnly && IsColourRun(static_cast<PangoGlyphItem*>(run->data));
    if (natural > 0) {
        // Emoji keep their shape: made smaller where the metric gives them less room, never wider.
        const double scale = colourOnly  ? (width > 0 ? std::min(width / natural, 1.0) : 1.0)
                             : width > 0 ? std::min(width / natural, kMostStretch)
                                         : 1.0;
        // What the stretch cannot fill stays empty at the run's end: the left for right to left.
        const double empty = rightToLeft && width > natural * scale ? width - natural * scale : 0;
        cairo_save(cr);
        cairo_translate(cr, x + empty, y);
        cairo_scale(cr, scale, colourOnly ? scale : 1);
        double at = 0;
        // Runs come in visual order: a right-to-left one is already turned round.
        for (GSList* run = line->runs; run; run = run->next) {
            auto* glyphs = static_cast<PangoGlyphItem*>(run->data);
            if (IsColourRun(glyphs)) {
                ShowColourRun(cr, text, glyphs, at, size, font);
            } else {
                cairo_move_to(cr, at, 0);
                pango_cairo_show_glyph_item(cr, text.c_str(), glyphs);
            }
            at += pango_glyph_string_get_width(glyphs->glyphs) / static_cast<double>(PANGO_SCALE);
        }
        cairo_restore(cr);
    }
    g_object_unref(layout);
}

}  // namespace TextSetter
