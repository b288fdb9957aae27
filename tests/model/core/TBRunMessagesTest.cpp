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

// A later note about a subject stands in place of the earlier one, in its scope and in the
// scope around it; a counted note counts each member once, however often and in however many
// scopes it is told, and reads as its text for one while it counts one.
TEST(TBRunMessages, NotesAboutASubjectKeepTheLastAndCountedNotesCountEachMemberOnce)
{
    const PMString one("1 product names no picture"), several("~1 products name no picture");
    TBRunMessages outer;
    TBRunMessages::Note(PMString("A keeps its picture"), PMString("A"));
    TBRunMessages::Count(one, several, PMString("P1"));
    {
        TBRunMessages inner;
        TBRunMessages::Count(one, several, PMString("P1"));
        EXPECT_EQ(inner.TakeEach(), std::vector<PMString>{one}) << "one member, told twice";
        TBRunMessages::Note(PMString("A was left empty"), PMString("A"));
        TBRunMessages::Count(one, several, PMString("P2"));
        TBRunMessages::Count(one, several, PMString("P1"));
    }
    TBRunMessages::Count(one, several, PMString("P3"));
    EXPECT_EQ(outer.Take().GetUTF8String(), "A was left empty\n3 products name no picture");
}

}  // namespace
