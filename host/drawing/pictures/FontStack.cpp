#include "drawing/FontStack.h"

#include "base/UnicodeUtils.h"
#include "text/InstalledFonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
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

// Words a face's name ends with that name its style, not its family.
constexpr const char* kStyleWords[] = {"regular", "roman",  "book",     "normal",    "medium",     "bold",
                                       "semibold", "demibold", "extrabold", "black",   "heavy",      "light",
                                       "extralight", "thin", "italic",   "oblique",  "condensed",  "expanded"};

std::string LowerFontName(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool IsStyleWord(std::string_view word)
{
    const std::string lower = LowerFontName(word);
    for (const char* style : kStyleWords)
        if (lower == style) return true;
    return false;
}

PangoStretch StretchOf(int width)
{
    constexpr std::pair<int, PangoStretch> kStretches[] = {
        {56, PANGO_STRETCH_ULTRA_CONDENSED}, {68, PANGO_STRETCH_EXTRA_CONDENSED}, {81, PANGO_STRETCH_CONDENSED},
        {93, PANGO_STRETCH_SEMI_CONDENSED},  {106, PANGO_STRETCH_NORMAL},          {119, PANGO_STRETCH_SEMI_EXPANDED},
        {137, PANGO_STRETCH_EXPANDED},       {175, PANGO_STRETCH_EXTRA_EXPANDED}};
    for (const auto& [below, stretch] : kStretches)
        if (width < below) return stretch;
    return PANGO_STRETCH_ULTRA_EXPANDED;
}

}  // namespace

// A face as pango is asked for it: its family before the stack, its weight, slant and width.
struct FontStack::Face {
    std::string fFamily;
    PangoWeight fWeight = PANGO_WEIGHT_NORMAL;
    PangoStyle fStyle = PANGO_STYLE_NORMAL;
    PangoStretch fStretch = PANGO_STRETCH_NORMAL;

    std::string Key() const
    {
        return fFamily + "|" + std::to_string(fWeight) + "|" + std::to_string(fStyle) + "|" + std::to_string(fStretch);
    }
};

struct FontStack::Coverage {
    // What is known of one face: the fonts it falls back through, the characters they have, and
    // each family's own font in the face's weight, slant and width, by its place among the
    // families tried (null for a family not installed).
    struct Known {
        PangoFontset* fFontset = nullptr;
        std::unordered_map<char32_t, bool> fCharacters;
        std::vector<std::string> fFamilies;
        std::vector<PangoFont*> fFamilyFonts;
        bool fFamiliesLoaded = false;
        std::unordered_map<uint64_t, bool> fFamilyKnown;  // by the family's place and the character
    };
    std::map<std::string, Known> fFaces;  // by Face::Key
    std::map<std::string, Face, std::less<>> fResolved;  // by the font's name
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

const FontStack::Face& FontStack::Resolve(std::string_view font) const
{
    if (const auto known = fCoverage->fResolved.find(font); known != fCoverage->fResolved.end())
        return known->second;
    Face face;
    InstalledFonts::Face installed;
    if (InstalledFonts::Get().FindFullName(font, installed)) {
        face.fFamily = installed.fFamily;
        face.fWeight = static_cast<PangoWeight>(FcWeightToOpenType(installed.fWeight));
        face.fStyle = installed.fSlant >= FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE
                      : installed.fSlant > 0               ? PANGO_STYLE_ITALIC
                                                           : PANGO_STYLE_NORMAL;
        face.fStretch = StretchOf(installed.fWidth);
    } else {
        // A family the machine lacks ("Arial Bold"): its name goes first, for fontconfig's
        // stand-in for it, in the weight and slant its style words tell.
        std::string_view family = font;
        while (!family.empty()) {
            const size_t space = family.rfind(' ');
            const std::string_view word = space == std::string_view::npos ? family : family.substr(space + 1);
            if (!IsStyleWord(word)) break;
            const std::string lower = LowerFontName(word);
            if (lower.find("bold") != std::string::npos || lower == "black" || lower == "heavy")
                face.fWeight = PANGO_WEIGHT_BOLD;
            if (lower == "italic") face.fStyle = PANGO_STYLE_ITALIC;
            if (lower == "oblique") face.fStyle = PANGO_STYLE_OBLIQUE;
            family = space == std::string_view::npos ? std::string_view() : family.substr(0, space);
        }
        // A family fontconfig has no stand-in for but its default ("Minion Pro", "Bundled")
        // is set in the stack, as text naming none is.
        face.fFamily = InstalledFonts::Get().StandInFor(family);
    }
    return fCoverage->fResolved.emplace(std::string(font), face).first->second;
}

std::vector<std::string> FontStack::FamiliesOf(const Face& face, std::string_view first) const
{
    std::vector<std::string> families;
    const auto add = [&families](std::string_view family) {
        if (!family.empty() && std::find(families.begin(), families.end(), family) == families.end())
            families.emplace_back(family);
    };
    add(first);
    add(face.fFamily);
    for (const std::string& family : fFamilies) add(family);
    return families;
}

PangoFontDescription* FontStack::NewDescription(const Face& face, double size, std::string_view first) const
{
    std::string families;
    for (const std::string& family : FamiliesOf(face, first)) families += (families.empty() ? "" : ",") + family;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_weight(description, face.fWeight);
    pango_font_description_set_style(description, face.fStyle);
    pango_font_description_set_stretch(description, face.fStretch);
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

PangoFontDescription* FontStack::NewDescription(double size, std::string_view font) const
{
    return NewDescription(Resolve(font), size, std::string_view());
}

PangoFontDescription* FontStack::NewDescription(double size, std::string_view font, std::string_view first) const
{
    return NewDescription(Resolve(font), size, first);
}

PangoFontDescription* FontStack::NewDescription(double size, bool bold) const
{
    return NewDescription(size, std::string_view(bold ? "Bold" : ""));
}

bool FontStack::ShowsNothing(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF) || c == 0x034F ||
           (c >= 0x180B && c <= 0x180E);
}

bool FontStack::HasGlyph(char32_t c, std::string_view font)
{
    if (ShowsNothing(c)) return true;
    const Face& face = Resolve(font);
    Coverage::Known& known = fCoverage->fFaces[face.Key()];
    if (auto found = known.fCharacters.find(c); found != known.fCharacters.end()) return found->second;
    if (!known.fFontset) {
        PangoFontDescription* description = NewDescription(face, 12, std::string_view());
        known.fFontset = pango_context_load_fontset(fContext, description, pango_language_get_default());
        pango_font_description_free(description);
    }
    // The font pango falls back to for the character is the first of the stack that has it.
    PangoFont* chosen = known.fFontset ? pango_fontset_get_font(known.fFontset, c) : nullptr;
    const bool has = chosen && pango_font_has_char(chosen, static_cast<gunichar>(c));
    if (chosen) g_object_unref(chosen);
    known.fCharacters.emplace(c, has);
    return has;
}

bool FontStack::HasGlyph(char32_t c, bool bold)
{
    return HasGlyph(c, std::string_view(bold ? "Bold" : ""));
}

std::u32string FontStack::GetMissingCharacters(std::string_view utf8, std::string_view font)
{
    std::u32string missing;
    const std::u16string units = UnicodeUtils::UTF8ToUTF16(utf8);
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        const char32_t c = UnicodeUtils::CodePointAt(units, i, &length);
        if (!HasGlyph(c, font) && missing.find(c) == std::u32string::npos) missing.push_back(c);
        i += length;
    }
    return missing;
}

