// HTML field content inserted into a story through the HTML parser: the text, each
// element's formatting and tables as host tables.

#include "TextProjectFixture.h"

#include "ITBField.h"
#include "ITBPreferences.h"
#include "ITBRecord.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "TBTextUtils.h"

#include "../../host/base/ImageFiles.h"
#include "../LocalHTTPServer.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IObjectStyle.h"
#include "compose/IComposeScanner.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "tables/TableStyleUtils.h"
#include "text/AttributeBossList.h"
#include "text/FontUtils.h"
#include "text/FootnoteUtils.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrString.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <filesystem>

namespace {

// Inserts HTML into a story as the content of a record's field and checks what the document then
// holds. The fixture makes a project with one record and an empty story, and Insert passes the
// markup to the text styler and gives back the number of characters that arrived. Results are read
// from the story's text, from the face or attributes at an index, and from a dump of the document
// matched piece by piece. Many of those pieces contain UIDs and positions, so an object made
// earlier in a test, or a change in the order of creation, shifts the expected values. A few tests
// call the styler or the marker interface directly, for replacing text, for a field with its
// markers and for an image that cannot be anchored.
class TBHTMLFragmentInsertionTest : public TextProjectFixture {
protected:
    TBHTMLFragmentInsertionTest() : TextProjectFixture("htmlinsert") {}

    void SetUp() override
    {
        TextProjectFixture::SetUp();
        // The project comes first, because the field definition used below and the record are
        // taken from it.
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Description"}, {{"A1", "Chair", "Oak"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
        // Set on Description alone, the field that Insert uses; Name keeps the type the project
        // gave it.
        Definition("Description")->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    }

