/*
 * Asks fontconfig once for the installed fonts, sorts them into families under their lower-cased
 * names and answers lookups from that catalogue. The constructor fills it, drops repeated styles
 * and sorts the faces of each family; the lookups after that only read it, so the entry pointers
 * they pass around stay good. Family and style names are compared without regard to ASCII case.
 * StandInFor alone goes back to fontconfig's matcher, since it is asked about names the catalogue
 * need not hold.
 */
#include "text/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

// Folds ASCII letters only: the other bytes of a UTF-8 name pass unchanged, so names differing in
// the case of an accented letter stay apart.
std::string LowerFamilyName(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

struct InstalledFace {
    InstalledFonts::Face fFace;
    FcCharSet* fCharacters = nullptr;  // owned by the font set
};

struct InstalledFamily {
    std::string fName;
    std::vector<InstalledFace> fFaces;
};

// The regular face first: normal width, upright, the weight nearest regular.
auto RankFace(const InstalledFonts::Face& face)
{
    // Tuples compare from the left, so width outweighs slant and slant outweighs weight: an
    // upright face of weight 200 gives (0, false, 120, ...) and comes before an italic of weight
    // 80 with (0, true, 0, ...). The last three fields settle ties, so the order does not hang on
    // how fontconfig listed the files.
    return std::make_tuple(std::abs(face.fWidth - 100), face.fSlant != 0, std::abs(face.fWeight - 80), face.fSlant,
                           face.fWeight, face.fStyle);
}

// The family fontconfig answers for `name` asked alone; `name` itself when it answers none.
std::string MatchedFamily(const std::string& name)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return name;
    // An empty name adds no family to the pattern, which makes fontconfig answer with its general
    // default.
    if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* matched = nullptr;
    // The matched string belongs to `match`, so it is copied here, before the pattern is
    // destroyed.
    std::string standIn = match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch
                              ? std::string(reinterpret_cast<const char*>(matched))
                              : name;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return standIn;
}

}  // namespace

struct InstalledFonts::Catalogue {
    // Kept for as long as the catalogue is used: the character sets of the faces point into its
    // patterns.
    FcFontSet* fFonts = nullptr;
    std::map<std::string, InstalledFamily> fFamilies;  // by the lowered name

    const InstalledFamily* Find(std::string_view name) const
    {
        const auto found = fFamilies.find(LowerFamilyName(name));
        return found == fFamilies.end() ? nullptr : &found->second;
    }
    // Only the family and style of `face` are read. Styles are unique within a family, so the
    // first match is the only one.
    const InstalledFace* FindEntry(const Face& face) const
    {
        const InstalledFamily* family = Find(face.fFamily);
        if (!family) return nullptr;
        for (const InstalledFace& entry : family->fFaces)
            if (LowerFamilyName(entry.fFace.fStyle) == LowerFamilyName(face.fStyle)) return &entry;
        return nullptr;
    }
};

InstalledFonts& InstalledFonts::Get()
{
    // Never destroyed: fontconfig's cache lives as long as the process.
    static InstalledFonts* fonts = new InstalledFonts;
    return *fonts;
}

InstalledFonts::InstalledFonts() : fCatalogue(new Catalogue)
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* wanted =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_CHARSET, static_cast<char*>(nullptr));
    // An empty pattern matches every font. The list holds patterns of its own, so the query
    // objects can go at once; without a list the catalogue stays empty and lookups find nothing.
    fCatalogue->fFonts = any && wanted ? FcFontList(nullptr, any, wanted) : nullptr;
    if (wanted) FcObjectSetDestroy(wanted);
    if (any) FcPatternDestroy(any);
    for (int i = 0; fCatalogue->fFonts && i < fCatalogue->fFonts->nfont; ++i) {
        FcPattern* font = fCatalogue->fFonts->fonts[i];
        InstalledFace entry;
        int value = 0;
        // A property that the font lacks, or does not hold as a plain number, leaves the default
        // of Face in place.
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch) entry.fFace.fWeight = value;
        if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch) entry.fFace.fSlant = value;
        if (FcPatternGetInteger(font, FC_WIDTH, 0, &value) == FcResultMatch) entry.fFace.fWidth = value;
        FcPatternGetCharSet(font, FC_CHARSET, 0, &entry.fCharacters);
        int styles = 0;
        // The styles are counted first so that the pairing below can stop at the last one.
        for (FcChar8* style = nullptr; FcPatternGetString(font, FC_STYLE, styles, &style) == FcResultMatch;) ++styles;
        // The n-th family name goes with the n-th style name: "DejaVu Sans" "Condensed Bold"
        // is "DejaVu Sans Condensed" "Bold".
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            FcChar8* style = nullptr;
            // With fewer styles than family names the last style serves the rest: families A, B, C
            // with styles X, Y become A X, B Y, C Y.
            if (styles > 0) FcPatternGetString(font, FC_STYLE, std::min(n, styles - 1), &style);
            InstalledFace named = entry;
            named.fFace.fFamily = reinterpret_cast<const char*>(name);
            named.fFace.fStyle = style ? reinterpret_cast<const char*>(style) : "Regular";
            InstalledFamily& family = fCatalogue->fFamilies[LowerFamilyName(named.fFace.fFamily)];
            // The first spelling met names the family, and later faces take it over, so all faces
            // of a family carry the same fFamily.
            if (family.fName.empty()) family.fName = named.fFace.fFamily;
            named.fFace.fFamily = family.fName;
            // The same face in two files (an OpenType and a Type 1 one) is one face.
            const bool known =
                std::any_of(family.fFaces.begin(), family.fFaces.end(), [&named](const InstalledFace& e) {
                    return LowerFamilyName(e.fFace.fStyle) == LowerFamilyName(named.fFace.fStyle);
                });
            if (!known) family.fFaces.push_back(named);
        }
    }
    // Sorting waits until every font is in. FindFullName relies on it: the front face is the one
    // nearest regular.
    for (auto& [key, family] : fCatalogue->fFamilies)
        std::sort(family.fFaces.begin(), family.fFaces.end(),
                  [](const InstalledFace& a, const InstalledFace& b) { return RankFace(a.fFace) < RankFace(b.fFace); });
}

