// Font, paragraph, list-item, link and image codes of field content with style codes, and the
// document's formatting rules and object styles that image and tag names reach.

#include "TextProjectFixture.h"

#include "RecordedRule.h"
#include "RulesMgrDouble.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "../../host/base/ImageFiles.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IObjectStyle.h"
#include "layout/LayoutIDs.h"
#include "layout/ISwatchList.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrInt16.h"
#include "text/StyleUtils.h"
#include "testing/DocumentDumper.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

// Marks the text as not to be translated, so a style, rule or field name reaches the styler
// spelled just as the test wrote it.
PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The rules the document holds in these tests, and the placements asked for, in order.
std::map<std::string, int> gRules;
// Both are globals because the object model creates the rules manager, so a test holds no pointer
// through which to set it up or question it.
std::vector<std::string> gPlaced;

// A rules manager whose rules place "{name}" into the text.
class RecordingRulesMgr : public RulesMgrDouble {
public:
    explicit RecordingRulesMgr(IPMUnknown* boss) : RulesMgrDouble(boss) {}
    // A null answer means that the name is no rule, and the tag or image that carries it is then
    // handled in the ordinary way.
    ITBRuleData* QueryRuleByName(const PMString& name, PMString*, const PMString*) override
    {
        // Being a key is what makes a rule exist; the number stored with it is not read. The
        // lookup is by exact spelling, so "Badge" would not find "badge".
        if (!gRules.count(name.GetUTF8String())) return nullptr;
        return RecordedRule::Make(name.GetUTF8String(), 1);
    }
    ErrorCode InsertRule(ITBFieldDefinition*, ITBProject*, ITBRecord*, const PMString& ruleName, ITextModel* story,
                         int32 position, int32& inserted, int16, int16, PMString&, int16) override
    {
        // Set before the failing return below, so a placement that fails reports a length of 0.
        inserted = 0;
        // Noted before the insertion is tried, so gPlaced lists the placements asked for, even one
        // that then fails.
        gPlaced.push_back(ruleName.GetUTF8String());
        const PMString text = Plain(("{" + ruleName.GetUTF8String() + "}").c_str());
        if (!TBTextUtils::InsertText(story, text, position)) return kFailure;
        // The styler has to shift the positions of later codes by this length. "{badge}" gives 7,
        // which moves the text after it seven places on.
        inserted = text.CharCount();
        return kSuccess;
    }
};

// The head is a local static, so it exists whichever asks first, the registration macro or the
// plug-in. It is returned by reference because registering a factory changes it.
InterfaceFactory*& RulesFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kStylerRulesTestPluginID{0x1916C0};
// The resources name this ID for the document boss and the registration macro ties it to
// RecordingRulesMgr. Both must use the same ID, or the boss entry leads to no implementation.
constexpr ImplementationID kStylerRecordingRulesMgrImpl{0x1916C1};