    int32 Insert(const char* html, int32 at = 0)
    {
        // Starts at -1, so that a call which never sets it does not look like an insertion of no
        // characters.
        int32 inserted = -1;
        Utils<ITBTextStyler>()->InsertText(Definition("Description"), Record(0), fStory, fProject, at, PMString(html),
                                           inserted, kTrue, kFalse);
        return inserted;
    }
};

TEST_F(TBHTMLFragmentInsertionTest, ParagraphsAndFacesFollowTheMarkup)
{
    // Seven characters for "One", a return and "Two". The end of the last paragraph adds none,
    // since the story's final mark already closes it.
    EXPECT_EQ(Insert("<p>One</p><p>T<b>w<i>o</i></b></p>"), 7);
    EXPECT_EQ(Text(), "One<000D>Two<000D>");
    EXPECT_EQ(FaceAt(4), "");
    EXPECT_EQ(FaceAt(5), "Bold");
    // Nested elements add up: the "o" at index 6 is inside both b and i, while the "w" at 5 is
    // inside b only.
    EXPECT_EQ(FaceAt(6), "Bold Italic");
}

TEST_F(TBHTMLFragmentInsertionTest, LinksBecomeURLHyperlinksOverTheirText)
{
    Insert("see <a href='https://shop.example/lamp'>the lamp</a> and <a name=x>this</a>");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"https://shop.example/lamp\""), std::string::npos) << dump;
    // The inner search finds the first hyperlink and the outer one starts a character after it, so
    // only a second hyperlink could match.
    EXPECT_EQ(dump.find("hyperlink uid", dump.find("hyperlink uid") + 1), std::string::npos)
        << "an anchor without href links nowhere\n"
        << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, TablesBecomeHostTables)
{
    // The cell of B is never closed, so the next td has to end it and start a third column. A
    // spans two rows and covers 1,0, which puts C at 1,1. The width of 300 over three columns
    // gives 100 each. The second table leaves its th and tr open too.
    Insert(
        "<table width=300pt><tr><td rowspan=2>A</td><td>B<td>x</td></tr><tr><td>C</td></tr></table>"
        "<table><tr><th><b>Z</b></table>");
    const std::string dump = Dump();
    // Both tables arrive, each anchored where its placeholder stood, the width shared out.
    EXPECT_NE(dump.find("table uid 18 story uid 8 rows 2 (header 0, footer 0) cols 3\n"
                        "  col 0 width 100\n  col 1 width 100\n  col 2 width 100\n"
                        "  cell 0,0 spans 2x1 \"A\"\n  cell 0,1 \"B\"\n  cell 0,2 \"x\"\n  cell 1,1 \"C\"\n"),
              std::string::npos)
        << dump;
    // A table without a width takes the frame's; a table of header rows alone has a body.
    EXPECT_NE(dump.find("rows 1 (header 0, footer 0) cols 1\n  col 0 width 540\n  cell 0,0 \"Z\""), std::string::npos)
        << dump;
    // A cell's content is formatted as its markup says.
    EXPECT_NE(dump.find("font style Bold"), std::string::npos) << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, ATableInACellLeavesItsCellsTextThere)
{
    // The inner table has two columns but only one cell in its second row.
    Insert("<table><tr><td>out</td><td>in<table><tr><td>n1</td><td>n2</td></tr><tr><td>n3</td></tr></table>"
           "</td></tr></table>");
    const std::string dump = Dump();
    // The host takes no table in a cell: the nested table's text stays, not nothing.
    EXPECT_NE(dump.find("cell 0,1 \"inn1<0009>n2<000D>n3<0009>\""), std::string::npos) << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, TablesTakeTheTableStyleTheirMarkupNames)
{
    // The style has to be in the document before the markup names it: the second table shows that
    // a name alone makes none.
    ASSERT_TRUE(
        TableStyleUtils::CreateTableStyle(DB(), PMString("Sizes", PMString::kDontTranslateDuringCall), {}).IsValid());
    Insert("<table style='Sizes'><tr><td>a</table><table style='Missing'><tr><td>b</table>");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("cols 1\n  style \"Sizes\"\n  col 0 width 540\n  cell 0,0 \"a\""), std::string::npos) << dump;
    // No style line stands between the column count and the first column, which is how the dump
    // shows a table without one.
    EXPECT_NE(dump.find("cols 1\n  col 0 width 540\n  cell 0,0 \"b\""), std::string::npos)
        << "a style the document lacks: none\n"
        << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, FontAndParagraphAttributesFormatTheirRanges)
{
    Insert(
        "<p align=justify><font size=4 color=#FF0000>a</font><font size=10 color=c0m100y100k0>b</font>"
        "<font color=C0M100Y100K0>c</font><font color=C0M0Y100K0>d</font></p>");
    // Runs are given as a start and a count. "run 1 2" is b and c together: c asks for
    // C0M100Y100K0 and gets the swatch made for b. "run 3 2" is d, for whose colour there is no
    // swatch, and the final mark.
    const std::string dump = Dump();
    // Size 4 is 14 points, size 10 no HTML size; a colour written in capitals names a swatch
    // whatever the case of its name, but makes none.
    EXPECT_NE(dump.find("  run 0 1: 0x1B01 fill colour UID 18; 0x1B03 14 pt\n  run 1 2: 0x1B01 fill colour UID 19\n"
                        "  run 3 2: none\n"),
              std::string::npos)
        << dump;
    // Only two swatches come from four colours. The digits of the lower-case name are the
    // percentages, c0 m100 y100 k0, and the hexadecimal pairs give 255, 0 and 0.
    EXPECT_NE(dump.find("swatch uid 18 \"#FF0000\" rgb 255 0 0\nswatch uid 19 \"c0m100y100k0\" cmyk 0 100 100 0\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("C0M"), std::string::npos) << dump;
    // Alignment belongs to the paragraph, so it is read from the paragraph strand and not from the
    // character runs above.
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // A paragraph without overrides of its own may give no list. The checks for null turn that
    // into a failed assertion on the alignment.
    const auto list = paragraphs ? paragraphs->GetLocalOverrides(0) : nullptr;
    InterfacePtr<ITextAttrInt16> alignment(
        list ? static_cast<ITextAttrInt16*>(list->QueryByClassID(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT))
             : nullptr);
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->Get(), 4) << "justified";
}

TEST_F(TBHTMLFragmentInsertionTest, ListsMarkTheirParagraphsUnlessAStyleNamedAfterTheNestingTakesThem)
{
    // Made before the insertion, because the parser looks for a style under the name of the
    // nesting, outermost list first, while it formats the items.
    const UID nested = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle,
                                               PMString("ul>ul", PMString::kDontTranslateDuringCall));
    Insert("<ul><li>a</li><li>b<ul><li>c</li></ul></li></ul><ol><li>d</li></ol><p>e</p>");
    EXPECT_EQ(Text(), "a<000D>b<000D>c<000D>d<000D>e<000D>");
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // Gives the list type set on the paragraph itself, or 0 when it has none. A type that came
    // from a paragraph style would not be seen here.
    const auto listType = [&](int32 at) {
        const auto list = paragraphs->GetLocalOverrides(at);
        InterfacePtr<ITextAttrInt16> type(
            list ? static_cast<ITextAttrInt16*>(list->QueryByClassID(kTextAttrListTypeBoss, IID_ITEXTATTRLISTTYPE))
                 : nullptr);
        return type ? type->Get() : 0;
    };
    // Every paragraph is one letter and a return, so a to e begin at 0, 2, 4, 6 and 8.
    EXPECT_EQ(listType(0), 1) << "bulleted";
    EXPECT_EQ(listType(2), 1);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 4), nested) << "the inner list takes the style of its nesting";
    EXPECT_EQ(listType(6), 2) << "numbered";
    EXPECT_EQ(listType(8), 0);
}