InstalledFonts::~InstalledFonts() = default;

std::string InstalledFonts::FindFamily(std::string_view name) const
{
    const InstalledFamily* family = fCatalogue->Find(name);
    return family ? family->fName : std::string();
}

std::vector<InstalledFonts::Face> InstalledFonts::GetFaces(std::string_view name) const
{
    std::vector<Face> faces;
    if (const InstalledFamily* family = fCatalogue->Find(name))
        for (const InstalledFace& entry : family->fFaces) faces.push_back(entry.fFace);
    return faces;
}

// `face` is written only on success.
bool InstalledFonts::FindFace(std::string_view family, std::string_view style, Face& face) const
{
    Face wanted;
    wanted.fFamily = std::string(family);
    wanted.fStyle = std::string(style);
    const InstalledFace* entry = fCatalogue->FindEntry(wanted);
    if (!entry) return false;
    face = entry->fFace;
    return true;
}

bool InstalledFonts::FindFullName(std::string_view name, Face& face) const
{
    // The longest family first: "Noto Sans Mono Bold" is Noto Sans Mono's bold face.
    size_t end = name.size();
    // The name is cut at its spaces from the right: the example has 19 characters, and when the
    // whole is no family `end` becomes 14, leaving "Noto Sans Mono" as the family and "Bold" from
    // 15 on as the style.
    while (end > 0 && end != std::string_view::npos) {
        const InstalledFamily* family = fCatalogue->Find(name.substr(0, end));
        if (family && !family->fFaces.empty()) {
            if (end == name.size()) {
                face = family->fFaces.front().fFace;
                return true;
            }
            if (FindFace(family->fName, name.substr(end + 1), face)) return true;
        }
        // `end` is above zero here, so the subtraction cannot wrap. No space left gives npos, a
        // leading space gives 0, and both end the loop.
        end = name.rfind(' ', end - 1);
    }
    return false;
}

bool InstalledFonts::FindFace(std::string_view name, bool bold, bool italic, Face& face) const
{
    const InstalledFamily* family = fCatalogue->Find(name);
    const InstalledFace* best = nullptr;
    // Weights on fontconfig's scale, where 80 is regular and 200 is bold.
    const int weight = bold ? 200 : 80;
    if (!family) return false;
    for (const InstalledFace& entry : family->fFaces) {
        // Both traits must agree: a family without an italic gives false rather than its upright
        // face.
        if (entry.fFace.IsBold() != bold || entry.fFace.IsItalic() != italic) continue;
        const auto distance = [weight](const InstalledFace& e) {
            // Width counts before weight: for a bold, width 75 at weight 200 gives (25, 0) and
            // loses to width 100 at weight 205 with (0, 5). A tie keeps the earlier face in the
            // sorted order.
            return std::make_pair(std::abs(e.fFace.fWidth - 100), std::abs(e.fFace.fWeight - weight));
        };
        if (!best || distance(entry) < distance(*best)) best = &entry;
    }
    if (!best) return false;
    face = best->fFace;
    return true;
}

std::string InstalledFonts::StandInFor(std::string_view family) const
{
    if (family.empty()) return std::string();
    // Worked out on the first call with a family name and kept for the life of the process.
    static const std::string kDefault = MatchedFamily(std::string());
    const std::string standIn = MatchedFamily(std::string(family));
    // The matcher answers nearly any name with something. The same answer as for no name at all
    // means it knows nothing particular for this family, and that is told as an empty string.
    return standIn == kDefault ? std::string() : standIn;
}

bool InstalledFonts::HasGlyph(const Face& face, char32_t c)
{
    // A Face carries no character set, so its entry is looked up again by family and style; an
    // unknown face has no glyphs.
    const InstalledFace* entry = fCatalogue->FindEntry(face);
    return entry && entry->fCharacters && FcCharSetHasChar(entry->fCharacters, static_cast<FcChar32>(c));
}

size_t InstalledFonts::CountFamilies() const
{
    return fCatalogue->fFamilies.size();
}
