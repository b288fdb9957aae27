// The space usage report: where tagged fields and frames sit, written as a file the schema
// accepts, and posted to the address of the options file.

#include "../CommandOutput.h"
#include "../LocalHTTPServer.h"
#include "../text/MarkerData.h"
#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBSpaceUsageReport.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBSpaceAnalysisTagProcessor.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/GridAddress.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/XMLStreamUtils.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IMetaDataAccess.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A piece of a story: plain text, or a field's content between its two markers.
struct StoryPiece {
    // What the frame shows for this piece. Story adds the marker characters itself, so they do not
    // belong in here.
    std::u16string fText;
    // Null makes the piece plain text, and Story then ignores the key and the source.
    const char* fField = nullptr;
    const char* fKey = "";
    const char* fSource = "Cat";
};

// Fixture for the report tests. It sets the project home to a folder in the sandbox, and the
// options file and the written report both have their place in Reports() below it. A test usually
// writes options with PostTo, builds a document with Story or TaggedGraphicFrame, calls Run, and
// then compares the file, the recorded alerts and the requests the local server got.
class TBSpaceUsageReportTest : public ModelHostTest {
protected:
    TBSpaceUsageReportTest() : ModelHostTest("spaceusage") {}

    void HostStarted() override
    {
        fWorkspace = fSandbox / "workspace";
        std::filesystem::create_directories(fWorkspace);
        // The ASSERT macros return from the function on failure, which works here because
        // HostStarted returns void.
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        ASSERT_TRUE(environment);
        // A fixed name makes the report's user line the same on every machine, so the whole file
        // can be compared as text.
        environment->SetUserName(Untranslatable("Ada"));
    }

    // The fixture does not create this folder. WriteOptions does so when a test needs an options
    // file.
    std::filesystem::path Reports() const { return fWorkspace / "Tabrova Zodi Reports"; }
    std::filesystem::path Report() const { return Reports() / "Space Usage Report.xml"; }
    std::filesystem::path Options() const { return Reports() / "Space Usage Preferences.xml"; }

    void WriteOptions(const std::string& xml) const
    {
        std::filesystem::create_directories(Reports());
        // Opening the file this way replaces earlier options, so a test can change the address
        // halfway through. The temporary stream closes with the statement, before the report runs.
        std::ofstream(Options(), std::ios::binary) << xml;
    }
    void PostTo(const std::string& url) const
    {
        // The url goes into the attribute as it stands, so it must not contain quotes, ampersands
        // or angle brackets.
        WriteOptions("<spaceusagereport><destination url=\"" + url + "\"/></spaceusagereport>");
    }

    // A text frame on `page` showing the pieces, each field marked for its record.
    static void Story(DocumentBuilder& builder, int32 page, const PMRect& bounds, const std::vector<StoryPiece>& pieces)
    {
        // The text is put together in full, markers included, before the frame is made, so the
        // noted positions fit the finished story. With "Name: " followed by the field "Widget",
        // the start marker is at 6, the content at 7 to 12 and the end marker at 13.
        std::u16string text;
        struct Marked {
            int32 fAt;
            int16 fType;
            // Points into the caller's vector, which stays unchanged for the whole call.
            const StoryPiece* fPiece;
        };
        std::vector<Marked> marks;
        for (const StoryPiece& piece : pieces) {
            if (piece.fField) {
                // The position is noted before the marker is appended, so it is the index of the
                // marker character itself.
                marks.push_back({static_cast<int32>(text.size()), ITBTagBoundsAttrData::eFieldStart, &piece});
                text += char16_t(kMarker);
            }
            text += piece.fText;
            if (piece.fField) {
                marks.push_back({static_cast<int32>(text.size()), ITBTagBoundsAttrData::eFieldEnd, &piece});
                text += char16_t(kMarker);
            }
        }
        // The frame has to come before the runs, because Run takes a position but no frame and so
        // relies on the frame just added.
        builder.TextFrame(page, bounds, WideString(std::u16string_view(text)));
        // Each run covers one character, the marker, and ties the field, key and source to it. The
        // content between two markers gets no data of its own.
        for (const Marked& mark : marks)
            builder.Run(mark.fAt, 1,
                        {MakeMarkerData(mark.fType, Untranslatable(mark.fPiece->fField),
                                        Untranslatable(mark.fPiece->fKey), Untranslatable(mark.fPiece->fSource))});
    }

