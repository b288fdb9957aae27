/*
 * Reads and sets the font, size, leading, colour and alignment of a script object, which may be a
 * style, a character or a text frame. Each getter finds its attribute by AttributeAt, or by
 * FamilyOf for the font, and answers a default where none is set. Each setter checks the value,
 * makes a new attribute object and hands it to Apply, which edits the style or runs a command over
 * the object's text. A refused value returns through Refuse with its reason in error, before Apply
 * is reached. DescribeTextStyle ties these pairs to their script names.
 */
#include "TextStyleScriptMembers.h"

#include "LayoutScriptMembers.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "compose/IComposeScanner.h"
#include "database/IDataBase.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptTextRange.h"
#include "text/AttributeBossList.h"
#include "text/FontUtils.h"
#include "text/FormattingAttrIDs.h"
#include "text/IFontMgr.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

namespace TextStyleScriptMembers {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

// Each of these ids is used twice in DescribeTextStyle, once to bind the getter and setter and
// once to declare the name and type; both must use the same id for a script name to reach its
// functions.
constexpr ScriptID kPointSizeProperty = 0x70747364;  // 'ptsd'
constexpr ScriptID kFontStyleProperty = 0x666E7473;  // 'fnts'
constexpr ScriptID kFillColorProperty = 0x6C636C72;  // 'lclr'
constexpr ScriptID kLeadingProperty = 0x6C656164;    // 'lead'
constexpr ScriptID kJustificationProperty = 0x706A7374;  // 'pjst'
constexpr ScriptID kAppliedFontProperty = 0x61666E74;    // 'afnt'

// The sizes the host sets text in.
constexpr double kSmallestPointSize = 0.1;
// Bounds SetPointSize only: leading shares the smallest value but has its own upper limit of 5000.
constexpr double kLargestPointSize = 1296.0;
// Answered by PointSize where no size is set or the stored one is not above 0; it is never written
// to the text.
constexpr double kDefaultPointSize = 12.0;

// The text an object stands for: a character's range, or a text frame's whole story.
struct Range {
    // A null story means the object has no text. The callers test the interface they get from the
    // story, not the length, so an empty range needs no case of its own.
    UIDRef fStory = UIDRef::gNull;
    int32 fStart = 0;
    int32 fLength = 0;
};

// A paragraph or character style of a document: its properties are those of its attributes.
UIDRef StyleOf(IScript* object)
{
    // The class is looked up in the database, since a style and a text frame both arrive as a
    // plain IScript. The database is tested first because an object may have no reference into
    // one. Callers take a null database in the result to mean "not a style".
    const UIDRef ref = RefOf(object);
    return ref.GetDataBase() && ref.GetDataBase()->GetClass(ref.GetUID()) == kStyleBoss ? ref : UIDRef::gNull;
}

Range RangeOf(IScript* object)
{
    // An object with a text range of its own, such as a character, comes first; anything else is
    // tried as a text frame. An object that is neither gets the empty Range.
    if (InterfacePtr<IScriptTextRange> range(object, IID_ISCRIPTTEXTRANGE); range)
        return {range->GetStory(), range->GetStart(), range->GetLength()};
    const UIDRef story = LayoutScriptMembers::StoryOf(RefOf(object));
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    // The whole length is taken, the final paragraph end included, so that a value set on a frame
    // also reaches that last mark. CountCharactersOf leaves the same mark out.
    return text ? Range{story, 0, text->TotalLength()} : Range{};
}

IDataBase* DataBaseOf(IScript* object)
{
    // The document in which swatch and font family UIDs for this object must be looked up or made,
    // because a UID means nothing in another database.
    const UIDRef style = StyleOf(object);
    return style.GetDataBase() ? style.GetDataBase() : RangeOf(object).fStory.GetDataBase();
}

// What a style shows of `cls`, its based-on chain's values among them.
IPMUnknown* QueryStyleAttribute(const UIDRef& style, ClassID cls, PMIID iid)
{
    return StyleUtils::GetResolvedAttributes(style).QueryByClassID(cls, iid);
}

// Reads the attribute in effect, not only one set on the object itself: a style resolves its
// based-on chain, and text answers what holds at its first character. The result is null when
// there is no text or no such attribute, and the getters then give their defaults. The static_cast
// relies on the caller naming an iid that belongs to Attribute.
template <class Attribute>
InterfacePtr<Attribute> AttributeAt(IScript* object, ClassID cls, PMIID iid = Attribute::kDefaultIID)
{
    if (const UIDRef style = StyleOf(object); style.GetDataBase())
        return InterfacePtr<Attribute>(static_cast<Attribute*>(QueryStyleAttribute(style, cls, iid)));
    // Only fStart is used, so a frame of mixed sizes answers the size of its first character.
    const Range range = RangeOf(object);
    InterfacePtr<ITextModel> story(range.fStory, IID_ITEXTMODEL);
    if (!story) return InterfacePtr<Attribute>();
    return InterfacePtr<Attribute>(
        static_cast<Attribute*>(StyleUtils::QueryEffectiveAttribute(story, range.fStart, cls, iid)));
}

// Applies the attribute to the object's text as one step: a paragraph attribute to its
// paragraphs. A style takes it among its own attributes, and text of the style shows it.
ErrorCode Apply(IScript* object, IPMUnknown* attribute, PMString& error, ClassID strand = kCharAttrStrandBoss)
{
    // A null attribute is left out of the list and refused in both branches below. The setters
    // therefore need no error path of their own when CreateObject gives nothing.
    auto list = boost::make_shared<AttributeBossList>();
    if (attribute) list->ApplyAttribute(attribute);
    if (const UIDRef style = StyleOf(object); style.GetDataBase()) {
        // The list holds just the one attribute being set. The strand argument plays no part for a
        // style; it matters only for text.
        InterfacePtr<ICommand> edit(attribute ? StyleUtils::CreateEditStyleCmd(style, PMString(), kInvalidUID, list.get())
                                              : nullptr);
        if (edit && CmdUtils::ProcessCommand(edit) == kSuccess) return kSuccess;
        return Refuse(object, "the style could not be changed" + Because(GlobalErrorText()), error);
    }
    // For text the range is worked out at the time of the call, so a frame is covered as long as
    // its story is now.
    const Range range = RangeOf(object);
    InterfacePtr<ITextModelCmds> commands(range.fStory, IID_ITEXTMODELCMDS);
    if (!commands || !attribute) return Refuse(object, "it has no text to set", error);
    InterfacePtr<ICommand> apply(commands->ApplyCmd(range.fStart, range.fLength, list, strand));
    if (apply && CmdUtils::ProcessCommand(apply) == kSuccess) return kSuccess;
    return Refuse(object, "its text could not be set" + Because(GlobalErrorText()), error);
}

// The family the object's text is set in: the one it names, or the one text that names none
// is set in.
PMString FamilyOf(IScript* object)
{
    PMString family;
    if (const UIDRef style = StyleOf(object); style.GetDataBase()) {
        // Reads the family as a UID in the style's own database and turns it into a name there. A
        // style that names none leaves family empty and falls to the default family below.
        InterfacePtr<ITextAttrUID> named = AttributeAt<ITextAttrUID>(object, kTextAttrFontFamilyBoss);
        family = named ? FontUtils::GetFontFamilyName(style.GetDataBase(), named->Get()) : PMString();
    } else {
        const Range range = RangeOf(object);
        InterfacePtr<IComposeScanner> scanner(range.fStory, IID_ICOMPOSESCANNER);
        PMString face;
        // The scanner is asked for the font at the first character, so for mixed text the later
        // families are not considered. The face it also returns is not used.
        if (scanner) scanner->GetFontAt(range.fStart, family, face);
    }
    Utils<IFontMgr> fonts;
    return family.IsEmpty() && fonts ? fonts->GetDefaultFamily() : family;
}

std::string Quoted(const PMString& text)
{
    return "\"" + text.GetUTF8String() + "\"";
}

ScriptData PointSize(IScript* object)
{
    InterfacePtr<ITextAttrRealNumber> size = AttributeAt<ITextAttrRealNumber>(object, kTextAttrPointSizeBoss);
    // A size of 0 or less counts as unset and reads as 12 points.
    return ScriptData::Real(size && size->Get() > 0.0 ? size->Get() : PMReal(kDefaultPointSize));
}

ErrorCode SetPointSize(IScript* object, const ScriptData& value, PMString& error)
{
    PMReal number;
    // The comparisons are written as !(a >= b) so that a value that is not a number, for which
    // every comparison is false, is refused as well. Both ends are allowed: 0.1 and 1296 pass,
    // 1296.5 does not.
    if (value.GetPMReal(number) != kSuccess || !(ToDouble(number) >= kSmallestPointSize) ||
        !(ToDouble(number) <= kLargestPointSize))
        return Refuse(object, "pointSize takes a number of points from 0.1 to 1296", error);
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    if (size) size->Set(number);
    return Apply(object, size.get(), error);
}

// The automatic leading is -1, as the text attribute keeps it.
ScriptData Leading(IScript* object)
{
    InterfacePtr<ITextAttrRealNumber> leading = AttributeAt<ITextAttrRealNumber>(object, kTextAttrLeadingBoss);
    // Any stored value not above 0 reads as -1, so a script can write back what it read.
    return ScriptData::Real(leading && leading->Get() > 0.0 ? leading->Get() : PMReal(-1.0));
}

ErrorCode SetLeading(IScript* object, const ScriptData& value, PMString& error)
{
    PMReal number;
    // Only exactly -1 means automatic; -2 or 0 goes on to the range test and is refused. In the
    // accepted cases number holds the value that is set below, -1 included.
    const bool automatic = value.GetPMReal(number) == kSuccess && ToDouble(number) == -1.0;
    if (!automatic && (value.GetPMReal(number) != kSuccess || !(ToDouble(number) >= kSmallestPointSize) ||
                       !(ToDouble(number) <= 5000.0)))
        return Refuse(object, "leading takes a number of points from 0.1 to 5000, or -1 for the automatic leading",
                      error);
    InterfacePtr<ITextAttrRealNumber> leading(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrLeadingBoss, IID_ITEXTATTRREALNUMBER)));
    if (leading) leading->Set(number);
    return Apply(object, leading.get(), error);
}

