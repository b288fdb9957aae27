// The text selection suite of the active selection: a range or a caret of the view's own
// document becomes the selection, told as every selection change is; a story of another
// document or a range outside the story is refused and the selection stays as it was.

#include "SelectionTestFixture.h"

#include "selection/ITextSelectionSuite.h"

#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

class TextSelectionSuiteTest : public SelectionTestFixture {
protected:
    static InterfacePtr<ITextSelectionSuite> Suite()
    {
        return InterfacePtr<ITextSelectionSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITextSelectionSuite>());
    }
};

TEST_F(TextSelectionSuiteTest, ARangeOrACaretOfTheViewsDocumentBecomesTheSelection)
{
    ASSERT_TRUE(Selection()->SelectItems(UIDList(fFrames[0])));
    InterfacePtr<ITextSelectionSuite> suite = Suite();
    ASSERT_TRUE(suite);
    EXPECT_FALSE(suite->IsTextSelection());
    const int32 told = fCounter.fCount;
    EXPECT_TRUE(suite->SetTextSelection(fStory, RangeData(4, 9)));
    EXPECT_TRUE(suite->IsTextSelection());
    EXPECT_EQ(Selection()->GetStory(), fStory);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(4, 9));
    EXPECT_GT(fCounter.fCount, told) << "the change is told";
    EXPECT_TRUE(suite->SetTextSelection(fCellStory, RangeData(2, 2)));
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(2, 2)) << "a caret";
    EXPECT_FALSE(suite->SetTextSelection(fStory, RangeData(0, 999))) << "past the story's end";

    // Text of another document is not this view's to select.
    DocumentBuilder other;
    ASSERT_NE(other.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "Other").Build(), UIDRef::gNull);
    InterfacePtr<ITextSelectionSuite> mine(Selection(), IID_ITEXTSELECTIONSUITE);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->SetTextSelection(other.GetStory(0), RangeData(0, 1)));
    EXPECT_EQ(Selection()->GetStory(), fCellStory);
    EXPECT_EQ(Selection()->GetTextRange(), RangeData(2, 2));
}

}  // namespace