TEST_F(TBHTMLFragmentInsertionTest, AFootnoteTakesItsFormattedTextAndLeavesOneReference)
{
    // Eleven counts the main text only: "Lamp " is 5, the reference 1 and "light" 5. The
    // footnote's own text is not in the number.
    EXPECT_EQ(Insert("<p>Lamp <footnote>made of <b>oak</b></footnote><i>light</i></p>"), 11);
    EXPECT_EQ(Text(), "Lamp <0004>light<000D>made of oak<000D>");
    const UIDList footnotes = FootnoteUtils::GetFootnotes(fStory);
    ASSERT_EQ(footnotes.Length(), 1);
    // The footnote's thread follows the main text, which ends with its final mark at 11. "made of
    // oak" and its mark take 12 to 23, so "oak" begins at 20.
    EXPECT_NE(Dump().find("class 0xF08140 index 5 footnote text 12-23\n"), std::string::npos) << Dump();
    EXPECT_EQ(FaceAt(20), "Bold") << "the footnote's text keeps its formatting";
    // Moving the footnote's words out makes the main text shorter, and ranges found for later
    // markup have to move with it. "light" begins at 6, right after the reference at 5.
    EXPECT_EQ(FaceAt(6), "Italic") << "later elements follow the shorter story";

    // Deleting the reference takes the footnote with it.
    ASSERT_TRUE(TBTextUtils::DeleteText(fStory, 5, 1));
    EXPECT_EQ(Text(), "Lamp light<000D>");
    // Only one character was deleted, but the footnote's thread is gone with it: the text above
    // ends at the first final mark.
    EXPECT_EQ(FootnoteUtils::GetFootnotes(fStory).Length(), 0);
}

TEST_F(TBHTMLFragmentInsertionTest, AFootnoteThatCannotTakeItsTextLeavesNoReference)
{
    // An inline frame cannot move into a footnote: the text stays where it was, whole.
    const std::filesystem::path image = fSandbox / "x.png";
    ImageFiles::Write(image, ImageFiles::PNG(20, 10));
    Insert(("a<footnote>b<img src='" + image.string() + "'>c</footnote>d").c_str());
    // Everything stands in the order of the markup, with the image's anchor between b and c, and
    // there is no U+0004 after the a.
    EXPECT_EQ(Text(), "ab<FFFC>cd<000D>");
    EXPECT_EQ(FootnoteUtils::GetFootnotes(fStory).Length(), 0);
}