// Puts IID_ITBFORMATTINGRULESMGR on kDocBoss, answered by the recording manager. That makes every
// document of these tests carry it without any change to the styler.
const PlugInResources& RulesTestResources()
{
    static const PlugInResources resources{kStylerRulesTestPluginID,
                                           "styler-rules-test",
                                           {},
                                           {{kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kStylerRecordingRulesMgrImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* RulesTestPlugIn()
{
    static PlugIn plugIn(&RulesTestResources, &RulesFactoryList);
    return &plugIn;
}

}  // namespace

// Registers the class in this plug-in's own factory list, the one RulesTestPlugIn was given.
TZ_DEFINE_IMPLEMENTATION_(RulesFactoryList, RecordingRulesMgr, kStylerRecordingRulesMgrImpl, nullptr)

namespace {

// Works on a project with a single record and an empty story, where content goes in at position 0.
// The tests read back the text, the formatting at single positions and the document dump. The dump
// names objects by UID, so creating another object earlier in a test shifts the UIDs it expects.
class TBTextStylerTagsTest : public TextProjectFixture {
protected:
    TBTextStylerTagsTest() : TextProjectFixture("stylertags") {}
    // Loading this plug-in is what gives documents the recording manager. TBTextStylerNoRulesTest
    // does not override the method and so gets the document's own.
    std::vector<PlugIn*> EarlierPlugIns() const override { return {RulesTestPlugIn()}; }

    void SetUp() override
    {
        // The globals outlive a test, so rules and placements of the test before would otherwise
        // still be there.
        gRules.clear();
        gPlaced.clear();
        TextProjectFixture::SetUp();
        // The row starts with the record's A1, then has one value for each field: Chair, Oak and
        // 6pt. The macro is needed because a failed ASSERT inside a helper returns from the helper
        // alone.
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Description", "Drop"}, {{"A1", "Chair", "Oak", "6pt"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    }

    // Content with style codes (or, with `html`, an HTML field) inserted at the story's start.
    int32 Insert(const std::string& content, bool html = false)
    {
        // The definition keeps its type between calls, so it is set on each one. It decides which
        // engine reads the content, the HTML parser or the styler's own.
        Definition("Description")
            ->GetTextOptionsPtr()
            ->SetHTMLType(html ? ITBTextOptions::kHTMLTypeEN : ITBTextOptions::kHTMLTypeST);
        // No insertion has this length, so it shows when the styler leaves the argument unset.
        int32 inserted = -1;
        Utils<ITBTextStyler>()->InsertText(Definition("Description"), Record(0), fStory, fProject, 0,
                                           PMString(content.c_str()), inserted, kTrue, kFalse);
        return inserted;
    }

    // The paragraph alignment override at `at`, or -1.
    int32 AlignmentAt(int32 at) const
    {
        InterfacePtr<IAttributeStrand> paragraphs(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // Looks at local overrides alone: an alignment that comes from a paragraph style gives -1
        // here.
        const auto list = paragraphs ? paragraphs->GetLocalOverrides(at) : nullptr;
        InterfacePtr<ITextAttrInt16> alignment(
            list ? static_cast<ITextAttrInt16*>(list->QueryByClassID(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT))
                 : nullptr);
        return alignment ? alignment->Get() : -1;
    }
    std::string WriteImage(int32 width, int32 height)
    {
        const std::filesystem::path image = fSandbox / "x.png";
        ImageFiles::Write(image, ImageFiles::PNG(width, height));
        return image.string();
    }
};

TEST_F(TBTextStylerTagsTest, FontParagraphAndItemCodesFormatFromWhereTheyStand)
{
    EXPECT_EQ(Insert("<P align=justify>x<FONT size=4 color=#FF0000 face=Arial>a</FONT><FONT size=10>b"), 3);
    const std::string dump = Dump();
    // In the order written: 14 points, a new red swatch, the Arial family the document takes
    // on; size 10 is no HTML size.
    EXPECT_NE(dump.find("  run 0 1: none\n  run 1 2: 0x1B01 fill colour UID 18; 0x1B03 14 pt; 0xF08152 font family "
                        "UID 19 \"Arial\"\n"),
              std::string::npos)
        << dump;
    // The fill colour of the run above names UID 18 too, which shows that the new swatch is the
    // one in use.
    EXPECT_NE(dump.find("swatch uid 18 \"#FF0000\" rgb 255 0 0\n"), std::string::npos) << dump;
    EXPECT_EQ(AlignmentAt(0), 4) << "justified";

    // An item's style reaches to its "</LI>"; an item never closed takes none.
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    const UID item = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle, Plain("Item"));
    // Six are x, a return, c, a return, d and y; the story's closing return is not counted. That
    // puts c at 2 and d at 4, where the styles are read below.
    EXPECT_EQ(Insert("x<UL><LI style=Item>c</LI><LI style=Item>d</UL>y"), 6);
    EXPECT_EQ(Text(), "x<000D>c<000D>dy<000D>");
    EXPECT_NE(StyleUtils::GetParagraphStyle(fStory, 0), item);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 2), item);
    EXPECT_NE(StyleUtils::GetParagraphStyle(fStory, 4), item);
}

TEST_F(TBTextStylerTagsTest, LinkCodesLinkTheirTextUpToTheirClosingCodeOnly)
{
    Insert("a<A href='http://x.example/'>go</A> <A href='http://y.example/'>stay");
    const std::string dump = Dump();
    // The text is "ago stay", so 1-3 covers g and o, with the end position excluded.
    EXPECT_NE(dump.find("\"http://x.example/\" story uid 8 1-3\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("y.example"), std::string::npos) << "a link never closed links nothing\n" << dump;
}

TEST_F(TBTextStylerTagsTest, ImageCodesPlaceFramesAndTheCodesAfterThemFormatTheirOwnText)
{
    const std::string path = WriteImage(200, 100);
    // The last argument is the stroke weight, seen in the dump as "stroke 2", which tells that the
    // style was applied and not just named.
    InterfacePtr<ICommand> framed(ObjectStyleUtils::CreateNewObjectStyleCmd(DB(), Plain("Framed"), kInvalidUID, PMReal(2.0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(framed), kSuccess);

    EXPECT_EQ(Insert("<IMG src='" + path + "' width='144pt' url='http://lamp.example/' style=Framed><B>b</B>c"), 3)
        << "the anchor counts";
    EXPECT_EQ(Text(), "<FFFC>bc<000D>");
    // The anchor takes position 0, so b is at 1. If the codes after the image did not count it,
    // bold would start one character early.
    EXPECT_EQ(FaceAt(1), "Bold");
    EXPECT_EQ(FaceAt(2), "Regular");
    const std::string dump = Dump();
    // The height follows from the width: 144 * 100 / 200 = 72, so the frame runs from 36 to 180
    // across and from 36 to 108 down.
    EXPECT_NE(dump.find("spline uid 19 bounds 36 36 180 108 object style \"Framed\" stroke 2\n"
                        "      image uid 20 bounds 36 36 180 108"),
              std::string::npos)
        << "144 points wide, the image's proportions\n"
        << dump;
    // UID 19 is the frame and 20 the image in it: the link sits on the frame.
    EXPECT_EQ(DocumentDumper::PageItemHyperlink(UIDRef(DB(), UID(19))), "http://lamp.example/");
}

TEST_F(TBTextStylerTagsTest, AnImageSitsAsFarDownAsTheFieldThePictureOptionsNameSays)
{
    const std::string path = WriteImage(20, 10);
    // Takes the name of a field, not a distance. The options are changed in a local copy, so they
    // have to be set back on the definition to count.
    const auto dropBy = [this](const char* field) {
        TBPictureOptions options = Definition("Description")->GetPictureOptions();
        options.SetInlineYOffset(Plain(field));
        Definition("Description")->SetPictureOptions(options);
    };
    dropBy("Drop");
    EXPECT_EQ(Insert("a<IMG src='" + path + "'>b"), 3);
    // The record's Drop field holds 6pt, hence the offset of 6; index 1 is the place after a.
    EXPECT_NE(Dump().find(" index 1 in uid 13 offset 0 6\n"), std::string::npos) << Dump();

    // A field the record lacks: the image goes in whole or not at all.
    dropBy("Missing");
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    EXPECT_EQ(Insert("a<IMG src='" + path + "'>b"), 2);
    EXPECT_EQ(Text(), "ab<000D>");
    EXPECT_EQ(Dump().find("inline uid"), std::string::npos) << Dump();
}

TEST_F(TBTextStylerTagsTest, NamesOfTheDocumentsRulesPlaceTheRuleInsteadOfAnImageOrTheTagsOwnFormatting)
{
    gRules = {{"badge", 1}, {"Stamp", 1}};
    // An HTML element named after a rule places it where the element starts; other
    // elements format as they always do.
    EXPECT_EQ(Insert("<p>a<badge>x</badge><b>y</b></p>", true), 10);
    EXPECT_EQ(Text(), "a{badge}xy<000D>");
    // A single entry: the closing tag of the element does not place the rule again.
    EXPECT_EQ(gPlaced, std::vector<std::string>({"badge"}));
    EXPECT_EQ(FaceAt(9), "Bold") << "the elements after the rule still format their own text";

    // An image source naming a rule: the rule's content in the image's stead. Rules cannot be
    // placed in text yet, so an empty frame stands for it.
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    EXPECT_EQ(Insert("<IMG src=Stamp>z"), 2);
    EXPECT_EQ(Text(), "<FFFC>z<000D>");
    // The empty frame measures 50 by 50 points, from 36 to 86 both ways.
    EXPECT_NE(Dump().find("bounds 36 36 86 86\n"), std::string::npos) << Dump();
    EXPECT_EQ(Dump().find("image uid"), std::string::npos) << Dump();
}

// The document's own rules manager, holding no rules.
class TBTextStylerNoRulesTest : public TextProjectFixture {
protected:
    TBTextStylerNoRulesTest() : TextProjectFixture("stylernorules") {}
};

TEST_F(TBTextStylerNoRulesTest, TheDocumentsRulesManagerFindsNoRuleAndSaysWhyItPlacesNone)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    InterfacePtr<ITBFormattingRulesMgr> rules(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    PMString why;
    // The InterfacePtr would release a rule if one came back, so even a failing check leaks
    // nothing.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(rules->QueryRuleByName(Plain("badge"), &why, nullptr)));
    EXPECT_NE(why.GetUTF8String().find("\"badge\" was not found"), std::string::npos) << why.GetUTF8String();
    int32 inserted = -1;
    EXPECT_EQ(rules->InsertRule(Definition("Name"), fProject, Record(0), Plain("badge"), fStory, 0, inserted, 1, 0,
                                why, 1),
              kFailure);
    EXPECT_NE(why.GetUTF8String().find("\"badge\""), std::string::npos) << why.GetUTF8String();
    // It was -1 before the call, so the 0 was written by the failing InsertRule itself.
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(Text(), "<000D>");
}

}  // namespace
