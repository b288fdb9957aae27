// The record panel shown over a data source: its drop-down, its five search modes and their
// hits, the hit bar and the number box, the rows of the shown record, and taking over the
// records a data source panel selected.

#include "RecordPanelFixture.h"

#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "session/ISubject.h"
#include "ui/ITextValue.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the record panel through its widgets and reads what it then shows back as text. A test
// picks a data source with Choose, a search mode with Mode and a text with Search, moves through
// the hits with SetHitBar, and compares Hits and Rows with expected strings. A hit reads
// record.field@start+length, or the bare SKU where a whole record was hit; a row reads name=value,
// with [start,length] for the part found and a star when selected. The fixture class makes the
// Catalogue source before it shows the panel, so its tests start on TB-100. The last two tests do
// without that source.
const char* const kProducts =
    "SKU,Name,Colour\nTB-100,Lamp,red\nTB-200,Cushion,Reddish\nTB-300,Mug,bored\n"
    "TB-400,Tray,Red\nTB-500,Bowl,\n";

// Record n gets the SKU TB-n00 and the name "Item n", so a hit's text tells its record number:
// NumberedProducts(4) runs from TB-100 to TB-400.
std::string NumberedProducts(int count)
{
    std::string csv = "SKU,Name\n";
    for (int i = 1; i <= count; ++i) csv += "TB-" + std::to_string(i) + "00,Item " + std::to_string(i) + "\n";
    return csv;
}

class TBUIRecordPanelObserverTest : public RecordPanelTest {
protected:
    // The source is made before Show, so the panel opens with Catalogue already there to choose.
    // Each base or helper call is wrapped because a fatal failure inside it would end only that
    // call, and the tests would run on with a half-built fixture.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        fCatalogue = MakeFileSource(fSandbox, "Catalogue", kProducts);
        ASSERT_TRUE(fCatalogue.GetDataBase());
        ASSERT_NO_FATAL_FAILURE(Show());
    }
    // The drop-down's choice, as the user makes it.
    void Choose(const char* name) const
    {
        // A negative index means that no item has this name. The failed assertion leaves only
        // Choose, so the calling test carries on with the data source shown before.
        ASSERT_GE(PanelUtils()->SelectString(kTBUIRecordPanelDataSourceWidgetID,
                                             PMString(name, PMString::kDontTranslateDuringCall), kTrue, kTrue),
                  0)
            << name;
    }
    std::vector<std::string> MenuItems() const
    {
        std::vector<std::string> items;
        for (int32 i = 0; i < PanelUtils()->GetListLength(kTBUIRecordPanelDataSourceWidgetID); ++i) {
            PMString item = PanelUtils()->GetListString(kTBUIRecordPanelDataSourceWidgetID, i);
            // Translating the local string gives the text the user reads, which is what the tests
            // compare with.
            item.Translate();
            items.push_back(item.GetUTF8String());
        }
        return items;
    }

    // Kept so that a test can reach the project behind the shown source and change its records.
    UIDRef fCatalogue;
};

TEST_F(TBUIRecordPanelObserverTest, ShownWithKeyFieldsModeOnTheFirstRecord)
{
    EXPECT_EQ(Observer()->GetSearchMode(), kTBUIRecordPanelSearchKeyFieldsWidgetID);
    EXPECT_EQ(PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String(), "Catalogue");
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Lamp", "Colour=red"));
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelRecordNumberWidgetID).GetUTF8String(), "1");
    // Lower case on purpose: key field searches ignore case, so "tb-2" hits the first four
    // characters of TB-200. The number box then shows 2, the record's own number, although it is
    // the first and only hit.
    Search("tb-2");
    EXPECT_THAT(Hits(), ElementsAre("TB-200.SKU@0+4"));
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-200[0,4]", "Name=Cushion", "Colour=Reddish"));
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelRecordNumberWidgetID).GetUTF8String(), "2");
}

TEST_F(TBUIRecordPanelObserverTest, TextSearchesFindSubstringsOrWholeQuotedContents)
{
    Mode(kTBUIRecordPanelSearchAllWidgetID);
    // Without quotes the text is found anywhere and in any case, so "Red" is found in "bored" at
    // offset 2. Within quotes the whole content must match, case included: "Red" of TB-400 is a
    // hit, "red" of TB-100 is not. A lone quote finds nothing, while an empty pair finds the empty
    // colour of TB-500 as a hit of length 0.
    const struct {
        const char* fText;
        std::vector<std::string> fHits;
    } cases[] = {
        {"Red", {"TB-100.Colour@0+3", "TB-200.Colour@0+3", "TB-300.Colour@2+3", "TB-400.Colour@0+3"}},
        {"\"Red\"", {"TB-400.Colour@0+3"}},
        {"\"", {}},
        {"\"\"", {"TB-500.Colour@0+0"}},
    };
    for (const auto& c : cases) {
        Search(c.fText);
        EXPECT_EQ(Hits(), c.fHits) << c.fText;
        // A search counts as active even when it found nothing, as the lone quote shows; only an
        // empty box ends it.
        EXPECT_TRUE(Observer()->IsSearchActive()) << c.fText;
        EXPECT_EQ(HitBar(), 0) << c.fText;
    }
    // The key fields alone: the colours are not searched.
    Mode(kTBUIRecordPanelSearchKeyFieldsWidgetID);
    Search("Red");
    EXPECT_THAT(Hits(), IsEmpty());
    // Without a hit there is no record to show, so the rows carry the field names alone, with no
    // equals sign.
    EXPECT_THAT(Rows(), ElementsAre("SKU", "Name", "Colour"));
}