// The host's alignments: 0 left, 1 centred, 2 right.
ScriptData Justification(IScript* object)
{
    InterfacePtr<ITextAttrInt16> alignment =
        AttributeAt<ITextAttrInt16>(object, kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT);
    // No attribute, or a stored number other than 1 or 2, reads as left. SetJustification must
    // keep the same mapping the other way round.
    const int16 kind = alignment ? alignment->Get() : 0;
    ScriptData value;
    value.SetEnumeration(kind == 1 ? kCenterAlign : kind == 2 ? kRightAlign : kLeftAlign);
    return value;
}

ErrorCode SetJustification(IScript* object, const ScriptData& value, PMString& error)
{
    ScriptID chosen = 0;
    // The enumeration value is checked against the three known ones, since the conversion below
    // would turn any other into 0, left.
    if (value.GetEnumeration(chosen) != kSuccess || (chosen != kLeftAlign && chosen != kCenterAlign && chosen != kRightAlign))
        return Refuse(object, "justification takes Justification.LEFT_ALIGN, CENTER_ALIGN or RIGHT_ALIGN", error);
    InterfacePtr<ITextAttrInt16> alignment(
        static_cast<ITextAttrInt16*>(CreateObject(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT)));
    if (alignment) alignment->Set(static_cast<int16>(chosen == kCenterAlign ? 1 : chosen == kRightAlign ? 2 : 0));
    // Alignment belongs to paragraphs, so it goes to the paragraph strand, not the character
    // strand that Apply uses by default. Setting it on one character thus aligns that character's
    // whole paragraph.
    return Apply(object, alignment.get(), error, kParaAttrStrandBoss);
}

