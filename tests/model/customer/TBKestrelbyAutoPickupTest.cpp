// The price-list auto pickup: prices in text and table cells marked as the field "Price" of
// the records named by the article numbers, the campaign read from the document's name, the
// keys it falls back to, and its log in the reports folder.

#include "../pickup/PickupFixture.h"

#include "ITBAutoPickup.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBTextMarkers.h"
#include "TBLogFile.h"
#include "base/FileUtils.h"

#include "base/HostClock.h"
#include "base/IDFile.h"
#include "base/IDTime.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "user/CAlert.h"

#include <fstream>
#include <sstream>

namespace {

// Each test creates records with Articles, builds a document whose name carries the campaign, runs
// PickupAll over its single story, and then compares the text with its markers written inline as
// <key.field>...</>. The clock is fixed, so whole log lines can be compared as strings.
class TBKestrelbyAutoPickupTest : public PickupFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp would otherwise just return here, and the lines below
        // would run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(PickupFixture::SetUp());
        IDTime time;
        ASSERT_TRUE(time.SetTime(2024, 7, 3, 9, 5, 0));
        // kStamp spells out this same moment, so a change to either one has to be made in both.
        HostClock::SetFixedTime(time);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        settings->SetKeyValue(PMString("CustomerVariant"), PMString("Kestrelby"), PMString("Tabrova"), kFalse);
    }
    void TearDown() override
    {
        // The test that switches alerts off ends with them off, so they are switched on again here
        // for the tests that count alerts.
        CAlert::SetShowAlerts(kTrue);
        HostClock::UseSystemClock();
        PickupFixture::TearDown();
    }

    // Creates one record per key, with Name and Price left empty. A Price that is still empty
    // after a run therefore shows that the pickup set markers without writing content.
    void Articles(const std::vector<const char*>& keys)
    {
        std::vector<std::vector<const char*>> rows;
        for (const char* key : keys) rows.push_back({key, "", ""});
        Define({{"Article_No", true}, {"Name"}, {"Price"}}, rows);
    }

    // A document of that name with one text frame.
    void BuildNamed(const char* name, const std::u16string& text)
    {
        DocumentBuilder builder;
        builder.Pages(1).Name(PMString(name));
        builder.TextFrame(0, PMRect(36, 36, 500, 700), WideString(text));
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        // Story() and AddTable work on this list, so a rebuilt document has to replace it.
        // Otherwise they would still address the previous document's story.
        fStories = {builder.GetStory(0)};
    }

    // The whole story picked up through the text selection, as the panels ask for it.
    ErrorCode PickupAll()
    {
        // Drops alerts from earlier runs, so Alerts() afterwards holds just those of this pickup.
        HeadlessUser::Get().ClearRecord();
        // The selection stops one short of the thread's span, leaving out the story's closing
        // character.
        ITBSelectionSuite* suite = SelectText(0, 0, Story()->GetPrimaryStoryThreadSpan() - 1);
        if (!suite) return -1;
        const ErrorCode result = suite->AutoPickup(fProject, PMString(), PMString(), 0);
        // The result is saved first, then the global error state is reset so that a failed pickup
        // cannot spill over into the test's next steps.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // A table at the story's end filled row by row.
    UIDRef AddTable(const std::vector<std::vector<std::u16string>>& rows)
    {
        ITextModel* text = Story();
        const int32 cols = static_cast<int32>(rows[0].size());
        // One before the end of the span puts the table's anchor ahead of the story's closing
        // character.
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], text->GetPrimaryStoryThreadSpan() - 1,
                                                                   static_cast<int32>(rows.size()), cols);
        EXPECT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        for (int32 r = static_cast<int32>(rows.size()) - 1; r >= 0; --r)
            for (int32 c = cols - 1; c >= 0; --c) {
                int32 start = 0, length = 0;
                // The start is looked up just before each insertion, because every insertion
                // lengthens the story and could make positions gathered beforehand stale.
                EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length));
                TBTextUtils::InsertText(text, PMString(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]), start);
            }
        return table;
    }
    // Writes the table as one string, with " | " between cells and " / " between rows. Empty cells
    // keep their separators, so a row with just its third cell filled reads " |  | white".
    std::string Cells(const UIDRef& table)
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(model));
        std::string out;
        for (int32 r = 0; r < model->GetTotalRows().count; ++r) {
            if (r > 0) out += " / ";
            for (int32 c = 0; c < model->GetTotalCols().count; ++c) {
                if (c > 0) out += " | ";
                int32 start = 0, length = 0;
                // The cell's length counts its closing character, which the end position leaves
                // out. A cell that cannot be located contributes no text, but its separator stays.
                if (TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length))
                    out += Marked(story, start, start + length - 1);
            }
        }
        return out;
    }

    // A log file that does not exist yields an empty list, which is how a test can tell that no
    // run was logged.
    static std::vector<std::string> LogLines()
    {
        IDFile folder;
        EXPECT_TRUE(TBLogFile::GetReportsFolder(folder));
        std::ifstream in(folder.GetPath() / "Kestrelby Pickup.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Log()
    {
        std::string all;
        for (const std::string& line : LogLines()) all += line + "\n";
        return all;
    }
    // Removing a file that is not there is no error, so this may be called before anything has
    // been logged.
    static void ClearLog()
    {
        IDFile folder;
        if (TBLogFile::GetReportsFolder(folder)) std::filesystem::remove(folder.GetPath() / "Kestrelby Pickup.txt");
    }
    // Day and month come without leading zeros, hours and minutes with them: 3 July 2024, 9:05
    // becomes 3/7/2024 09:05:00.
    static constexpr const char* kStamp = "(3/7/2024 09:05:00)";
};

TEST_F(TBKestrelbyAutoPickupTest, PricesOfAPriceListAreMarkedUnderTheirArticlesInOneStep)
{
    Articles({"48213", "48214"});
    ASSERT_NO_FATAL_FAILURE(
        BuildNamed("TQ-2301-Spring", u"2301-48213 Floor lamp 1 295:-\r2301- 48214 Desk lamp 99:-\rNo article 5,00"));
    // Counted after the document is built, so the difference measured later belongs to the pickup
    // alone.
    const int32 steps = UndoSteps();
    ASSERT_EQ(PickupAll(), kSuccess);
    EXPECT_EQ(Marked(),
              "2301-48213 Floor lamp <48213.Price>1 295:-</>^p2301- 48214 Desk lamp <48214.Price>99:-</>^pNo article "
              "5,00");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Record("48213")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1) << "placed counts refreshed";
    EXPECT_EQ(Content("48213", "Price"), "") << "no content written";
    const std::string log = Log();
    // Working from the last paragraph upwards keeps the positions of the earlier ones valid while
    // markers are inserted behind them.
    EXPECT_LT(log.find("MarkupField for 48214"), log.find("MarkupField for 48213")) << "last paragraph first\n" << log;
    // A single undo has to remove the markers of both paragraphs, which confirms that they were
    // set in one step.
    Undo();
    EXPECT_EQ(Marked(), "2301-48213 Floor lamp 1 295:-^p2301- 48214 Desk lamp 99:-^pNo article 5,00");
}

