// Fitting a template's frames to their populated content as their attributes ask: depth
// limits and rounding, the anchor that stays put, lengths with units, and the errors of
// limits and attributes that cannot be used.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"

#include "ITBPaginationPageItemAttributes.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTemplateFrameFitting.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TemplateFrameFittingAttributes = ITBPaginationPageItemAttributes;
using Fitting = TBTemplateFrameFitting;

// Untranslated for the sake of the keys and anchor names, which must arrive letter for letter.
PMString TemplateFrameFittingText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Tests set attributes on a frame through Of, run Fit for the step after population or call
// _ApplyPrePopulateFitting for the one before it, then read the new bounds. Graphic frames start
// 100 x 50 points at (36, 300), so a height of 50 means "not resized".
class TBTemplateFrameFittingTest : public ModelHostTest {
protected:
    TBTemplateFrameFittingTest() : ModelHostTest("framefitting") {}
    // The host has to load this plug-in for the frames to carry the attributes that Of reaches.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        std::string lines = "line";
        // Ends up with 100 paragraphs, "\r" being the paragraph end. They have to be far more than
        // a frame 100 points high can show, since one test relies on the text being overset.
        for (int i = 1; i < 100; ++i) lines += "\rline";
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 236, 136), lines.c_str()).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fTextFrame = builder.GetFrame(0);
        InterfacePtr<IHierarchy> text(fTextFrame, IID_IHIERARCHY);
        // New graphic frames are created under the same parent as the text frame.
        fLayer = UIDRef(fDocument.GetDataBase(), text->GetParentUID());
    }

    // A graphic frame at (36, 300) of 100 x 50 points holding a picture of `width` x `height`
    // points at its top left corner; anchored as `anchor` says.
    UIDRef PictureFrame(int32 width, int32 height, const char* anchor = "0x92100kTBTLStringKey")
    {
        const UIDRef frame = FrameUtils::CreateSpline(fLayer, PMRect(36, 300, 136, 350));
        const UIDRef picture = FrameUtils::CreateImageItem(fDocument.GetDataBase(), width, height);
        InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(picture, frame));
        // Not an ASSERT, because those return without a value and so cannot stand in a function
        // that returns one.
        EXPECT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        // Passing null leaves the anchor unset, which the fitting treats as an error; tests of
        // anything else need the default.
        if (anchor) Of(frame)->SetAttribute(TemplateFrameFittingText(Fitting::kAnchorKey), TemplateFrameFittingText(anchor));
        return frame;
    }

    static PaginationModuleDouble* Of(const UIDRef& item) { return PaginationModuleDouble::Of(item); }

    // Fits the frame after population as `fitting` asks; the error raised as "<code>: <text>",
    // or "none".
    std::string Fit(const UIDRef& frame, const char* fitting, ITBProductStyle::eUsageContext context = 1)
    {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        try {
            // The fitting is handed over as an argument and not stored on the frame. A test of the
            // step before population, which takes no such argument, must set the attribute itself.
            Fitting(context)._ApplyFitting(TemplateFrameFittingText(fitting), Of(frame), data, hierarchy, nullptr, kFalse);
            return "none";
        } catch (const TBError& error) {
            // Text and code are both returned, so tests can check the wording the user sees as
            // well as the error raised.
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
    }

    static PMRect Bounds(const UIDRef& frame)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(frame, Transform::PasteboardCoordinates(),
                                                       Geometry::kOuterStrokeBounds);
    }
    static double Height(const UIDRef& frame) { return ToDouble(Bounds(frame).Height()); }

    UIDRef fDocument;
    // The frame with the overset text, 200 x 100 points.
    UIDRef fTextFrame;
    UIDRef fLayer;
};

TEST_F(TBTemplateFrameFittingTest, AGraphicFrameTakesItsContentsDepthWithinItsLimitsRoundedUp)
{
    struct Case {
        int32 content;
        const char* minimum;
        const char* maximum;
        const char* multiple;
        double height;
    };
    // An empty text means no limit or no rounding, and a number without a unit is in points.
    // Content of 30 with a multiple of 12 goes up to 36, while 36 is already a multiple and stays.
    // A maximum of 40 cuts 50 down, a minimum of 60 lifts it, and 12 mm is 12 * 72 / 25.4 =
    // 34.015748 points.
    const Case cases[] = {
        {30, "", "", "", 30.0},   {30, "", "", "12", 36.0}, {36, "", "", "12", 36.0},
        {50, "", "40", "", 40.0}, {50, "60", "", "", 60.0}, {50, "", "12mm", "", 34.015748},
    };
    for (const Case& c : cases) {
        // The picture is as wide as the frame, so depth is the only thing that differs between the
        // two.
        const UIDRef frame = PictureFrame(100, c.content);
        Of(frame)->SetIndexedAttribute(Fitting::kMinimumDepth, c.minimum);
        Of(frame)->SetIndexedAttribute(Fitting::kMaximumDepth, c.maximum);
        Of(frame)->SetIndexedAttribute(Fitting::kFittingMultiple, c.multiple);
        EXPECT_EQ(Fit(frame, TemplateFrameFittingAttributes::kFittingFrameDepthToContentDepth), "none");
        // The tolerance is wider than for the position because the expected value for 12 mm is
        // itself rounded to six decimals.
        EXPECT_NEAR(Height(frame), c.height, 1e-5) << c.content << " " << c.minimum << "/" << c.maximum;
        EXPECT_NEAR(ToDouble(Bounds(frame).Top()), 300.0, 1e-9) << "the top-left anchor stays";
    }
}

