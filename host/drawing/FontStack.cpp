#include "drawing/FontStack.h"

#include "base/UnicodeUtils.h"

#include <pango/pangocairo.h>

#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// Debian's font packages (fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core): one family per
// script a catalogue is likely to hold, the Latin one first, DejaVu last for what the others
// lack (box drawing, many symbols). Japanese forms for the Han characters Chinese shares.
// Emoji come from fontconfig's own fallback (fonts-noto-color-emoji): named here, its empty
// glyph would stand for characters no font has, which must show as boxes.
constexpr const char* kFamilies[] = {
    "Noto Sans",      "Noto Sans CJK JP",  "Noto Sans Arabic",    "Noto Sans Hebrew", "Noto Sans Devanagari",
    "Noto Sans Thai", "Noto Sans Symbols", "Noto Sans Symbols 2", "Noto Sans Math",   "DejaVu Sans",
};

}  // namespace

struct FontStack::Coverage {
    PangoFontset* fFontsets[2] = {nullptr, nullptr};
    std::unordered_map<char32_t, bool> fKnown[2];
    // Each family's own font, by its place in the stack; null for a family not installed.
    std::vector<PangoFont*> fFamilyFonts[2];
    bool fFamiliesLoaded[2] = {false, false};
    std::unordered_map<uint64_t, bool> fFamilyKnown[2];  // by the family's place and the character
};

FontStack& FontStack::Get()
{
    // Never destroyed: fontconfig's and pango's caches live as long as the process.
    static FontStack* stack = new FontStack;
    return *stack;
}

FontStack::FontStack() : fFamilies(std::begin(kFamilies), std::end(kFamilies)), fCoverage(new Coverage)
{
    fContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Metrics and outlines as the font designs them, whatever the resolution: hinting
    // would move glyphs by a different amount in a picture than in a PDF.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(fContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(fContext, FALSE);
}

PangoFontDescription* FontStack::NewDescription(double size, bool bold) const
{
    return NewDescription(size, bold, std::string());
}

PangoFontDescription* FontStack::NewDescription(double size, bool bold, const std::string& first) const
{
    std::string families = first;
    for (const std::string& family : fFamilies)
        if (family != first) families += (families.empty() ? "" : ",") + family;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

bool FontStack::ShowsNothing(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF) || c == 0x034F ||
           (c >= 0x180B && c <= 0x180E);
}

bool FontStack::HasGlyph(char32_t c, bool bold)
{
    if (ShowsNothing(c)) return true;
    const int face = bold ? 1 : 0;
    auto& known = fCoverage->fKnown[face];
    if (auto found = known.find(c); found != known.end()) return found->second;
    PangoFontset*& fontset = fCoverage->fFontsets[face];
    if (!fontset) {
        PangoFontDescription* description = NewDescription(12, bold);
        fontset = pango_context_load_fontset(fContext, description, pango_language_get_default());
        pango_font_description_free(description);
    }
    // The font pango falls back to for the character is the first of the stack that has it.
    PangoFont* font = fontset ? pango_fontset_get_font(fontset, c) : nullptr;
    const bool has = font && pango_font_has_char(font, static_cast<gunichar>(c));
    if (font) g_object_unref(font);
    known.emplace(c, has);
    return has;
}

std::u32string FontStack::GetMissingCharacters(std::string_view utf8, bool bold)
{
    std::u32string missing;
    const std::u16string units = UnicodeUtils::UTF8ToUTF16(utf8);
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        const char32_t c = UnicodeUtils::CodePointAt(units, i, &length);
        if (!HasGlyph(c, bold) && missing.find(c) == std::u32string::npos) missing.push_back(c);
        i += length;
    }
    return missing;
}

std::string FontStack::GetFamilyFor(std::u32string_view characters, bool bold)
{
    const int face = bold ? 1 : 0;
    std::vector<PangoFont*>& fonts = fCoverage->fFamilyFonts[face];
    if (!fCoverage->fFamiliesLoaded[face]) {
        fCoverage->fFamiliesLoaded[face] = true;
        for (const std::string& family : fFamilies) {
            PangoFontDescription* description = pango_font_description_new();
            pango_font_description_set_family(description, family.c_str());
            pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
            PangoFont* font = pango_context_load_font(fContext, description);
            pango_font_description_free(description);
            // Fontconfig answers a family it lacks with another: that one is not this family.
            PangoFontDescription* loaded = font ? pango_font_describe(font) : nullptr;
            const char* name = loaded ? pango_font_description_get_family(loaded) : nullptr;
            if (font && !(name && g_ascii_strcasecmp(name, family.c_str()) == 0)) {
                g_object_unref(font);
                font = nullptr;
            }
            if (loaded) pango_font_description_free(loaded);
            fonts.push_back(font);
        }
    }
    auto& known = fCoverage->fFamilyKnown[face];
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i]) continue;
        bool all = true;
        for (char32_t c : characters) {
            if (ShowsNothing(c)) continue;
            auto [found, added] = known.try_emplace((static_cast<uint64_t>(i) << 32) | c, false);
            if (added) found->second = pango_font_has_char(fonts[i], static_cast<gunichar>(c));
            if (!found->second) {
                all = false;
                break;
            }
        }
        if (all) return fFamilies[i];
    }
    return std::string();
}

std::string FontStack::Describe(std::u32string_view characters)
{
    std::string text;
    for (char32_t c : characters) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}
