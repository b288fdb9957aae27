// The application's fonts: the families installed on the machine with the faces and glyphs
// their fonts have (fonts-noto-core and fonts-dejavu-core, which scripts/install-deps names),
// and the families documents often name that the machine lacks.

#include "TextTestFixture.h"

#include "objectmodel/Utils.h"
#include "text/IFontMgr.h"

namespace {

std::string Describe(const IFontMgr::Face& face)
{
    return face.fFamily.GetUTF8String() + "/" + face.fStyle.GetUTF8String() +
           (face.fStatus == IFontMgr::kFontInstalled ? "" : " (not available)");
}

PMString Name(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

TEST_F(TextTest, FontsAreTheInstalledFamiliesWithTheFacesTheirFontsHave)
{
    Utils<IFontMgr> fonts;
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->GetDefaultFamily().GetUTF8String(), "Noto Sans");

    struct Case {
        const char* fName;
        const char* fFound;  // nullptr: no face
    };
    const Case byName[] = {
        {"Noto Serif Bold Italic", "Noto Serif/Bold Italic"},
        {"noto serif", "Noto Serif/Regular"},  // a family alone: its regular face
        {"DejaVu Sans Book", "DejaVu Sans/Book"},
        {"DejaVu Sans Condensed Bold", "DejaVu Sans Condensed/Bold"},  // the longest family the name begins with
        {"Noto Serif Heavy", nullptr},                                  // a style the family lacks
        {"Comic Sans", nullptr},
        {"Arial Bold", "Arial/Bold"},  // known by name where the machine lacks it
        {"Zapf Dingbats", "Zapf Dingbats/Regular (not available)"},
    };
    for (const Case& row : byName) {
        IFontMgr::Face face;
        const bool found = fonts->FindFont(Name(row.fName), face);
        EXPECT_EQ(found ? Describe(face) : "none", row.fFound ? row.fFound : "none") << row.fName;
    }

    const std::pair<IFontMgr::FontStyleBits, const char*> byBits[] = {
        {IFontMgr::kNormal, "Noto Serif/Regular"},
        {IFontMgr::kBold, "Noto Serif/Bold"},
        {IFontMgr::kItalic, "Noto Serif/Italic"},
        {IFontMgr::kBoldItalic, "Noto Serif/Bold Italic"},
    };
    for (const auto& [bits, expected] : byBits) {
        IFontMgr::Face face;
        EXPECT_TRUE(fonts->FindFont(Name("Noto Serif"), bits, face));
        EXPECT_EQ(Describe(face), expected);
    }
    IFontMgr::Face face;
    EXPECT_FALSE(fonts->FindFont(Name("Noto Sans CJK JP"), IFontMgr::kItalic, face)) << "it has no italic face";

    ASSERT_EQ(fonts->CountFaces(Name("Noto Serif")), 4);
    std::string faces;
    for (int32 n = 0; n < 4; ++n)
        if (fonts->GetNthFace(Name("Noto Serif"), n, face)) faces += face.fStyle.GetUTF8String() + ";";
    EXPECT_EQ(faces, "Regular;Bold;Italic;Bold Italic;");
    EXPECT_EQ(fonts->CountFaces(Name("Comic Sans")), 0);

    // Glyphs are the font's own: Arabic in the Arabic family, not in the Latin one.
    ASSERT_TRUE(fonts->FindFont(Name("Noto Sans Arabic"), face));
    EXPECT_TRUE(fonts->HasGlyph(face, 0x0627));
    ASSERT_TRUE(fonts->FindFont(Name("Noto Sans"), face));
    EXPECT_FALSE(fonts->HasGlyph(face, 0x0627));
    EXPECT_TRUE(fonts->HasGlyph(face, U'é'));
}
