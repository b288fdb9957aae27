// The styler and the document's named styles: finding a style by the names tags and class
// attributes give, applying it, and taking it apart into overrides added to or taken off text.

#include "TextProjectFixture.h"

#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "TBTextStyler.h"
#include "TBTextTag.h"

#include "base/WideString.h"
#include "objectmodel/ObjectModel.h"
#include "text/FormattingAttrIDs.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrRealNumber.h"
#include "text/StyleUtils.h"

namespace {

// These tests check how the styler turns a name into a style of the current document, and how it
// splits a style into overrides that can be added to or taken off a range. The helpers build
// attribute lists and styles, and the tests compare the story's local overrides and applied styles
// afterwards. MakeStory starts a new document, so styles must be created again after each call to
// it, while the project and its text tags carry on. The order "story, styles, apply" therefore
// matters throughout.
class TBTextStylerStylesTest : public TextProjectFixture {
protected:
    TBTextStylerStylesTest() : TextProjectFixture("stylerstyles") {}

    void SetUp() override
    {
        TextProjectFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Description"}, {{"A1", "Chair", "Oak"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory("abcdef"));
        // The tests call the concrete class, so the service is cast to it; if another class
        // answered, the cast would give null and the assertion would stop the setup. The pointer
        // is borrowed and is not released here.
        fStyler = dynamic_cast<TBTextStyler*>(Utils<ITBTextStyler>().get());
        ASSERT_TRUE(fStyler);
    }

    static PMString Name(const char* name) { return PMString(name, PMString::kDontTranslateDuringCall); }
    // DB() is read at each call, so the style goes into whichever document is current. Without a
    // group the style stands at the top level, and without attributes it is only a name to find.
    UID Style(IStyleInfo::StyleKind kind, const char* name, UID group = kInvalidUID,
              const AttributeBossList* attributes = nullptr)
    {
        return StyleUtils::CreateStyle(DB(), kind, Name(name), group, kInvalidUID, attributes);
    }
    // The list is taken by value and returned, so the builders can be nested: Face("Bold",
    // PointSize(20)) gives one list with both attributes, and the caller's own list stays
    // unchanged.
    static AttributeBossList PointSize(double points, AttributeBossList list = {})
    {
        InterfacePtr<ITextAttrRealNumber> size(
            static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
        size->Set(PMReal(points));
        list.ApplyAttribute(size);
        return list;
    }
    static AttributeBossList Face(const char* face, AttributeBossList list = {})
    {
        InterfacePtr<ITextAttrString> attribute(
            static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
        attribute->Set(Name(face));
        list.ApplyAttribute(attribute);
        return list;
    }
    static AttributeBossList Centred(AttributeBossList list = {})
    {
        InterfacePtr<ITextAttrInt16> alignment(
            static_cast<ITextAttrInt16*>(CreateObject(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT)));
        alignment->Set(1);
        list.ApplyAttribute(alignment);
        return list;
    }
    // The local point size at `at`, or 0 when there is none.
    double SizeAt(int32 at) const
    {
        // Only local overrides are read, so a size that comes from an applied style does not count
        // here. That lets the tag test tell the two apart.
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const auto list = runs->GetLocalOverrides(at);
        InterfacePtr<ITextAttrRealNumber> size(list ? static_cast<ITextAttrRealNumber*>(list->QueryByClassID(
                                                          kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER))
                                                    : nullptr);
        return size ? ToDouble(size->Get()) : 0;
    }
    bool16 ApplyByName(const char* name, int32 start = 0, int32 length = 3)
    {
        WideString wide(Name(name));
        return fStyler->ApplyStyleSheetToTextRange(wide, fStory, start, length);
    }

    TBTextStyler* fStyler = nullptr;
};

TEST_F(TBTextStylerStylesTest, NamesFindStylesByPathByNameAndWithSpacesForHyphens)
{
    // Note exists in both kinds, so this pair shows which kind is looked up first.
    const UID characterNote = Style(IStyleInfo::kCharacterStyle, "Note");
    const UID paragraphNote = Style(IStyleInfo::kParagraphStyle, "Note");
    const UID title = Style(IStyleInfo::kParagraphStyle, "Title");
    const UID headings = StyleUtils::CreateStyleGroup(DB(), IStyleInfo::kParagraphStyle, Name("Headings"));
    const UID groupTitle = Style(IStyleInfo::kParagraphStyle, "Title", headings);
    const UID tableHeading = Style(IStyleInfo::kParagraphStyle, "Table Heading");
    const UID sideNote = Style(IStyleInfo::kParagraphStyle, "Side Note");
    const UID aside = Style(IStyleInfo::kCharacterStyle, "Aside");
    // The tag has the same name as the paragraph style Side Note once the hyphen is read as a
    // space, but it leads to Aside, so the style found tells which of the two was used.
    AddTextTag("Side-Note", "Aside", ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStylesheet);
    ASSERT_TRUE(characterNote.IsValid() && paragraphNote.IsValid() && title.IsValid() && groupTitle.IsValid() &&
                tableHeading.IsValid() && sideNote.IsValid() && aside.IsValid());

    struct Case {
        const char* name;
        UID paragraph;  // kInvalidUID: the paragraph style is not asked about
        UID character;
    };
    const Case cases[] = {
        {"note", kInvalidUID, characterNote},  // a character style wins over a paragraph style
        {"headings:title", groupTitle, kInvalidUID},
        {"TITLE", title, kInvalidUID},  // the first in hierarchy order, whatever its group
        {"table-heading", tableHeading, kInvalidUID},
        {"side-note", sideNote, kInvalidUID},  // a style before a text tag of that name
    };
    // All cases run on the same text, one after another. "headings:title" sets the grouped Title
    // first, so "TITLE" passes only if it really replaces it with the other one.
    for (const Case& c : cases) {
        EXPECT_TRUE(ApplyByName(c.name)) << c.name;
        if (c.paragraph.IsValid()) {
            EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), c.paragraph) << c.name;
        }
        if (c.character.IsValid()) {
            EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), c.character) << c.name;
        }
    }

    // Without a style of either spelling the project's text tag (its name in any case) serves.
    fStyler->GetTags(fProject);
    // The new document has no Side Note style, so the lookup must go on to the tag; Aside has to
    // be created again for the tag to find.
    ASSERT_NO_FATAL_FAILURE(MakeStory("abcdef"));
    const UID newAside = Style(IStyleInfo::kCharacterStyle, "Aside");
    EXPECT_TRUE(ApplyByName("SIDE-NOTE"));
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), newAside);
    // There is neither a style nor a tag of this name, so the call reports failure, unlike
    // TBTextUtils::ApplyCharacterStyle.
    EXPECT_FALSE(ApplyByName("Missing"));
}

