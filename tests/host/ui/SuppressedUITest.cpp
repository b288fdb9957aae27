// Suppressed UI: every provider asked; what one hides leaves the built menu, what one
// disables is greyed there, and widgets follow as their dialog opens.

#include "CanvasTestFixture.h"

#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"

namespace {

// Two actions sit side by side under one menu path, so a test can suppress one and use the other
// to show that nothing more was affected.
class SuppressedUITest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus = InterfacePtr<IMenuManager>(application, IID_IMENUMANAGER);
        InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
        actions->AddAction(kCanvasAction, PMString("Canvas Tools"), kCanvasActionBoss);
        actions->AddAction(kOtherCanvasAction, PMString("Canvas Colours"), kCanvasActionBoss);
        fMenus->AddMenuItem(kCanvasAction, PMString("Main:&Window:Canvas"), 10);
        fMenus->AddMenuItem(kOtherCanvasAction, PMString("Main:&Window:Canvas"), 20);
        // An item without an action, placed ahead of the two others by its position 5. The
        // expected lists below hold no entry for it.
        fMenus->AddMenuItem(kInvalidActionID, PMString("Main:&Window:Canvas"), 5);
    }
    void TearDown() override
    {
        // The menu manager belongs to the application, so the reference is given up before the
        // base fixture takes its own things down.
        fMenus.reset();
        CanvasTest::TearDown();
    }
    std::vector<std::string> ShownItems(const char* path)
    {
        std::vector<std::string> shown;
        // An item without the kEnabledAction bit gets a suffix, so one string comparison checks
        // text, order and state: a greyed "Canvas Colours" reads "Canvas Colours (disabled)".
        for (const IMenuManager::BuiltItem& item : fMenus->BuildMenu(PMString(path)))
            shown.push_back(item.fText.GetUTF8String() + ((item.fState & kEnabledAction) ? "" : " (disabled)"));
        return shown;
    }

    InterfacePtr<IMenuManager> fMenus;
};

TEST_F(SuppressedUITest, EitherProviderSufficesToHideAnActionAndDisableAWidget)
{
    // Each pair names the provider that hides the action and the one that disables the widget. In
    // {1, 1} provider 1 does both while provider 0 suppresses nothing.
    const struct {
        int fHiding;
        int fDisabling;
    } cases[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        // Both providers start empty, or what an earlier case set would still count in this one.
        SuppressionOf(0) = Suppression();
        SuppressionOf(1) = Suppression();
        SuppressionOf(c.fHiding).fHiddenActions = {kCanvasAction.Get()};
        SuppressionOf(c.fDisabling).fDisabledWidgets = {kOptionWidget.Get()};
        EXPECT_EQ(ShownItems("Main:&Window:Canvas"), (std::vector<std::string>{"Canvas Colours"}))
            << c.fHiding << c.fDisabling;
        // Opened only now, because the widgets take their state as the dialog opens.
        OpenCanvases();
        EXPECT_FALSE(Widget(kOptionWidget)->IsEnabled()) << c.fHiding << c.fDisabling;
        EXPECT_TRUE(Widget(kCanvasAWidget)->IsEnabled());
        fDialog->Close(kInvalidWidgetID);
        fDialog.reset();
    }
}

TEST_F(SuppressedUITest, DisabledItemsAreGreyedAndHiddenMenusLeftOut)
{
    SuppressionOf(1).fDisabledActions = {kOtherCanvasAction.Get()};
    SuppressionOf(0).fHiddenWidgets = {kCanvasBWidget.Get()};
    EXPECT_EQ(ShownItems("Main:&Window:Canvas"),
              (std::vector<std::string>{"Canvas Tools", "Canvas Colours (disabled)"}));

    SuppressionOf(0).fDisabledMenus = {"Main:&Window:Canvas"};
    EXPECT_EQ(ShownItems("Main:&Window"), (std::vector<std::string>{"Canvas (disabled)"}));
    // Provider 0 still disables this menu, so the empty list also shows that hiding outweighs
    // disabling.
    SuppressionOf(1).fHiddenMenus = {"Main:&Window:Canvas"};
    EXPECT_TRUE(ShownItems("Main:&Window").empty());

    OpenCanvases();
    EXPECT_FALSE(Widget(kCanvasBWidget)->IsVisible());
    // "Canvas Tools" is itself neither hidden nor disabled here; the refusal comes from the menu
    // above it.
    EXPECT_EQ(fMenus->ChooseMenuItem(PMString("Main:&Window:Canvas:Canvas Tools")), kInvalidActionID)
        << "an item of a hidden menu cannot be chosen";
}

}  // namespace
