// Selectable dialogs of panel creators, and the host's Preferences dialog.

#include "UITestFixture.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "ui/EventDispatcher.h"
#include "ui/IDialogCreator.h"
#include "ui/IDialogUtils.h"
#include "ui/IEvent.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITreeViewController.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"

#include <gtest/gtest.h>

namespace {

// Checks dialogs whose panels are supplied by a service and switched through a list or a tree, by
// script, by ID or by mouse. SetUp has the test's creator build a dialog and gives its switcher
// the service that supplies the panels; this must be done before the dialog opens. The tests then
// compare the switcher's current panel with the list, the focus and the log in which the panels
// note attach, validate, apply and detach. The last two tests work on dialogs of their own, the
// Preferences dialog and one with a tree view.
class SelectableDialogTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The provider is asked for by its class, so other creators of the same service cannot be
        // picked up. The creator interface sits on the same object.
        InterfacePtr<IK2ServiceProvider> provider(
            ServiceRegistry::Get().QueryServiceProviderByClassID(kSelectableDialogService, kTestSelectableDialogBoss));
        InterfacePtr<IDialogCreator> creator(provider, IID_IDIALOGCREATOR);
        ASSERT_TRUE(creator);
        fDialog = creator->CreateDialog();
        ASSERT_NE(fDialog, nullptr) << HeadlessUser::Get().Dump();
        // The switcher belongs to the dialog's panel, not to the dialog itself.
        fSwitcher = InterfacePtr<ISelectableDialogSwitcher>(fDialog->GetDialogPanel(), IID_ISELECTABLEDIALOGSWITCHER);
        ASSERT_TRUE(fSwitcher);
        fSwitcher->SetDialogServiceID(kTestTabService);
    }

    void SetTabText(const WidgetID& tab, const char* text)
    {
        // Reaches the panel by its ID whether or not it is the one shown, so a test can fill in a
        // hidden tab.
        InterfacePtr<IPanelControlData> panel(fSwitcher->GetDialogPanel(tab), IID_IPANELCONTROLDATA);
        InterfacePtr<ITextControlData>(panel->FindWidget(kTabEditWidget), IID_ITEXTCONTROLDATA)
            ->SetString(PMString(text));
    }

    IDialog* fDialog = nullptr;
    InterfacePtr<ISelectableDialogSwitcher> fSwitcher;
};

TEST_F(SelectableDialogTest, PanelsComeInTheCreatorsOrderAndSwitchByID)
{
    ASSERT_TRUE(fDialog->Open());
    ASSERT_EQ(fSwitcher->GetNumDialogPanels(), 3);
    // The order C, A, B is the creator's, neither alphabetical nor by ID. The list of titles
    // follows it, so index 2 is "Tab B", and the first panel, C, is the one shown on opening.
    EXPECT_EQ(fSwitcher->GetPanelWidgetID(0), kTabCWidget);
    EXPECT_EQ(fSwitcher->GetPanelWidgetID(1), kTabAWidget);
    EXPECT_EQ(fSwitcher->GetPanelWidgetID(2), kTabBWidget);
    InterfacePtr<IStringListControlData> titles(FindIn(fDialog, kSelectableDialogSelectionListWidgetID),
                                                IID_ISTRINGLISTCONTROLDATA);
    EXPECT_EQ(titles->GetString(2), PMString("Tab B"));
    EXPECT_EQ(fSwitcher->GetCurrentPanelWidgetID(), kTabCWidget);

    ASSERT_TRUE(fSwitcher->SwitchDialogPanelByID(kTabAWidget));
    EXPECT_FALSE(fSwitcher->GetDialogPanel(kTabCWidget)->IsVisible());
    EXPECT_TRUE(fSwitcher->GetDialogPanel(kTabAWidget)->IsVisible());
    EXPECT_EQ(Data<ITextControlData>(fDialog, kSelectableDialogTitleWidgetID)->GetString(), PMString("Tab A"));
    // An ID that belongs to no panel is answered with false; the log compared below shows no
    // attach or detach for it.
    EXPECT_FALSE(fSwitcher->SwitchDialogPanelByID(WidgetID(0x1)));

    // The user's choice in the list shows the chosen panel; only a shown panel is watched.
    DialogStep choose;
    choose.fKind = DialogStep::Kind::kChoose;
    choose.fWidget = kSelectableDialogSelectionListWidgetID;
    choose.fText = PMString("Tab B");
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, choose));
    EXPECT_EQ(fSwitcher->GetCurrentPanelWidgetID(), kTabBWidget);
    std::vector<std::string> observed;
    for (const std::string& line : UITestLog())
        if (line.find("attach") != std::string::npos || line.find("detach") != std::string::npos)
            observed.push_back(line);
    // C is 0x75303, A is 0x75301 and B is 0x75302. The panel being left is detached before the new
    // one is attached, so no two are watched at once.
    EXPECT_EQ(observed, (std::vector<std::string>{"tab 0x75303 attach", "tab 0x75303 detach", "tab 0x75301 attach",
                                                  "tab 0x75301 detach", "tab 0x75302 attach"}));
}