TEST_F(TBTextStylerStylesTest, TheStyleCacheNamesTheStylesOfTheStorysOwnDocument)
{
    // This extra style shifts the UID of the Heading made next. The second document has no such
    // style, so its Heading gets a different UID, as asserted below.
    Style(IStyleInfo::kParagraphStyle, "Padding");
    const UID first = Style(IStyleInfo::kParagraphStyle, "Heading");
    // The first lookup is made in the first document, so anything the styler remembers about its
    // styles is in place before the document changes.
    ASSERT_TRUE(ApplyByName("Heading"));
    ASSERT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), first);

    // A second document, its Heading under another UID: the styles found are its own.
    ASSERT_NO_FATAL_FAILURE(MakeStory("abcdef"));
    const UID second = Style(IStyleInfo::kParagraphStyle, "Heading");
    ASSERT_NE(first, second);
    // A UID remembered from the first document would name the wrong object here or none.
    EXPECT_TRUE(ApplyByName("Heading"));
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), second);
}

TEST_F(TBTextStylerStylesTest, StylesTakenApartGiveTheirAttributesByKind)
{
    // One list holds a character attribute, the size, and a paragraph attribute, the alignment.
    // Both styles below are made from it, so only their kind differs.
    const AttributeBossList both = Centred(PointSize(20));
    const UID character = Style(IStyleInfo::kCharacterStyle, "Big", kInvalidUID, &both);
    Style(IStyleInfo::kParagraphStyle, "Big Centred", kInvalidUID, &both);
    // The output lists are filled beforehand. If they were not emptied, the face would stay and
    // the count below would be 2, not 1.
    AttributeBossList characterList = Face("Bold");
    AttributeBossList paragraphList = Centred();

    fStyler->DeconstructStyle(kCharAttrStrandBoss, character, fStory, &characterList, &paragraphList);
    EXPECT_EQ(characterList.CountBosses(), 1) << "the lists are emptied first";
    EXPECT_TRUE(characterList.ContainsAttribute(kTextAttrPointSizeBoss));
    EXPECT_EQ(paragraphList.CountBosses(), 0) << "a character style's paragraph attribute is dropped";

    // A paragraph style hands out both parts: the size goes to the character list and the
    // alignment to the paragraph list. 0 means success.
    EXPECT_EQ(
        fStyler->DeconstructStyle(kParaAttrStrandBoss, Name("Big Centred"), fStory, &characterList, &paragraphList), 0);
    EXPECT_TRUE(characterList.ContainsAttribute(kTextAttrPointSizeBoss));
    EXPECT_TRUE(paragraphList.ContainsAttribute(kTextAttrAlignmentBoss));
    EXPECT_EQ(paragraphList.CountBosses(), 1);

    // The result 2 reports that no style of this exact spelling was found, whereas
    // ApplyStyleSheetToTextRange accepts a name in any case.
    EXPECT_EQ(
        fStyler->DeconstructStyle(kParaAttrStrandBoss, Name("big centred"), fStory, &characterList, &paragraphList), 2)
        << "by name the case counts";
}

