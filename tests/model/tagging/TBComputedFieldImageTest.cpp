// A field's image put inline into text by the general utilities, carrying the command that
// computes it and lowered by the measurement its offset field holds.

#include "InlineImageFieldFixture.h"

#include "ITBUtils.h"
#include "TBPictureOptions.h"

#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

class TBComputedFieldImageTest : public InlineImageFieldFixture {
protected:
    TBComputedFieldImageTest() : InlineImageFieldFixture("computedimage") {}

    // Lamp's Price holds a measurement with a unit.
    std::vector<Row> Rows() const override { return {{"K1", "Lamp", "2mm"}, {"K2", "Desk", "99"}}; }

    ErrorCode Insert(const char* command)
    {
        return Utils<ITBUtils>()->InsertComputedFieldImage(fStory.get(), RangeData(1, 1), fProject.get(), Record(0),
                                                           Record(0)->GetFieldByName(PMString("Name")),
                                                           PMString(command));
    }
    static size_t Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(); }
};

TEST_F(TBComputedFieldImageTest, TheImageGoesInlineLoweredByItsOffsetFieldInPoints)
{
    Options([](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Price")); });
    ASSERT_EQ(Insert(""), kSuccess);
    EXPECT_EQ(Drawn(), "a\xEF\xBF\xBC" "b");
    EXPECT_EQ(Inlines(), "1@0 5.669:10") << "2mm";
    EXPECT_EQ(Alerts(), 0u);
}

// The offset field is looked for once the image stands inline: its absence takes the whole
// insertion back, the frame on the first spread included, after one alert.
TEST_F(TBComputedFieldImageTest, AMissingOffsetFieldLeavesNothingBehindAfterOneAlert)
{
    Options([](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Depth")); });
    const std::string before = Dump();
    EXPECT_EQ(Insert("GETIMAGE(2)"), 1);
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Dump(), before);
}

}  // namespace
