// Panels: made in the session's user-interface database, registered, placed in palettes,
// shown, resized and removed.

#include "UITestFixture.h"

#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "testing/HeadlessHost.h"
#include "ui/IApplicationPanelCall.h"
#include "ui/IPaletteContentUpdate.h"
#include "ui/IPanelMgr.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"
#include "ui/PaletteRefUtils.h"
#include "ui/ScriptedPanelUser.h"
#include "ui/UIDumper.h"
#include "ui/WidgetBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the panel manager inside a running headless session and reads the result back through the
// manager, the palette utilities and the text dumps. The PanelTest cases share the manager queried
// in SetUp and get panels from MakePanel, which builds them from one resource and registers them
// under an ID that doubles as the action's. A panel has to be registered before it can be found,
// placed or shown by ID. PalettePlacesTest puts the fixture's host aside and starts a new one per
// session on the same sandbox, so that state written by one run is read by the next.
constexpr WidgetID kFirstPanel{0xF6900};
constexpr WidgetID kSecondPanel{0xF6901};

class PanelTest : public UITest {
protected:
    void SetUp() override
    {
        // The base fixture starts the host, so it has to run before the application is queried for
        // the manager.
        UITest::SetUp();
        fPanels = QueryApplication<IPanelMgr>();
        ASSERT_TRUE(fPanels);
    }

    // A panel of the test resource registered under `id` (its action the same number).
    IControlView* MakePanel(WidgetID id, const char* name)
    {
        InterfacePtr<IControlView> panel(
            fPanels->CreatePanelControlView(RsrcSpec("", kUITestPluginID, kViewRsrcType, kTestPanelRsrc)));
        if (!panel) return nullptr;
        // Set before registration: the panels come from one resource, so this ID is what tells
        // them apart to the manager.
        panel->SetWidgetID(id);
        if (fPanels->RegisterPanel(8, panel, kTrue, PMString(name, PMString::kDontTranslateDuringCall),
                                   ActionID(id.Get()), 600.0, PMString(), 0x43504E53, kUITestPluginID,
                                   20160) != kSuccess)
            return nullptr;
        // Answers the manager's own pointer, because the local reference ends with this method.
        // The caller does not own it and must not use it after RemovePanel.
        return fPanels->GetPanelFromWidgetID(id);
    }

    InterfacePtr<IPanelMgr> fPanels;
};

// Follows one panel through its whole life while a second one stays registered but unplaced, to
// show that removal touches only the panel it names.
TEST_F(PanelTest, PanelsOfOneResourceAreFoundByIDAndByRegistrationAfterARemoval)
{
    IControlView* first = MakePanel(kFirstPanel, "Products");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(MakePanel(kSecondPanel, "Prices"), nullptr);
    // The panel lives in the user-interface database, which is why it has a UID for RemovePanel to
    // take.
    EXPECT_EQ(::GetDataBase(first), fPanels->GetUserInterfaceDataBase());
    const PaletteRef palette = PaletteRefUtils::NewFloatingTabGroupContainerPalette();
    // A panel goes into a tab group, not straight into the container, so the group is made inside
    // the palette first.
    ASSERT_EQ(fPanels->AddPanelToTabGroup(first, PaletteRefUtils::NewTabGroupPalette(palette)), kSuccess);
    ASSERT_EQ(fPanels->ShowPanelByWidgetID(kFirstPanel, kFalse), kSuccess);
    EXPECT_TRUE(fPanels->IsPanelWithWidgetIDShown(kFirstPanel));
    EXPECT_FALSE(fPanels->IsPanelWithWidgetIDShown(kSecondPanel));

    // Read while the panel still exists: the validity check and the second removal below both need
    // the UID after the object is gone.
    const UID firstUID = ::GetUID(first);
    ASSERT_EQ(fPanels->RemovePanel(firstUID), kSuccess);
    EXPECT_FALSE(fPanels->DoesPanelExist(kFirstPanel));
    EXPECT_EQ(fPanels->GetPanelFromWidgetID(kFirstPanel), nullptr);
    EXPECT_FALSE(fPanels->GetUserInterfaceDataBase()->IsValidUID(firstUID));
    EXPECT_NE(fPanels->GetPanelFromWidgetID(kSecondPanel), nullptr);
    // Registrations close up after a removal: "Prices" moves from index 1 to index 0, and index 1
    // is then past the end and answers false.
    ASSERT_EQ(fPanels->GetPanelCount(), 1);
    IPanelMgr::PanelRegistration registration;
    ASSERT_TRUE(fPanels->GetNthPanelRegistration(0, registration));
    EXPECT_EQ(registration.fWidget, kSecondPanel);
    EXPECT_EQ(registration.fName, PMString("Prices"));
    EXPECT_FALSE(fPanels->GetNthPanelRegistration(1, registration));
    // The emptied palette closed; its panel's action went with it.
    EXPECT_EQ(UIDumper::DumpWindows(), "");
    auto actions = QueryApplication<IActionManager>();
    EXPECT_FALSE(actions->IsValidAction(ActionID(kFirstPanel.Get())));
    // Removing the same UID twice is an ordinary failure, not an assertion or a second removal.
    EXPECT_EQ(fPanels->RemovePanel(firstUID), kFailure);
}

