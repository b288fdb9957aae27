// Where the tag being evaluated sits: its page, its place on the page and on the spread, and
// which occurrence of its field it is, in its story and in its frame.

#include "CatalogueFixture.h"

#include "../text/FieldStoryBuilder.h"

#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <string>

namespace {

class TagPositionCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name"}, {{"Bolt"}});
    }

    // The text evaluated for the tag of field `field` that starts at `at` of `story`.
    std::string RunAt(const UIDRef& story, int32 at, const char* field, const char* text)
    {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        InDesign::TextRange range(model.get(), at, 1);
        TBEmbeddedCommandParser parser(fProject.get(), PMString(field), 0);
        parser.SetTextRange(&range);
        PMString result, error;
        if (!parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString(text), result, &error))
            return "error: " + error.GetUTF8String();
        return result.GetUTF8String();
    }

    static WideString FieldsText(int32 count)
    {
        std::u16string text;
        for (int32 f = 0; f < count; ++f) text += f ? u" \uFEFFa\uFEFF" : u"\uFEFFa\uFEFF";
        return WideString(std::u16string_view(text));
    }

    static void MarkFields(DocumentBuilder& builder, int32 count)
    {
        for (int32 f = 0; f < count; ++f) {
            builder.Run(f * 4, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "a")});
            builder.Run(f * 4 + 2, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "a")});
        }
    }
};

TEST_F(TagPositionCommandsTest, PageAndPositionsOfATagOnASpreadsRightPage)
{
    DocumentBuilder builder;
    builder.Pages(2, 2).TextFrame(1, PMRect(72, 100, 300, 200), FieldsText(1));
    MarkFields(builder, 1);
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    // The frame's first line (12 pt text, 14.4 pt high) starts at 72, 100 of the second page,
    // which stands 612 points right of the spread's left page.
    EXPECT_EQ(RunAt(builder.GetStory(0), 0, "a", "TAGPAGENUMBER()|TAGPAGEX()|TAGPAGEY()|TAGSPREADX()"),
              "2|72|114.4|684");
}

TEST_F(TagPositionCommandsTest, InstancesAcrossTwoThreadedFrames)
{
    // 12 pt text in frames one line high and 20 wide: two fields ("a " is 9 points) a frame.
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 20, 15), FieldsText(4)).ThreadedFrame(1, PMRect(0, 0, 20, 15));
    MarkFields(builder, 4);
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    const UIDRef story = builder.GetStory(0);
    EXPECT_EQ(RunAt(story, 12, "a", "TAGINSTANCE()/TAGFRAMEINSTANCE()/TAGPAGENUMBER()"), "4/2/2");
    EXPECT_EQ(RunAt(story, 4, "a", "TAGINSTANCE()/TAGFRAMEINSTANCE()/TAGPAGENUMBER()"), "2/2/1");
}

TEST_F(TagPositionCommandsTest, WithoutATextRangeThePositionsAreMinusOne)
{
    EXPECT_EQ(RunFor(0, "TAGPAGENUMBER()|TAGPAGEX()|TAGPAGEY()|TAGSPREADX()"), "-1|-1|-1|-1");
}

}  // namespace
