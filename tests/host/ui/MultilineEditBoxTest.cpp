// The multi-line edit box in a dialog, driven by the scripted user: Return adds a line
// instead of closing the dialog, keys move the caret by lines and pages, the box scrolls
// to keep the caret in view, and text goes in at the selection.

#include "UITestFixture.h"

#include "ui/EventDispatcher.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/IMultilineEditBox.h"
#include "ui/ITextControlData.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"

#include <gtest/gtest.h>

namespace {

class MultilineEditBoxTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        fDialog = MakeDialog(kNotesDialogRsrc);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        fBox = Data<IMultilineEditBox>(fDialog, kNotesWidget);
        fSelection = Data<IEditBoxSelection>(fDialog, kNotesWidget);
        ASSERT_TRUE(fBox && fSelection);
    }
    void TearDown() override
    {
        fBox.reset();
        fSelection.reset();
        if (fDialog && fDialog->IsOpen()) fDialog->Close();
        UITest::TearDown();
    }

    bool Perform(const DialogStep& step) { return ScriptedDialogUser::PerformStep(fDialog, step); }
    PMString Text() const { return Data<ITextControlData>(fDialog, kNotesWidget)->GetString(); }
    void SetText(const char* text, int32 caret)
    {
        Data<ITextControlData>(fDialog, kNotesWidget)->SetString(PMString(text, PMString::kDontTranslateDuringCall));
        fSelection->SetSelection(caret, caret);
    }
    int32 Caret() const
    {
        int32 start = 0, end = 0;
        fSelection->GetSelection(start, end);
        return end;
    }

    IDialog* fDialog = nullptr;
    InterfacePtr<IMultilineEditBox> fBox;
    InterfacePtr<IEditBoxSelection> fSelection;
};

TEST_F(MultilineEditBoxTest, ReturnAddsALineAndTheBoxScrollsWhileEnterStillPressesOK)
{
    // 40 points of 11-point interface text: three lines.
    EXPECT_EQ(fBox->GetVisibleLineCount(), 3);
    ASSERT_TRUE(Perform(Step(DialogStep::Kind::kType, kNotesWidget, "One")));
    for (const char* line : {"Two", "Three", "Four"}) {
        ASSERT_TRUE(Perform(Step(DialogStep::Kind::kKey, kInvalidWidgetID, "Return")));
        ASSERT_TRUE(fDialog->IsOpen()) << "Return is the box's";
        ASSERT_TRUE(Perform(Step(DialogStep::Kind::kType, kInvalidWidgetID, line)));
    }
    EXPECT_EQ(Text(), PMString("One\nTwo\nThree\nFour"));
    EXPECT_EQ(fBox->GetLineCount(), 4);
    EXPECT_EQ(fBox->GetFirstVisibleLine(), 1) << "the caret's line came into view";
    EXPECT_NE(UIDumper::DumpWindows().find("multi-line-box 0x75a01 (10,10,290,50) \"One\\nTwo\\nThree\\nFour\" "
                                           "selection 18-18 lines 4 from 1"),
              std::string::npos)
        << UIDumper::DumpWindows();

    ASSERT_TRUE(Perform(Step(DialogStep::Kind::kKey, kInvalidWidgetID, "Enter")));
    EXPECT_FALSE(fDialog->IsOpen());
    EXPECT_EQ(fDialog->GetClosedBy(), kOKButtonWidgetID);
}

// Lines: "alpha" 0-5, "be" 6-8, "gamma" 9-14, "delta" 15-20, "epsilon" 21-28.
TEST_F(MultilineEditBoxTest, KeysMoveTheCaretByLinesAndPagesKeepingItsColumn)
{
    struct Case {
        int32 fCaret;
        const char* fKey;
        int32 fAfter;
        int32 fFirstVisible;
    } cases[] = {
        {3, "Down", 8, 0},                             // "alpha" column 3 -> end of the shorter "be"
        {7, "Down", 10, 0},                            // "be" column 1 -> "gamma" column 1
        {12, "Down", 18, 1},                           // into "delta": scrolled one line
        {18, "Up", 12, 0},      {2, "Up", 0, 0},       // above the first line: the text's start
        {25, "Down", 28, 2},                           // below the last: its end
        {4, "PageDown", 19, 1}, {25, "PageUp", 8, 0},  // "epsilon" column 4 -> end of "be"
        {12, "Home", 9, 0},     {12, "End", 14, 0},
    };
    // Focused first: taking the focus selects the whole text.
    InterfacePtr<IWindow> window(fDialog, IID_IWINDOW);
    ASSERT_TRUE(window->SetKeyFocus(FindIn(fDialog, kNotesWidget)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fKey) + " from " + std::to_string(c.fCaret));
        SetText("alpha\nbe\ngamma\ndelta\nepsilon", c.fCaret);
        fBox->ScrollToLine(0);
        ASSERT_TRUE(Perform(Step(DialogStep::Kind::kKey, kNotesWidget, c.fKey)));
        EXPECT_EQ(Caret(), c.fAfter);
        EXPECT_EQ(fBox->GetFirstVisibleLine(), c.fFirstVisible);
    }
}

TEST_F(MultilineEditBoxTest, TextGoesInAtTheSelectionAndTheWheelScrollsWithinTheText)
{
    SetText("first\nlast", 0);
    fSelection->SetSelection(6, 10);
    fBox->InsertText(PMString("second\nthird\nfourth", PMString::kDontTranslateDuringCall));
    EXPECT_EQ(Text(), PMString("first\nsecond\nthird\nfourth"));
    int32 start = 0, end = 0;
    fSelection->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(6, 25)) << "what went in is selected";
    EXPECT_EQ(fBox->GetFirstVisibleLine(), 1);

    fBox->ScrollToLine(10);
    EXPECT_EQ(fBox->GetFirstVisibleLine(), 1) << "no further than the last page";
    IControlView* box = FindIn(fDialog, kNotesWidget);
    const PMRect bounds = box->GetBBox();
    HostEvent wheel = HostEvent::Wheel(box->WindowToGlobal(bounds.GetCenter()), PMPoint(0, 3), PMPoint(0, 30));
    EventDispatcher::Dispatch(&wheel);
    EXPECT_EQ(fBox->GetFirstVisibleLine(), 0);
    // A text set from outside that is shorter than the scroll position shows from the top.
    SetText("one line", 0);
    EXPECT_EQ(fBox->GetFirstVisibleLine(), 0);
    EXPECT_EQ(fBox->GetLineCount(), 1);
}

}  // namespace