TEST_F(TBHTMLFragmentInsertionTest, FontFacesNameFamiliesTheApplicationHasAndTheDocumentTakesOnce)
{
    // Each letter is one case, and its index is the number used below: a at 0 to f at 5. The
    // family is written as "Arial" and as "arial" so that both spellings have to lead to the same
    // one.
    Insert(
        "<font size=4 color=#FF0000 face=Arial>a<b>b</b></font><font face='zapf dingbats'>c</font>"
        "<font face='Comic'>d</font><font face=arial>e</font><b boldface=Semibold>f</b>");
    EXPECT_EQ(Text(), "abcdef<000D>");
    const auto familyAt = [&](int32 at) {
        PMString family;
        PMString style;
        // The scanner gives the font in effect, with styles and defaults taken in, so text without
        // a font of its own answers with Noto Sans here.
        InterfacePtr<IComposeScanner> scanner(fStory, IID_ICOMPOSESCANNER);
        scanner->GetFontAt(at, family, style);
        return family.GetUTF8String() + "/" + style.GetUTF8String();
    };
    EXPECT_EQ(familyAt(0), "Arial/Regular");
    EXPECT_EQ(familyAt(1), "Arial/Bold") << "bold finds the face of the family in effect";
    EXPECT_EQ(familyAt(2), "Noto Sans/Regular") << "a family that is not installed is not applied";
    EXPECT_EQ(familyAt(3), "Noto Sans/Regular") << "nor one the application lacks";
    EXPECT_EQ(familyAt(4), "Arial/Regular");
    EXPECT_EQ(familyAt(5), "Noto Sans/Semibold") << "a face the markup names is taken as it is";
    InterfacePtr<IDocFontMgr> families(StyleUtils::GetDocWorkspace(DB()), IID_IDOCFONTMGR);
    ASSERT_TRUE(families);
    EXPECT_EQ(families->GetFamilyCount(), 1) << "Arial is added to the document once";
    // The family has UID 18 and the swatch 19: the font is added to the document before the
    // colour, though the markup names the colour first.
    EXPECT_NE(Dump().find("run 0 1: 0x1B01 fill colour UID 19; 0x1B03 14 pt; 0xF08152 font family UID 18 \"Arial\"\n"),
              std::string::npos)
        << Dump();
}

