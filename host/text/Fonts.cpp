// Fonts: the application's catalogue, the families a document uses and the command that
// adds one.

#include "text/FontUtils.h"
#include "text/IFontMgr.h"
#include "text/InstalledFonts.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "text/StyleUtils.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The family text that names none is set in, as pictures draw it.
constexpr const char* kDefaultFamily = "Noto Sans";

// Families that documents and the plug-ins' markup commonly name and that a machine may well
// lack: known with their faces so that a document naming them keeps their names, and drawn in
// fontconfig's stand-in for them (a metric-compatible family where it has one). Zapf Dingbats
// is known but not available. An installed family of the same name comes first.
struct GlyphRange {
    // Both ends belong to the range: HasGlyph accepts a character c when fFirst <= c <= fLast.
    UTF32TextChar fFirst;
    UTF32TextChar fLast;
};
// HasGlyph walks these ranges for a family that is known but not installed. With the Latin table,
// U+0041 is found in the first range, while U+0391 falls between 0x17F and 0x2000 and counts as
// missing.
constexpr GlyphRange kLatinGlyphs[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2000, 0x206F}, {0x20A0, 0x20CF}};
constexpr GlyphRange kSymbolGlyphs[] = {{0x20, 0x7E}, {0x391, 0x3C9}, {0x2190, 0x21FF}, {0x2200, 0x22FF}};
constexpr GlyphRange kDingbatGlyphs[] = {{0x20, 0x7E}, {0x2700, 0x27BF}};

