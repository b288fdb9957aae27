// Inline image fields brought up to date: the images between a field's markers are kept
// while they still show the field's images and rebuilt when they do not.

#include "../tagging/InlineImageFieldFixture.h"

#include "TBCustomerSpecificUtils.h"

#include <gtest/gtest.h>

namespace {

class TBCustomerSpecificUtilsTest : public InlineImageFieldFixture {
protected:
    TBCustomerSpecificUtilsTest() : InlineImageFieldFixture("inlineupdate") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InlineImageFieldFixture::SetUp());
        // "a", start marker, three inlines, end marker.
        ASSERT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
        ASSERT_EQ(Inlines(), "2:10 3:20 4:30");
    }

    // The images between the markers: true when they were rebuilt.
    bool Update()
    {
        InterfacePtr<ITBTagBoundsAttrData> start(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), 1));
        int32 end = 2;
        while (!Utils<ITBTextMarkers>()->IsAnyMarker(fStory.get(), end)) ++end;
        bool16 changed = kTrue;
        PMString error;
        const bool16 answer = TBCustomerSpecificUtils::UpdateInlineImageField(
            start.get(), fStory.get(), RangeData(2, end), fProject.get(), Record(0), Name(), &changed, error);
        EXPECT_EQ(answer, changed);
        return changed;
    }
    bool Matches(int32 end = 5) const
    {
        return TBCustomerSpecificUtils::InlineImageFieldContentMatches(fStory.get(), RangeData(2, end), fProject.get(),
                                                                       Record(0), Name());
    }
    ITBField* Name() const { return Record(0)->GetFieldByName(PMString("Name")); }
};

TEST_F(TBCustomerSpecificUtilsTest, UnchangedImagesAreKeptAndAChangedFileRebuildsThemAll)
{
    EXPECT_FALSE(Update());
    EXPECT_EQ(Inlines(), "2:10 3:20 4:30");

    // A different file under the same name: its link is out of date.
    ImageFiles::Write(fImages / "b.png", ImageFiles::PNG(25, 10));
    EXPECT_FALSE(Matches());
    EXPECT_TRUE(Update());
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "2:10 3:25 4:30");
    EXPECT_FALSE(Update());
}

TEST_F(TBCustomerSpecificUtilsTest, AListOfOtherLengthIsRebuiltWithItsOwnImages)
{
    Content("c.png\ra.png");
    EXPECT_TRUE(Update());
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "2:30 3:10");
    EXPECT_EQ(Placed(0, "Name"), 1) << "a rebuild places no second time";
}

TEST_F(TBCustomerSpecificUtilsTest, TheSubstituteNeverMatchesAndAnExcludedFieldAlwaysDoes)
{
    Content("a.png\rgone.png\rc.png");
    ImageFiles::Write(fImages / "none.png", ImageFiles::PNG(5, 5));
    Options([this](TBPictureOptions& o) { o.SetImageSubstitute(PMString((fImages / "none.png").string())); });
    EXPECT_TRUE(Update());
    EXPECT_EQ(Inlines(), "2:10 3:5 4:30");
    EXPECT_FALSE(Matches()) << "the substitute stands in for a missing image";

    Definition("Name")->SetExcludeFromSyncWithDocument(kTrue);
    EXPECT_TRUE(Matches(3)) << "not even the count is compared";
    EXPECT_FALSE(Update());
}

}  // namespace
