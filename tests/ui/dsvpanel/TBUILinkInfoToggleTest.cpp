// The link-info area's button of panel 0x146cdd (a stand-in panel here: the panel is
// another part's): a click collapses the area and shortens the panel or its docked
// palette, the next gives the height back, and the icon tells which way the next goes.

#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "ui/ICollapsibleAreaData.h"
#include "ui/IControlView.h"
#include "ui/IPaletteContentUpdate.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/RsrcSpec.h"
#include "ui/ScriptedPanelUser.h"

namespace {

constexpr PluginID kLinkInfoPluginID{0x79f40};
constexpr RsrcID kLinkInfoPanelRsrc{741};
// Used by the one test that stacks a second panel under the first.
constexpr RsrcID kOtherPanelRsrc{742};
constexpr WidgetID kOtherPanelID{0x79f41};

// A panel of 200 x 300 whose area splits at 200 above a lower part 100 high.
const PlugInResources& LinkInfoResources()
{
    // Built once, at the first call; later calls get the same object.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kLinkInfoPluginID;
        r.fName = "link info test";
        ViewWidget panel{
            .fClass = kPalettePanelWidgetBoss, .fID = kTBUILinkInfoPanelWidgetID, .fFrame = {0, 0, 200, 300}};
        // The area fills the panel, so its split at 200 leaves 300 - 200 = 100 for the lower part.
        // That 100 is the height the tests expect to go and come back.
        ViewWidget area{.fClass = kCollapsiblePanelWidgetBoss,
                        .fID = kTBUILinkInfoAreaWidgetID,
                        .fFrame = {0, 0, 200, 300},
                        .fValue = 200};
        // The button sits above the split and stays in reach when the area is collapsed; the text
        // lies wholly below it, so its visibility tells the state of the lower part. The button's
        // value, 260, is the icon it starts with.
        area.fChildren = {{.fClass = kTBUILinkInfoButtonWidgetBoss,
                           .fID = kTBUILinkInfoButtonWidgetID,
                           .fFrame = {4, 4, 20, 20},
                           .fValue = 260},
                          {.fClass = kStaticTextWidgetBoss,
                           .fID = WidgetID(0x79f42),
                           .fFrame = {0, 200, 200, 300},
                           .fText = "Link",
                           .fTextTranslatable = false}};
        // The area is copied here, so its children have to be in place already.
        panel.fChildren = {area};
        // 100 high, the same as the lower part of the first panel; the test of a palette already
        // at its target height depends on the two being equal.
        ViewWidget other{.fClass = kPalettePanelWidgetBoss, .fID = kOtherPanelID, .fFrame = {0, 0, 200, 100}};
        r.fViews = {{kLinkInfoPanelRsrc, "", panel}, {kOtherPanelRsrc, "", other}};
        return r;
    }();
    return resources;
}

class TBUILinkInfoToggleTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static, as the host keeps using the plug-in through the pointer after this returns.
        static ResourcesOnlyPlugIn<&LinkInfoResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fPanels.reset(static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)));
        ASSERT_TRUE(fPanels);
        fPanel = Register(kLinkInfoPanelRsrc, "Link Info");
        ASSERT_TRUE(fPanel);
    }
    void TearDown() override
    {
        // Undoes the AutoAttach of Place while the panel still exists. The observer's scope ends
        // with this statement, before the panel manager is let go.
        if (InterfacePtr<IObserver> observer(Button(), IID_IOBSERVER); observer) observer->AutoDetach();
        fPanels.reset();
        UIHostTest::TearDown();
    }

    // Makes a panel from its resource and registers it under the given name. Failure is told by
    // null and left to the caller to assert, since ASSERT macros cannot be used in a function that
    // returns a value.
    IControlView* Register(RsrcID resource, const char* name)
    {
        InterfacePtr<IControlView> panel(
            fPanels->CreatePanelControlView(RsrcSpec("", kLinkInfoPluginID, kViewRsrcType, resource)));
        if (!panel) return nullptr;
        // Adding the resource number gives each panel an action of its own: 741 makes 0x7a235 and
        // 742 makes 0x7a236.
        const ActionID action(0x79f50 + static_cast<uint32>(resource.Get()));
        if (fPanels->RegisterPanel(8, panel.get(), kTrue, PMString(name, PMString::kDontTranslateDuringCall), action,
                                   600.0, PMString(), 0, kLinkInfoPluginID, 0) != kSuccess)
            return nullptr;
        return panel.get();  // the panel manager keeps it
    }
    // The panel in a palette of its own, floating or docked, shown, its button listening as
    // the panel that holds it has it.
    void Place(bool floating, IControlView* alsoBelow = nullptr)
    {
        // Each panel gets its own tab group in the one container, so a second panel lies below the
        // first instead of sharing its place as a tab.
        const PaletteRef container = fPanels->NewContainerPalette(floating ? kTrue : kFalse);
        ASSERT_EQ(fPanels->AddPanelToTabGroup(fPanel, fPanels->NewTabGroup(container)), kSuccess);
        if (alsoBelow) {
            ASSERT_EQ(fPanels->AddPanelToTabGroup(alsoBelow, fPanels->NewTabGroup(container)), kSuccess);
        }
        ASSERT_EQ(fPanels->ShowPanelByWidgetID(kTBUILinkInfoPanelWidgetID, kFalse), kSuccess);
        // Without this the button has no listener and a click changes nothing, so a test calls
        // Place before its first Click.
        InterfacePtr<IObserver> observer(Button(), IID_IOBSERVER);
        ASSERT_TRUE(observer);
        observer->AutoAttach();
    }

    IControlView* Widget(WidgetID id) const
    {
        // The search reaches nested widgets: the button is a child of the area, not of the panel
        // itself.
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id) : nullptr;
    }
    IControlView* Button() const { return Widget(kTBUILinkInfoButtonWidgetID); }
    InterfacePtr<ICollapsibleAreaData> Area() const
    {
        return InterfacePtr<ICollapsibleAreaData>(Widget(kTBUILinkInfoAreaWidgetID), IID_ICOLLAPSIBLEAREADATA);
    }
    void Click()
    {
        // The click goes through the scripted user, which is given the panel by its name; the text
        // must match the one SetUp registered. A refused step fails with the reason given.
        UserAct act;
        act.fPanel = PMString("Link Info", PMString::kDontTranslateDuringCall);
        DialogStep step;
        step.fKind = DialogStep::Kind::kClick;
        step.fWidget = kTBUILinkInfoButtonWidgetID;
        act.fSteps = {step};
        std::string refusal;
        ASSERT_TRUE(ScriptedPanelUser::Run(act, refusal)) << refusal;
    }
    double PanelHeight() const { return ToDouble(fPanel->GetFrame().Height()); }
    double PaletteHeight() const
    {
        // The height of the whole container, which exceeds PanelHeight() once another panel lies
        // in it.
        return ToDouble(fPanels->GetPaletteBounds(fPanels->GetContainerOfPanel(kTBUILinkInfoPanelWidgetID)).Height());
    }
    int32 Icon() const { return static_cast<int32>(Button()->GetRsrcID().Get()); }
    static void SetLanguage(int16 code)
    {
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        environment->SetUserInterfaceLanguage(code);
    }

    InterfacePtr<IPanelMgr> fPanels;
    IControlView* fPanel = nullptr;
};

TEST_F(TBUILinkInfoToggleTest, AFloatingPanelShortensByTheLowerPartAndGetsItBack)
{
    ASSERT_NO_FATAL_FAILURE(Place(true));
    EXPECT_EQ(Icon(), 260) << "expanded at first";
    Click();
    EXPECT_TRUE(Area()->IsCollapsed());
    // 300 less the lower part's 100.
    EXPECT_EQ(PanelHeight(), 200);
    EXPECT_EQ(InterfacePtr<IIntData>(Button(), IID_IINTDATA)->Get(), 100) << "the height taken away is kept";
    EXPECT_FALSE(Widget(WidgetID(0x79f42))->IsVisible()) << "the lower part hidden";
    EXPECT_EQ(Icon(), 259);
    Click();
    EXPECT_FALSE(Area()->IsCollapsed());
    EXPECT_EQ(PanelHeight(), 300);
    // The split is where it was, so the lower part has its full 100 again.
    EXPECT_EQ(Area()->GetSplitPosition(), 200);
    EXPECT_TRUE(Widget(WidgetID(0x79f42))->IsVisible());
    EXPECT_EQ(Icon(), 260);
}