// An entry borrows its name and its range array by pointer, so both must live as long as the
// program does; the string literals and the constexpr tables above do.
struct FontFamilyEntry {
    const char* fName;
    int32 fStatus;
    const GlyphRange* fGlyphs;
    size_t fGlyphCount;
};
// Taking the array by reference lets the compiler deduce N, so the stored count follows the table
// when ranges are added: 4 for kLatinGlyphs, 2 for kDingbatGlyphs.
template <size_t N>
constexpr FontFamilyEntry Family(const char* name, int32 status, const GlyphRange (&glyphs)[N])
{
    return {name, status, glyphs, N};
}
// The first entry has a second role: GetDefaultFamily falls back to it, so moving another family
// to the front changes the default on machines without the preferred one.
const FontFamilyEntry kFontCatalogue[] = {
    Family("Minion Pro", IFontMgr::kFontInstalled, kLatinGlyphs),
    Family("Zapf Dingbats", IFontMgr::kFontNotAvailable, kDingbatGlyphs),
    Family("Symbol", IFontMgr::kFontInstalled, kSymbolGlyphs),
    Family("Arial", IFontMgr::kFontInstalled, kLatinGlyphs),
};
// In the order of the style bits.
const char* const kFontFaces[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// Turns a position in the listing into style bits, so that GetNthFace lists Regular, Bold, Italic,
// Bold Italic: n = 1 gives bits 2, which kFontFaces names "Bold".
constexpr int32 kFontFaceOrder[] = {0, 2, 1, 3};

// Upper-cases copies of both names, so "arial" equals "Arial" and the caller's string is left as
// it was.
bool FontNameEquals(const PMString& a, const char* b)
{
    PMString left(a);
    PMString right(b);
    left.ToUpper();
    right.ToUpper();
    return left == right;
}

// Takes a family name alone: "Arial Bold" finds nothing here. The pointer leads into the static
// catalogue, so it stays valid and is not the caller's to free; null means the family is not in
// it.
const FontFamilyEntry* FindFontFamilyEntry(const PMString& name)
{
    for (const FontFamilyEntry& entry : kFontCatalogue)
        if (FontNameEquals(name, entry.fName)) return &entry;
    return nullptr;
}

// Indexes kFontFaces without a check, so callers must keep bits within 0 to 3. The status is the
// entry's own, which is how a face can be found and still be marked kFontNotAvailable.
IFontMgr::Face MakeFontFace(const FontFamilyEntry& entry, int32 bits)
{
    IFontMgr::Face face;
    face.fFamily = PMString(entry.fName, PMString::kDontTranslateDuringCall);
    face.fStyle = PMString(kFontFaces[bits], PMString::kDontTranslateDuringCall);
    face.fStatus = entry.fStatus;
    return face;
}

// Font names are data rather than interface text, hence kDontTranslateDuringCall. The status is
// fixed because faces from InstalledFonts are installed by definition.
IFontMgr::Face MakeFontFace(const InstalledFonts::Face& installed)
{
    IFontMgr::Face face;
    face.fFamily = PMString(installed.fFamily.c_str(), PMString::kDontTranslateDuringCall);
    face.fStyle = PMString(installed.fStyle.c_str(), PMString::kDontTranslateDuringCall);
    face.fStatus = IFontMgr::kFontInstalled;
    return face;
}

// Decides which source speaks for a family when faces are looked up by style, counted or listed:
// once the family is installed, the catalogue's four faces are not mixed with its real ones.
bool IsInstalled(const PMString& family)
{
    return !InstalledFonts::Get().FindFamily(family.GetUTF8String()).empty();
}

// Keeps no state, so there is nothing to dirty or to stream: answers are worked out from
// InstalledFonts and the static catalogue. Finding a face does not mean it can be used; callers
// have to look at fStatus for that.
class FontMgr : public CPMUnknown<IFontMgr> {
public:
    explicit FontMgr(IPMUnknown* boss) : CPMUnknown<IFontMgr>(boss) {}

    // Matches a full name, the family and the style joined by one space, and takes a bare family
    // name as its Regular face: "Symbol" matches at bits 0, "Symbol Bold Italic" at bits 3. When
    // nothing matches, face keeps what the caller had in it.
    bool16 FindFont(const PMString& name, Face& face) const override
    {
        if (InstalledFonts::Face installed; InstalledFonts::Get().FindFullName(name.GetUTF8String(), installed)) {
            face = MakeFontFace(installed);
            return kTrue;
        }
        for (const FontFamilyEntry& entry : kFontCatalogue) {
            for (int32 bits = 0; bits < 4; ++bits) {
                const std::string full = std::string(entry.fName) + " " + kFontFaces[bits];
                if (!FontNameEquals(name, full.c_str()) && !(bits == 0 && FontNameEquals(name, entry.fName))) continue;
                face = MakeFontFace(entry, bits);
                return kTrue;
            }
        }
        return kFalse;
    }
    // For an installed family the answer of InstalledFonts is final: a face it does not find is a
    // failure, and the catalogue is not tried in its place.
    bool16 FindFont(const PMString& family, FontStyleBits bits, Face& face) const override
    {
        if (IsInstalled(family)) {
            InstalledFonts::Face installed;
            if (!InstalledFonts::Get().FindFace(family.GetUTF8String(), (bits & kBold) != 0, (bits & kItalic) != 0,
                                                installed))
                return kFalse;
            face = MakeFontFace(installed);
            return kTrue;
        }
        const FontFamilyEntry* entry = FindFontFamilyEntry(family);
        // This bound is what makes the kFontFaces index in MakeFontFace valid.
        if (!entry || bits < 0 || bits > 3) return kFalse;
        face = MakeFontFace(*entry, bits);
        return kTrue;
    }
    // Sets the range of n that GetNthFace accepts, so the two must go on choosing their source by
    // the same test. A catalogue family has one face for each entry of kFontFaces, even when its
    // status is not available; an unknown family has 0.
    int32 CountFaces(const PMString& family) const override
    {
        if (IsInstalled(family))
            return static_cast<int32>(InstalledFonts::Get().GetFaces(family.GetUTF8String()).size());
        return FindFontFamilyEntry(family) ? 4 : 0;
    }
    bool16 GetNthFace(const PMString& family, int32 n, Face& face) const override
    {
        if (IsInstalled(family)) {
            const std::vector<InstalledFonts::Face> faces = InstalledFonts::Get().GetFaces(family.GetUTF8String());
            if (n < 0 || n >= static_cast<int32>(faces.size())) return kFalse;
            face = MakeFontFace(faces[static_cast<size_t>(n)]);
            return kTrue;
        }
        const FontFamilyEntry* entry = FindFontFamilyEntry(family);
        if (!entry || n < 0 || n > 3) return kFalse;
        face = MakeFontFace(*entry, kFontFaceOrder[n]);
        return kTrue;
    }
    // An installed face is asked itself; a family that is not installed is judged by the
    // catalogue's ranges.
    bool16 HasGlyph(const Face& face, UTF32TextChar c) const override
    {
        if (InstalledFonts::Face installed;
            InstalledFonts::Get().FindFace(face.fFamily.GetUTF8String(), face.fStyle.GetUTF8String(), installed))
            return InstalledFonts::Get().HasGlyph(installed, c);
        const FontFamilyEntry* entry = FindFontFamilyEntry(face.fFamily);
        // The IsInstalled test matters when the family is installed but the named style was not
        // found: without it the catalogue's ranges would claim glyphs for a face that does not
        // exist.
        if (!entry || entry->fStatus != kFontInstalled || IsInstalled(face.fFamily)) return kFalse;
        for (size_t i = 0; i < entry->fGlyphCount; ++i)
            if (c >= entry->fGlyphs[i].fFirst && c <= entry->fGlyphs[i].fLast) return kTrue;
        return kFalse;
    }
    // Gives the name as FindFamily returns it when the family is installed, otherwise the first
    // catalogue entry, so the result is not empty.
    PMString GetDefaultFamily() const override
    {
        const std::string installed = InstalledFonts::Get().FindFamily(kDefaultFamily);
        return PMString(installed.empty() ? kFontCatalogue[0].fName : installed.c_str(),
                        PMString::kDontTranslateDuringCall);
    }
};

// Lists the document's font families as UIDs, in the order they were added. The names are kept in
// the family objects' own IStringData, so reading one goes through the database.
class DocFontMgr : public CPMUnknown<IDocFontMgr> {
public:
    explicit DocFontMgr(IPMUnknown* boss) : CPMUnknown<IDocFontMgr>(boss) {}

    int32 GetFamilyCount() const override { return static_cast<int32>(fFamilies.size()); }
    UID GetNthFamilyUID(int32 n) const override
    {
        return n >= 0 && n < GetFamilyCount() ? fFamilies[static_cast<size_t>(n)] : kInvalidUID;
    }
    // Walks the list and ignores case; of two families with the same name the first one wins. An
    // entry whose name cannot be read counts as an empty name, and GetOrAddFontFamily turns empty
    // names away before it searches.
    UID FindFamily(const PMString& name) const override
    {
        for (UID family : fFamilies)
            if (FontNameEquals(FontUtils::GetFontFamilyName(::GetDataBase(this), family), name.GetUTF8String().c_str()))
                return family;
        return kInvalidUID;
    }
    // Does not look for duplicates: GetOrAddFontFamily searches first. PreDirty comes before the
    // list changes, as in the other persistent setters.
    void AddFamily(UID family) override
    {
        PreDirty();
        fFamilies.push_back(family);
    }

    // One routine serves both directions, each Xfer call writing or filling its argument. The
    // count followed by the references is the stored form, so their order cannot change without
    // breaking saved documents.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = GetFamilyCount();
        stream->XferInt32(count);
        // The count is the file's word: one the rest of the stream cannot hold is damage, not
        // a list to make room for.
        if (!stream->IsWriting()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
        // Reading needs the slots before the loop below can fill them: a count of 3 makes three
        // invalid UIDs that the loop then overwrites. A negative count becomes an empty list
        // instead of a huge size_t.
        if (!stream->IsWriting()) fFamilies.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        for (UID& family : fFamilies) stream->XferReference(family);
    }

private:
    std::vector<UID> fFamilies;
};

// Item list: the workspace; IStringData: the name.
class AddFontFamilyCmd : public Command {
public:
    explicit AddFontFamilyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Add Font", PMString::kDontTranslateDuringCall); }

    // The item list carries the argument in and the result out: the workspace on entry, the new
    // family once the command succeeds.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // Any number of items but one gives the null reference, so the single test below also
        // covers a wrong item list.
        InterfacePtr<IDocFontMgr> fonts(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_IDOCFONTMGR);
        InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
        if (!fonts || !name || name->Get().IsEmpty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        IDataBase* db = items.GetDataBase();
        const UID family = db->NewUID(kFontFamilyBoss);
        InterfacePtr<IStringData> familyName(db, family, IID_ISTRINGDATA);
        if (!familyName) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        familyName->Set(name->Get());
        // The family is named before it is listed, so a listed family can already be found by its
        // name.
        fonts->AddFamily(family);
        SetItemList(UIDList(UIDRef(db, family)));
    }
};

// FontMgr is added to the utilities boss and DocFontMgr to the document workspace. A family's name
// uses the persistent string implementation because it is kept with the document; the command's
// string only carries an argument.
const PlugInResources& FontResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host fonts";
        r.fClasses = {
            {kFontFamilyBoss, kInvalidClass, {{IID_ISTRINGDATA, kPersistStringDataImpl}}},
            {kAddFontFamilyCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kAddFontFamilyCmdImpl}, {IID_ISTRINGDATA, kStringDataImpl}}},
        };
        r.fAddIns = {
            {kUtilsBoss, {{IID_IFONTMGR, kFontMgrImpl}}},
            {kDocWorkspaceBoss, {{IID_IDOCFONTMGR, kDocFontMgrImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

namespace FontUtils {

// Asking for "Arial" and later for "ARIAL" gives the same UID, and the first spelling is the one
// kept. kInvalidUID covers each way this can fail: no font list, an empty name, or a command that
// did not succeed.
UID GetOrAddFontFamily(IDataBase* db, const PMString& family)
{
    const UIDRef workspace = StyleUtils::GetDocWorkspace(db);
    InterfacePtr<IDocFontMgr> fonts(workspace, IID_IDOCFONTMGR);
    if (!fonts || family.IsEmpty()) return kInvalidUID;
    if (const UID found = fonts->FindFamily(family); found.IsValid()) return found;
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddFontFamilyCmdBoss));
    InterfacePtr<IStringData> name(add, IID_ISTRINGDATA);
    if (!name) return kInvalidUID;
    name->Set(family);
    add->SetItemList(UIDList(workspace));
    // The result must be tested before the list is read: a failed command still holds one item,
    // the workspace, whose UID would otherwise be returned as a family.
    if (CmdUtils::ProcessCommand(add) != kSuccess || add->GetItemList()->Length() != 1) return kInvalidUID;
    return (*add->GetItemList())[0];
}

// The class is checked first because other bosses carry an IStringData too, the add command among
// them, and their text is no family name.
PMString GetFontFamilyName(IDataBase* db, UID family)
{
    if (!db || !family.IsValid() || db->GetClass(family) != kFontFamilyBoss) return PMString();
    InterfacePtr<IStringData> name(db, family, IID_ISTRINGDATA);
    return name ? name->Get() : PMString();
}

}  // namespace FontUtils

// Only DocFontMgr has contents to stream, so it alone is registered as persistent.
REGISTER_HOST_IMPLEMENTATION(FontMgr, kFontMgrImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocFontMgr, kDocFontMgrImpl)
REGISTER_HOST_IMPLEMENTATION(AddFontFamilyCmd, kAddFontFamilyCmdImpl)

[[maybe_unused]] static const bool gFontResourcesAdded = AddHostResources(&FontResources);
