// The selection watch over a real document: a text selection that reaches a table cell's
// hidden attribute character is moved off it as soon as it is made, so that what the user
// types next goes after it and the table's options stay.

#include "ITBTableAttributeUtils.h"
#include "UIHostTest.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

namespace {

constexpr char16_t kAttributeChar = 0xFEFF;

class TBUISelectionWatchTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fStory = builder.GetStory(0);
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(fStory, 2, 2), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetRowType(fTable.get(), 1, TBTableRowOptions::kRowTypeFooter),
                  kSuccess);
        fAttributeChar = Text().find(kAttributeChar);
        ASSERT_NE(fAttributeChar, std::u16string::npos);
    }

    std::u16string Text() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        return story->GetText(0, story->TotalLength()).Units();
    }
    static RangeData Selected()
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        return selection->GetTextRange();
    }

    UIDRef fStory;
    InterfacePtr<ITableModel> fTable;
    size_t fAttributeChar = 0;
};

TEST_F(TBUISelectionWatchTest, ASelectionOverTheAttributeCharacterIsMovedOffItAndTypingKeepsTheRowOptions)
{
    const int32 at = static_cast<int32>(fAttributeChar);
    struct Case {
        int32 fFrom, fLength;
        RangeData fAfter;
    } cases[] = {
        {0, 0, RangeData(at + 1, at + 1)},  // a caret before it
        {0, 1, RangeData(at + 1, at + 1)},  // only the character
        {0, 2, RangeData(at + 1, at + 2)},  // it and the cell's end: the end stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fLength);
        ASSERT_TRUE(Utils<ISelectionUtils>()->UserSelectsText(fStory, at + c.fFrom, c.fLength));
        EXPECT_EQ(Selected(), c.fAfter);
    }

    // Typing over the character would take the row's options with it.
    ASSERT_TRUE(Utils<ISelectionUtils>()->UserSelectsText(fStory, at, 1));
    ASSERT_EQ(Utils<ISelectionUtils>()->UserTypes(PMString("Total")), kSuccess);
    EXPECT_EQ(Text().substr(fAttributeChar, 6), u"\uFEFFTotal");
    EXPECT_EQ(Utils<ITBTableAttributeUtils>()->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeFooter);
    EXPECT_EQ(Selected(), RangeData(at + 6, at + 6)) << "the caret follows what was typed";
}

TEST_F(TBUISelectionWatchTest, ASelectionAwayFromTheAttributeCharacterIsLeftAlone)
{
    // The first row has no options, so its cells hold no attribute character.
    ASSERT_TRUE(Utils<ISelectionUtils>()->UserSelectsText(fStory, 0, 1));
    EXPECT_EQ(Selected(), RangeData(0, 1));
    ASSERT_TRUE(Utils<ISelectionUtils>()->UserSelectsText(fStory, static_cast<int32>(fAttributeChar) + 1, 0));
    EXPECT_EQ(Selected(), RangeData(static_cast<int32>(fAttributeChar) + 1, static_cast<int32>(fAttributeChar) + 1));
}

}  // namespace
