#pragma once
// The font families installed on the machine, as fontconfig lists them: each family with its
// faces (the style name the font gives, its weight, slant and width) and the characters a face
// has glyphs for. A font with several family names (a condensed face of a family that is also
// a family of its own) is a face of each. Names compare without regard to case.
//
// Both the application's fonts (IFontMgr) and the fonts pictures are drawn in ask this one
// list, so that what a script may name is what a page shows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class InstalledFonts {
public:
    struct Face {
        std::string fFamily;
        std::string fStyle;
        // fontconfig's scales: weight 80 regular, 200 bold; slant 0 upright, 100 italic,
        // 110 oblique; width 100 normal.
        int fWeight = 80;
        int fSlant = 0;
        int fWidth = 100;
        bool IsBold() const { return fWeight >= 180; }
        bool IsItalic() const { return fSlant > 0; }
    };

    // The machine's fonts, listed at the first call (fonts do not come and go while it runs).
    static InstalledFonts& Get();

    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

    // The family of that name as fontconfig spells it; empty when none is installed.
    std::string FindFamily(std::string_view name) const;
    // The faces of a family, the regular one first; empty for a family not installed.
    std::vector<Face> GetFaces(std::string_view family) const;
    // The face of `family` whose style is `style`; false when the family has no such face.
    bool FindFace(std::string_view family, std::string_view style, Face& face) const;
    // The face "Family Style" names (the longest installed family the name begins with), or
    // "Family" alone its first face; false when no installed family begins the name.
    bool FindFullName(std::string_view name, Face& face) const;
    // The face of `family` nearest the regular or bold weight, upright or italic; false when
    // the family has no face of that kind.
    bool FindFace(std::string_view family, bool bold, bool italic, Face& face) const;
    // The family fontconfig sets `family` in when the machine lacks it, asked for alone (a
    // metric-compatible one, "Nimbus Sans" for "Arial", where its configuration names one);
    // empty when it has none but its default, as for text naming no family.
    std::string StandInFor(std::string_view family) const;
    // Whether the face's font has a glyph for `c`.
    bool HasGlyph(const Face& face, char32_t c);
    // How many families are installed.
    size_t CountFamilies() const;

private:
    InstalledFonts();
    ~InstalledFonts();

    struct Catalogue;
    std::unique_ptr<Catalogue> fCatalogue;
};
