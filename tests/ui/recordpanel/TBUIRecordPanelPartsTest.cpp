// The record panel's parts on their own: record numbers read and written, the hits holding
// their records and fields, and the rows' references and image slices.

#include "RecordPanelFixture.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"
#include "TBUIRecordPanelLayout.h"
#include "TBUIRecordRanges.h"
#include "objectmodel/ObjectModel.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Tests the panel's helper classes directly, without showing the panel. The range tests write
// parsed ranges as text through RangesText, so that a table of cases can hold plain strings. The
// later tests share a small project of two records and compare reference counts before and after
// hits or rows are added, copied and dropped. Those counts are taken relative to a starting value,
// because the project holds references of its own.
std::string RangesText(const TBUIRecordRanges::Ranges& ranges)
{
    std::string text;
    for (const auto& [first, last] : ranges)
        text += (text.empty() ? "" : " ") + std::to_string(first) + "-" + std::to_string(last);
    return text;
}

TEST(TBUIRecordRangesTest, ReadsNumbersAndRangesOfTheRecords)
{
    // Numbers are typed from 1 and ranges kept from 0, here against four records. "2-9" is cut to
    // 1-4, whose end is the record count, one past the last index. Ranges may share one end
    // record, as in "1-3, 3-4", but a wider overlap fails. A failed parse still leaves what it had
    // read: "1, x, 2" keeps 0-0. Empty parts are skipped, an open "2-" means record 2 alone, and
    // "4, 1" comes back sorted.
    const struct {
        const char* fText;
        bool fParsed;
        const char* fRanges;
    } cases[] = {
        {"3-1", true, "0-2"},
        {"5", false, ""},
        {"4", true, "3-3"},
        {"2-9", true, "1-4"},
        {"1-3, 2-4", false, "0-2 1-3"},
        {"1-3, 3-4", true, "0-2 2-3"},
        {"1-2-3", false, ""},
        {"x", false, ""},
        {" 4 ", true, "3-3"},
        {"4, 1", true, "0-0 3-3"},
        {"1,,2,", true, "0-0 1-1"},
        {"0", false, ""},
        {"2-", true, "1-1"},
        {"-2", false, ""},
        {"1, x, 2", false, "0-0"},
    };
    for (const auto& c : cases) {
        // A new list for each case, so ranges left by a failed parse cannot reach the next one.
        TBUIRecordRanges::Ranges ranges;
        EXPECT_EQ(TBUIRecordRanges::Parse(PMString(c.fText), ranges, 4), c.fParsed) << c.fText;
        EXPECT_EQ(RangesText(ranges), c.fRanges) << c.fText;
    }
}

TEST(TBUIRecordRangesTest, WritesRecordNumbersAsRuns)
{
    // Numbers are sorted and repeats dropped before runs are formed: 8, 1, 2, 3, 5, 7 ends in
    // "7-8", and a run of one is written without a hyphen.
    EXPECT_EQ(TBUIRecordRanges::FormatRuns({8, 1, 2, 3, 5, 7}).GetUTF8String(), "1-3, 5, 7-8");
    EXPECT_EQ(TBUIRecordRanges::FormatRuns({4}).GetUTF8String(), "4");
    EXPECT_EQ(TBUIRecordRanges::FormatRuns({2, 2, 3}).GetUTF8String(), "2-3");
    EXPECT_EQ(TBUIRecordRanges::FormatRuns({}).GetUTF8String(), "");
}

TEST(TBUIRecordPanelLayoutTest, LinesPerImage)
{
    EXPECT_EQ(TBUIRecordPanelLayout::LinesPerImage(80), 5);
    // A part line counts as a whole one: with rows of 16 points, 120 takes 7.5 lines and gets 8.
    EXPECT_EQ(TBUIRecordPanelLayout::LinesPerImage(120), 8);
    EXPECT_EQ(TBUIRecordPanelLayout::LinesPerImage(160), 10);
}

class TBUIRecordPanelPartsTest : public RecordPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        fProject = InterfacePtr<ITBProject>(MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nA-1,Lamp\nA-2,Mug\n"),
                                            IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fRecord = fProject->FindRecord(PMString("A-1"));
        ASSERT_TRUE(fRecord);
    }
    void TearDown() override
    {
        // The project is let go before the base fixture takes down what it was made in.
        fProject.reset();
        RecordPanelTest::TearDown();
    }
    InterfacePtr<ITBUIRecordPanelSearchResults> NewResults() const
    {
        // The pointer takes over the reference that CreateObject hands out, so each test gets an
        // empty result list that goes with it.
        return InterfacePtr<ITBUIRecordPanelSearchResults>(static_cast<ITBUIRecordPanelSearchResults*>(
            CreateObject(kTBUIRecordPanelSearchResultsBoss, IID_ITBUIRECORDPANELSEARCHRESULTS)));
    }

    InterfacePtr<ITBProject> fProject;
    // Borrowed from fProject and not counted here, so it is good only while the project is held.
    ITBRecord* fRecord = nullptr;
};