TEST_F(TBUIRecordPanelObserverTest, AnEmptyBoxRunsTheBarOverAllRecords)
{
    Mode(kTBUIRecordPanelSearchAllWidgetID);
    Search("Red");
    // The bar counts from 0, so position 2 is the third of four hits, in TB-300. The steps after
    // the box is emptied use the same bar for records: position 4 is then the fifth record.
    SetHitBar(2);
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-300", "Name=Mug", "Colour=bored[2,3]"));
    Search("");
    EXPECT_FALSE(Observer()->IsSearchActive());
    EXPECT_THAT(Hits(), IsEmpty());
    SetHitBar(4);
    // "Colour=" is a field whose content is empty; "Colour" without the sign, as below, is a
    // definition with no record behind it.
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-500", "Name=Bowl", "Colour="));
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelRecordNumberWidgetID).GetUTF8String(), "5");
    // Past the records: the definitions alone.
    SetHitBar(5);
    EXPECT_THAT(Rows(), ElementsAre("SKU", "Name", "Colour"));
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelRecordNumberWidgetID).GetUTF8String(), "");
}

TEST_F(TBUIRecordPanelObserverTest, RecordNumbersAndRanges)
{
    ASSERT_TRUE(MakeFileSource(fSandbox, "Four", NumberedProducts(4)).GetDataBase());
    Choose("Four");
    Mode(kTBUIRecordPanelRecordNumbersWidgetID);
    // Four records bound these cases. "3-1" is read as 1 to 3, "2-9" ends at record 4, and "5"
    // alone finds nothing. The empty part in "1, ,3" is skipped. Overlapping ranges give TB-200
    // and TB-300 twice, so hits are not made unique.
    const struct {
        const char* fText;
        std::vector<std::string> fHits;
    } cases[] = {
        {"3-1", {"TB-100", "TB-200", "TB-300"}},
        {"5", {}},
        {"2-9", {"TB-200", "TB-300", "TB-400"}},
        // The overlap fails the parse; what was read is shown all the same.
        {"1-3, 2-4", {"TB-100", "TB-200", "TB-300", "TB-200", "TB-300", "TB-400"}},
        {"1-2-3", {}},
        {"x", {}},
        {" 4 ", {"TB-400"}},
        {"1, ,3", {"TB-100", "TB-300"}},
    };
    for (const auto& c : cases) {
        Search(c.fText);
        EXPECT_EQ(Hits(), c.fHits) << c.fText;
    }
}

TEST_F(TBUIRecordPanelObserverTest, RegularExpressionsInTheKeyFields)
{
    // Counted before the searches, so that only an alert raised by them would change the number.
    const size_t alerts = AlertTexts().size();
    Mode(kTBUIRecordPanelSearchRegExWidgetID);
    Search("^TB-[12]00$");
    // The anchored pattern covers the whole SKU, hence offset 0 and length 6; the next one starts
    // at the hyphen, offset 2, and takes two characters.
    EXPECT_THAT(Hits(), ElementsAre("TB-100.SKU@0+6", "TB-200.SKU@0+6"));
    Search("-[34]");
    EXPECT_THAT(Hits(), ElementsAre("TB-300.SKU@2+2", "TB-400.SKU@2+2"));
    // A pattern that does not compile finds nothing and says nothing.
    Search("([");
    EXPECT_THAT(Hits(), IsEmpty());
    EXPECT_EQ(AlertTexts().size(), alerts);
}

TEST_F(TBUIRecordPanelObserverTest, KeyFieldsComeFirstAndTheSelectionStaysByName)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    settings->SetKeyValue(PMString("KeyFields"), PMString("K"), PMString("File"), kFalse);
    ASSERT_TRUE(MakeFileSource(fSandbox, "Keyed", "A,K,B\na1,k1,b1\na2,k2,b2\n").GetDataBase());
    Choose("Keyed");
    // K is the second column of the file but the key field set above, so its row comes first; A
    // and B keep their file order.
    EXPECT_THAT(Rows(), ElementsAre("K=k1", "A=a1", "B=b1"));
    // Row 2 is B. After the bar moves to the second record the star must still stand on B,
    // although the row now shows b2.
    Model()->SelectRow(2, kFalse);
    SetHitBar(1);
    EXPECT_THAT(Rows(), ElementsAre("K=k2", "A=a2", "B=b2*"));
}

