#include "TBRunMessages.h"

#include <gtest/gtest.h>

namespace {

// Notes go to the innermost scope, each once; notes nobody took reach the scope around it
// when a scope closes, and with no scope open a note has nowhere to go.
TEST(TBRunMessages, NotesReachTheInnermostScopeOnceAndWhatIsLeftGoesOutward)
{
    EXPECT_FALSE(TBRunMessages::Note(PMString("lost")));
    TBRunMessages outer;
    EXPECT_TRUE(TBRunMessages::Note(PMString("first")));
    {
        TBRunMessages taken;
        TBRunMessages::Note(PMString("shown inside"));
        EXPECT_EQ(taken.Take().GetUTF8String(), "shown inside");
    }
    {
        TBRunMessages left;
        TBRunMessages::Note(PMString("second"));
        TBRunMessages::Note(PMString("first"));
        TBRunMessages::Note(PMString("second"));
    }
    EXPECT_EQ(outer.Take().GetUTF8String(), "first\nsecond");
    EXPECT_TRUE(outer.IsEmpty());
}

}  // namespace