TEST_F(TBTextStylerStylesTest, AddedOverridesCarryThoseOfTheFirstCharacterOverTheRange)
{
    // Duplicate() gives a heap copy for the shared pointer to own, since the list from PointSize
    // is a temporary. Only character 0 gets the size.
    ASSERT_EQ(TBTextUtils::ApplyOverrides(fStory, 0, 1, boost::shared_ptr<AttributeBossList>(PointSize(20).Duplicate()),
                                          kCharAttrStrandBoss),
              kSuccess);
    const AttributeBossList italic = Face("Italic");
    // The list holds only the face, yet 1 to 3 must also end up at 20 pt, because the overrides of
    // the first character are spread over the range with the new ones.
    EXPECT_EQ(fStyler->AddOverrides(kCharAttrStrandBoss, &italic, fStory, 0, 4), 0);
    for (int32 at = 0; at < 4; ++at) {
        EXPECT_EQ(FaceAt(at), "Italic") << at;
        EXPECT_EQ(SizeAt(at), 20) << at;
    }
    // The range 0 to 3 ends before this character, so it gets nothing.
    EXPECT_EQ(FaceAt(4), "");

    // Taking the face off leaves the size.
    fStyler->RemoveOverrides(kCharAttrStrandBoss, &italic, fStory, 0, 6);
    EXPECT_EQ(FaceAt(2), "");
    EXPECT_EQ(SizeAt(2), 20);
    // A null list is answered with 2 and not treated as an empty one.
    EXPECT_EQ(fStyler->AddOverrides(kCharAttrStrandBoss, nullptr, fStory, 0, 4), 2);
}

TEST_F(TBTextStylerStylesTest, TagsAddAndRemoveTheAttributesOfTheirStyles)
{
    // The list has two attributes, so the checks below show that the opening tag adds both and the
    // closing tag removes both.
    const AttributeBossList big = Face("Bold", PointSize(20));
    AddTextTag("[big]", "Big", ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStyleOverrides);
    AddTextTag("[/big]", "Big", ITBTextTag::kCharacterAttributes, ITBTextTag::kClearStyleOverrides);
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    // The tags above refer to Big by name only, so the style can be created after them, but it
    // must exist before the text is inserted.
    const UID bigStyle = Style(IStyleInfo::kCharacterStyle, "Big", kInvalidUID, &big);
    Style(IStyleInfo::kCharacterStyle, "<Loud>+", kInvalidUID, &big);

    int32 inserted = 0;
    // The tags are consumed, which leaves a, b, c and d at 0 to 3: b lies between the tags, c
    // follows the closing one and d follows <Loud>.
    Utils<ITBTextStyler>()->InsertText(nullptr, Record(0), fStory, fProject, 0, PMString(u"a[big]b[/big]c<Loud>d"),
                                       inserted, kTrue, kFalse);
    EXPECT_EQ(Text(), "abcd<000D>");
    // Overrides, not the style: the text keeps no character style of that name.
    EXPECT_EQ(SizeAt(0), 0);
    EXPECT_EQ(SizeAt(1), 20);
    EXPECT_EQ(FaceAt(1), "Bold");
    EXPECT_EQ(SizeAt(2), 0) << "the closing tag takes them off";
    EXPECT_EQ(FaceAt(2), "");
    EXPECT_EQ(SizeAt(3), 20) << "a style named after the tag text and \"+\" adds its attributes";
    EXPECT_NE(StyleUtils::GetCharacterStyle(fStory, 1), bigStyle);
}

TEST_F(TBTextStylerStylesTest, ACharacterStyleNamedBTakesThePlaceOfBold)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    // The style must be in the document before the insertion, for it is what keeps <B> from
    // setting a bold face.
    const UID inNewDocument = Style(IStyleInfo::kCharacterStyle, "B");
    int32 inserted = 0;
    Utils<ITBTextStyler>()->InsertText(nullptr, Record(0), fStory, fProject, 0, PMString(u"<B>x</B>y"), inserted, kTrue,
                                       kFalse);
    // The style itself is applied here, not its attributes as overrides, so the face at 0 stays
    // empty.
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), inNewDocument);
    EXPECT_EQ(FaceAt(0), "") << "no bold face";

    // Through the HTML parser the same.
    Definition("Description")->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    const UID third = Style(IStyleInfo::kCharacterStyle, "B");
    // Passing the definition brings in its HTML type; the first insertion passed none. The
    // paragraph tags are consumed and add no second paragraph mark.
    Utils<ITBTextStyler>()->InsertText(Definition("Description"), Record(0), fStory, fProject, 0,
                                       PMString(u"<p><b>x</b>y</p>"), inserted, kTrue, kFalse);
    EXPECT_EQ(Text(), "xy<000D>");
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), third);
    EXPECT_EQ(FaceAt(0), "");
}

}  // namespace
