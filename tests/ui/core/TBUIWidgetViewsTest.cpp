// The plug-in's own small widget views in a test dialog: labels fitted to their text by
// their alignment, and an icon widget that loads its icon once per resource and draws it
// dimmed while disabled.

#include "TBUIID.h"
#include "TBUIIconWidgetView.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"

namespace {

// Opens a dialog with four labels and one icon widget and checks the labels' frames, the number of
// icon loads and the drawn output. DialogResources describes the dialog, the fixture opens it anew
// for each test, and Widget fetches a view from its panel. The label frames are read without a
// redraw, so the fitting has to be done by the time the dialog is open. What was drawn is judged
// from the text of the window dump, which is why the tests force a redraw before they take one.
constexpr PluginID kViewsPluginID{0x79e00};
constexpr RsrcID kViewsDialogRsrc{705};
constexpr WidgetID kLeft{0x79e01};
constexpr WidgetID kCentre{0x79e02};
constexpr WidgetID kRight{0x79e03};
constexpr WidgetID kEmpty{0x79e04};
constexpr WidgetID kIcon{0x79e05};

const PlugInResources& DialogResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kViewsPluginID;
        r.fName = "widget views test";
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79e00), .fFrame = {0, 0, 400, 200}, .fText = "Views"};
        // The labels all start with the same frame from 100 to 200, so their final frames differ
        // only through text and alignment. In the expected values alignment 5 keeps the left edge,
        // 6 the middle and 7 the right edge.
        auto label = [](WidgetID id, double top, const char* text, int32 alignment) {
            return ViewWidget{.fClass = kTBUIFittedStaticTextWidgetBoss, .fID = id, .fFrame = {100, top, 200, top + 20},
                              .fText = text, .fTextTranslatable = false, .fAlignment = alignment};
        };
        dialog.fChildren = {label(kLeft, 0, "A label wider than its frame", 5),
                            label(kCentre, 30, "A label wider than its frame", 6),
                            label(kRight, 60, "A label wider than its frame", 7),
                            label(kEmpty, 90, "", 6),
                            {.fClass = kTBUIIconWidgetBoss, .fID = kIcon, .fFrame = {300, 0, 316, 16}}};
        r.fViews = {{kViewsDialogRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

class TBUIWidgetViewsTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&DialogResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fDialog = OpenModelessDialog(kViewsPluginID, kViewsDialogRsrc);
        ASSERT_TRUE(fDialog);
    }
    void TearDown() override
    {
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }
    // The result of the lookup is handed on unchecked; callers use it at once, so pass only IDs
    // that DialogResources gives out.
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return panel->FindWidget(id);
    }

    IDialog* fDialog = nullptr;
};

TEST_F(TBUIWidgetViewsTest, LabelsAreFittedToTheirTextByTheirAlignment)
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    // The text is measured on the spot instead of being written down as a number, since its width
    // depends on the font found on the machine.
    const double w =
        StringUtils::PMMeasureString(nullptr, PMString("A label wider than its frame"), fonts->GetFontInfo(257))
            .X()
            .GetValue();
    struct Case {
        WidgetID fID;
        double fLeft, fRight;
    };
    // A fitted frame is the text width plus 10. The left label runs from 100 to 110 + w, the
    // centred one lies evenly about 150, and the right one ends at 200. The empty label has a
    // width of 0 and still gets 10 points, from 145 to 155.
    const Case cases[] = {
        {kLeft, 100, 100 + w + 10},
        {kCentre, 150 - (w + 10) / 2, 150 + (w + 10) / 2},
        {kRight, 200 - w - 10, 200},
        {kEmpty, 145, 155},
    };
    for (const Case& c : cases) {
        const PMRect frame = Widget(c.fID)->GetFrame();
        EXPECT_NEAR(frame.Left().GetValue(), c.fLeft, 1e-6) << c.fID.Get();
        EXPECT_NEAR(frame.Right().GetValue(), c.fRight, 1e-6) << c.fID.Get();
    }
    // A text set later keeps the frame made for the first.
    InterfacePtr<ITextControlData>(Widget(kLeft), IID_ITEXTCONTROLDATA)->SetString(PMString("Short"));
    EXPECT_NEAR(Widget(kLeft)->GetFrame().Right().GetValue(), 100 + w + 10, 1e-6);
    Widget(kLeft)->ForceRedraw(nullptr, kTrue);
    EXPECT_NE(UIDumper::DumpWindows().find("text 105 "), std::string::npos) << "drawn 5 points in from its left at 100";
}

TEST_F(TBUIWidgetViewsTest, AnIconWidgetLoadsItsIconOncePerResourceAndDimsItWhenDisabled)
{
    IControlView* icon = Widget(kIcon);
    // CountLoads belongs to the concrete view class and not to IControlView, hence the cast; it
    // also proves that the boss really made this class.
    auto* view = dynamic_cast<TBUIIconWidgetView*>(icon);
    ASSERT_TRUE(view);
    // The dialog's description gives the icon widget no resource, so plug-in and resource ID are
    // set here before the first redraw.
    icon->SetRsrcPluginID(kTBUIPluginID);
    icon->SetRsrcID(RsrcID(20151));
    icon->ForceRedraw(nullptr, kTrue);
    // The second redraw must use the icon loaded for the first, so the count stays at 1.
    icon->ForceRedraw(nullptr, kTrue);
    EXPECT_EQ(view->CountLoads(), 1);
    const std::string enabled = UIDumper::DumpWindows();
    EXPECT_NE(enabled.find("icon 0x8cc00 20151"), std::string::npos) << enabled;
    icon->Disable();
    icon->ForceRedraw(nullptr, kTrue);
    // The icon is the only thing changed since the first dump, so a differing dump means it was
    // drawn differently. The load count shows that dimming does not load the icon again.
    EXPECT_NE(UIDumper::DumpWindows(), enabled) << "drawn dimmed";
    EXPECT_EQ(view->CountLoads(), 1);
    // A new resource ID makes the next redraw load once more, taking the count from 1 to 2.
    icon->SetRsrcID(RsrcID(20154));
    icon->ForceRedraw(nullptr, kTrue);
    EXPECT_EQ(view->CountLoads(), 2);
    icon->SetRsrcID(RsrcID(0));
    icon->ForceRedraw(nullptr, kTrue);
    EXPECT_EQ(view->CountLoads(), 2) << "resource 0 loads nothing";
}

}  // namespace
