// The styler's fonts: a family named by markup, and the fallback that finds a font able to
// show a special character.

#include "TBTextStyler.h"

#include "compose/IComposeScanner.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/FontUtils.h"
#include "text/IFontMgr.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

namespace {

// Tried in this order for a character the font in effect cannot show.
const char* const kStylerFallbackFamilies[] = {"Minion Pro", "Zapf Dingbats", "Symbol", "Arial"};

}  // namespace

// The name is resolved to a face by the font manager first, then the face's family is found or
// added in the story's own database, because the override stores a UID and a UID means something
// only within one database. A lookup that fails returns before any override is applied.
void TBTextStyler::ApplyFontFace(ITextModel* story, int32 start, int32 length, const PMString& value)
{
    Utils<IFontMgr> fonts;
    IFontMgr::Face face;
    if (!story || !fonts || !fonts->FindFont(value, face) || face.fStatus == IFontMgr::kFontNotAvailable) return;
    const UID family = FontUtils::GetOrAddFontFamily(story->GetUIDRef().GetDataBase(), face.fFamily);
    if (!family.IsValid()) return;
    InterfacePtr<ITextAttrUID> attribute(
        static_cast<ITextAttrUID*>(CreateObject(kTextAttrFontFamilyBoss, IID_ITEXTATTRUID)));
    if (!attribute) return;
    attribute->Set(family);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}

bool16 TBTextStyler::DoesFontExist(ITextModel* story, int32 at) const
{
    InterfacePtr<IComposeScanner> scanner(story, IID_ICOMPOSESCANNER);
    Utils<IFontMgr> fonts;
    PMString family;
    PMString style;
    // kFalse also stands for a font that cannot be determined, so ApplyFontToEntity then goes on
    // to its next family.
    if (!scanner || !fonts || !scanner->GetFontAt(at, family, style)) return kFalse;
    PMString name(family);
    name.Append(" ");
    name.Append(style);
    IFontMgr::Face face;
    if (!fonts->FindFont(name, face) || face.fStatus != IFontMgr::kFontInstalled) return kFalse;
    // Two units are read because a character past U+FFFF takes a surrogate pair: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    std::u16string units = story->GetText(at, 2).Units();
    if (units.empty()) return kFalse;
    UTF32TextChar c = units[0];
    if (units.size() > 1 && c >= 0xD800 && c < 0xDC00 && units[1] >= 0xDC00 && units[1] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (units[1] - 0xDC00);
    return fonts->HasGlyph(face, c);
}

void TBTextStyler::ApplyFontToEntity(ITextModel* story, int32 start, int32 length)
{
    if (!story) return;
    const std::u16string units = story->GetText(start, length).Units();
    const PMString regular("Regular", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < units.size(); ++i) {
        UTF32TextChar c = units[i];
        const bool pair =
            c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        const int32 at = start + static_cast<int32>(i);
        const int32 width = pair ? 2 : 1;
        // Steps over the low surrogate of the character just decoded; `at` was taken before this
        // and still names the high one.
        if (pair) ++i;
        if (!ShouldBeHTMLEntity(c)) continue;
        // Each trial font is kept only when the one before it could not show the character;
        // one that no font can show ends in the last.
        for (const char* family : kStylerFallbackFamilies) {
            // The first pass tests the font already in effect, so a character it can show gets no
            // override.
            if (DoesFontExist(story, at)) break;
            ApplyFontFace(story, at, width, PMString(family, PMString::kDontTranslateDuringCall));
            // DoesFontExist looks up family and style together, and a style carried over from the
            // earlier font, such as Bold Italic, may have no match in the new family.
            ApplyFace(story, at, width, regular);
        }
    }
}