TEST_F(TBKestrelbyAutoPickupTest, TheDocumentsNameGivesTheCampaign)
{
    Articles({"48213"});
    struct Case {
        const char* fName;
        const char* fText;
        const char* fMarked;
        const char* fLog;  // the lines after the start line
    };
    // The campaign is found when a further part follows the number, as in "Pricelist-2301-B", but
    // not in "KX-2301". A name starting with "tq" in either case expects the campaign before the
    // article ("2301-"); the other names here expect it after ("-2301").
    const Case cases[] = {
        {"KX-2301", "48213-2301 Lamp 99:-", "48213-2301 Lamp 99:-", ""},
        {"Pricelist-2301-B", "48213-2301 Lamp 99:-", "48213-2301 Lamp <48213.Price>99:-</>",
         "Prefix/Suffix for document: -2301|Tavish pickup: False|KX pickup: False|"},
        {"tq-2301-Spring", "2301-48213 Lamp 99:-", "2301-48213 Lamp <48213.Price>99:-</>",
         "Prefix/Suffix for document: 2301-|Tavish pickup: True|KX pickup: False|"},
        {"kx-2301-Spring", "48213-2301 Lamp 99:-", "48213-2301 Lamp <48213.Price>99:-</>",
         "Prefix/Suffix for document: -2301|Tavish pickup: False|KX pickup: True|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // Without this, lines[0] and the line count could come from an earlier case.
        ClearLog();
        ASSERT_NO_FATAL_FAILURE(BuildNamed(c.fName, PMString(c.fText).Units()));
        ASSERT_EQ(PickupAll(), kSuccess);
        EXPECT_EQ(Marked(), c.fMarked);
        const std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty());
        // Searching backwards from position 0 tests for a prefix, which leaves the modification
        // time at the end of the line open.
        EXPECT_EQ(lines[0].rfind(std::string(kStamp) + "Starting Pickup for data source Shop which contains 1 records "
                                                       "(0 inserted, 0 updated, 0 deleted), 0 panels - last modified ",
                                 0),
                  0u)
            << lines[0];
        std::string after;
        // Joins at most the three lines after the start line, stamps removed. With the start line
        // alone the result is empty, matching the case without a campaign.
        for (size_t i = 1; i < lines.size() && i < 4; ++i) after += lines[i].substr(std::string(kStamp).size()) + "|";
        EXPECT_EQ(after, c.fLog);
        // A missing campaign is still reported as kSuccess; the user learns of it through the
        // alert.
        if (!*c.fLog) {
            EXPECT_EQ(lines.size(), 1u) << "the start line only";
            ASSERT_EQ(Alerts().size(), 1u);
            EXPECT_EQ(Alerts()[0], "The name of the document does not contain a campaign number");
        } else {
            EXPECT_EQ(lines.back(), std::string(kStamp) + "Ending Pickup");
        }
    }
}