    // An empty frame on page `page` of the document, tagged as a field frame.
    static UIDRef TaggedGraphicFrame(const UIDRef& document, const UIDRef& besideOnSpread, int32 page,
                                     const PMRect& boundsOnPage, const char* key, const char* source = "Cat")
    {
        // The new frame goes into the layer of an item that is already there, so besideOnSpread
        // must lie on the same spread as the wanted page.
        InterfacePtr<IHierarchy> beside(besideOnSpread, IID_IHIERARCHY);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page));
        // The bounds come in page coordinates and are turned into spread coordinates, so callers
        // can count from the page's corner.
        const UIDRef frame = FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), beside->GetLayerUID()),
                                                      PageItemUtils::PageToSpread(pageRef, boundsOnPage));
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        // A null reference lets the caller's assertion fail at the point where the frame was to be
        // tagged.
        if (!data) return UIDRef::gNull;
        // The four setters run inside one command sequence, so they count as a single change to
        // the document.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(Untranslatable(source));
        data->SetUniqueIdentifier(Untranslatable(key));
        data->SetFieldName(Untranslatable("Picture"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        return frame;
    }

    static bool16 Run(const UIDRef& document, PMString* errorText = nullptr)
    {
        Utils<ITBSpaceUsageReport> report;
        // If the report utility is not available, this reads as a failed report. Leaving out
        // errorText passes null, which decides whether a refused post is returned as text or shown
        // as an alert.
        return report ? report->ReportSpaceUsage(document, errorText) : kFalse;
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // Other kinds of user events are left out. The record goes on growing until it is cleared,
        // so tests clear it just before the run they want to check.
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    static std::string SchemaErrors(const std::filesystem::path& file)
    {
        // xmllint sends both its complaints and its "validates" line to the error stream, so that
        // stream is joined to the output. A valid file therefore gives its path and "validates",
        // not an empty string. The quotes are needed because the report's name contains spaces.
        return CommandOutput("xmllint --noout --relaxng '" TZ_SPACE_USAGE_RNG "' '" + file.string() + "' 2>&1");
    }

    std::filesystem::path fWorkspace;
};

// One frame with two records' fields (one of them twice), a field on the pasteboard, an empty
// page and a tagged graphic frame: the whole file as written, and as the address received it.
TEST_F(TBSpaceUsageReportTest, TheReportPlacesEachTaggedItemOnItsPageAndPostsTheFileAsWritten)
{
    // The server answers this path with a short body and keeps the requests it receives, which the
    // end of the test reads back.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    PostTo(server.URL("/space"));
    DocumentBuilder builder;
    builder.Pages(3);
    // 1 in right of and 0.5 in below the page's corner, 3 in wide and 1 in high.
    Story(builder, 0, PMRect(72, 36, 288, 108),
          {{u"Name: "},
           {u"Widget", "Name", "k1"},
           {u" "},
           {u"Widget", "Name", "k1"},
           {u" costs "},
           {u"9", "Price", "k1"},
           {u" and "},
           {u"Gadget", "Name", "k2"}});
    // The frame ends at -200, left of the page's edge, so its record k3 must not appear in the
    // expected file.
    Story(builder, 0, PMRect(-400, 36, -200, 108), {{u"Off the page", "Code", "k3"}});
    // This frame adds nothing to the report. It is there so that the graphic frame below can use
    // its layer on page three, and it is number 2 because the two stories were added first.
    builder.TextFrame(2, PMRect(300, 300, 400, 400), "untagged");
    const UIDRef document = builder.Build();
    ASSERT_NE(document, UIDRef::gNull);
    ASSERT_NE(TaggedGraphicFrame(document, builder.GetFrame(2), 2, PMRect(144, 144, 216, 252), "k4"), UIDRef::gNull);
    // Cleared after the document is built, so an alert found later comes from the report.
    HeadlessUser::Get().ClearRecord();

    EXPECT_TRUE(Run(document));
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
    // Positions are written in inches, at 72 points each: the graphic frame from 144 to 216 across
    // and 144 to 252 down becomes 2 to 3 and 2 to 3.5. The repeated Name field of k1 is listed
    // once, and fields of one record are grouped under it. Page two is the one page listed as
    // empty.
    const std::string expected = std::string(
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                     "<spaceusagereport>\n"
                                     "<document location = \"Not Saved\" numberofpages = \"3\" startpage = \"1\"/>\n"
                                     "<user name = \"Ada\"/>\n"
                                     "<records>\n"
                                     "\t<object type = \"text\" page_index = \"1\" page = \"1\" spread_index = \"1\""
                                     " leading_x = \"1\" leading_y = \"0.5\" trailing_x = \"4\" trailing_y = \"1.5\">\n"
                                     "\t\t<record key = \"k1\" datasource = \"Cat\" >\n"
                                     "\t\t\t<field name = \"Name\"/>\n"
                                     "\t\t\t<field name = \"Price\"/>\n"
                                     "\t\t</record>\n"
                                     "\t\t<record key = \"k2\" datasource = \"Cat\" >\n"
                                     "\t\t\t<field name = \"Name\"/>\n"
                                     "\t\t</record>\n"
                                     "\t</object>\n"
                                     "\t<object type = \"graphic\" page_index = \"3\" page = \"3\" spread_index = \"3\""
                                     " leading_x = \"2\" leading_y = \"2\" trailing_x = \"3\" trailing_y = \"3.5\">\n"
                                     "\t\t<record key = \"k4\" datasource = \"Cat\" >\n"
                                     "\t\t\t<field name = \"Picture\"/>\n"
                                     "\t\t</record>\n"
                                     "\t</object>\n"
                                     "</records>\n"
                                     "<emptypages>\n"
                                     "\t<page  page_index = \"2\" page = \"2\"/>\n"
                                     "</emptypages>\n") +
                                 IMetaDataAccess::kFixedBlock + "</spaceusagereport>";
    const std::string written = FileBytes(Report());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(SchemaErrors(Report()), Report().string() + " validates\n");

    InterfacePtr<IMetaDataAccess> metadata(document, IID_IMETADATAACCESS);
    ASSERT_TRUE(metadata);
    // The metadata block must come from a single write call on this document, so the record holds
    // one entry.
    EXPECT_EQ(metadata->GetRecord(), std::vector<std::string>{"write t,t,t,f"});

    const std::vector<LocalHTTPServer::Request> requests = server.Requests();
    // The size is asserted before the first request is read, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].fMethod, "POST");
    EXPECT_EQ(requests[0].fPath, "/space");
    // Compared with the bytes read from disk, so the address must receive the file itself and not
    // a second rendering of it.
    EXPECT_EQ(requests[0].fBody, written);
}

// A document without tagged content still says what it is and lists every page as empty; a
// field without a data source is reported but leaves its page empty.
TEST_F(TBSpaceUsageReportTest, PagesWithoutTaggedContentAreListedEmpty)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    PostTo(server.URL("/space"));
    DocumentBuilder builder;
    builder.Pages(2);
    // The last value replaces the default source "Cat". The frame is on the second page and
    // measures 144 by 72 points, hence 2 by 1 inches.
    Story(builder, 1, PMRect(0, 0, 144, 72), {{u"x", "Name", "k1", ""}});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(Run(document));
    const std::string written = FileBytes(Report());
    EXPECT_NE(written.find("<records>\n"
                           "\t<object type = \"text\" page_index = \"2\" page = \"2\" spread_index = \"2\""
                           " leading_x = \"0\" leading_y = \"0\" trailing_x = \"2\" trailing_y = \"1\">\n"
                           "\t\t<record key = \"k1\" datasource = \"\" >\n"),
              std::string::npos)
        << written;
    // Page two is listed here although it has an object above: a record without a source does not
    // make a page count as used.
    EXPECT_NE(written.find("<emptypages>\n"
                           "\t<page  page_index = \"1\" page = \"1\"/>\n"
                           "\t<page  page_index = \"2\" page = \"2\"/>\n"
                           "</emptypages>\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(SchemaErrors(Report()), Report().string() + " validates\n");

    // With the first report gone, the next read cannot pick up the old file if the second run
    // writes nothing.
    std::filesystem::remove(Report());
    const UIDRef plain = DocumentBuilder().Pages(1).Build();
    ASSERT_TRUE(Run(plain));
    // Without tagged content the records element is still written, with nothing in it, and the
    // schema accepts that.
    EXPECT_NE(
        FileBytes(Report()).find("<records>\n</records>\n<emptypages>\n\t<page  page_index = \"1\" page = \"1\"/>\n"),
        std::string::npos);
    EXPECT_EQ(SchemaErrors(Report()), Report().string() + " validates\n");
    // Two runs, two posts: a report without records is sent as well.
    EXPECT_EQ(server.Requests().size(), 2U);
}

// What the user hears when the options file is missing or incomplete, or the address refuses
// the report: each time one alert naming the cause, and nothing posted where nothing can be.
TEST_F(TBSpaceUsageReportTest, OptionsAndPostFailuresAreShownOnceAndNothingIsPosted)
{
    // None of the options below names this server, but it runs from the start so that a post sent
    // by mistake would be noticed.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    // Every options alert starts with this text and the file's path. If the file was found but
    // could not be used, a blank line and the reason follow.
    const std::string lead = "Error reading space usage report options file\n\n" +
                             FileUtils::SysFileToPMString(IDFile(Options())).GetUTF8String();
    struct Case {
        const char* fName;
        const char* fOptions;  // null: no options file
        std::string fAlert;
    };
    // The cases go one level deeper each time: no file, no root element, no destination inside it,
    // no url on the destination. Each alert names the first thing that is absent.
    const Case cases[] = {
        {"no options file", nullptr, lead},
        {"no report element", "<other/>", lead + "\n\n<spaceusagereport> node not found"},
        {"no destination", "<spaceusagereport><where/></spaceusagereport>", lead + "\n\n<destination> node not found"},
        {"no url", "<spaceusagereport><destination href=\"x\"/></spaceusagereport>",
         lead + "\n\n<destination> node url attribute not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // Takes away the options of the case before, so a null entry really runs without a file.
        std::filesystem::remove(Options());
        if (c.fOptions) WriteOptions(c.fOptions);
        HeadlessUser::Get().ClearRecord();
        PMString error;
        EXPECT_FALSE(Run(document, &error));
        // The alert appears even though the caller passed a place for the error text. That text
        // gets the shorter message about the post URL instead.
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.fAlert});
        EXPECT_EQ(error.GetUTF8String(), "No post URL specified");
        EXPECT_TRUE(std::filesystem::exists(Report())) << "the report itself is written";
    }
    {
        SCOPED_TRACE("malformed options");
        WriteOptions("<spaceusagereport><destination");
        HeadlessUser::Get().ClearRecord();
        EXPECT_FALSE(Run(document));
        ASSERT_EQ(Alerts().size(), 1U);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the text. The parser's own wording after it is left open.
        EXPECT_EQ(Alerts()[0].rfind(lead + "\n\n", 0), 0U) << Alerts()[0];
        // The 2 stands for the two line breaks after the lead, so anything longer contains a
        // reason.
        EXPECT_GT(Alerts()[0].size(), lead.size() + 2) << "the parser's reason follows";
    }
    // Checked after all five options failures and before the posting part below, which does reach
    // the server.
    EXPECT_TRUE(server.Requests().empty());

    // A refusing address: handed back as text when asked for, else shown.
    server.SetStatus("/space", 500, "broken");
    // Replaces the malformed options, so the run now gets as far as posting.
    PostTo(server.URL("/space"));
    HeadlessUser::Get().ClearRecord();
    PMString error;
    // A caller that passes a text gets the refusal in it and no alert is shown. The second run
    // passes none, and the same message comes up as an alert.
    EXPECT_FALSE(Run(document, &error));
    EXPECT_TRUE(Alerts().empty());
    const std::string refused = "Error writing space usage report to destination\n\n" + server.URL("/space");
    EXPECT_EQ(error.GetUTF8String().rfind(refused, 0), 0U) << error.GetUTF8String();
    EXPECT_FALSE(Run(document));
    ASSERT_EQ(Alerts().size(), 1U);
    EXPECT_EQ(Alerts()[0].rfind(refused, 0), 0U) << Alerts()[0];
    // Both refused runs did reach the server, which records a request even when it answers with
    // status 500.
    EXPECT_EQ(server.Requests().size(), 2U);
}

// A report that cannot be written whole is not sent, and the file in its place stays.
TEST_F(TBSpaceUsageReportTest, AReportThatCannotBeWrittenIsNotPosted)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    PostTo(server.URL("/space"));
    // A folder with something in it takes the report's name, so no file can be put in that place.
    // The same call creates the reports folder if it is not there yet.
    std::filesystem::create_directories(Report() / "kept");
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    HeadlessUser::Get().ClearRecord();
    EXPECT_FALSE(Run(document));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error writing report file: Space Usage Report.xml"});
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(std::filesystem::is_directory(Report() / "kept"));
    // The two entries are the options file and the folder standing in the report's place. A third
    // one would be a leftover of the failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Reports()), std::filesystem::directory_iterator()), 2)
        << "no temporary file left beside the report";
}