TEST_F(PanelTest, APanelIDInUseIsRefused)
{
    ASSERT_NE(MakePanel(kFirstPanel, "Products"), nullptr);
    InterfacePtr<IControlView> again(
        fPanels->CreatePanelControlView(RsrcSpec("", kUITestPluginID, kViewRsrcType, kTestPanelRsrc)));
    // The view takes the ID of the registered panel, while the action ID passed below is a new
    // one, so the clash is in the panel ID alone.
    again->SetWidgetID(kFirstPanel);
    EXPECT_EQ(fPanels->RegisterPanel(8, again, kTrue, PMString("Other"), ActionID(0xF6950), 600.0, PMString(), 0,
                                     kUITestPluginID, 0),
              kFailure);
    // The message gives the ID in lower-case hex and the name of the panel that holds it. Only
    // this part is looked for, so text around it may vary.
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().find("Panel ID 0xf6900 is in use by \"Products\""),
              std::string::npos);
    // A refused registration leaves the first one as it was: still one panel, still under its old
    // name.
    EXPECT_EQ(fPanels->GetPanelCount(), 1);
    EXPECT_EQ(fPanels->GetPanelName(kFirstPanel), PMString("Products"));
}

TEST_F(PanelTest, AResizeOfThePaletteGoesThroughThePanelsConstraints)
{
    IControlView* panel = MakePanel(kFirstPanel, "Products");
    ASSERT_NE(panel, nullptr);
    // No palette is made here. Showing a panel that has no place gives it a floating palette,
    // which GetContainerOfPanel then answers.
    ASSERT_EQ(fPanels->ShowPanelByWidgetID(kFirstPanel), kSuccess);
    const PaletteRef palette = fPanels->GetContainerOfPanel(kFirstPanel);
    // Asks for a size outside the limits in both directions: the width 100 is raised to 207 and
    // the height 3000 is cut to 2500.
    PaletteRefUtils::ResizePalette(palette, PMPoint(100, 3000));
    EXPECT_EQ(panel->GetFrame(), PMRect(0, 0, 207, 2500));
    PaletteRefUtils::CenterPaletteOnScreen(palette);
    // The origin follows from the constrained size: 856 + 207/2 is 959.5 and -710 + 2500/2 is 540,
    // the point centred on. A top above the screen is kept, not moved down to 0.
    EXPECT_NE(UIDumper::DumpWindows().find("window \"Products\" palette floating at (856,-710) size 207x2500\n"
                                           "  palette-panel 0xf6900 (0,0,207,2500) \"Panel\"\n"),
              std::string::npos)
        << UIDumper::DumpWindows();
}