ScriptData FontStyle(IScript* object)
{
    InterfacePtr<ITextAttrString> style = AttributeAt<ITextAttrString>(object, kTextAttrFontStyleBoss);
    // An attribute that is there but empty reads the same as none.
    return ScriptData::String(style && !style->Get().IsEmpty() ? style->Get() : Text("Regular"));
}

// A style the family in effect has: one it has not is refused, with those it has, rather than
// kept and drawn as another.
ErrorCode SetFontStyle(IScript* object, const ScriptData& value, PMString& error)
{
    const PMString wanted = value.GetPMString();
    // The family is the one in effect now, so appliedFont has to be set first when both change.
    // Setting a style that only the new family has would otherwise be refused against the old one.
    const PMString family = FamilyOf(object);
    Utils<IFontMgr> fonts;
    std::string known;
    for (int32 n = 0; fonts && n < fonts->CountFaces(family); ++n) {
        IFontMgr::Face face;
        // A face that can't be read is passed over, and is then missing from the list in the
        // message too.
        if (!fonts->GetNthFace(family, n, face)) continue;
        if (face.fStyle.Compare(kFalse, wanted) == 0) {
            InterfacePtr<ITextAttrString> attribute(
                static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
            // The face's own spelling is stored, not the text the script gave.
            if (attribute) attribute->Set(face.fStyle);
            return Apply(object, attribute.get(), error);
        }
        // Gathers the names for the refusal: faces Regular and Bold give "Regular", "Bold" in
        // quotes with a comma between. With no faces the bracketed list is left out altogether.
        known += (known.empty() ? "" : ", ") + Quoted(face.fStyle);
    }
    return Refuse(object, "fontStyle takes a style of its font " + Quoted(family) +
                              (known.empty() ? std::string() : " (" + known + ")") + ", not " + Quoted(wanted),
                  error);
}

ScriptData AppliedFont(IScript* object)
{
    return ScriptData::String(FamilyOf(object));
}

// An installed family (or one the application knows by name), as the font list spells it; the
// document takes it among its families.
ErrorCode SetAppliedFont(IScript* object, const ScriptData& value, PMString& error)
{
    const PMString wanted = value.GetPMString();
    Utils<IFontMgr> fonts;
    IFontMgr::Face face;
    // The tests run in this order because face is filled by GetNthFace: its status means something
    // only after that call succeeds. The first face stands for the whole family.
    if (!fonts || fonts->CountFaces(wanted) == 0 || !fonts->GetNthFace(wanted, 0, face) ||
        face.fStatus != IFontMgr::kFontInstalled)
        return Refuse(object, "appliedFont takes the name of an installed font family (as fc-list : family lists them), not " +
                                  Quoted(wanted),
                      error);
    IDataBase* db = DataBaseOf(object);
    // The text attribute stores a UID and not a name, so the family needs an entry in this
    // object's own document before the attribute can point at it. An object without a document
    // gives an invalid UID and is refused.
    const UID family = db ? FontUtils::GetOrAddFontFamily(db, face.fFamily) : kInvalidUID;
    if (!family.IsValid())
        return Refuse(object, "the font " + Quoted(face.fFamily) + " could not be added" + Because(GlobalErrorText()),
                      error);
    InterfacePtr<ITextAttrUID> attribute(
        static_cast<ITextAttrUID*>(CreateObject(kTextAttrFontFamilyBoss, IID_ITEXTATTRUID)));
    if (attribute) attribute->Set(family);
    return Apply(object, attribute.get(), error);
}

ScriptData FillColor(IScript* object)
{
    InterfacePtr<ITextAttrUID> fill = AttributeAt<ITextAttrUID>(object, kTextAttrColorBoss);
    // Without a fill attribute both the database and the UID are empty, so no swatch is found and
    // the answer is Black. The same holds when the UID no longer leads to a swatch.
    InterfacePtr<ISwatch> swatch(fill ? DataBaseOf(object) : nullptr,
                                 fill ? fill->Get() : kInvalidUID, IID_ISWATCH);
    return ScriptData::String(swatch ? swatch->GetName() : Text("Black"));
}

// "#rrggbb" as an RGB colour; false for another text.
bool ReadHexColour(const std::string& text, ISwatch::Color& colour)
{
    // Exactly seven characters are needed, so the short form "#f80" is not read as a colour.
    if (text.size() != 7 || text[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        int component = 0;
        // Takes the two digits of component i, at positions 1, 3 and 5. For "#ff8000" this gives
        // 15 * 16 + 15 = 255, then 8 * 16 + 0 = 128, then 0. Upper and lower case digits count
        // alike.
        for (const char c : text.substr(1 + 2 * static_cast<size_t>(i), 2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            // Components before the bad digit may already be written to colour, so the caller must
            // not use it after false.
            if (digit < 0) return false;
            component = component * 16 + digit;
        }
        colour.fValues[i] = component;
    }
    colour.fModel = ISwatch::kRGB;
    return true;
}

// The document's swatch of that colour, made (named as the colour is written) when it has none.
UID SwatchOfColour(IDataBase* db, ISwatchList* swatches, const std::string& text, const ISwatch::Color& colour)
{
    // An existing swatch of the same colour is used whatever its name, so setting one colour many
    // times does not fill the document with copies.
    if (const UID found = swatches->FindSwatchByColor(colour); found.IsValid()) return found;
    if (const UID named = swatches->FindSwatch(Text(text)); named.IsValid()) return named;
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(db, Text(text), colour));
    if (!make || CmdUtils::ProcessCommand(make) != kSuccess) return kInvalidUID;
    const UIDList* made = make->GetItemList();
    // The command's item list names what it made; an empty list counts as failure.
    return made && made->Length() > 0 ? made->At(0) : kInvalidUID;
}

// A swatch of the document by its name, or a colour "#rrggbb" (its swatch, made when the
// document has none of it); a name it has none of is refused with those it has.
ErrorCode SetFillColor(IScript* object, const ScriptData& value, PMString& error)
{
    const PMString name = value.GetPMString();
    IDataBase* db = DataBaseOf(object);
    InterfacePtr<ISwatchList> swatches(db ? SwatchUtils::QuerySwatchList(db) : nullptr);
    ISwatch::Color colour;
    // The name is tried before the colour form, so a swatch that is itself named "#ff8000" is
    // found by that name, whatever colour it has.
    UID found = swatches ? swatches->FindSwatch(name) : kInvalidUID;
    if (!found.IsValid() && swatches && ReadHexColour(name.GetUTF8String(), colour)) {
        found = SwatchOfColour(db, swatches.get(), name.GetUTF8String(), colour);
        if (!found.IsValid()) return Refuse(object, "the colour " + name.GetUTF8String() + " could not be made" +
                                                        Because(GlobalErrorText()), error);
    }
    // Reached with no swatch for a name that is neither known nor a colour, and also when the
    // object has no document; the list of known swatches is then empty and left out of the
    // message.
    if (!found.IsValid()) {
        std::string known;
        for (int32 i = 0; swatches && i < swatches->GetSwatchCount(); ++i)
            if (InterfacePtr<ISwatch> swatch(db, swatches->GetNthSwatchUID(i), IID_ISWATCH); swatch)
                known += (known.empty() ? "\"" : ", \"") + swatch->GetName().GetUTF8String() + "\"";
        return Refuse(object, "fillColor takes the name of a swatch of the document or a colour \"#rrggbb\", not \"" + name.GetUTF8String() +
                                  "\"" + (known.empty() ? std::string() : "; its swatches are " + known),
                      error);
    }
    InterfacePtr<ITextAttrUID> fill(static_cast<ITextAttrUID*>(CreateObject(kTextAttrColorBoss, IID_ITEXTATTRUID)));
    // Both ways lead here with a swatch UID: the text refers to the swatch and does not hold the
    // colour values.
    if (fill) fill->Set(found);
    return Apply(object, fill.get(), error);
}

}  // namespace

void DescribeTextStyle(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptMemberProvider>& members,
                       const Enumerations& enums, bool paragraphs)
{
    // The family before the style, as a table of properties sets them: a style is one of the
    // family's.
    members->AddProperty(kAppliedFontProperty, {&AppliedFont, &SetAppliedFont});
    members->AddProperty(kFontStyleProperty, {&FontStyle, &SetFontStyle});
    members->AddProperty(kPointSizeProperty, {&PointSize, &SetPointSize});
    members->AddProperty(kFillColorProperty, {&FillColor, &SetFillColor});
    members->AddProperty(kLeadingProperty, {&Leading, &SetLeading});
    AddProperty(d, type, members, 0, kAppliedFontProperty, "appliedFont", TypeInfo(kStringType));
    AddProperty(d, type, members, 0, kFontStyleProperty, "fontStyle", TypeInfo(kStringType));
    AddProperty(d, type, members, 0, kPointSizeProperty, "pointSize", TypeInfo(kRealType));
    AddProperty(d, type, members, 0, kFillColorProperty, "fillColor", TypeInfo(kStringType));
    AddProperty(d, type, members, 0, kLeadingProperty, "leading", TypeInfo(kRealType));
    // Types without paragraph properties stop here, so justification is unknown on them. enums is
    // used only past this point.
    if (!paragraphs) return;
    members->AddProperty(kJustificationProperty, {&Justification, &SetJustification});
    AddProperty(d, type, members, 0, kJustificationProperty, "justification", TypeInfo(enums.fJustification));
}

}  // namespace TextStyleScriptMembers