TEST_F(SelectableDialogTest, ARefusalOnTheThirdPanelShowsItAndKeepsTheDialogOpen)
{
    ASSERT_TRUE(fDialog->Open());
    // B is the third panel and hidden at this point, as the dialog opens on C.
    SetTabText(kTabBWidget, "bad");
    UITestLog().clear();
    DialogStep ok;
    ok.fKind = DialogStep::Kind::kOK;
    // The step counts as performed once OK has been pressed, even though the dialog refuses to
    // close.
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, ok));

    EXPECT_TRUE(fDialog->IsOpen());
    EXPECT_EQ(fSwitcher->GetCurrentPanelWidgetID(), kTabBWidget);
    InterfacePtr<IWindow> window(fDialog, IID_IWINDOW);
    InterfacePtr<IPanelControlData> tabB(fSwitcher->GetDialogPanel(kTabBWidget), IID_IPANELCONTROLDATA);
    // The switch to the refusing panel also puts the keys in the edit box at fault, ready for a
    // correction.
    EXPECT_EQ(window->GetKeyFocus(), tabB->FindWidget(kTabEditWidget));
    std::vector<std::string> validated;
    for (const std::string& line : UITestLog())
        if (line.find("validate") != std::string::npos) validated.push_back(line);
    // Validation goes through the panels in their order, hidden ones too: C and A accept, then B
    // refuses.
    EXPECT_EQ(validated,
              (std::vector<std::string>{"tab 0x75303 validate", "tab 0x75301 validate", "tab 0x75302 validate"}));

    SetTabText(kTabBWidget, "fine");
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, ok));
    EXPECT_FALSE(fDialog->IsOpen());
    EXPECT_NE(std::find(UITestLog().begin(), UITestLog().end(), "tab 0x75302 apply"), UITestLog().end());
    // The shown panel is let go only after the values are applied, so its detach is the last entry
    // of the log.
    EXPECT_EQ(UITestLog().back(), "tab 0x75302 detach");
}

TEST_F(SelectableDialogTest, APreferencesPageAppearsAndTheDialogOpensAtIt)
{
    WidgetID shownWhileOpen;
    PMString listed;
    // The values are copied out inside the callback because ShowPreferencesDialog returns only
    // after the dialog has closed. The locals captured by reference are still alive then.
    HeadlessUser::Get().QueueDialogCallback(static_cast<int32>(kPreferencesDialogRsrcID.Get()), [&](IPMUnknown* panel) {
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        shownWhileOpen = switcher->GetCurrentPanelWidgetID();
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<IStringListControlData> titles(widgets->FindWidget(kSelectableDialogSelectionListWidgetID),
                                                    IID_ISTRINGLISTCONTROLDATA);
        listed = titles->GetString(0);
    });
    Utils<IDialogUtils> dialogs;
    ASSERT_TRUE(dialogs);
    IDialog* preferences = dialogs->ShowPreferencesDialog(kPreferencesPageWidget);
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(shownWhileOpen, kPreferencesPageWidget);
    EXPECT_EQ(listed, PMString("Test Page"));
    // The callback presses nothing; the headless user closes the dialog with OK afterwards, and so
    // the page's apply is in the log.
    EXPECT_EQ(preferences->GetClosedBy(), kOKButtonWidgetID);
    EXPECT_NE(std::find(UITestLog().begin(), UITestLog().end(), "tab 0x75320 apply"), UITestLog().end());
}

// Built on the plain fixture, because the dialog comes from another resource and needs its service
// set here.
TEST_F(UITest, ASelectableDialogListsItsPanelsInATreeViewWhoseRowsSwitchThem)
{
    IDialog* dialog = MakeDialog(kTreeSelectableDialogRsrc);
    ASSERT_NE(dialog, nullptr);
    InterfacePtr<ISelectableDialogSwitcher> switcher(dialog->GetDialogPanel(), IID_ISELECTABLEDIALOGSWITCHER);
    switcher->SetDialogServiceID(kTestTabService);
    ASSERT_TRUE(dialog->Open());
    IControlView* tree = FindIn(dialog, kSelectableDialogSelectionListWidgetID);
    // This dialog has its panels in the order A, B, C. Each row is 20 high, one below the other,
    // and the first is selected on opening.
    EXPECT_EQ(UIDumper::DumpWidget(tree),
              "tree-view 0x607 (10,10,150,420)\n"
              "  tree-node 0x0 (0,0,140,20) \"Tab A\" depth 0 selected\n"
              "  tree-node 0x0 (0,20,140,40) \"Tab B\" depth 0\n"
              "  tree-node 0x0 (0,40,140,60) \"Tab C\" depth 0\n");
    EXPECT_EQ(switcher->GetCurrentPanelWidgetID(), kTabAWidget);

    // A click on the third row shows the third panel.
    InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA);
    // The point is given within the third row and turned into screen coordinates, as the
    // dispatcher finds the widget by position. That row spans 40 to 60 in the tree. The button
    // going down is enough to switch.
    HostEvent click = HostEvent::Mouse(IEvent::kLButtonDn, rows->GetWidget(2)->ViewToGlobal(PMPoint(5, 5)));
    EventDispatcher::Dispatch(&click);
    EXPECT_EQ(switcher->GetCurrentPanelWidgetID(), kTabCWidget);
    EXPECT_EQ(Data<ITextControlData>(dialog, kSelectableDialogTitleWidgetID)->GetString(), PMString("Tab C"));

    // A panel switched to by its ID is the one selected in the tree.
    ASSERT_TRUE(switcher->SwitchDialogPanelByID(kTabBWidget));
    InterfacePtr<ITreeViewController> selection(tree, IID_ITREEVIEWCONTROLLER);
    // Nodes are numbered from 0 in panel order, so node 1 is Tab B. The tree follows a switch that
    // did not start in it.
    EXPECT_EQ(selection->GetSelectedItems(), NodeIDList{IntNodeID::Make(1)});
    // Closes the dialog, which would otherwise stay open past the end of the test.
    dialog->CancelDialog();
}

}  // namespace