TEST_F(TBUIRecordPanelObserverTest, TheRecordViewersOrderFollowsTheDefaultView)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    settings->SetKeyValue(PMString("KeyFields"), PMString("K"), PMString("File"), kFalse);
    const UIDRef keyed = MakeFileSource(fSandbox, "Keyed", "A,K,B\na1,k1,b1\n");
    const UIDRef view = MakeView(keyed, "Keyed");
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    // Both columns must exist before the move, which is handed the two pointers as they come.
    ASSERT_TRUE(columns && columns->GetByName(PMString("A")) && columns->GetByName(PMString("B")));
    // A after B: the record viewer shows K, then B and A.
    columns->Move(columns->GetByName(PMString("A")), columns->GetByName(PMString("B")));
    PMString error;
    ASSERT_EQ(InterfacePtr<ITBProject>(keyed, IID_ITBPROJECT)->SaveViewDefaults(view, error), kSuccess)
        << error.GetUTF8String();
    // Going to Catalogue first makes the choice of Keyed a real change of source, whichever one
    // was shown before, so the rows are built with the saved order.
    Choose("Catalogue");
    Choose("Keyed");
    EXPECT_THAT(Rows(), ElementsAre("K=k1", "B=b1", "A=a1"));
}

TEST_F(TBUIRecordPanelObserverTest, TakesOverTheRecordsADataSourcePanelSelected)
{
    const UIDRef eight = MakeFileSource(fSandbox, "Eight", NumberedProducts(8));
    const UIDRef view = MakeView(eight, "Eight", true);
    ASSERT_TRUE(view.GetDataBase());
    InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
    InterfacePtr<ITBTableController> rows(view, IID_ITBTABLECONTROLLER);
    ASSERT_EQ(rows->GetNumberOfRows(), 8);
    // Takes record numbers from 1 and turns them into rows from 0. Row -1 without extending drops
    // the earlier selection, each number is then added to it, and FinaliseSelection closes the
    // change. Without the first step, the later select({4}) would add to the six records chosen
    // before.
    auto select = [&rows](std::initializer_list<int32> numbers) {
        rows->SelectRow(-1, kFalse);
        for (int32 number : numbers) rows->SelectRow(number - 1, kTrue);
        rows->FinaliseSelection();
    };
    // Its loading showed it; in any other mode than record numbers the panel stays as it is.
    Choose("Catalogue");
    select({2});
    EXPECT_EQ(PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String(), "Catalogue");
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelSearchWidgetID).GetUTF8String(), "");
    Mode(kTBUIRecordPanelRecordNumbersWidgetID);
    // The order of selecting does not matter: the box gets sorted runs, and that text gives the
    // six hits. The drop-down leaves Catalogue for the source whose panel made the selection.
    select({8, 1, 2, 3, 5, 7});
    EXPECT_EQ(PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String(), "Eight");
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelSearchWidgetID).GetUTF8String(), "1-3, 5, 7-8");
    EXPECT_THAT(Hits(), ElementsAre("TB-100", "TB-200", "TB-300", "TB-500", "TB-700", "TB-800"));
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Item 1"));
    select({4});
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelSearchWidgetID).GetUTF8String(), "4");
}