TEST_F(PanelTest, APalettesBoundsHoldItsPanelsAndItsWindowTakesTheUpdateCallUnchanged)
{
    IControlView* first = MakePanel(kFirstPanel, "Products");
    IControlView* second = MakePanel(kSecondPanel, "Prices");
    ASSERT_TRUE(first && second);
    // The kFalse asks for a container that does not float; the dump test below prints a panel in
    // such a palette as docked.
    const PaletteRef docked = fPanels->NewContainerPalette(kFalse);
    ASSERT_EQ(fPanels->AddPanelToTabGroup(first, fPanels->NewTabGroup(docked)), kSuccess);
    ASSERT_EQ(fPanels->AddPanelToTabGroup(second, fPanels->NewTabGroup(docked)), kSuccess);
    const PMRect one = first->GetFrame();
    // Both panels come from the same resource and so have the same frame; two groups in one
    // container give one width and twice the height.
    EXPECT_EQ(PaletteRefUtils::GetPaletteBounds(docked), PMRect(0, 0, one.Width(), one.Height() * 2))
        << "the tab groups one below the other";
    // A reference to no palette answers an empty rectangle.
    EXPECT_EQ(PaletteRefUtils::GetPaletteBounds(PaletteRef(999)), PMRect());

    InterfacePtr<IWidgetParent> parent(first, IID_IWIDGETPARENT);
    // The update interface is not on the panel but on something above it, so it is found by going
    // up the parents. The cast is needed because the query answers an untyped interface pointer,
    // whose reference the InterfacePtr takes over.
    InterfacePtr<IPaletteContentUpdate> update(
        static_cast<IPaletteContentUpdate*>(parent->QueryParentFor(IID_IPALETTECONTENTUPDATE)));
    ASSERT_TRUE(update);
    // The dump is taken on both sides of the call: the count shows that the call arrived, the
    // equal dumps that it altered nothing they print.
    const std::string before = UIDumper::Dump();
    update->Update();
    EXPECT_EQ(update->GetUpdateCount(), 1);
    EXPECT_EQ(UIDumper::Dump(), before);
}