TEST_F(TBTemplateFrameFittingTest, LimitsThatCannotBeUsedFailBeforeAnythingIsResized)
{
    const UIDRef frame = PictureFrame(100, 30);
    // Content of 30 points is below both limits; the pair alone is the error, whatever the
    // content's depth.
    Of(frame)->SetIndexedAttribute(Fitting::kMaximumDepth, "100");
    Of(frame)->SetIndexedAttribute(Fitting::kMinimumDepth, "150");
    EXPECT_EQ(
        Fit(frame, TemplateFrameFittingAttributes::kFittingFrameDepthToContentDepth),
        std::to_string(kTBFittingDepthLimitsErr) + ": The frame's \"Maximum depth\" lies below its \"Minimum depth\".");
    // Still the height the frame was created with, so the limits were checked before the resize.
    EXPECT_NEAR(Height(frame), 50.0, 1e-9);

    // The maximum of 100 is still set, but a limit that cannot be read is reported as such and not
    // as a conflict between the two.
    Of(frame)->SetIndexedAttribute(Fitting::kMinimumDepth, "abc");
    EXPECT_EQ(Fit(frame, TemplateFrameFittingAttributes::kFittingFrameDepthToContentDepth),
              std::to_string(kTBFittingLengthErr) + ": The frame's \"Minimum depth\" is \"abc\", which is no length.");
    EXPECT_NEAR(Height(frame), 50.0, 1e-9);
}

TEST_F(TBTemplateFrameFittingTest, AFrameWithAttributesButNoAnchorFailsInBothSteps)
{
    // The null anchor means that no attribute at all is set on this frame.
    const UIDRef frame = PictureFrame(100, 30, nullptr);
    const std::string missing =
        std::to_string(kTBAttributeMissingErr) + ": The item has no \"Anchor point\" attribute.";
    EXPECT_EQ(Fit(frame, "0x92100kFittingAttributeValueFrameToContent"), missing);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    try {
        // Called directly because Fit only runs the step after population. Both steps must report
        // the missing anchor with the same code and text.
        Fitting(1)._ApplyPrePopulateFitting(Of(frame), hierarchy, nullptr);
        // Reached only if nothing was thrown; without it the test would pass when the error fails
        // to appear.
        ADD_FAILURE() << "fitted without an anchor";
    } catch (const TBError& error) {
        EXPECT_EQ(std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String(), missing);
    }
}

TEST_F(TBTemplateFrameFittingTest, FittingTheWidthKeepsTheAnchorsColumn)
{
    struct Case {
        const char* anchor;
        double left;
        double right;
    };
    // The frame runs from 36 to 136; its picture is 30 points wide.
    const Case cases[] = {
        {"0x92100kTBCRStringKey", 106.0, 136.0},
        {"0x92100kTBBCStringKey", 71.0, 101.0},
        {"0x92100kTBTLStringKey", 36.0, 66.0},
        // Anchors are compared exactly: another letter case is the top left.
        {"0x92100KTBCRSTRINGKEY", 36.0, 66.0},
    };
    for (const Case& c : cases) {
        const UIDRef frame = PictureFrame(30, 30, c.anchor);
        // Fitting values are compared without letter case.
        EXPECT_EQ(Fit(frame, "0X92100KFITTINGATTRIBUTEVALUEFRAMEWIDTHTOCONTENTWIDTH"), "none");
        EXPECT_NEAR(ToDouble(Bounds(frame).Left()), c.left, 1e-9) << c.anchor;
        EXPECT_NEAR(ToDouble(Bounds(frame).Right()), c.right, 1e-9) << c.anchor;
        // The picture is only 30 points high, so an unchanged 50 shows that fitting the width
        // leaves the depth alone.
        EXPECT_NEAR(Height(frame), 50.0, 1e-9);
    }
}