TEST_F(TBUIRecordPanelObserverTest, ADeletedDataSourceLeavesTheFirstItemChosen)
{
    const UIDRef four = MakeFileSource(fSandbox, "Four", NumberedProducts(4));
    ASSERT_TRUE(four.GetDataBase());
    Choose("Four");
    PMString error;
    ASSERT_EQ(InterfacePtr<ITBProject>(four, IID_ITBPROJECT)->Delete(error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(MenuItems().front(), "Catalogue");
    // The deleted source was the shown one, so the panel has to fall back on another; index 0 is
    // Catalogue, and its first record is shown.
    EXPECT_EQ(PanelUtils()->GetSelectedIndex(kTBUIRecordPanelDataSourceWidgetID), 0);
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Lamp", "Colour=red"));
}

TEST_F(TBUIRecordPanelObserverTest, ACreationThatDoesNotHappenGoesBackToTheShownDataSource)
{
    ASSERT_TRUE(MakeFileSource(fSandbox, "Four", NumberedProducts(4)).GetDataBase());
    Choose("Four");
    // The provider asks for its file; the user cancels.
    Choose("New Delimited text file Data Source...");
    // The "New" entry is a command and must not stay as the choice, since no data source stands
    // behind it.
    EXPECT_EQ(PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String(), "Four");
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Item 1"));
}

TEST_F(TBUIRecordPanelObserverTest, TheNumberBoxJumpsToItsRecord)
{
    Search("TB-1");
    PanelUtils()->SetText(kTBUIRecordPanelRecordNumberWidgetID, PMString("3"), kTrue);
    EXPECT_EQ(PanelUtils()->GetText(kTBUIRecordPanelSearchWidgetID).GetUTF8String(), "");
    EXPECT_FALSE(Observer()->IsSearchActive());
    // Record 3 is bar position 2. The jump empties the search box, so the bar counts records
    // again, not hits.
    EXPECT_EQ(HitBar(), 2);
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-300", "Name=Mug", "Colour=bored"));
    // No record 0: nothing moves.
    PanelUtils()->SetText(kTBUIRecordPanelRecordNumberWidgetID, PMString("0"), kTrue);
    EXPECT_EQ(HitBar(), 2);
    // The first record while the bar stands at the first hit: the record, not the hit.
    Search("TB-3");
    // TB-300 is the only hit and record 1 also belongs to position 0. The bar therefore has no
    // distance to move, yet the rows must change from TB-300 to TB-100.
    ASSERT_EQ(HitBar(), 0);
    PanelUtils()->SetText(kTBUIRecordPanelRecordNumberWidgetID, PMString("1"), kTrue);
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Lamp", "Colour=red"));
}

TEST_F(TBUIRecordPanelObserverTest, ASynchronisedDataSourceIsSearchedAgain)
{
    Mode(kTBUIRecordPanelSearchAllWidgetID);
    Search("\"Red\"");
    ASSERT_THAT(Hits(), ElementsAre("TB-400.Colour@0+3"));
    InterfacePtr<ITBProject> catalogue(fCatalogue, IID_ITBPROJECT);
    ITBRecord* record = catalogue->FindRecord(PMString("TB-200"));
    ASSERT_TRUE(catalogue->UpdateFieldContent(record, record->GetFieldByName(PMString("Colour")), PMString("Red")));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // The changed content is announced through the manager, and the panel repeats its search.
    // TB-200 now matches the whole word and comes before TB-400, so it is the first hit and the
    // one shown.
    manager->ProjectChange(catalogue, ClassID(0x5352C));
    EXPECT_THAT(Hits(), ElementsAre("TB-200.Colour@0+3", "TB-400.Colour@0+3"));
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-200", "Name=Cushion", "Colour=Red[0,3]"));
}

TEST_F(TBUIRecordPanelObserverTest, TheTablesScrollStepsMoveTheHitBarWithinItsRange)
{
    InterfacePtr<ISubject> table(Widget(kTBUIRecordPanelTableWidgetID), IID_ISUBJECT);
    table->Change(MessageID(3), PMIID(0x8cc15), nullptr);
    EXPECT_EQ(HitBar(), 3);
    // The step travels as an unsigned message number, so a negative one is cast on the way in.
    // From 3, ten steps back stop at 0; a hundred forward stop at 5, the position past the five
    // records.
    table->Change(MessageID(static_cast<uint32>(-10)), PMIID(0x8cc15), nullptr);
    EXPECT_EQ(HitBar(), 0);
    table->Change(MessageID(100), PMIID(0x8cc15), nullptr);
    EXPECT_EQ(HitBar(), 5);
    // Set without a word: the rows stay those of the record shown before.
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Lamp", "Colour=red"));
}

// The question is static and needs no panel, hence a plain test without the fixture.
TEST(RecordPanelPopulatingTest, NoBuildIsUnderWayOutsideOne)
{
    EXPECT_FALSE(TBUIRecordPanelObserver::IsPopulating());
}

// Built on the base fixture, which makes no Catalogue, so the list holds just the placeholder, a
// separator and the entries for new sources.
TEST_F(RecordPanelTest, AnEmptyWorkspaceOffersThePlaceholderAndNewDataSources)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    std::vector<std::string> items;
    for (int32 i = 0; i < PanelUtils()->GetListLength(kTBUIRecordPanelDataSourceWidgetID); ++i) {
        PMString item = PanelUtils()->GetListString(kTBUIRecordPanelDataSourceWidgetID, i);
        item.Translate();
        items.push_back(item.GetUTF8String());
    }
    EXPECT_THAT(items, ElementsAre("Please select a data source", "-", "New Combined Data Source...",
                                   "New Delimited text file Data Source..."));
    EXPECT_EQ(PanelUtils()->GetSelectedIndex(kTBUIRecordPanelDataSourceWidgetID), 0);
    // With no data source there are not even definitions to list, unlike a source without a hit.
    EXPECT_THAT(Rows(), IsEmpty());
}

}  // namespace