// The tag toolbox runs the report for a document it is given.
TEST_F(TBSpaceUsageReportTest, TheTagToolboxRunsTheReportForADocument)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    PostTo(server.URL("/space"));
    DocumentBuilder builder;
    builder.Pages(1);
    Story(builder, 0, PMRect(0, 0, 144, 72), {{u"x", "Name", "k1"}});
    const UIDRef document = builder.Build();
    Utils<ITBTagUtils> tags;
    ASSERT_TRUE(tags);
    PMString text;
    EXPECT_TRUE(tags->ReportSpaceUsage(document, text));
    // A null document is turned down before anything is sent, which is why the server has one
    // request afterwards and not two.
    EXPECT_FALSE(tags->ReportSpaceUsage(UIDRef::gNull, text));
    ASSERT_EQ(server.Requests().size(), 1U);
    EXPECT_NE(server.Requests()[0].fBody.find("<field name = \"Name\"/>"), std::string::npos);
}

// A field in a table cell is measured by the frame the table stands in.
TEST_F(TBSpaceUsageReportTest, AFieldInATableCellIsMeasuredByTheFrameShowingItsTable)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    PostTo(server.URL("/space"));
    DocumentBuilder builder;
    // The frame runs from 72 to 360 across and 144 to 360 down, which is 1 to 5 and 2 to 5 inches.
    // The text is seven characters long, so the table is anchored at index 7, right behind it.
    builder.Pages(1).TextFrame(0, PMRect(72, 144, 360, 360), "Sizes: ");
    const UIDRef document = builder.Build();
    const UIDRef made = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 7, 2, 2);
    InterfacePtr<ITableModel> table(made, IID_ITABLEMODEL);
    // The reference may offer the table model directly or through a table frame, so the frame is
    // asked when the first query gives nothing.
    if (!table) table = InterfacePtr<ITableModel>(InterfacePtr<ITableFrame>(made, IID_ITABLEFRAME)->QueryModel());
    ASSERT_TRUE(table);
    int32 start = 0;
    int32 length = 0;
    // Rows and columns count from zero, so this is the last cell of the two by two table. Its
    // start is a position in the story's text, which is what the marker calls below expect.
    ASSERT_TRUE(Utils<ITBTextUtils>()->GetTableCellStartLength(GridAddress(1, 1), table, start, length));
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    // The end marker goes in first. The start marker is then inserted at the same position and
    // pushes it one character on, so the two end up in reading order around an empty field.
    ASSERT_TRUE(markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldEnd, Untranslatable("Cat"),
                                           Untranslatable("k9"), Untranslatable("Size")));
    ASSERT_TRUE(markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, Untranslatable("Cat"),
                                           Untranslatable("k9"), Untranslatable("Size")));

    ASSERT_TRUE(Run(document));
    // These are the bounds of the whole text frame, not of the cell. The search stops after the
    // field line, so the rest of the file is left open.
    EXPECT_NE(FileBytes(Report()).find("<records>\n"
                                       "\t<object type = \"text\" page_index = \"1\" page = \"1\" spread_index = \"1\""
                                       " leading_x = \"1\" leading_y = \"2\" trailing_x = \"5\" trailing_y = \"5\">\n"
                                       "\t\t<record key = \"k9\" datasource = \"Cat\" >\n"
                                       "\t\t\t<field name = \"Size\"/>\n"),
              std::string::npos)
        << FileBytes(Report());
}