TEST_F(TBKestrelbyAutoPickupTest, KeysFillTheirPlaceholdersAndFallBackToTheirVariants)
{
    Articles({"4821323", "4821357", "48-213", "48213-01"});
    struct Case {
        const char* fName;
        const char* fText;
        const char* fMarked;
    };
    // "48213XY" fits both 4821323 and 4821357, and the one listed first is expected. A key may
    // itself contain a hyphen, as 48-213 does. Plain 48213 has no record and falls back to
    // 48213-01, yet the same text under an "MV" name stays unmarked. 48299X matches nothing.
    const Case cases[] = {
        {"KX-2301-Spring", "48213XY-2301 Lamp 99:-", "48213XY-2301 Lamp <4821323.Price>99:-</>"},
        {"KX-2301-Spring", "Art. 48-213-2301 Lamp 99:-", "Art. 48-213-2301 Lamp <48-213.Price>99:-</>"},
        {"KX-2301-Spring", "48213-2301 Lamp 99:-", "48213-2301 Lamp <48213-01.Price>99:-</>"},
        {"TQ-2301-Spring", "2301-48213 Lamp 1 295:-", "2301-48213 Lamp <48213-01.Price>1 295:-</>"},
        {"MV-2301-Spring", "2301-48213 Lamp 1 295:-", "2301-48213 Lamp 1 295:-"},
        {"KX-2301-Spring", "48299X-2301 Lamp 99:-", "48299X-2301 Lamp 99:-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fName) + " " + c.fText);
        ASSERT_NO_FATAL_FAILURE(BuildNamed(c.fName, PMString(c.fText).Units()));
        ASSERT_EQ(PickupAll(), kSuccess);
        EXPECT_EQ(Marked(), c.fMarked);
    }
    EXPECT_NE(Log().find("FindXYZSKU failed"), std::string::npos);
}

TEST_F(TBKestrelbyAutoPickupTest, APriceMarkedAlreadyIsKeptWithAlertsAndRepointedWithout)
{
    Articles({"48213", "48214"});
    for (const bool alerts : {true, false}) {
        SCOPED_TRACE(alerts ? "alerts shown" : "alerts off");
        ASSERT_NO_FATAL_FAILURE(BuildNamed("TQ-2301-Spring", u"2301-48213 Lamp 99:-"));
        Utils<ITBTextMarkers> markers;
        // The end marker goes in first. The price "99:-" occupies positions 16 to 19, and
        // inserting the start marker at 16 first would push its end from 20 to 21.
        ASSERT_TRUE(markers->InsertFieldMarker(Story(), 20, ITBTagBoundsAttrData::eFieldEnd, PMString("Shop"),
                                               PMString("48214"), PMString("Price")));
        ASSERT_TRUE(markers->InsertFieldMarker(Story(), 16, ITBTagBoundsAttrData::eFieldStart, PMString("Shop"),
                                               PMString("48214"), PMString("Price")));
        ASSERT_EQ(Marked(), "2301-48213 Lamp <48214.Price>99:-</>");
        // With alerts on, the marker for 48214 survives; with them off, the same run replaces it
        // with one for 48213, the article named in the text.
        CAlert::SetShowAlerts(alerts ? kTrue : kFalse);
        ASSERT_EQ(PickupAll(), kSuccess);
        EXPECT_EQ(Marked(), alerts ? "2301-48213 Lamp <48214.Price>99:-</>" : "2301-48213 Lamp <48213.Price>99:-</>");
    }
}

TEST_F(TBKestrelbyAutoPickupTest, TableRowsAreReadByTheColumnsOfTheirKind)
{
    Articles({"48213"});
    ASSERT_NO_FATAL_FAILURE(BuildNamed("MV-2301-Spring", u"Prices\r"));
    UIDRef table = AddTable({{u"2301-48213", u"Floor lamp", u"1 295:-"}});
    ASSERT_EQ(PickupAll(), kSuccess);
    EXPECT_EQ(Cells(table), "2301-48213 | Floor lamp | <48213.Price>1 295:-</>");
    EXPECT_NE(Log().find("Processing table row 0"), std::string::npos);

    // The same table under a "TQ" name stays unmarked, because there the article is expected next
    // to the last column, where "Floor lamp" stands.
    ASSERT_NO_FATAL_FAILURE(BuildNamed("TQ-2301-Spring", u"Prices\r"));
    table = AddTable({{u"2301-48213", u"Floor lamp", u"1 295:-"}});
    ASSERT_EQ(PickupAll(), kSuccess);
    EXPECT_EQ(Cells(table), "2301-48213 | Floor lamp | 1 295:-") << "the second-to-last column holds no article";

    ASSERT_NO_FATAL_FAILURE(BuildNamed("MV-2301-Spring", u"Prices\r"));
    // The price's own row names no article. It is found two rows up in the price's column, past
    // the cell "white".
    table = AddTable({{u"x", u"Floor lamp", u"2301-48213"}, {u"", u"", u"white"}, {u"", u"", u"1 295:-"}});
    ASSERT_EQ(PickupAll(), kSuccess);
    EXPECT_EQ(Cells(table), "x | Floor lamp | 2301-48213 /  |  | white /  |  | <48213.Price>1 295:-</>")
        << "the article-only cell rows above";
}

TEST_F(TBKestrelbyAutoPickupTest, TheLogStampsEveryMessageAndCutsLongOnes)
{
    Articles({"48213"});
    ASSERT_NO_FATAL_FAILURE(BuildNamed("TQ-2301-Spring", u"2301-48213 Floor lamp 1 295:-"));
    ASSERT_EQ(PickupAll(), kSuccess);
    const std::string s(kStamp);
    const std::vector<std::string> lines = LogLines();
    for (const std::string& line : lines) EXPECT_EQ(line.rfind(s, 0), 0u) << line;
    // "1 295:-" starts at position 22 and is 7 characters long, so the logged range ends just past
    // it at 29. Four messages share this one line, each with its own stamp.
    const std::string markup = s + "MarkupField for 48213, text range (22, 29) - " + s +
                               "pTextRange.Start(nil) > 0 - " + s +
                               "rangeContainsTags == kFalse && rangeInsideATag == kFalse - " + s + "Done";
    EXPECT_NE(std::find(lines.begin(), lines.end(), markup), lines.end()) << Log();

    ClearLog();
    // No record has this key, but the MarkupField message is expected all the same, and the key
    // alone is far longer than a message may be.
    const std::string longKey(2000, '7');
    ASSERT_NO_FATAL_FAILURE(BuildNamed("KX-2301-Spring", PMString(longKey + "-2301 Lamp 99:-").Units()));
    ASSERT_EQ(PickupAll(), kSuccess);
    bool cut = false;
    for (const std::string& line : LogLines()) {
        const size_t at = line.find("MarkupField for 777");
        if (at == std::string::npos) continue;
        cut = true;
        // 511 characters remain of the message. "MarkupField for " takes 16 of them, which leaves
        // 495 sevens, so comparing 400 stays well inside the part that is kept.
        EXPECT_EQ(line.find(s, at), at + 511) << "the message cut at its buffer, the next stamp right after it";
        EXPECT_EQ(line.compare(at + 16, 400, longKey, 0, 400), 0);
    }
    // Guards against the loop passing without having met such a line.
    EXPECT_TRUE(cut) << Log();
}

TEST_F(TBKestrelbyAutoPickupTest, TheOtherOperationsAnswerWithoutChangingAnything)
{
    InterfacePtr<ITBAutoPickup> pickup(
        static_cast<ITBAutoPickup*>(CreateObject(kTBKestrelbyAutoPickupBoss, IID_ITBAUTOPICKUP)));
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->GetPickupType(PMString("REGEX")), 3);
    // The outputs are filled beforehand, so a call that cleared or overwrote them would be
    // noticed.
    K2Vector<PMString> names{PMString("kept")};
    pickup->GetFieldNamesFromString(PMString("[A]^t[B]"), names);
    EXPECT_EQ(names.size(), 1u);
    PMString end("kept");
    // The answer is true although the output string is left as it was, so callers cannot take true
    // to mean that an end was filled in.
    EXPECT_TRUE(pickup->GetEndOfRecord(PMString("[A]^p"), end));
    EXPECT_EQ(end, PMString("kept"));
    EXPECT_EQ(pickup->Pickup(PMString(), PMString(), 0, nullptr, nullptr, RangeData()), kSuccess);
    EXPECT_TRUE(LogLines().empty()) << "no project, no run";
}

}  // namespace
