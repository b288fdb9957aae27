#pragma once
// The fonts pictures set text in: the face a text names ("Noto Serif Bold Italic", an
// installed family and one of its styles; a family the machine lacks goes to fontconfig's
// stand-in for it), then installed families in the order a character falls back through them
// (a Latin family with wide coverage, then CJK, Arabic, Hebrew, Devanagari, Thai and symbol
// families, then whatever else fontconfig finds), in the face's weight, slant and width; a run
// of one script the face lacks goes to the first of them that has all of it. A
// character that none of them has is drawn as the missing-glyph box; these questions tell the
// drawing passes which characters those are, so that they can say so. A name without a family
// ("Bold", "Interface Small Bold") is the stack alone in the weight and slant its words say.

#include "base/BaseTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct _PangoContext;
struct _PangoFontDescription;

class FontStack {
public:
    // The stack of the process (fonts do not come and go while it runs).
    static FontStack& Get();

    FontStack(const FontStack&) = delete;
    FontStack& operator=(const FontStack&) = delete;

    // The families tried first, in order.
    const std::vector<std::string>& GetFamilies() const { return fFamilies; }
    // Whether the font `font` names, or one it falls back to, has a glyph for `c`.
    bool HasGlyph(char32_t c, std::string_view font);
    bool HasGlyph(char32_t c, bool bold);  // the stack alone, bold with `bold`
    // The characters of `utf8` that no font `font` falls back to has, each once, in the order
    // first met. Characters that show nothing (controls, joiners, markers) are never missing.
    std::u32string GetMissingCharacters(std::string_view utf8, std::string_view font);
    std::u32string GetMissingCharacters(std::string_view utf8, bool bold);
    // The family a run of one script is set in, in the face `font` names: of the face's family
    // and the families tried after it, the first whose font (in the face's weight, slant and
    // width) has every character of `characters`, characters that show nothing aside, so that
    // words of another script beside it keep their own font. Empty when that is the face's own
    // family, which its description tries first, or when none has them all: each character
    // then falls back on its own.
    std::string GetFamilyFor(std::u32string_view characters, std::string_view font);
    // "U+0378, U+1F9FF": characters as a message names them.
    static std::string Describe(std::u32string_view characters);
    // Whether `c` is drawn as nothing whatever the font: it has no glyph to miss.
    static bool ShowsNothing(char32_t c);
    // Whether the installed family `family` draws its glyphs as colour pictures (emoji), not outlines.
    bool IsColourFamily(std::string_view family);

    // For the text setter: the context every picture's text is laid out in (unhinted
    // metrics, unrounded positions, so a PNG and a PDF place glyphs alike), and a new
    // description of the font `font` names and the stack behind it at `size` points, to be
    // freed with pango_font_description_free.
    _PangoContext* GetContext() const { return fContext; }
    _PangoFontDescription* NewDescription(double size, std::string_view font) const;
    _PangoFontDescription* NewDescription(double size, bool bold) const;
    // The same with the family `first` tried before the face's own.
    _PangoFontDescription* NewDescription(double size, std::string_view font, std::string_view first) const;

private:
    FontStack();
    ~FontStack() = default;
    struct Face;
    const Face& Resolve(std::string_view font) const;
    // The face's family (after `first` where there is one), then the stack, each once.
    std::vector<std::string> FamiliesOf(const Face& face, std::string_view first) const;
    _PangoFontDescription* NewDescription(const Face& face, double size, std::string_view first) const;

    std::vector<std::string> fFamilies;
    _PangoContext* fContext = nullptr;
    struct Coverage;
    Coverage* fCoverage = nullptr;
    std::map<std::string, bool, std::less<>> fColourFamilies;
};
