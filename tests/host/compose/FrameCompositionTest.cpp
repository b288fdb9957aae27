// Stories composed into their frames: how much text a frame shows follows its size, the
// text's point size and the boxes of inline items, and text that no frame takes is overset.

#include "../StartedHostTest.h"
#include "layout/IFrameListCompanion.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameCompositionTest : public StartedHostTest {
protected:
    FrameCompositionTest() : StartedHostTest("compose") {}

    static std::string Words(int32 count)
    {
        std::string text;
        for (int32 i = 0; i < count; ++i) text += "word ";
        return text;
    }

    // What each frame of the story's thread shows, "start+span" per frame.
    static std::string Shown(const UIDRef& storyRef, int32 frames)
    {
        InterfacePtr<IFrameListCompanion> companion(storyRef, IID_IFRAMELISTCOMPANION);
        std::string out;
        for (int32 f = 0; f < frames; ++f) {
            int32 start = -1, span = 0;
            companion->GetFrameTextRange(f, &start, &span);
            out += (f ? " " : "") + std::to_string(start) + "+" + std::to_string(span);
        }
        return out;
    }

    static int32 ShownBy(const PMRect& bounds, const std::string& text, PMReal pointSize = 12.0)
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, bounds, text.c_str());
        builder.Run(0, static_cast<int32>(text.size()), {TestAttributes::PointSize(pointSize)});
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
        int32 start = -1, span = 0;
        companion->GetFrameTextRange(0, &start, &span);
        return span;
    }
};

}  // namespace

TEST_F(FrameCompositionTest, AFrameShowsWhatFitsAndTheRestIsOverset)
{
    // "word " is 29.4 points at 12 points, a line 14.4 high: three words a line, three lines.
    const std::string text = Words(20);
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 100, 50), text.c_str()).ThreadedFrame(1, PMRect(0, 0, 100, 50));
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    EXPECT_EQ(Shown(builder.GetStory(0), 2), "0+45 45+45");
    InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
    EXPECT_EQ(companion->GetFrameIndex(44), 0);
    EXPECT_EQ(companion->GetFrameIndex(45), 1);
    EXPECT_EQ(companion->GetFrameIndex(90), -1) << "overset";
    EXPECT_EQ(companion->GetFrameIndex(static_cast<int32>(text.size())), -1) << "the final paragraph mark too";
}

TEST_F(FrameCompositionTest, HorizontalScaleNarrowsTheAdvancesAndIsDumped)
{
    // Four words are 117.6 points wide at 12 points: overset on one 100-point line, 94 at 80 %.
    const std::string text = "word word word word";
    const auto shown = [&](PMReal scale, std::string* dump) {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 15), text.c_str());
        builder.Run(0, static_cast<int32>(text.size()),
                    {TestAttributes::PointSize(12.0), TestAttributes::HorizontalScale(scale)});
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        if (dump) *dump = DocumentDumper::DumpStory(builder.GetStory(0));
        InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
        int32 start = -1, span = 0;
        companion->GetFrameTextRange(0, &start, &span);
        return span;
    };
    std::string dump;
    EXPECT_LT(shown(100.0, nullptr), static_cast<int32>(text.size())) << "overset at full width";
    EXPECT_EQ(shown(80.0, &dump), static_cast<int32>(text.size()) + 1) << "all and the final mark";
    EXPECT_NE(dump.find("horizontal scale 80"), std::string::npos) << dump;
    EXPECT_LT(shown(150.0, nullptr), shown(100.0, nullptr)) << "wider advances show less";
}

TEST_F(FrameCompositionTest, BiggerFramesAndSmallerTextShowMore)
{
    const std::string text = Words(40);
    const int32 small = ShownBy(PMRect(0, 0, 100, 50), text);
    const int32 taller = ShownBy(PMRect(0, 0, 100, 100), text);
    const int32 wider = ShownBy(PMRect(0, 0, 200, 50), text);
    const int32 larger = ShownBy(PMRect(0, 0, 100, 50), text, 24.0);
    EXPECT_LT(small, taller);
    EXPECT_LT(small, wider);
    EXPECT_LT(larger, small);
    EXPECT_EQ(ShownBy(PMRect(0, 0, 600, 600), text), static_cast<int32>(text.size()) + 1) << "all and the final mark";
}