TEST_F(TBUILinkInfoToggleTest, ExpandingFirstGivesTheLowerPartItsSmallestHeight)
{
    // Collapsed directly rather than by a click, so no height taken away has been stored in the
    // button. Expanding then has only the smallest height, 40, to go by.
    Area()->SetMinimumCollapsibleHeight(40);
    Area()->SetCollapsed(kTrue);
    ASSERT_NO_FATAL_FAILURE(Place(true));
    EXPECT_EQ(Icon(), 259);
    // Measured rather than written as a number, because collapsing the area directly does not go
    // through the button that shortens the panel.
    const double before = PanelHeight();
    Click();
    EXPECT_FALSE(Area()->IsCollapsed());
    EXPECT_EQ(PanelHeight(), before + 40);
}

TEST_F(TBUILinkInfoToggleTest, TheCollapsedIconFollowsTheInterfaceLanguage)
{
    struct Case {
        int16 fLanguage;
        int32 fIcon;
    };
    ASSERT_NO_FATAL_FAILURE(Place(true));
    // Languages 31 and 32 have the collapsed icon 308, the others tried here have 259. Each round
    // clicks twice and so ends expanded, ready for the next.
    for (const Case& c : {Case{31, 308}, Case{32, 308}, Case{39, 259}, Case{40, 259}, Case{1, 259}}) {
        // Set before the click, because the icon is looked at right after collapsing.
        SetLanguage(c.fLanguage);
        Click();
        ASSERT_TRUE(Area()->IsCollapsed());
        EXPECT_EQ(Icon(), c.fIcon) << c.fLanguage;
        Click();
        EXPECT_EQ(Icon(), 260) << c.fLanguage << ": expanded has one icon";
    }
}

TEST_F(TBUILinkInfoToggleTest, ADockedPaletteIsResizedToFollowTheArea)
{
    ASSERT_NO_FATAL_FAILURE(Place(false));
    InterfacePtr<IWidgetParent> parent(fPanel, IID_IWIDGETPARENT);
    // The holder is looked for upwards from the panel, among the parents that contain it.
    InterfacePtr<IPaletteContentUpdate> holder(
        static_cast<IPaletteContentUpdate*>(parent->QueryParentFor(IID_IPALETTECONTENTUPDATE)));
    ASSERT_TRUE(holder);
    // The panel is alone in the palette, so both heights are the same and have to change together.
    EXPECT_EQ(PaletteHeight(), 300);
    Click();
    EXPECT_EQ(holder->GetUpdateCount(), 1) << "asked before the palette is resized";
    EXPECT_EQ(PaletteHeight(), 200);
    EXPECT_EQ(PanelHeight(), 200);
    Click();
    EXPECT_EQ(PaletteHeight(), 300);
    EXPECT_EQ(PanelHeight(), 300);
    EXPECT_EQ(Area()->GetSplitPosition(), 200);
}

TEST_F(TBUILinkInfoToggleTest, ADockedPaletteAtTheTargetHeightAlreadyIsLeftAsItIs)
{
    // Below the panel, another 100 high: collapsed, the palette is as high as expanding asks.
    IControlView* other = Register(kOtherPanelRsrc, "Other");
    ASSERT_TRUE(other);
    // Collapsed without a click, so the panel keeps its height and the button has stored nothing
    // yet.
    Area()->SetCollapsed(kTrue);
    ASSERT_NO_FATAL_FAILURE(Place(false, other));
    // Put in by hand as the height to give back. Expanding then asks for the panel's height plus
    // 100, which the palette already has thanks to the other panel, so there is nothing to resize.
    InterfacePtr<IIntData>(Button(), IID_IINTDATA)->Set(100);
    const double panel = PanelHeight();
    ASSERT_EQ(PaletteHeight(), panel + 100);
    const int32 split = Area()->GetSplitPosition();
    Click();
    EXPECT_FALSE(Area()->IsCollapsed());
    EXPECT_EQ(PanelHeight(), panel);
    EXPECT_EQ(PaletteHeight(), panel + 100);
    // The split stays too; only the collapsed state and the icon change.
    EXPECT_EQ(Area()->GetSplitPosition(), split);
    EXPECT_EQ(Icon(), 260);
}

TEST_F(TBUILinkInfoToggleTest, WithoutItsAreaTheButtonDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Place(true));
    const int32 icon = Icon();
    // The area gone from the panel: nothing to collapse.
    IControlView* area = Widget(kTBUILinkInfoAreaWidgetID);
    // The area is still there with the button inside it, but a lookup by its usual id no longer
    // finds it. The button itself can still be clicked.
    area->SetWidgetID(WidgetID(0x79f43));
    Click();
    EXPECT_EQ(PanelHeight(), 300);
    EXPECT_EQ(Icon(), icon);
}

}  // namespace
