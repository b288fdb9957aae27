#pragma once
// The fonts pictures set text in: installed families in the order a character falls back
// through them (a Latin family with wide coverage, then CJK, Arabic, Hebrew, Devanagari,
// Thai and symbol families, then whatever else fontconfig finds). A character that none of
// them has is drawn as the missing-glyph box; these questions tell the drawing passes which
// characters those are, so that they can say so.

#include "base/BaseTypes.h"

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
    // Whether some installed font has a glyph for `c` (in its bold face with `bold`).
    bool HasGlyph(char32_t c, bool bold);
    // The characters of `utf8` that no installed font has, each once, in the order first met.
    // Characters that show nothing (controls, joiners, markers) are never missing.
    std::u32string GetMissingCharacters(std::string_view utf8, bool bold);
    // The family a run of one script is set in: of the families tried first, the first whose
    // font has every character of `characters` (in its bold face with `bold`), characters that
    // show nothing aside, so that words of another script beside it keep their own font. Empty
    // when none has them all: each character then falls back on its own.
    std::string GetFamilyFor(std::u32string_view characters, bool bold);
    // "U+0378, U+1F9FF": characters as a message names them.
    static std::string Describe(std::u32string_view characters);
    // Whether `c` is drawn as nothing whatever the font: it has no glyph to miss.
    static bool ShowsNothing(char32_t c);

    // For the text setter: the context every picture's text is laid out in (unhinted
    // metrics, unrounded positions, so a PNG and a PDF place glyphs alike), and a new
    // description of the stack at `size` points, to be freed with pango_font_description_free.
    _PangoContext* GetContext() const { return fContext; }
    _PangoFontDescription* NewDescription(double size, bool bold) const;
    // The same with `first` tried before the others.
    _PangoFontDescription* NewDescription(double size, bool bold, const std::string& first) const;

private:
    FontStack();
    ~FontStack() = default;

    std::vector<std::string> fFamilies;
    _PangoContext* fContext = nullptr;
    struct Coverage;
    Coverage* fCoverage = nullptr;
};
