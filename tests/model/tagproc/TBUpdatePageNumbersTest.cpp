// Page lists and positions learnt from where each record's fields lie, written back into the
// records.

#include "../text/TextProjectFixture.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBTagUtils.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBUpdatePageNumbersTagProcessor.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IDocument.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "services/IUnitOfMeasureSettings.h"

#include <gtest/gtest.h>

namespace {

// Builds the SDK's own string vector from literals, the form that both the page-list functions and
// the data source names passed to the update calls take.
K2Vector<PMString> Strings(std::initializer_list<const char*> items)
{
    K2Vector<PMString> out;
    for (const char* item : items) out.push_back(PMString(item));
    return out;
}

// Runs a page list through the two steps under test in the order they need: SortPages orders the
// instance's pages first, then GetPageListAsString joins them. The string step gets pages already
// in order, so a wrong result in the table below can come from either step.
std::string PageList(std::initializer_list<const char*> pages, bool collapse = true)
{
    TBUpdatePageNumbersTagProcessor::TBFieldInstance instance;
    instance.fPages = Strings(pages);
    instance.SortPages();
    PMString out;
    TBUpdatePageNumbersTagProcessor::GetPageListAsString(instance.fPages, out, collapse ? kTrue : kFalse);
    return out.GetUTF8String();
}

}  // namespace

