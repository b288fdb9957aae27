// Frames, overset, spreads and the text content of a story threaded through two frames on
// two spreads.

#include "ModelHostTest.h"

#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <memory>

namespace {

class TBTextUtilsFramesTest : public ModelHostTest {
protected:
    TBTextUtilsFramesTest() : ModelHostTest("frames") {}

    // "abc" ends the first frame with a frame break, "def" the second; what follows is overset.
    void Build(const char16_t* text)
    {
        DocumentBuilder builder;
        builder.Pages(2)
            .TextFrame(0, PMRect(36, 36, 300, 300), WideString(std::u16string_view(text)))
            .ThreadedFrame(1, PMRect(36, 36, 300, 300));
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fSpline = builder.GetFrame(0);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    UIDRef Frame(int32 index) const
    {
        InterfacePtr<IFrameList> frames(fStory->QueryFrameList());
        return UIDRef(fDocument.GetDataBase(), frames->GetNthFrameUID(index));
    }

    std::string Content(int32 start, int32 length, int16 flag) const
    {
        std::unique_ptr<WideString> text(TBTextUtils::GetTextContent(fStory, start, length, flag));
        return DocumentDumper::EscapeText(*text);
    }

    UIDRef fDocument;
    UIDRef fSpline;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsFramesTest, AStoryRunningPastItsLastFrameIsOversetAndKnowsItsFrames)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef\u001Dghi"));
    EXPECT_EQ(TBTextUtils::GetFirstTextFrame(fStory), Frame(0));
    EXPECT_EQ(TBTextUtils::GetLastTextFrame(fStory), Frame(1));
    EXPECT_EQ(TBTextUtils::GetSplineItem(fStory), fSpline);
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(fStory));
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(0))) << "the text goes on in the next frame";
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(1)));
    EXPECT_EQ(TBTextUtils::GetTextLength(fStory), fStory->TotalLength());

    struct Case {
        int32 index;
        int32 answer;
        const char* spread;
    };
    for (const Case& c : {Case{0, 1, "1"}, Case{5, 1, "2"}, Case{9, -1, "OM"}}) {
        PMString spread;
        EXPECT_EQ(TBTextUtils::GetSpreadString(fStory, c.index, spread), c.answer) << c.index;
        EXPECT_EQ(spread.GetUTF8String(), c.spread) << c.index;
    }
    PMString spread;
    EXPECT_EQ(TBTextUtils::GetSpreadString(fSpline, spread), 1);
    EXPECT_EQ(spread.GetUTF8String(), "1");

    EXPECT_FALSE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(0, 7)));
    EXPECT_TRUE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(5, 9)));
    EXPECT_TRUE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(9, 9)));
}

TEST_F(TBTextUtilsFramesTest, AStoryEndingInItsLastFrameIsNotOverset)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef"));
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(fStory));
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(Frame(1)));
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(0)));
}

TEST_F(TBTextUtilsFramesTest, ContentStraightensQuotesOnlyWhenAskedAndWritesPageNumbers)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"\u2018a\u2019 \u201Cb\u201D \u0018\u0018\u001D\u0018\u001D\u0018"));
    const int32 length = fStory->GetPrimaryStoryThreadSpan() - 1;
    EXPECT_EQ(Content(0, length, 1), "'a' \"b\" 11<001D>2<001D><0018>") << "overset stays a page number character";
    EXPECT_EQ(Content(0, 9, 0), "\u2018a\u2019 \u201Cb\u201D 1");
    EXPECT_EQ(Content(2, 0, 1), "");

    EXPECT_TRUE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 8, 2));
    EXPECT_FALSE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 8, 0));
    EXPECT_FALSE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 7, 2));
}
