// Fitting text to its frame: point size with its leading first, then horizontal scale, each
// within its limits of the text as it started; a frame with room grows its text until it
// just fits; automatic leading stays automatic; a frame that is no text frame fails, named.

#include "ModelHostTest.h"

#include "TBTextFitting.h"
#include "TBTextUtils.h"

#include "layout/IGraphicFrameData.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestAttributes.h"
#include "text/FormattingAttrIDs.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Words(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i) text += i ? " word" : "word";
    return text;
}

class TBTextFittingTest : public ModelHostTest {
protected:
    TBTextFittingTest() : ModelHostTest("textfitting") {}

    // A 12-point frame on page 1 with `leading` (-1 automatic); answers its text-content item.
    UIDRef Frame(const PMRect& bounds, const std::string& text, PMReal leading = 14.0)
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, bounds, text.c_str());
        builder.Run(0, static_cast<int32>(text.size()),
                    {TestAttributes::PointSize(12.0), TestAttributes::Leading(leading)});
        fDocument = builder.Build();
        EXPECT_NE(fDocument, UIDRef::gNull);
        fSpline = builder.GetFrame(0);
        fStory = builder.GetStory(0);
        InterfacePtr<IGraphicFrameData> data(fSpline, IID_IGRAPHICFRAMEDATA);
        return UIDRef(fSpline.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID);
    }

    double At(int32 index, ClassID cls) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        InterfacePtr<ITextAttrRealNumber> value(static_cast<ITextAttrRealNumber*>(
            StyleUtils::QueryEffectiveAttribute(story, index, cls, IID_ITEXTATTRREALNUMBER)));
        return value ? ToDouble(value->Get()) : 100.0;  // no horizontal scale: the plain width
    }
    double Size() const { return At(0, kTextAttrPointSizeBoss); }
    double Leading() const { return At(0, kTextAttrLeadingBoss); }
    double Scale() const { return At(0, kTextAttrHorizontalScaleBoss); }

    UIDRef fDocument, fSpline, fStory;
};

}  // namespace

TEST_F(TBTextFittingTest, LimitsOfAHundredChangeNothing)
{
    const UIDRef content = Frame(PMRect(0, 0, 100, 30), Words(40));
    PMString error;
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 100, 100, 100, 100, &error));
    EXPECT_DOUBLE_EQ(Size(), 12.0);
    EXPECT_DOUBLE_EQ(Leading(), 14.0);
    EXPECT_DOUBLE_EQ(Scale(), 100.0);
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(content)) << "still overset: reaching no fit is no error";
}

TEST_F(TBTextFittingTest, AnOversetFrameShrinksToItsMinimumWithItsLeading)
{
    // Far too much text: the first pass halves size and leading, and that is the minimum.
    const UIDRef content = Frame(PMRect(0, 0, 100, 30), Words(200));
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 50, 100, 100, 100, nullptr));
    EXPECT_DOUBLE_EQ(Size(), 6.0);
    EXPECT_DOUBLE_EQ(Leading(), 7.0);
    EXPECT_DOUBLE_EQ(Scale(), 100.0);

    const UIDRef other = Frame(PMRect(0, 0, 100, 30), Words(200));
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(other, 60, 100, 100, 100, nullptr));
    EXPECT_NEAR(Size(), 7.2, 1e-9) << "a minimum of 60 applies 0.6 in one pass";
}

TEST_F(TBTextFittingTest, AFrameWithRoomGrowsUntilItJustFits)
{
    const UIDRef content = Frame(PMRect(0, 0, 200, 100), Words(3));
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 100, 500, 100, 100, nullptr));
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(content));
    EXPECT_GT(Size(), 18.0);
    EXPECT_LE(Size(), 60.0 + 1e-9);
    // A tenth larger no longer fits: the fit settled near the largest size that does.
    const double settled = Size();
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    TBTextFitting::AdjustPointSize(story, 0, story->TotalLength() - 1, 1.1);
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(content)) << settled;
}

TEST_F(TBTextFittingTest, HorizontalScaleMakesAOneLineOversetFit)
{
    // Four words are 117.6 points wide at 12 points, on one 100-point line.
    const UIDRef content = Frame(PMRect(0, 0, 100, 16), Words(4));
    ASSERT_TRUE(TBTextUtils::IsTextFrameOverset(content));
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 100, 100, 80, 100, nullptr));
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(content));
    EXPECT_DOUBLE_EQ(Size(), 12.0);
    EXPECT_GE(Scale(), 80.0 - 1e-9);
    EXPECT_LT(Scale(), 100.0);
}

TEST_F(TBTextFittingTest, SizeFirstThenScaleWhenTheSizeReachesItsLimit)
{
    const UIDRef content = Frame(PMRect(0, 0, 100, 16), Words(5));
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 90, 100, 70, 100, nullptr));
    EXPECT_DOUBLE_EQ(Size(), 10.8);
    EXPECT_LT(Scale(), 100.0);
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(content));
}

TEST_F(TBTextFittingTest, AutomaticLeadingStaysAutomatic)
{
    const UIDRef content = Frame(PMRect(0, 0, 100, 30), Words(200), -1.0);
    EXPECT_TRUE(TBTextFitting::FitTextToBoxWithConstraints(content, 50, 100, 100, 100, nullptr));
    EXPECT_DOUBLE_EQ(Size(), 6.0);
    EXPECT_DOUBLE_EQ(Leading(), -1.0);
}

TEST_F(TBTextFittingTest, ANonTextFrameFailsWithTheInternalError)
{
    Frame(PMRect(0, 0, 100, 30), Words(3));
    PMString error;
    EXPECT_FALSE(TBTextFitting::FitTextToBoxWithConstraints(fSpline, 50, 150, 100, 100, &error));
    EXPECT_NE(error.GetPlatformString().find("TBTextFitting"), std::string::npos) << error.GetPlatformString();
    EXPECT_FALSE(TBTextFitting::FitTextToBoxWithConstraints(fSpline, 50, 150, 100, 100, nullptr));
    EXPECT_DOUBLE_EQ(Size(), 12.0);
}
