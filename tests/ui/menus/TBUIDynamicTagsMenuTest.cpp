// The field specifier submenu of a panel's popup as the host builds it: IDs in the view's
// field order, items in alphabetical order, picture texts for selected page items, nothing
// enabled without a selection that takes a specifier; and an item inserting its own field's
// specifier in one undo step.

#include "MenuActionsFixture.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"

#include <sstream>

namespace {

class TBUIDynamicTagsMenuTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        ASSERT_TRUE(fMenus);
    }
    void TearDown() override
    {
        fMenus.reset();
        MenuActionsTest::TearDown();
    }
    // The submenu, one item a line: its action ID, text and "(off)" when disabled.
    std::string Shown()
    {
        std::ostringstream out;
        for (const auto& item :
             fMenus->BuildMenu(PMString(kTBUITagsMenuPath, PMString::kDontTranslateDuringCall), PMPoint(), fTable)) {
            if (item.fAction == kInvalidActionID || item.fText.IsEmpty()) continue;
            out << std::hex << item.fAction.Get() << " " << item.fText.GetUTF8String()
                << (item.fState & kEnabledAction ? "" : " (off)") << "\n";
        }
        return out.str();
    }
    // A front document of one frame, "ab", the caret between the letters.
    void CaretDocument()
    {
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "ab").Build();
        fStory = builder.GetStory(0);
        fFrame = builder.GetFrame(0);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 1, 0));
    }

    InterfacePtr<IMenuManager> fMenus;
    UIDRef fFrame;
};

TEST_F(TBUIDynamicTagsMenuTest, ItemsFollowTheFieldOrderByIDAndTheNamesOnTheMenu)
{
    ASSERT_TRUE(OpenCatalogue("beta,Alpha,gamma\nTB-100,1,2\n"));
    EXPECT_EQ(Shown(), "160301 Text Specifier for \"Alpha\" (off)\n160300 Text Specifier for \"beta\" (off)\n"
                       "160302 Text Specifier for \"gamma\" (off)\n")
        << "no selection: nothing to insert into";

    ASSERT_NO_FATAL_FAILURE(CaretDocument());
    EXPECT_EQ(Shown(), "160301 Text Specifier for \"Alpha\"\n160300 Text Specifier for \"beta\"\n"
                       "160302 Text Specifier for \"gamma\"\n");
    const std::string before = StoryText();
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    actions->PerformAction(nullptr, ActionID(0x160301), kNoMousePoint, fTable);
    const std::string after = StoryText();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("Alpha"), std::string::npos) << after;
    EXPECT_EQ(after.find("beta"), std::string::npos) << after;
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), before);

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(fFrame)));
    const std::string pictures = Shown();
    EXPECT_NE(pictures.find("160301 Picture Specifier for \"Alpha\""), std::string::npos) << pictures;
}

}  // namespace
