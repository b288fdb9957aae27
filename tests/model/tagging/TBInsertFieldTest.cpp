// The tag toolbox places one field at a range: as marked and counted content, or as its
// content alone without a marker left behind.

#include "PlacedFieldFixture.h"

#include "ITBTagUtils.h"
#include "TBPictureOptions.h"

#include <gtest/gtest.h>

namespace {

class TBInsertFieldTest : public PlacedFieldFixture {
protected:
    TBInsertFieldTest() : PlacedFieldFixture("insertfield") {}

    int32 InsertField(int32 record, const char* field, const RangeData& range)
    {
        return Utils<ITBTagUtils>()->InsertField(fStory.get(), range, fProject.get(), Record(record),
                                                 Record(record)->GetFieldByName(PMString(field)), nullptr);
    }
};

TEST_F(TBInsertFieldTest, PlacesAMarkedFieldOverTheRangeAndCountsIt)
{
    EXPECT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
    EXPECT_EQ(Drawn(), "a[Lamp]");
    EXPECT_EQ(Placed(0, "Name"), 1);

    Switches(kTrue, kFalse);
    EXPECT_EQ(InsertField(1, "Price", RangeData(0, 0)), 0);
    EXPECT_EQ(Drawn(), "[99]a[Lamp]") << "tracking off: marked, not counted";
    EXPECT_EQ(Placed(1, "Price"), 0);
}

// Picture fields placed as inline frames are not built yet: the call says so and the range
// keeps its text.
TEST_F(TBInsertFieldTest, AnInlineImageFieldIsNotAvailableAndDeletesNothing)
{
    TBPictureOptions options = Definition("Name")->GetPictureOptions();
    options.SetInsertAsInline(kTrue);
    Definition("Name")->SetPictureOptions(options);
    EXPECT_ANY_THROW(InsertField(0, "Name", RangeData(0, 1)));
    EXPECT_EQ(Drawn(), "ab");
}

TEST_F(TBInsertFieldTest, ContentForAFieldGoesInWithoutAMarker)
{
    EXPECT_TRUE(Utils<ITBTagUtils>()->InsertContentForField(fProject.get(), Record(0),
                                                            Record(0)->GetFieldByName(PMString("Name")), fStory.get(),
                                                            1, 0));
    EXPECT_EQ(Drawn(), "aLampb");
    EXPECT_EQ(Text(), "aLampb<000D>") << "no U+FEFF left behind";
    EXPECT_EQ(Placed(0, "Name"), 0);
}

}  // namespace