TEST_F(TBUIRecordPanelPartsTest, HitsHoldTheirRecordsAndFieldsUntilCleared)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results = NewResults();
    ITBField* name = fRecord->GetFieldByName(PMString("Name"));
    const int32 recordRefs = fRecord->GetRefCount();
    const int32 fieldRefs = name->GetRefCount();
    results->AddHit(fRecord, name, 1, 2);
    results->AddRecordHit(fRecord);
    ASSERT_EQ(results->CountHits(), 2);
    // Both hits hold the record, but only the first has a field; a record hit has none, and its
    // start and length are -1.
    EXPECT_EQ(fRecord->GetRefCount(), recordRefs + 2);
    EXPECT_EQ(name->GetRefCount(), fieldRefs + 1);
    EXPECT_EQ(results->GetHit(1).GetField(), nullptr);
    EXPECT_EQ(results->GetHit(1).GetStart(), -1);
    EXPECT_EQ(results->GetHit(1).GetLength(), -1);
    // A copy and an assignment keep their own references.
    TBUIRecordSearchHit copy = results->GetHit(0);
    // The copy first held the name field too. Assigning the record hit gives that field up, while
    // the record stays at three: two hits in the list and this copy.
    copy = results->GetHit(1);
    EXPECT_EQ(name->GetRefCount(), fieldRefs + 1);
    EXPECT_EQ(fRecord->GetRefCount(), recordRefs + 3);
    results->Clear();
    // The second call checks that an empty list releases nothing again; the one reference left
    // belongs to the copy.
    results->Clear();
    EXPECT_EQ(results->CountHits(), 0);
    EXPECT_EQ(fRecord->GetRefCount(), recordRefs + 1);
}

TEST_F(TBUIRecordPanelPartsTest, TheWrapperHasAProductPerHit)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results = NewResults();
    // Without hits there is no group to wrap, so null is the expected answer.
    EXPECT_EQ(results->QueryProductGroupWrapper(fProject), nullptr);
    ITBRecord* second = fProject->FindRecord(PMString("A-2"));
    // Two fields of one record: two products of it.
    results->AddHit(fRecord, fRecord->GetFieldByName(PMString("SKU")), 0, 1);
    results->AddHit(fRecord, fRecord->GetFieldByName(PMString("Name")), 0, 1);
    results->AddRecordHit(second);
    ITBProductGroupWrapper* wrapper = results->QueryProductGroupWrapper(fProject);
    ASSERT_TRUE(wrapper);
    std::vector<ITBRecord*> products;
    for (ITBProductGroupWrapper* child : *wrapper) products.push_back(child->GetRecordForFieldByIndex(0));
    EXPECT_THAT(products, ElementsAre(fRecord, fRecord, second));
    // The query returned a raw pointer with a reference for the caller, which has to be given back
    // here.
    wrapper->Release();
}

TEST_F(TBUIRecordPanelPartsTest, RowsHoldTheirObjectsAndImageRowsTellTheirSlice)
{
    ITBField* name = fRecord->GetFieldByName(PMString("Name"));
    ITBFieldDefinition* definition = name->GetFieldDefinition();
    const int32 refs[] = {fRecord->GetRefCount(), name->GetRefCount(), definition->GetRefCount()};
    {
        // The list lives in an inner block so that its rows are destroyed before the counts are
        // compared again below.
        TBRefCountedList<TBTableRow> rows;
        auto* field = new TBUIRecordPanelFieldRow(fProject, fRecord, name, definition, 0, 1, -2, -2);
        rows.Append(field);
        EXPECT_EQ(fRecord->GetRefCount(), refs[0] + 1);
        EXPECT_EQ(field->GetRowType(), TBTableRow::kFieldRow);
        EXPECT_FALSE(field->IsImageRowSlice());
        // A definition-only row, nothing held.
        rows.Append(new TBUIRecordPanelFieldRow(nullptr, nullptr, nullptr, nullptr, 3, 0, -1, -1));
        // At preview size 80 an image takes 5 lines: the sixth line starts the next strip.
        for (int32 line : {0, 1, 4, 5, 7}) {
            auto* image = new TBUIRecordPanelImageRow(fProject, fRecord, name, definition, line, 3, 3);
            rows.Append(image);
            EXPECT_TRUE(image->IsImageRowSlice());
            EXPECT_EQ(static_cast<TBTableRow*>(image)->GetImageSlice(), line % 5) << line;
        }
    }
    // All three counts are back at their start, so neither the field row nor the five image rows
    // kept a reference.
    EXPECT_EQ(fRecord->GetRefCount(), refs[0]);
    EXPECT_EQ(name->GetRefCount(), refs[1]);
    EXPECT_EQ(definition->GetRefCount(), refs[2]);
}

}  // namespace