std::u32string FontStack::GetMissingCharacters(std::string_view utf8, bool bold)
{
    return GetMissingCharacters(utf8, std::string_view(bold ? "Bold" : ""));
}

std::string FontStack::GetFamilyFor(std::u32string_view characters, std::string_view font)
{
    const Face& face = Resolve(font);
    Coverage::Known& known = fCoverage->fFaces[face.Key()];
    if (!known.fFamiliesLoaded) {
        known.fFamiliesLoaded = true;
        known.fFamilies = FamiliesOf(face, std::string_view());
        for (const std::string& family : known.fFamilies) {
            // Fontconfig would answer a family the machine lacks with another one.
            PangoFont* loaded = nullptr;
            if (!InstalledFonts::Get().FindFamily(family).empty()) {
                PangoFontDescription* description = pango_font_description_new();
                pango_font_description_set_family(description, family.c_str());
                pango_font_description_set_weight(description, face.fWeight);
                pango_font_description_set_style(description, face.fStyle);
                pango_font_description_set_stretch(description, face.fStretch);
                pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
                loaded = pango_context_load_font(fContext, description);
                pango_font_description_free(description);
            }
            known.fFamilyFonts.push_back(loaded);
        }
    }
    for (size_t i = 0; i < known.fFamilyFonts.size(); ++i) {
        if (!known.fFamilyFonts[i]) continue;
        bool all = true;
        for (char32_t c : characters) {
            if (ShowsNothing(c)) continue;
            auto [found, added] = known.fFamilyKnown.try_emplace((static_cast<uint64_t>(i) << 32) | c, false);
            if (added) found->second = pango_font_has_char(known.fFamilyFonts[i], static_cast<gunichar>(c));
            if (!found->second) {
                all = false;
                break;
            }
        }
        // The face's first family is the one its own description tries first.
        if (all) return i == 0 ? std::string() : known.fFamilies[i];
    }
    return std::string();
}

bool FontStack::IsColourFamily(std::string_view family)
{
    if (const auto known = fColourFamilies.find(family); known != fColourFamilies.end()) return known->second;
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_COLOR, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool colour = false;
    for (int i = 0; fonts && i < fonts->nfont && !colour; ++i) {
        FcBool has = FcFalse;
        colour = FcPatternGetBool(fonts->fonts[i], FC_COLOR, 0, &has) == FcResultMatch && has;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return fColourFamilies.emplace(name, colour).first->second;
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