TEST_F(TBTemplateFrameFittingTest, TextThatFitsNowhereWithoutMaximumFailsWithItsResizesUndone)
{
    // The builder sets no anchor, and without one the fit would stop at the missing attribute
    // before it ever tried the text.
    Of(fTextFrame)->SetAttribute(TemplateFrameFittingText(Fitting::kAnchorKey), TemplateFrameFittingText("0x92100kTBTLStringKey"));
    const std::string got = Fit(fTextFrame, "0x92100kFittingAttributeValueFrameToContent");
    const std::string prefix =
        std::to_string(kTBFittingFailedErr) + ": The frame could not be fitted (Frame to its content): ";
    // A search from the end limited to position 0 tests whether the text starts with the prefix.
    // What follows it is checked only for one phrase, so the rest of the reason may change freely.
    EXPECT_EQ(got.rfind(prefix, 0), 0u) << got;
    EXPECT_NE(got.find("does not fit in its frame"), std::string::npos) << got;
    // Back at the original 100 points, which the second fit below also starts from.
    EXPECT_NEAR(Height(fTextFrame), 100.0, 1e-9);

    // With a maximum the frame ends there with its text overset, and no error.
    Of(fTextFrame)->SetIndexedAttribute(Fitting::kMaximumDepth, "300pt");
    EXPECT_EQ(Fit(fTextFrame, "0x92100kFittingAttributeValueFrameToContent"), "none");
    // The 100 paragraphs would need more room, so the depth stops exactly at the maximum.
    EXPECT_NEAR(Height(fTextFrame), 300.0, 1e-6);
}

TEST_F(TBTemplateFrameFittingTest, PageFlowFramesTakeTheirMinimumBeforePopulationOnlyInContextTwo)
{
    const UIDRef frame = PictureFrame(100, 30);
    // The step before population learns the fitting from this attribute, so it has to be set on
    // the frame.
    Of(frame)->SetAttribute(TemplateFrameFittingText(TemplateFrameFittingAttributes::kFittingKey), TemplateFrameFittingText(TemplateFrameFittingAttributes::kFittingPageFlow));
    Of(frame)->SetIndexedAttribute(Fitting::kMinimumDepth, "80");
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // The order of the calls matters, as all of them work on the same frame. The first two must
    // leave it at 50, so that the change to 80 can only come from the third.
    Fitting(1)._ApplyPrePopulateFitting(Of(frame), hierarchy, nullptr);
    EXPECT_NEAR(Height(frame), 50.0, 1e-9);
    // In context 2 the step after population does not touch the frame, even though its minimum is
    // 80 and its content 30 points high.
    EXPECT_EQ(Fit(frame, TemplateFrameFittingAttributes::kFittingPageFlow, 2), "none");
    EXPECT_NEAR(Height(frame), 50.0, 1e-9);
    Fitting(2)._ApplyPrePopulateFitting(Of(frame), hierarchy, nullptr);
    EXPECT_NEAR(Height(frame), 80.0, 1e-9);
    // In context 0 this step would find content of 30 points; the frame remains at its minimum of
    // 80.
    EXPECT_EQ(Fit(frame, TemplateFrameFittingAttributes::kFittingPageFlow, 0), "none");
    EXPECT_NEAR(Height(frame), 80.0, 1e-9) << "the minimum holds";
}

TEST_F(TBTemplateFrameFittingTest, NumberAttributesTellEmptyTrailingAndMissingNumbersApart)
{
    const UIDRef frame = PictureFrame(100, 30);
    PaginationModuleDouble* attributes = Of(frame);
    const char* key = Fitting::kMinimumTextSizeKey;
    struct Case {
        const char* value;  // nil: not set
        int32 code;
    };
    // Each kind of bad value has its own code. "80%" starts with a number and is refused for what
    // follows it, while "much" has no number at all.
    const Case cases[] = {{nullptr, kTBAttributeMissingErr},
                          {"", kTBNumberAttributeEmptyErr},
                          {"80%", kTBNumberAttributeTrailingErr},
                          {"much", kTBNumberAttributeNotNumberErr}};
    for (const Case& c : cases) {
        // Clears what earlier cases set, so the nil case does not depend on its place in the list.
        attributes->Reset();
        if (c.value) attributes->SetAttribute(TemplateFrameFittingText(key), TemplateFrameFittingText(c.value));
        try {
            // The result is ignored because every case here must throw; returning at all leads to
            // the failure below.
            Fitting::GetAttributeAsReal(attributes, key);
            ADD_FAILURE() << (c.value ? c.value : "(not set)");
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), c.code) << (c.value ? c.value : "(not set)");
        }
    }
    // Overwrites the last bad value, and shows that decimals are kept.
    attributes->SetAttribute(TemplateFrameFittingText(key), TemplateFrameFittingText("80.5"));
    EXPECT_NEAR(ToDouble(Fitting::GetAttributeAsReal(attributes, key)), 80.5, 1e-9);
}

}  // namespace
