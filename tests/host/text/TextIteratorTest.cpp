// Stepping through a story by code points.

#include "TextTestFixture.h"

#include "text/TextIterator.h"

#include <vector>

TEST_F(TextTest, TheIteratorStepsByCodePointsBothWays)
{
    // The literal is split because b is a hex digit and would extend the escape before it. The
    // pair fills 1 and 2, so b is at 3 and the mark at 4.
    MakeStory("a\xF0\x9F\x98\x80" "b");  // a, U+1F600 (two units), b, final mark
    std::vector<UTF32TextChar> forwards;
    std::vector<int32> positions;
    for (TextIterator it(fStory, 0); it.IsValid(); ++it) {
        forwards.push_back(*it);
        positions.push_back(it.Position());
    }
    EXPECT_EQ(forwards, (std::vector<UTF32TextChar>{U'a', U'\U0001F600', U'b', U'\r'}));
    EXPECT_EQ(positions, (std::vector<int32>{0, 1, 3, 4}));

    std::vector<UTF32TextChar> backwards;
    // Stepping back from index 0 makes the iterator invalid, which ends the loop.
    for (TextIterator it(fStory, 4); it.IsValid(); --it) backwards.push_back(*it);
    EXPECT_EQ(backwards, (std::vector<UTF32TextChar>{U'\r', U'b', U'\U0001F600', U'a'}));

    EXPECT_EQ(TextIterator(fStory, 2).Position(), 1) << "the second half of a pair moves to the first";
    EXPECT_EQ(TextIterator(fStory, 1).UnitCount(), 2);
    EXPECT_FALSE(TextIterator(fStory, 5).IsValid());
    // Reading outside the story gives 0.
    EXPECT_EQ(*TextIterator(fStory, -1), 0u);
}

TEST_F(TextTest, ALoneSurrogateReadsAsItself)
{
    MakeStory("x");
    // Inserted as UTF-16, since valid UTF-8 cannot hold a lone surrogate. The y after it completes
    // no pair, so the step is one unit.
    ASSERT_EQ(Run(Commands()->InsertCmd(1, boost::make_shared<WideString>(std::u16string_view(u"\xD800y")))), kSuccess);
    TextIterator it(fStory, 1);
    EXPECT_EQ(*it, 0xD800u);
    EXPECT_EQ(it.UnitCount(), 1);
    EXPECT_EQ(*++it, U'y');
}