// Sorting goes by prefix first and by number within a prefix: "10", "9", "2" gives "2,9-10", where
// a plain text sort would put "10" first. Roman numerals have no trailing digits, so each is all
// prefix; they sort as text ("iv", "ix", "v", not 4, 5, 9) and never form a run. Two neighbouring
// pages are enough for a range, as "7-8" shows.
TEST(TBPageListTest, PagesAreSortedAndRunsOfOnePrefixCollapse)
{
    const struct {
        std::initializer_list<const char*> fPages;
        const char* fExpected;
    } cases[] = {
        {{"9", "3", "5", "4"}, "3-5,9"},
        {{"B1", "A2", "A1", "A3"}, "A1-A3,B1"},
        {{"ix", "iv", "v"}, "iv,ix,v"},
        {{"8", "7"}, "7-8"},
        {{"12"}, "12"},
        {{}, ""},
        {{"10", "9", "2"}, "2,9-10"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageList(c.fPages), c.fExpected) << c.fExpected;
    // With collapsing off, the run 3 to 5 is spelt out page by page.
    EXPECT_EQ(PageList({"3", "4", "5", "9"}, false), "3,4,5,9");
}

// Only digits at the very end make a number. "A12" splits into "A" and 12, while "7b" ends in a
// letter and stays whole as the prefix with number 0.
TEST(TBPageListTest, APageStringSplitsAtItsTrailingDigits)
{
    const struct {
        const char* fPage;
        const char* fPrefix;
        int32 fNumber;
    } cases[] = {{"A12", "A", 12}, {"12", "", 12}, {"iv", "iv", 0}, {"", "", 0}, {"7b", "7b", 0}};
    for (const auto& c : cases) {
        PMString prefix;
        // Starts at -1, a value no case expects, so a page without trailing digits passes only if
        // the function itself writes the 0.
        int32 number = -1;
        TBUpdatePageNumbersTagProcessor::GetPrefixAndPageNumber(PMString(c.fPage), prefix, number);
        EXPECT_EQ(prefix.GetUTF8String(), c.fPrefix) << c.fPage;
        EXPECT_EQ(number, c.fNumber) << c.fPage;
    }
}

// Ten pages, each with a frame of its own story; K1's Name sits on pages 3, 4, 5 and 9.
class TBUpdatePageNumbersTest : public TextProjectFixture {
protected:
    TBUpdatePageNumbersTest() : TextProjectFixture("pagenumbers") {}

    void HostStarted() override
    {
        MakeProject({"Name", "Pages", "ProviderPages", "X", "Y", "W", "H"},
                    {{"K1", "Lamp", "old"}, {"K2", "Desk", "old"}, {"K3", "Rug", "old"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        // The two preferences are static and outlive the test, so their values are kept here for
        // TearDown to put back. Both are switched on before the first Place call, so that the
        // fields are placed with tagging and tracking active.
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
        DocumentBuilder builder;
        builder.Pages(10);
        // Each frame spans 36 to 336 across and 72 to 372 down, a 300 pt square at the same place
        // on its page. The position tests compute their expected values from these bounds.
        for (int32 page = 0; page < 10; ++page) builder.TextFrame(page, PMRect(36, 72, 336, 372), "ab");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 page = 0; page < 10; ++page) fStories.push_back(builder.GetStory(page));
        // Page indexes count from 0, so 2, 3, 4 and 8 are the pages numbered 3, 4, 5 and 9.
        for (int32 page : {2, 3, 4, 8}) Place(page, 0, "Name");
        // K2 shares page 9 with K1, which makes "9" its whole list. K3 is left unplaced for the
        // tests of empty results.
        Place(8, 1, "Name");
    }
    void TearDown() override
    {
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        fStories.clear();
        TextProjectFixture::TearDown();
    }

    // The page argument is an index into fStories, so that vector must be filled first. The
    // assertion at the end leaves only this helper, and the calling test runs on after a failure.
    void Place(int32 page, int32 record, const char* field, int32 at = 0)
    {
        InterfacePtr<ITextModel> story(fStories[static_cast<size_t>(page)], IID_ITEXTMODEL);
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, at, fProject.get(), Record(record), Record(record)->GetFieldByName(PMString(field)),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // A frame on the page tagged with the record's field.
    UIDRef TaggedFrame(int32 page, int32 record, const char* field, const PMRect& bounds)
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        // The page index is used as a spread index, which holds only while each spread has one
        // page, as in the document HostStarted builds.
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(page), IID_ISPREAD);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        const UIDRef layer(DB(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
        const UIDRef frame = FrameUtils::CreateSpline(layer, bounds);
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        // This name must match the one the update calls are given, "Catalogue", for the frame to
        // be found as content of this data source.
        data->SetProjectName(PMString("Catalogue"));
        data->SetUniqueIdentifier(Record(record)->GetUniqueIdentifier());
        data->SetFieldName(PMString(field));
        data->SetType(ITBPageItemData::kFieldFrame);
        return frame;
    }
    std::string Value(int32 record, const char* field) const
    {
        return Record(record)->GetFieldByName(PMString(field))->GetContent().GetUTF8String();
    }
    // An empty last argument sets no filter on field names; a name there limits the count to
    // content placed from that field.
    void ByNames(bool16 allowEmpty, const char* field, ITBTagUtils::eOccuranceType occurrence,
                 ITBTagUtils::eTagType type = ITBTagUtils::kAnyTag, const char* only = "")
    {
        Utils<ITBTagUtils>()->UpdatePageNumbers(allowEmpty, kFalse, UIDRef::gNull, fDocument, Strings({"Catalogue"}),
                                                PMString(field), occurrence, type, PMString(only));
    }

    std::vector<UIDRef> fStories;
    // TearDown writes both flags back whatever happened in setup, so they need a value even when
    // setup stops before saving them.
    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};

TEST_F(TBUpdatePageNumbersTest, ARecordGetsItsPagesAsTheOccurrenceAsks)
{
    const struct {
        const char* fField;
        ITBTagUtils::eOccuranceType fOccurrence;
        const char* fExpected;
    } cases[] = {
        {"Pages", ITBTagUtils::kAllOccurrences, "3-5,9"},
        {"Pages", ITBTagUtils::kFirstOccurrence, "3"},
        {"Pages", ITBTagUtils::kLastOccurrence, "9"},
        {"ProviderPages", ITBTagUtils::kAllOccurrences, "3,4,5,9"},
    };
    // Each pass overwrites the field written by the one before. K2 sits on one page only, so all,
    // first and last occurrence give it the same "9". ProviderPages gets its list without ranges,
    // although the call differs only in the field name.
    for (const auto& c : cases) {
        ByNames(kTrue, c.fField, c.fOccurrence);
        EXPECT_EQ(Value(0, c.fField), c.fExpected) << c.fField << " " << c.fOccurrence;
        EXPECT_EQ(Value(1, c.fField), "9");
    }
}

TEST_F(TBUpdatePageNumbersTest, WhatCountsFollowsTheTagTypeTheFieldFilterAndNeverThePageField)
{
    // The page-number field's own marker, on page 1, never counts.
    Place(0, 1, "Pages");
    // Index 6 is page 7, so K2 now has a text marker on page 9 and a frame on page 7, which lets
    // the cases tell the two tag types apart.
    TaggedFrame(6, 1, "Name", PMRect(400, 400, 500, 500));
    // Content on the pasteboard counts nowhere.
    TaggedFrame(0, 2, "Name", PMRect(-300, 100, -200, 200));
    const struct {
        ITBTagUtils::eTagType fType;
        const char* fOnly;
        const char* fK1;
        const char* fK2;
    } cases[] = {
        {ITBTagUtils::kAnyTag, "", "3-5,9", "7,9"},
        {ITBTagUtils::kTextTag, "", "3-5,9", "9"},
        {ITBTagUtils::kFrameTag, "", "", "7"},
        {ITBTagUtils::kAnyTag, "SKU", "", ""},
    };
    // Empty lists are allowed here because the cases share one field: in the frame-only case K1
    // must drop from "3-5,9" to "", and otherwise the earlier list would stay.
    for (const auto& c : cases) {
        ByNames(kTrue, "Pages", ITBTagUtils::kAllOccurrences, c.fType, c.fOnly);
        EXPECT_EQ(Value(0, "Pages"), c.fK1) << c.fType << " " << c.fOnly;
        EXPECT_EQ(Value(1, "Pages"), c.fK2) << c.fType << " " << c.fOnly;
        EXPECT_EQ(Value(2, "Pages"), "") << c.fType << " " << c.fOnly;
    }
}

TEST_F(TBUpdatePageNumbersTest, ARecordNoLongerPlacedKeepsItsListOnlyWhenEmptyListsAreNotWritten)
{
    ByNames(kFalse, "Pages", ITBTagUtils::kAllOccurrences);
    EXPECT_EQ(Value(0, "Pages"), "3-5,9");
    EXPECT_EQ(Value(2, "Pages"), "old");
    ByNames(kTrue, "Pages", ITBTagUtils::kAllOccurrences);
    EXPECT_EQ(Value(2, "Pages"), "");

    // The wrapper form empties the list of every record it holds that is not placed.
    Record(1)->GetFieldByName(PMString("ProviderPages"))->SetContent_Raw(PMString("old"));
    // The call above has already emptied Pages, so this test turns to ProviderPages and gives it a
    // value whose removal can be seen.
    Record(2)->GetFieldByName(PMString("ProviderPages"))->SetContent_Raw(PMString("old"));
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> wrapper(
        factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)));
    ASSERT_TRUE(wrapper);
    // The first argument again disallows empty lists, yet K3 ends up empty: with a wrapper, being
    // one of its records is enough to be cleared.
    Utils<ITBTagUtils>()->UpdatePageNumbers(kFalse, kFalse, UIDRef::gNull, fDocument, wrapper.get(),
                                            PMString("ProviderPages"), ITBTagUtils::kAllOccurrences,
                                            ITBTagUtils::kAnyTag, PMString());
    EXPECT_EQ(Value(0, "ProviderPages"), "3,4,5,9");
    EXPECT_EQ(Value(1, "ProviderPages"), "9");
    EXPECT_EQ(Value(2, "ProviderPages"), "");
}

TEST_F(TBUpdatePageNumbersTest, PositionsAreWrittenInTheDocumentsUnitsRelativeToThePageOrSpread)
{
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    InterfacePtr<IUnitOfMeasureSettings> units(document->GetDocWorkSpace(), IID_IUNITOFMEASURESETTINGS);
    units->SetXUnit(1);  // millimetres
    units->SetYUnit(1);
    // K2: a marker in the frame on page 9 and a tagged frame on page 7, whose boxes join.
    TaggedFrame(6, 1, "Name", PMRect(372, 72, 444, 144));
    const K2Vector<PMString> names = Strings({"Catalogue"});
    // K1 has four markers, but their frames lie at the same place on each page, so with the page
    // as origin the joined box is still one 300 pt square.
    Utils<ITBTagUtils>()->UpdatePagePositions(UIDRef::gNull, fDocument, names, PMString("X"), PMString("Y"),
                                              PMString("W"), PMString("H"), ITBTagUtils::kAllOccurrences,
                                              ITBTagUtils::kAnyTag, PMString(), ITBTagUtils::kPageOrigin);
    // 36 pt = 12.7 mm, 72 pt = 25.4 mm; the text frame is 300 pt (105.833 mm) square.
    EXPECT_EQ(Value(0, "X"), "12.7 mm");
    EXPECT_EQ(Value(0, "Y"), "25.4 mm");
    EXPECT_EQ(Value(0, "W"), "105.833 mm");
    EXPECT_EQ(Value(0, "H"), "105.833 mm");
    EXPECT_EQ(Value(1, "X"), "12.7 mm");
    // The joined box is 408 pt wide, and 408 x 25.4 / 72 gives 143.933 mm.
    EXPECT_EQ(Value(1, "W"), "143.933 mm");  // 36 .. 444 pt across both boxes
    // K3 is not placed: nothing is written, no -1 position.
    EXPECT_EQ(Value(2, "X"), "");

}

TEST_F(TBUpdatePageNumbersTest, WithTheSpreadOriginPositionsAreTakenFromTheSpreadsCorner)
{
    // Two pages on one spread: the second page's frame lies a page width to the right.
    DocumentBuilder builder;
    builder.Pages(2, 2).TextFrame(1, PMRect(36, 72, 336, 372), "ab");
    fDocument = builder.Build();
    // The stories of the first document are replaced by the single new one. Index 0 therefore now
    // means the story on the second page, and Place below puts K1 there.
    fStories = {builder.GetStory(0)};
    Place(0, 0, "Name");
    const K2Vector<PMString> names = Strings({"Catalogue"});
    std::vector<std::string> xs;
    // The second pass overwrites X and Y, so each result is copied into xs before the next origin
    // is tried.
    for (ITBTagUtils::eTagOrigin origin : {ITBTagUtils::kPageOrigin, ITBTagUtils::kSpreadOrigin}) {
        Utils<ITBTagUtils>()->UpdatePagePositions(UIDRef::gNull, fDocument, names, PMString("X"), PMString("Y"),
                                                  PMString("W"), PMString("H"), ITBTagUtils::kAllOccurrences,
                                                  ITBTagUtils::kAnyTag, PMString(), origin);
        xs.push_back(Value(0, "X") + " " + Value(0, "Y"));
    }
    // The two X values differ by 648 - 36 = 612 pt, the width of the first page; Y is the same for
    // both origins. Units were not changed in this document, so values are in points.
    EXPECT_EQ(xs, (std::vector<std::string>{"36 pt 72 pt", "648 pt 72 pt"}));
}