// Notes the messages of a tri-state.
class TriStateLog : public CObserver {
public:
    TriStateLog() : CObserver(nullptr) {}
    // Counting does nothing because the log lives on the test's stack; a Release must never delete
    // it. In return the test has to detach it before it goes out of scope.
    void AddRef() const override {}
    void Release() const override {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void Update(MessageID message, ISubject*, PMIID protocol, void*) override
    {
        // Keeps the message numbers of this one protocol in the order they arrive, so other
        // changes to the button do not show up in the comparison.
        if (protocol == IID_ITRISTATECONTROLDATA) fHeard.push_back(message.Get());
    }
    std::vector<uint32> fHeard;
};

TEST_F(PanelTest, AnIconButtonShowsItsDeclaredIconAndTellsEveryPressWithoutStayingPressed)
{
    IControlView* panel = MakePanel(kFirstPanel, "Products");
    ASSERT_NE(panel, nullptr);
    const WidgetID id(0x75490);
    // The button is built apart from the panel's resource, with fValue 259 as its icon's resource
    // ID.
    InterfacePtr<IControlView> button(WidgetBuilder::BuildTree(
        {.fClass = kIconButtonWidgetBoss, .fID = id, .fFrame = {150, 4, 166, 20}, .fValue = 259}, kUITestPluginID,
        kTestPanelRsrc));
    ASSERT_TRUE(button);
    // The button has to be in the panel before the act runs, because a scripted step looks for its
    // widget there.
    InterfacePtr<IPanelControlData>(panel, IID_IPANELCONTROLDATA)->AddWidget(button, -1, kFalse);
    EXPECT_EQ(button->GetRsrcID(), RsrcID(259));
    EXPECT_EQ(UIDumper::DumpWidget(button), "icon-button 0x75490 (150,4,166,20) \"\" icon 259\n");

    TriStateLog log;
    InterfacePtr<ISubject> subject(button, IID_ISUBJECT);
    subject->AttachObserver(&log, IID_ITRISTATECONTROLDATA);
    UserAct act;
    // An act names its panel by the registered name, not by the widget ID.
    act.fPanel = PMString("Products", PMString::kDontTranslateDuringCall);
    DialogStep click;
    click.fKind = DialogStep::Kind::kClick;
    click.fWidget = id;
    // Two clicks rather than one: a button that stayed pressed would be released by the second. An
    // even count would leave such a button unselected too, so the two equal messages below are the
    // stronger sign.
    act.fSteps = {click, click};
    std::string refusal;
    EXPECT_TRUE(ScriptedPanelUser::Run(act, refusal)) << refusal;
    EXPECT_EQ(log.fHeard, (std::vector<uint32>{0x768, 0x768}));
    EXPECT_FALSE(InterfacePtr<ITriStateControlData>(button, IID_ITRISTATECONTROLDATA)->IsSelected());
    // The subject was handed the address of a stack object, so the log is detached before the test
    // returns.
    subject->DetachObserver(&log, IID_ITRISTATECONTROLDATA);
}

TEST_F(PanelTest, ThePanelActionShowsThePanelWithTheKeys)
{
    ASSERT_NE(MakePanel(kFirstPanel, "Products"), nullptr);
    auto actions = QueryApplication<IActionManager>();
    EXPECT_EQ(actions->GetActionName(ActionID(kFirstPanel.Get())), PMString("Products"));
    // Registration alone created this action, under the panel's own ID; performing it is the way a
    // menu choice would show the panel.
    actions->PerformAction(nullptr, ActionID(kFirstPanel.Get()), PMPoint(), nullptr);
    EXPECT_TRUE(fPanels->IsPanelWithWidgetIDShown(kFirstPanel));
    // Shown by its action the panel also takes the keys: its edit box has the focus, with an empty
    // selection at 0.
    EXPECT_NE(UIDumper::DumpWindows().find("edit-box 0x75401 (10,10,200,30) \"\" selection 0-0 focus"),
              std::string::npos)
        << UIDumper::DumpWindows();
    EXPECT_EQ(UIDumper::DumpPanels(),
              "panel 0xf6900 \"Products\" action 0xf6900 uid 1 floating shown palette 1 group 2 in no menu\n");
}

TEST_F(PanelTest, TheDumpShowsEachPanelFloatingOrDockedWithTheMenusItSitsInAndThePalettesAndMenus)
{
    ASSERT_NE(MakePanel(kFirstPanel, "Products"), nullptr);
    ASSERT_NE(MakePanel(kSecondPanel, "Prices"), nullptr);
    const PaletteRef floating = PaletteRefUtils::NewFloatingTabGroupContainerPalette();
    ASSERT_EQ(fPanels->AddPanelToTabGroup(fPanels->GetPanelFromWidgetID(kFirstPanel),
                                          PaletteRefUtils::NewTabGroupPalette(floating)),
              kSuccess);
    ASSERT_EQ(fPanels->ShowPanelByWidgetID(kFirstPanel, kFalse), kSuccess);
    const PaletteRef docked = fPanels->NewContainerPalette(kFalse);
    ASSERT_EQ(fPanels->AddPanelToTabGroup(fPanels->GetPanelFromWidgetID(kSecondPanel), fPanels->NewTabGroup(docked)),
              kSuccess);
    // The menu items go in after both panels are registered, since registration is what creates
    // the actions they refer to.
    auto menus = QueryApplication<IMenuManager>();
    ASSERT_TRUE(menus);
    menus->AddMenuItem(ActionID(kFirstPanel.Get()), PMString("Main:&Window:Panels"), 600.0);
    // Action 0 stands for the submenu itself: the full dump prints it as "600 .Shop", with the
    // Prices item indented below it.
    menus->AddMenuItem(ActionID(0), PMString("Main:&Window:Panels:.Shop"), 600.0);
    menus->AddMenuItem(ActionID(kSecondPanel.Get()), PMString("Main:&Window:Panels:.Shop"), 600.0);
    // The same action sits in a second menu, so the panel's line must list both places. The "&" of
    // a path is left out of the dump.
    menus->AddMenuItem(ActionID(kSecondPanel.Get()), PMString("Context"), 20.0);
    const std::string panels = UIDumper::DumpPanels();
    EXPECT_EQ(panels,
              "panel 0xf6900 \"Products\" action 0xf6900 uid 1 floating shown palette 1 group 2 in "
              "\"Main:Window:Panels\" at 600\n"
              "panel 0xf6901 \"Prices\" action 0xf6901 uid 2 docked not shown palette 3 group 4 in "
              "\"Main:Window:Panels:.Shop\" at 600 in \"Context\" at 20\n");
    const std::string all = UIDumper::Dump();
    // Searching backwards from position 0 tests for a prefix. The palette's position is left open
    // here, as this test does not set it.
    EXPECT_EQ(all.rfind("windows:\nwindow \"Products\" palette floating at", 0), 0u) << all;
    EXPECT_NE(all.find("\npanels:\n" + panels + "menus:\nMain\n"), std::string::npos) << all;
    EXPECT_NE(all.find("      600 .Shop\n        600 Prices action 0xf6901\n"), std::string::npos) << all;

    // A panel taken out of its palette is docked by the host, in no palette; its menu item goes
    // with its action only when the panel goes.
    ASSERT_EQ(fPanels->RemovePanel(::GetUID(fPanels->GetPanelFromWidgetID(kSecondPanel))), kSuccess);
    menus->RemoveMenuItem(ActionID(kFirstPanel.Get()));
    // Products keeps uid 1, palette 1 and group 2 though another panel has gone. Without its menu
    // item it still has its action, so the line reads "in no menu".
    EXPECT_EQ(UIDumper::DumpPanels(),
              "panel 0xf6900 \"Products\" action 0xf6900 uid 1 floating shown palette 1 group 2 in no menu\n");
}

TEST_F(PanelTest, TheApplicationsPanelCallIsRecordedAndChangesNothing)
{
    ASSERT_NE(MakePanel(kFirstPanel, "Products"), nullptr);
    ASSERT_EQ(fPanels->ShowPanelByWidgetID(kFirstPanel, kFalse), kSuccess);
    const std::string before = UIDumper::Dump();
    auto call = QueryApplication<IApplicationPanelCall>();
    ASSERT_TRUE(call);
    // The call answers 0, and its argument turns up in the record as "call 1".
    EXPECT_EQ(call->Call(1), 0);
    EXPECT_EQ(call->GetRecord(), (std::vector<std::string>{"call 1"}));
    EXPECT_EQ(UIDumper::Dump(), before);
}

TEST_F(PanelTest, TheRegistrationHooksRunOnce)
{
    fPanels->RunPanelRegisters();
    // A second run has to be a no-op: the hook would otherwise register the same panel ID again,
    // which the manager refuses.
    fPanels->RunPanelRegisters();
    EXPECT_EQ(std::count(UITestLog().begin(), UITestLog().end(), "panel register"), 1);
    EXPECT_EQ(std::count(UITestLog().begin(), UITestLog().end(), "panel post-create"), 1);
    EXPECT_TRUE(fPanels->DoesPanelExist(kRegisteredPanelWidget));
}

// Each session a run of the host from start to quit, on one sandbox: what the workspace
// keeps is what the next run finds.
class PalettePlacesTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // RunSession starts hosts of its own on this sandbox, so the fixture's host must be down
        // before the first session.
        StopHost();
    }
    void TearDown() override
    {
        // Brings a host back up first, so that the base TearDown finds one running as after any
        // other test.
        StartHost({UITestPlugIn()}, false);
        UITest::TearDown();
    }

    // Runs one session: shows the registration hook's panel, lets `during` act on it, quits.
    // Answers the windows as they were just before quitting.
    std::string RunSession(const std::function<void(IPanelMgr*)>& during)
    {
        // Every session is given the same sandbox root; that is the only link between one run and
        // the next.
        HeadlessHost host({.fSandboxRoot = fSandbox, .fStaticPlugIns = {UITestPlugIn()}});
        // A failure is answered as text in place of the window line, so the caller's comparison
        // fails and prints the reason.
        if (host.Start() != kSuccess) return "host did not start";
        auto panels = QueryApplication<IPanelMgr>();
        if (!panels || panels->ShowPanelByWidgetID(kRegisteredPanelWidget, kFalse) != kSuccess) return "no panel";
        during(panels);
        // The dump has to come before Quit, which ends the session that holds the windows.
        std::string windows = UIDumper::DumpWindows();
        host.Quit();
        // Keeps the first line, the window's own, without the panel lines under it. With no
        // newline the whole text is answered.
        return windows.substr(0, windows.find('\n'));
    }
};

TEST_F(PalettePlacesTest, APaletteReopensWhereItWasInTheLastSession)
{
    std::string before;
    EXPECT_EQ(RunSession([&before](IPanelMgr* panels) {
                  // No place kept yet: the palette cascades from the screen's top left.
                  before = UIDumper::DumpWindows();
                  PaletteRefUtils::ResizePalette(panels->GetContainerOfPanel(kRegisteredPanelWidget),
                                                 PMPoint(260, 320));
                  // The user drags the palette away.
                  QueryApplication<IWindowList>()->GetNthWindow(0)->SetOrigin(PMPoint(300, 200));
              }),
              "window \"Registered\" palette floating at (300,200) size 260x320");
    // Filled in by the callback before it resized or moved anything, so this check can only follow
    // the first session. It shows that 260x320 at (300,200) is not where the palette starts.
    EXPECT_EQ(before.substr(0, before.find('\n')), "window \"Registered\" palette floating at (40,80) size 220x200");
    // The next session shows it at that place and size, before anything moves it.
    EXPECT_EQ(RunSession([](IPanelMgr*) {}), "window \"Registered\" palette floating at (300,200) size 260x320");
}

}  // namespace
