// Field specifiers in text filled from the product a wrapper holds.

#include "../tagging/PlacedFieldFixture.h"

#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBTextUtils.h"

#include "session/ISession.h"

#include <gtest/gtest.h>

class TBPopulateFieldSpecProcessorTest : public PlacedFieldFixture {
protected:
    TBPopulateFieldSpecProcessorTest() : PlacedFieldFixture("fieldspecs") {}

    void TearDown() override
    {
        fWrapper = InterfacePtr<ITBProductGroupWrapper>();
        PlacedFieldFixture::TearDown();
    }
    // A specifier of `field` at `at` around `inner`.
    void Specifier(const char* field, int32 at, const char* inner = "")
    {
        Utils<ITBTextMarkers> markers;
        const WideString text{PMString(inner).Units()};
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at, ITBTagBoundsAttrData::eSpecifierStart, PMString(field)));
        if (text.Length() > 0) {
            InterfacePtr<ICommand> insert(
                Commands()->InsertCmd(at + 1, boost::shared_ptr<WideString>(new WideString(text))));
            ASSERT_EQ(Run(insert.forget()), kSuccess);
        }
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at + 1 + text.Length(),
                                               ITBTagBoundsAttrData::eSpecifierEnd, PMString(field)));
    }
    // Fills the document's specifiers from record `record` (none: no wrapper).
    void Fill(int32 record)
    {
        if (record >= 0) {
            InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
            fWrapper = InterfacePtr<ITBProductGroupWrapper>(factory->QueryWrapperForRecord(Record(record)));
        }
        TBPopulateFieldSpecProcessor processor(record >= 0 ? fWrapper.get() : nullptr, 1);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    }
    // The marker at `at`: its type, record key and error flag, as "2:K1:0".
    std::string MarkerAt(int32 at)
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), at));
        if (!marker) return "none";
        return std::to_string(marker->GetType()) + ":" + marker->GetUniqueIdentifier().GetUTF8String() + ":" +
               std::to_string(marker->GetError());
    }

    InterfacePtr<ITBProductGroupWrapper> fWrapper;
};

TEST_F(TBPopulateFieldSpecProcessorTest, ASpecifierBecomesAFieldOfTheRecordOrPlainText)
{
    Specifier("Price", 1);
    ASSERT_EQ(Drawn(), "a[]b");
    Fill(0);
    EXPECT_EQ(Drawn(), "a[10]b");
    EXPECT_EQ(MarkerAt(1), "2:K1:0");
    EXPECT_EQ(MarkerAt(4), "3:K1:0");
    EXPECT_EQ(Placed(0, "Price"), 1);

    // Met again as a field, with another product: the count moves from the old record to the new.
    Fill(1);
    EXPECT_EQ(Drawn(), "a[99]b");
    EXPECT_EQ(MarkerAt(1), "2:K2:0");
    EXPECT_EQ(Placed(0, "Price"), 0);
    EXPECT_EQ(Placed(1, "Price"), 1);

    // Tagging off: the content alone, for the field met again too.
    Switches(kFalse, kFalse);
    Specifier("Name", 0);
    Fill(0);
    EXPECT_EQ(Drawn(), "Lampa10b");
}

TEST_F(TBPopulateFieldSpecProcessorTest, AnUnknownFieldIsFlaggedRemovedOrLeftAsTheSettingsSay)
{
    Specifier("Colour", 1, "x");
    Fill(0);
    EXPECT_EQ(Drawn(), "a[]b");
    EXPECT_EQ(MarkerAt(1), "2::1");
    EXPECT_EQ(MarkerAt(2), "3::1");

    Switches(kFalse, kFalse);
    Specifier("Colour", 0, "y");
    Fill(0);
    EXPECT_EQ(Drawn(), "ab");  // both go, the new one with its content

    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("IgnoreUnknownFields"), PMString("true"), PMString("Tabrova"), kFalse);
    Specifier("Colour", 0, "z");
    Fill(0);
    EXPECT_EQ(Drawn(), "[z]ab");
    EXPECT_EQ(MarkerAt(0), "4::0");
}

TEST_F(TBPopulateFieldSpecProcessorTest, PageNumberCharactersAreKeptAndWithoutAWrapperNothingChanges)
{
    Specifier("Price", 1, "\x18");
    Fill(-1);
    EXPECT_EQ(MarkerAt(1), "4::0");
    Fill(0);
    EXPECT_EQ(Drawn(), "a[\x18]b");
    EXPECT_EQ(MarkerAt(1), "2:K1:0");
}
