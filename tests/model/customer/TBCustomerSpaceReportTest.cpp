// The customers' space usage reports chosen by the customer-variant setting: the publication
// file of product blocks.

#include "../CommandOutput.h"
#include "../text/MarkerData.h"
#include "ModelHostTest.h"

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBLayoutUtils.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "layout/LayerCommandUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "layout/DocumentManager.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the space usage report on documents built in memory and compares the written file, the text
// of page boxes and the recorded user prompts with expected values. A test sets the customer
// variant, builds frames whose text carries field markers, adds rectangles, groups or layers where
// needed, and queues the save answers before the report asks for them. The report then runs
// through Report, or through the book call followed by the idle pump. Report files are read back
// with layout whitespace removed, so expectations can be written as compact XML. The workspace
// folder set up at host start is where reports that ask for no file are looked for.
class TBCustomerSpaceReportTest : public ModelHostTest {
protected:
    TBCustomerSpaceReportTest() : ModelHostTest("customerspace") {}

    // Points the project home at a fresh folder inside the sandbox, so that reports with a fixed
    // name end up there and tests can find them by path. The function returns void because the
    // ASSERT macros need that.
    void HostStarted() override
    {
        fWorkspace = fSandbox / "workspace";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
    }

    // Stores the setting that selects the report. It lives in the session preferences and not in
    // the document, so each test sets it before its first report. A failed ASSERT here leaves only
    // this helper; the calling test carries on.
    static void Variant(const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("CustomerVariant"), PMString(value), PMString("Tabrova"), kFalse);
    }

    // One field to place: the name and key go into the marker data, the text stands between the
    // markers. The struct holds bare pointers, so the strings must outlive the call that places
    // them; the tests pass literals.
    struct Field {
        const char* fName;
        const char* fKey;
        const char* fText;
    };

    // A text frame on `page` holding `lead`, then each field's text between its markers,
    // followed by a blank.
    static void Fields(DocumentBuilder& builder, int32 page, const PMRect& bounds, const std::vector<Field>& fields,
                       const char* lead = "")
    {
        // Characters are widened one by one, here and for the field texts below, so lead and texts
        // must be plain ASCII. The lead is part of the text before any position is taken, which
        // shifts every marker by its length.
        std::u16string text(lead, lead + std::char_traits<char>::length(lead));
        std::vector<std::pair<int32, Field>> starts;
        for (const Field& field : fields) {
            // The position is noted before the marker is appended, so it is the index of the start
            // marker itself. With no lead, the codes "A2" and "A1" give starts 0 and 5: marker,
            // two characters, marker and blank take five places.
            starts.emplace_back(static_cast<int32>(text.size()), field);
            text += char16_t(kMarker);
            for (const char* c = field.fText; *c; ++c) text += char16_t(*c);
            text += char16_t(kMarker);
            text += u' ';
        }
        builder.TextFrame(page, bounds, WideString(std::u16string_view(text)));
        // Marker data can only be attached once the frame holds the text, hence the second loop.
        // The end marker lies at start + length + 1: for "A2" at 0 the text fills 1 and 2 and the
        // end marker is at 3. Both markers carry the same name, key and category and differ in
        // type alone.
        for (const auto& [at, field] : starts) {
            const auto length = static_cast<int32>(std::char_traits<char>::length(field.fText));
            for (const auto& [where, type] : {std::pair{at, ITBTagBoundsAttrData::eFieldStart},
                                              std::pair{at + length + 1, ITBTagBoundsAttrData::eFieldEnd}})
                builder.Run(where, 1, {MakeMarkerData(type, Untranslatable(field.fName), Untranslatable(field.fKey),
                                                      Untranslatable("Cat"))});
        }
    }

    // Each code as a "Stock Code" field (or, starting with '-', as a field of another name).
    static void Codes(DocumentBuilder& builder, int32 page, const PMRect& bounds, std::initializer_list<const char*> codes,
                      const char* lead = "")
    {
        std::vector<Field> fields;
        // The code serves as both key and text, and a leading '-' stays in both: "-N1" becomes a
        // "Name" field with key "-N1". An empty list makes a frame without text or markers, which
        // the block test uses as a plain group member.
        for (const char* code : codes) fields.push_back({code[0] == '-' ? "Name" : "Stock Code", code, code});
        Fields(builder, page, bounds, fields, lead);
    }

    // Makes an empty frame on the same layer as `beside`. That layer belongs to one spread, so
    // `page` must be on the spread of `beside`. The bounds are given in page coordinates and
    // converted, because the new item is placed in spread coordinates.
    static UIDRef Rectangle(const UIDRef& document, const UIDRef& beside, int32 page, const PMRect& onPage)
    {
        InterfacePtr<IHierarchy> hierarchy(beside, IID_IHIERARCHY);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page));
        return FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), hierarchy->GetLayerUID()),
                                        PageItemUtils::PageToSpread(pageRef, onPage));
    }

    // Groups two items and returns the new group, which the command leaves as the first entry of
    // its item list. On failure the result is a null reference, so callers check its database.
    // Passing a returned group in again gives nested groups.
    static UIDRef Group(const UIDRef& first, const UIDRef& second)
    {
        UIDList items(first);
        items.Append(second);
        InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(items));
        if (!group || CmdUtils::ProcessCommand(group) != kSuccess) return UIDRef::gNull;
        return group->GetItemList()->GetRef(0);
    }

    // Answers what the report call answers, or kFalse if the utility interface is not available.
    // The text the report hands back is dropped, since the tests look at files, boxes and prompts.
    static bool16 Report(const UIDRef& document)
    {
        Utils<ITBTagUtils> tags;
        PMString text;
        return tags ? tags->ReportSpaceUsage(document, text) : kFalse;
    }

    // The file without its layout: no line ends, tabs or blanks around "=".
    static std::string Read(const std::filesystem::path& file)
    {
        // A file that does not exist reads as an empty string. A check that something is absent
        // therefore needs a check beside it that something else is present.
        std::ifstream in(file, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        std::string text;
        for (const char c : out.str())
            if (c != '\n' && c != '\t') text += c;
        // After a replacement the search resumes at the same position, so every occurrence is
        // closed up. Single blanks elsewhere, such as those between attributes, stay and must
        // appear in the expected strings.
        for (size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at)) text.replace(at, 3, "=");
        return text;
    }

    // Leaves out the last character of the story, its closing paragraph end, so an expected value
    // is just the visible text. A story that cannot be reached gives an empty string.
    static std::string StoryText(const UIDRef& story)
    {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        Utils<ITBTextUtils> text;
        PMString out;
        if (model && text) text->GetTextContent(model, 0, model->TotalLength() - 1, kFalse, out);
        return out.GetUTF8String();
    }

    // Applies a character style to the whole story except its closing paragraph end. The style is
    // created on first use and found by name afterwards, so two boxes can share one style, as the
    // "#PAGE#" boxes do.
    static void Style(const UIDRef& story, const char* name)
    {
        IDataBase* db = story.GetDataBase();
        UID style = kInvalidUID;
        InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
        ASSERT_TRUE(styles);
        style = styles->FindByName(Untranslatable(name));
        if (!style.IsValid()) style = StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, Untranslatable(name));
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        ASSERT_TRUE(commands && model && style.IsValid());
        InterfacePtr<ICommand> apply(commands->ApplyStyleCmd(0, model->TotalLength() - 1, style, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }

    std::filesystem::path fWorkspace;
};