// Names that differ only in case sort apart, the same way whichever comes first.
TEST(TBSpaceAnalysisOrder, NamesSortCaseBlindThenByTheirExactForm)
{
    // All entries share this item, so it cannot decide their order and the names have to.
    const UIDRef item(nullptr, UID(7));
    std::vector<SpaceEntry> entries;
    for (const char* key : {"b", "B", "a", "A", "ab"})
        entries.emplace_back(0, 0, item, Untranslatable("Cat"), Untranslatable(key), Untranslatable("Name"), kFalse,
                             Untranslatable("1"), PMString());
    // The lower second number puts this entry at the front even though its key "z" is the last of
    // the keys.
    entries.emplace_back(0, -1, item, Untranslatable("Cat"), Untranslatable("z"), Untranslatable("Name"), kFalse,
                         PMString(), PMString());
    // The source differs from the others in case alone. It must sort behind all the "Cat" entries,
    // which shows that the source is settled completely before the keys are compared.
    entries.emplace_back(0, 0, item, Untranslatable("cat"), Untranslatable("a"), Untranslatable("Name"), kFalse,
                         Untranslatable("1"), PMString());
    std::vector<const SpaceEntry*> sorted;
    for (const SpaceEntry& entry : entries) sorted.push_back(&entry);
    // No two entries may each come before the other. The loops also pair every entry with itself,
    // so an entry may not come before itself either; std::sort relies on both.
    for (const SpaceEntry* a : sorted)
        for (const SpaceEntry* b : sorted) EXPECT_FALSE(CompareProc(a, b) && CompareProc(b, a));
    std::sort(sorted.begin(), sorted.end(), [](const SpaceEntry* a, const SpaceEntry* b) { return CompareProc(a, b); });
    std::vector<std::string> order;
    for (const SpaceEntry* entry : sorted)
        order.push_back(entry->fDataSource.GetUTF8String() + "/" + entry->fKey.GetUTF8String());
    // Ignoring case, "a" comes before "ab" and "ab" before "b". Where two keys then tie, the exact
    // form decides and the capital goes first, so "A" is ahead of "a" but "B" still follows "ab".
    EXPECT_EQ(order, (std::vector<std::string>{"Cat/z", "Cat/A", "Cat/a", "Cat/ab", "Cat/B", "Cat/b", "cat/a"}));
}

// The document line escapes every value it writes, the start page too.
TEST_F(TBSpaceUsageReportTest, TheDocumentLineEscapesItsValues)
{
    // The line is written straight to memory, so neither a document nor a report file is needed to
    // check it.
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(bytes.get(), IXMLOutStream::kUTF8, kFalse));
    ASSERT_TRUE(xml);
    TBSpaceAnalysisTagProcessor::WriteDocumentLine(xml, Untranslatable("/docs/\"Q\" <1>.tzdoc"), 2,
                                                   Untranslatable("A&B"));
    // The stream is closed before its bytes are read, so text the writer may still hold is
    // included.
    ASSERT_EQ(xml->Close(), kSuccess);
    const std::vector<uint8>& written = bytes->GetBytes();
    // The quotes and angle brackets in the location and the ampersand in the start page all come
    // out as entities, so none of them can end the attribute early or break the XML.
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "<document location = \"/docs/&quot;Q&quot; &lt;1&gt;.tzdoc\" numberofpages = \"2\""
              " startpage = \"A&amp;B\"/>\n");
}

}  // namespace