TEST_F(TBHTMLFragmentInsertionTest, AColourOverAWholeFieldCoversItsMarkers)
{
    ITBField* description = Record(0)->GetFieldByName(PMString("Description"));
    // The content goes into the record and is placed with InsertTag, since Insert would bring the
    // text in without markers. The option tells that the content carries markup.
    description->SetFormattedContentAsOK(PMString("<font color=#FF0000>Oak</font>"));
    Definition("Description")->GetTextOptionsPtr()->SetContentHasStyleTags(kTrue);
    ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertTag(fProject, Record(0), description, fStory, RangeData(0, 0), 1));
    const std::string dump = Dump();
    // The markers are at 0 and 4 and "Oak" at 1 to 3, which gives the three runs checked below.
    EXPECT_EQ(Text(), "<FEFF>Oak<FEFF><000D>");
    // Marker, text and marker take the colour: the field shows in it whole.
    EXPECT_NE(dump.find("run 0 1: 0x1B01 fill colour UID 18; 0x5351D field start"), std::string::npos) << dump;
    EXPECT_NE(dump.find("run 1 3: 0x1B01 fill colour UID 18\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("run 4 1: 0x1B01 fill colour UID 18; 0x5351D field end"), std::string::npos) << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, ImagesBecomeInlineFramesOfTheAskedSize)
{
    const std::filesystem::path image = fSandbox / "x.png";
    ImageFiles::Write(image, ImageFiles::PNG(200, 100));
    const std::string path = image.string();
    // Three cases in one line of text: the width alone, both sides, and a file that does not
    // exist. The letters between them are 6 points wide, so each frame begins 6 points after the
    // one before it ends.
    Insert(("a<img src='" + path + "' width='144pt' scriptlabel='lamp'>b<img src='" + path +
            "' width=30pt height=40pt style='Framed'>c" + "<img src='" + (fSandbox / "missing.png").string() + "'>d")
               .c_str());
    EXPECT_EQ(Text(), "a<FFFC>b<FFFC>c<FFFC>d<000D>");
    const std::string dump = Dump();
    // One side given: the image's proportions; both: exactly that frame, the image fitted
    // and centred in it; no image: an empty frame of 50 points. Each stands in the line after
    // the letter before it.
    EXPECT_NE(dump.find("index 1 in uid 13\n    spline uid 18 bounds 42 36 186 108\n"
                        "      image uid 19 bounds 42 36 186 108"),
              std::string::npos)
        << dump;
    // The frame is 30 by 40. An image of 200 by 100 fits in it at 30 by 15, which leaves 25 points
    // of height, 12.5 above and 12.5 below: 36 + 12.5 = 48.5 and 48.5 + 15 = 63.5.
    EXPECT_NE(dump.find("index 3 in uid 13\n    spline uid 23 bounds 192 36 222 76\n"
                        "      image uid 24 bounds 192 48.5 222 63.5"),
              std::string::npos)
        << dump;
    // It begins at 222 + 6 = 228 and ends 50 points on in both directions. The file is missing,
    // yet the frame keeps its place in the text.
    EXPECT_NE(dump.find("index 5 in uid 13\n    spline uid 27 bounds 228 36 278 86\n"), std::string::npos) << dump;
    // The label the markup gives the frame, for scripts to find it by.
    InterfacePtr<IScriptLabel> label(UIDRef(DB(), UID(18)), IID_ISCRIPTLABEL);
    ASSERT_TRUE(label);
    // UID 18 is the frame at index 1 in the dump above, the one whose markup has the scriptlabel.
    EXPECT_EQ(label->GetTag(IScriptLabel::kDefaultScriptLabelKey).GetUTF8String(), "lamp");
}

TEST_F(TBHTMLFragmentInsertionTest, ImageFramesTakeTheShapeFillStyleAndClippingTheirMarkupNames)
{
    const std::filesystem::path image = fSandbox / "x.png";
    ImageFiles::Write(image, ImageFiles::PNG(200, 100));
    // The style has a stroke of 2, which lets the dump show that it took effect on the frame and
    // was not only named there.
    InterfacePtr<ICommand> framed(
        ObjectStyleUtils::CreateNewObjectStyleCmd(DB(), PMString("Framed"), kInvalidUID, PMReal(2.0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(framed), kSuccess);
    const std::string path = image.string();
    // The first image gives no size, so the frame takes the image's own: 200 by 100 pixels at 72
    // to the inch are 200 by 100 points, from 36 to 236 and from 36 to 136. The second starts at
    // 236, and its width of 30 makes it 15 high. Its image line follows directly on the bounds,
    // with no shape, fill or style between.
    Insert(("<img src='" + path + "' shape=Ellipse swatch=#00FF00 style=Framed clippingpath=photoshop " +
            "fitting=contentaware>" + "<img src='" + path + "' width=30pt shape=oval style=Missing clippingpath=none>")
               .c_str());
    const std::string dump = Dump();
    // Keywords in any case; the content fills the frame it was fitted to.
    EXPECT_NE(dump.find(" oval fill \"#00FF00\" object style \"Framed\" stroke 2\n      image uid 20 bounds 36 36 236 136 "
                        "pixels 200 100 at 72 clipped by its path"),
              std::string::npos)
        << dump;
    // An unknown shape, a style the document lacks and no clipping leave the frame as placed.
    EXPECT_NE(dump.find("bounds 236 36 266 51\n      image uid"), std::string::npos) << dump;
}

TEST_F(TBHTMLFragmentInsertionTest, DownloadedImagesArePlacedAndOneTheServerLacksLeavesAnEmptyFrameAndTheFieldInError)
{
    const ImageFiles::Bytes png = ImageFiles::PNG(200, 100);
    // The server knows this one path; the request for gone.png further down finds nothing.
    LocalHTTPServer server({{"/p/lamp.png", std::string(png.begin(), png.end())}});
    // Downloads go to the images folder of the workspace.
    std::filesystem::create_directories(fSandbox / "Workspace");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // Set before the first insertion, as the place for the download is worked out from it.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    ITBField* description = Record(0)->GetFieldByName(PMString("Description"));
    // Starting from the placed state makes a change visible: a good image leaves it alone, a
    // missing one moves it to kDocStateContentDiffers.
    description->SetDocState(ITBField::kDocStatePlaced);

    Insert(("<img src='" + server.URL("/p/lamp.png") + "' width=100pt>").c_str());
    EXPECT_EQ(server.Methods("/p/lamp.png").size(), 1u);
    EXPECT_NE(Dump().find("spline uid 18 bounds 36 36 136 86\n      image uid 19 bounds 36 36 136 86"),
              std::string::npos)
        << Dump();
    EXPECT_EQ(description->GetDocState(), ITBField::kDocStatePlaced);

    // A fresh story puts the next image back at the start of a line. The checks that follow name
    // no UIDs, since those depend on what was made before.
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    Insert(("a<img src='" + server.URL("/p/gone.png") + "'>b").c_str());
    EXPECT_EQ(Text(), "a<FFFC>b<000D>");
    const std::string dump = Dump();
    // The "a" takes 36 to 42, so the frame of 50 runs from 42 to 92 and from 36 to 86.
    EXPECT_NE(dump.find("bounds 42 36 92 86\n"), std::string::npos) << "an empty frame of 50 points\n" << dump;
    EXPECT_EQ(dump.find("image uid"), std::string::npos) << dump;
    EXPECT_EQ(description->GetDocState(), ITBField::kDocStateContentDiffers) << "the field shows it is not right";
}

TEST_F(TBHTMLFragmentInsertionTest, ImagesOfThePlugInsLinkSchemeArePlacedFromWhatTheHostFetchedForThem)
{
    const ImageFiles::Bytes png = ImageFiles::PNG(200, 100);
    LocalHTTPServer server({{"/p/lamp.png", std::string(png.begin(), png.end())}});
    // Putting "tb" before the server's URL turns its scheme into the plug-in's own, while the rest
    // still leads to the same server.
    const std::string url = "tb" + server.URL("/p/lamp.png");
    ITBField* description = Record(0)->GetFieldByName(PMString("Description"));
    description->SetDocState(ITBField::kDocStatePlaced);

    // The host fetches such an image when it is placed and keeps it in its asset cache.
    Insert(("<img src='" + url + "' width=100pt>").c_str());
    EXPECT_EQ(Text(), "<FFFC><000D>");
    EXPECT_NE(Dump().find("bounds 36 36 136 86\n      image uid"), std::string::npos) << Dump();
    EXPECT_EQ(description->GetDocState(), ITBField::kDocStatePlaced);
    // Lets work left for idle time finish before the requests are counted, so that a late second
    // download would be caught.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(server.Methods("/p/lamp.png").size(), 1u);

    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    // The same URL again, in a new story: the image has to come from the cache, and the server's
    // count stays at one.
    Insert(("<img src='" + url + "' width=100pt>").c_str());
    const std::string dump = Dump();
    EXPECT_NE(dump.find("bounds 36 36 136 86\n      image uid"), std::string::npos) << dump;
    EXPECT_EQ(description->GetDocState(), ITBField::kDocStatePlaced);
    EXPECT_EQ(server.Methods("/p/lamp.png").size(), 1u) << "fetched once";

    // Only the scheme written in lower case is the plug-in's: in capitals it names a file,
    // which is not there.
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    Insert(("<img src='TB" + server.URL("/p/lamp.png") + "'>").c_str());
    EXPECT_NE(Dump().find("bounds 36 36 86 86\n"), std::string::npos) << Dump();
    EXPECT_EQ(Dump().find("image uid"), std::string::npos) << Dump();
    // The name in capitals led to no request, so the count is still that of the first insertion.
    EXPECT_EQ(server.Methods("/p/lamp.png").size(), 1u);
}

TEST_F(TBHTMLFragmentInsertionTest, AnImageThatCannotBeAnchoredLeavesNoFrameAndNoAnchor)
{
    const std::filesystem::path image = fSandbox / "x.png";
    ImageFiles::Write(image, ImageFiles::PNG(20, 10));
    const std::string before = Dump();
    UIDRef placed;
    // Past the story's end the anchor cannot go in: the frame made before it goes too.
    EXPECT_FALSE(Utils<ITBTextStyler>()->HTMLFragment_InsertImage(fStory, 40, PMString(image.string()), PMString(),
                                                                  PMReal(-1), PMReal(-1), PMString(), PMString(),
                                                                  PMString(), PMString(), PMString(), placed));
    EXPECT_EQ(placed, UIDRef::gNull);
    // The whole document is compared, so a frame left behind without an anchor would show as well
    // as a change in the text.
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBHTMLFragmentInsertionTest, FlatTextReplacingOldTextIsFormattedAsItsInsertionAfterTheOldTextWent)
{
    // A character style named after the element the parser implies formats flat text as it
    // does markup; what replaces "Pine" takes what an insertion after "[" takes, whether or
    // not the old text's first character looks like "[".
    for (const bool boldOldText : {false, true}) {
        SCOPED_TRACE(boldOldText ? "old text bold" : "old text plain");
        ASSERT_NO_FATAL_FAILURE(MakeStory("[Pine]"));
        // Made after the story and before the replacement, because flat text is styled by looking
        // up the name "body".
        const UID body = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle,
                                                 PMString("body", PMString::kDontTranslateDuringCall));
        ASSERT_TRUE(body.IsValid());
        if (boldOldText) {
            InterfacePtr<ITextAttrString> bold(
                static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
            ASSERT_TRUE(bold);
            bold->Set(PMString("Bold"));
            auto list = boost::make_shared<AttributeBossList>();
            list->ApplyAttribute(bold);
            InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
            // Index 1 and a count of 4 cover "Pine" and leave both brackets plain.
            InterfacePtr<ICommand> apply(commands->ApplyCmd(1, 4, list, kCharAttrStrandBoss));
            ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
            // The bold case means something only if the old text really is bold, so this is
            // asserted before the replacement.
            ASSERT_EQ(FaceAt(1), "Bold");
        }
        int32 inserted = -1;
        // Four characters at index 1 give way to seven, so the new text takes 1 to 7 and the
        // closing bracket moves from 5 to 8.
        Utils<ITBTextStyler>()->ReplaceText(Definition("Description"), Record(0), fStory, fProject, 1, 4,
                                            PMString("Oak top"), inserted, kTrue);
        EXPECT_EQ(inserted, 7);
        EXPECT_EQ(Text(), "[Oak top]<000D>");
        // The first and the last inserted character. An empty face at both shows that nothing of a
        // bold "Pine" was carried over.
        for (const int32 at : {1, 7}) {
            EXPECT_EQ(FaceAt(at), "") << at;
            EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, at), body) << at;
        }
        // The brackets at 0 and 8 are the neighbours of the new text; the style must not spread to
        // either.
        EXPECT_NE(StyleUtils::GetCharacterStyle(fStory, 0), body);
        EXPECT_NE(StyleUtils::GetCharacterStyle(fStory, 8), body);
        // Markup inserted after it takes the same style.
        EXPECT_EQ(Insert("<i>x</i>", 8), 1);
        // The "x" now stands at 8, in front of the closing bracket, which has moved on to 9.
        EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 8), body);
    }
}

}  // namespace