// Two codes of one frame, grown over a rectangle it touches; a code placed twice; a frame in
// nested groups; a second page; overset, pasteboard and other fields left out.
TEST_F(TBCustomerSpaceReportTest, TheBlockReportWritesEachPagesBlocksWithTheirCodes)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(2);
    // Frame indexes follow the order of these calls: 0 holds A2 and A1, 1 the repeated code, 2 and
    // 3 become the inner group, 4 is on the second page, 5 is too small for its text and 6 lies
    // left of the page. The codes of frame 0 are placed in reverse to show that the file lists
    // them sorted.
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A2", "A1"});
    Codes(builder, 0, PMRect(72, 300, 288, 340), {"B1", "B1", "-N1"});
    Codes(builder, 0, PMRect(72, 400, 200, 440), {"C1"});
    Codes(builder, 0, PMRect(220, 400, 300, 460), {});
    Codes(builder, 1, PMRect(100, 100, 200, 150), {"E1"});
    Codes(builder, 1, PMRect(72, 600, 90, 604), {"X9"}, "words that do not fit in the frame at all ");
    Codes(builder, 0, PMRect(-400, 36, -100, 100), {"Z9"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    // Overlaps the corner of frame 0 by 8 points in each direction. The block becomes the union of
    // both: 72 to 400 across and 36 to 200 down, hence 328 by 164.
    const UIDRef touching = Rectangle(document, builder.GetFrame(0), 0, PMRect(280, 100, 400, 200));
    const UIDRef inner = Group(builder.GetFrame(2), builder.GetFrame(3));
    const UIDRef mark = Rectangle(document, builder.GetFrame(0), 0, PMRect(72, 470, 100, 500));
    ASSERT_TRUE(touching.GetDataBase() && inner.GetDataBase() && mark.GetDataBase());
    // The outer group spans C1's frame, the frame without codes and the rectangle below them: 72
    // to 300 across and 400 to 500 down. That is the 228 by 100 block expected for C1, so the
    // outermost group sets the size.
    ASSERT_TRUE(Group(inner, mark).GetDataBase());

    const std::filesystem::path file = fSandbox / "publication.xml";
    // The answer has to be queued before the report runs, because the save prompt comes up inside
    // the call.
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    const std::string xml = Read(file);
    // The match is one unbroken string, so it also fixes the order of pages, blocks and codes and
    // leaves no room for X9, Z9 or N1. B1 appears twice because repeated codes in a frame are
    // kept.
    EXPECT_NE(xml.find("<publication><pages width=\"612\" height=\"792\">"
                       "<page number=\"1\">"
                       "<block width=\"328\" height=\"164\" x=\"72\" y=\"36\">"
                       "<product_code>A1</product_code><product_code>A2</product_code></block>"
                       "<block width=\"216\" height=\"40\" x=\"72\" y=\"300\">"
                       "<product_code>B1</product_code><product_code>B1</product_code></block>"
                       "<block width=\"228\" height=\"100\" x=\"72\" y=\"400\"><product_code>C1</product_code></block>"
                       "</page>"
                       "<page number=\"2\"><block width=\"100\" height=\"50\" x=\"100\" y=\"100\">"
                       "<product_code>E1</product_code></block></page>"
                       "</pages></publication>"),
              std::string::npos)
        << xml;
    // With --noout a well-formed file prints nothing. Error output is merged in, so any parser
    // message, or a shell message that the tool is missing, fails the comparison.
    EXPECT_EQ(CommandOutput("xmllint --noout '" + file.string() + "' 2>&1"), "");
}

// The rectangle a block would grow over lies on a layer that does not print.
TEST_F(TBCustomerSpaceReportTest, BlocksDoNotGrowOverItemsOfNonPrintingLayers)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef touching = Rectangle(document, builder.GetFrame(0), 0, PMRect(280, 100, 400, 200));
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    ASSERT_TRUE(touching.GetDataBase() && frame);
    // An item knows only its spread layer; whether it prints is decided on the document layer
    // behind that one, so the lookup takes two steps.
    InterfacePtr<ISpreadLayer> spreadLayer(document.GetDataBase(), frame->GetLayerUID(), IID_ISPREADLAYER);
    ASSERT_TRUE(spreadLayer);
    InterfacePtr<IDocumentLayer> layer(document.GetDataBase(), spreadLayer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
    ASSERT_TRUE(layer);
    // The frame with the code is on this layer too. It still gets a block, but only its own size:
    // 288 - 72 = 216 by 108 - 36 = 72. Grown over the rectangle it would be 328 by 164.
    layer->SetPrintable(kFalse);

    const std::filesystem::path file = fSandbox / "publication.xml";
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    EXPECT_NE(Read(file).find("<block width=\"216\" height=\"72\" x=\"72\" y=\"36\">"), std::string::npos) << Read(file);
}

// A cancelled save writes nothing and says so without a message; a document without codes
// gets an empty "pages".
TEST_F(TBCustomerSpaceReportTest, ACancelledSaveWritesNothingAndAnswersFalse)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"-N1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    // The document has only a "Name" field, yet the save prompt still comes up. The kFalse below
    // is thus the answer to the cancel, as the second run on the same document returns kTrue.
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_FALSE(Report(document));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    EXPECT_FALSE(std::filesystem::exists(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml"));

    const std::filesystem::path file = fSandbox / "empty.xml";
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    // With no block to write, "pages" has neither page elements nor the width and height
    // attributes.
    EXPECT_NE(Read(file).find("<publication><pages/></publication>"), std::string::npos) << Read(file);
}

// Prices of one page (a part twice, a group of two fields, overlapping offers), its boxes on
// "Page info" filled and undone in one step; hidden-layer and overset prices left out.
TEST_F(TBCustomerSpaceReportTest, TheOfferReportFillsThePageBoxesAndWritesEachPricedField)
{
    Variant("ZELK");
    DocumentBuilder builder;
    builder.Pages(4);
    // Of these three only P1 counts: P2 has a price of zero and P3 lacks the dollar sign. P1 comes
    // again in frame 1, so the page has two offers but one part.
    Fields(builder, 0, PMRect(72, 36, 288, 108),
           {{"Price", "P1", "$1,234.50"}, {"Price", "P2", "$0.00"}, {"Price", "P3", "1234.50"}});  // frame 0
    Fields(builder, 0, PMRect(72, 200, 288, 272), {{"Price", "P1", "$10.00"}});                   // 1
    Fields(builder, 0, PMRect(72, 300, 288, 372), {{"Price", "H1", "$5.00"}});                    // 2, hidden
    Fields(builder, 0, PMRect(72, 600, 90, 604), {{"Price", "X1", "$7.00"}}, "words that will not fit at all ");
    for (const char* box : {"#PAGE#", "#OFFER#", "#PARTS#", "#AOP#", "#PAGE#"})  // 4 to 8, the last off "Page info"
        builder.TextFrame(0, PMRect(400, 700, 600, 720), box);
    // The texts of these two boxes differ from their style names, which shows that the style and
    // not the text decides what a box receives.
    builder.TextFrame(1, PMRect(400, 700, 600, 720), "offer");  // 9
    builder.TextFrame(1, PMRect(400, 730, 600, 750), "parts");  // 10
    // Each of these frames covers 612 by 500 of a 612 by 792 page, about 63%. Two such shares
    // exceed the page, so 50.00% is expected for each, while the area stays 306000 / 5184 = 59.02
    // square inches.
    Fields(builder, 2, PMRect(0, 0, 612, 500), {{"Price", "B1", "$1.00"}});  // 11
    Fields(builder, 2, PMRect(0, 100, 612, 600), {{"Price", "B2", "$2.00"}});  // 12
    Fields(builder, 3, PMRect(72, 36, 200, 100), {{"Price", "G1", "$3.00"}});  // 13, grouped with 14
    Fields(builder, 3, PMRect(220, 36, 300, 100), {{"Price", "G2", "$4.00"}});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    ASSERT_TRUE(Group(builder.GetFrame(13), builder.GetFrame(14)).GetDataBase());
    Utils<ITBLayoutUtils> layout;
    ASSERT_TRUE(layout && layout->CreateNewLayer(document, Untranslatable("Page info"), nullptr));
    ASSERT_TRUE(layout->CreateNewLayer(document, Untranslatable("Hidden"), nullptr));
    // Box 8 is left out on purpose: it gets the "#PAGE#" style below but stays off this layer, so
    // its text must not change.
    for (const int32 box : {4, 5, 6, 7, 9, 10})
        ASSERT_EQ(layout->MoveToLayer(builder.GetFrame(box), Untranslatable("Page info"), nullptr), kSuccess);
    ASSERT_EQ(layout->MoveToLayer(builder.GetFrame(2), Untranslatable("Hidden"), nullptr), kSuccess);
    // The call is used for its output parameter, the layer reference that the hide command needs.
    UIDRef layer;
    ASSERT_TRUE(layout->LayerDoesExist(document, Untranslatable("Hidden"), layer));
    InterfacePtr<ICommand> hide(LayerCommandUtils::CreateShowLayerCmd(UIDList(layer), kFalse));
    ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
    const std::vector<std::pair<int32, const char*>> styles{{4, "#PAGE#"},  {5, "#OFFER#"}, {6, "#PARTS#"},
                                                            {7, "#AOP#"},   {8, "#PAGE#"},  {9, "#OFFER#"},
                                                            {10, "#PARTS#"}};
    for (const auto& [box, style] : styles) Style(builder.GetStory(box), style);
    std::vector<std::string> before;
    // Taken after styling and before the report, so that the comparison after the undo covers the
    // report's changes alone.
    for (const int32 box : {4, 5, 6, 7, 8, 9, 10}) before.push_back(StoryText(builder.GetStory(box)));

    EXPECT_TRUE(Report(document));
    std::vector<std::string> after;
    for (const int32 box : {4, 5, 6, 7, 8, 9, 10}) after.push_back(StoryText(builder.GetStory(box)));
    // Page 1 has $1234.50 + $10.00 = $1244.5 in offers over one distinct part, so the average is
    // also $1244.5. Box 8 is untouched. Boxes 9 and 10 are on a page without prices and get zeros
    // instead of keeping their old text.
    EXPECT_EQ(after, (std::vector<std::string>{"1", "$1244.5", "1", "$1244.5", "#PAGE#", "$0", "0"}));

    const std::string report = Read(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml");
    EXPECT_EQ(CommandOutput("xmllint --noout '" + (fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml").string() + "' 2>&1"), "");
    for (const char* shown : {"$1234.50", "$1244.5", "$10.00", "P1", "$1.00", "$2.00", "50.00%", "59.02"})
        EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
    // One group, one share of the page: the members' areas added up.
    for (const char* member : {"G1\"/><keyvalue key=\"Price\" value=\"$3.00", "G2\"/><keyvalue key=\"Price\" value=\"$4.00"})
        EXPECT_NE(report.find(std::string(member) + "\"/><keyvalue key=\"Offer $\" value=\"$7\"/>"
                                                     "<keyvalue key=\"Page AOP\" value=\"$3.5\"/><keyvalue key=\"Group\" value=\"1\"/>"
                                                     "<keyvalue key=\"SqIn\" value=\"2.56\"/><keyvalue key=\"Page %\" value=\"2.00%\"/>"),
                  std::string::npos)
            << member << "\n" << report;
    // "63." would appear if the overlapping offers kept their unscaled shares of the page.
    for (const char* absent : {"P2", "P3", "H1", "X1", "63.", "$0.00"})
        EXPECT_EQ(report.find(absent), std::string::npos) << absent << "\n" << report;

    // A single undo must bring back all the boxes, so the report has to make its text changes as
    // one step.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    std::vector<std::string> undone;
    for (const int32 box : {4, 5, 6, 7, 8, 9, 10}) undone.push_back(StoryText(builder.GetStory(box)));
    EXPECT_EQ(undone, before);
}

// Other values run the standard report, which asks for no file.
TEST_F(TBCustomerSpaceReportTest, TheVariantSettingChoosesTheReportForEachDocument)
{
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    // The names are matched exactly: lower-case "hartowe" counts as any other value. One document
    // serves all the runs, so the setting has to be read at each report.
    for (const char* standard : {"", "hartowe", "Kestrelby"}) {
        Variant(standard);
        // Cleared on each round, so that a prompt is counted against the setting that caused it.
        HeadlessUser::Get().ClearRecord();
        Report(document);
        EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).empty()) << standard;
        EXPECT_TRUE(std::filesystem::exists(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml"));
    }
    // No answer is queued here; what counts is that the prompt was asked for once.
    Variant("HARTOWE");
    HeadlessUser::Get().ClearRecord();
    Report(document);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 1U);
}

// A book's space report runs the chosen report once for each chapter: the block report asks
// for each chapter's file in turn, a chapter whose save is cancelled leaves the next one to
// be written, and no chapter stays open.
TEST_F(TBCustomerSpaceReportTest, ABookRunReportsEachChapterWithTheVariantChosen)
{
    // Each chapter holds a stock code and a price under the same key, so one book can feed both
    // the block report and the offer report.
    const auto chapter = [](const char* code, const char* price) {
        DocumentBuilder builder;
        builder.Pages(1);
        Codes(builder, 0, PMRect(72, 36, 288, 108), {code});
        Fields(builder, 0, PMRect(72, 200, 288, 272), {{"Price", code, price}});
        return builder.Build();
    };
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", chapter("A1", "$1.00"))
                      .Chapter("Chapter2.indd", chapter("B1", "$2.00"))
                      .Chapter("Chapter3.indd", chapter("C1", "$3.00"))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    Variant("HARTOWE");
    const std::filesystem::path first = fSandbox / "first.xml";
    const std::filesystem::path third = fSandbox / "third.xml";
    // Answers are used in the order they are queued, one for each chapter: save, cancel, save.
    // Clearing the record afterwards removes past events but not these answers.
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(first.string().c_str()));
    HeadlessUser::Get().QueueChooserCancel();
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(third.string().c_str()));
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->SpaceUsageReportForBook(book);
    // The book run has to be pumped until nothing is pending before its prompts, files and open
    // documents are checked.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 3U);
    EXPECT_NE(Read(first).find("<product_code>A1</product_code>"), std::string::npos) << Read(first);
    EXPECT_EQ(Read(first).find("B1"), std::string::npos) << Read(first);
    EXPECT_NE(Read(third).find("<product_code>C1</product_code>"), std::string::npos) << Read(third);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);

    // The offer report writes its file for each chapter: the last one holds the last chapter
    // alone.
    Variant("ZELK");
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->SpaceUsageReportForBook(book);
    IdlePump::RunUntilQuiet();
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).empty());
    // The file name is the same for each chapter, so a later chapter replaces the file of the one
    // before. Only $3.00 from the third is left.
    const std::string offers = Read(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml");
    EXPECT_NE(offers.find("$3.00"), std::string::npos) << offers;
    EXPECT_EQ(offers.find("$1.00"), std::string::npos) << offers;
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
}

}  // namespace
