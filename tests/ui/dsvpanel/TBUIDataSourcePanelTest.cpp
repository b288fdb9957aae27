// The data source panel made for a view of a File data source: its table shows the view's
// records through the default renderer, a locked view's padlock, and the load-failed state
// when its data source is not open.

#include "FileSource.h"
#include "OpenPanel.h"
#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBUIInterfaceColors.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "drawing/IDisplayList.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/UIDumper.h"

#include <sstream>

namespace {

// Views get the lock flag the panel reads; the model does not keep one on its views yet.
const PlugInResources& LockFlagResources()
{
    // Built on the first call and kept for the process, so that the reference handed out stays
    // valid from test to test.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79b00);
        r.fName = "view lock flag";
        // Adds a bool interface to the views' boss; the padlock test can query IID_IBOOLDATA from
        // fView because of this entry.
        r.fAddIns = {{kTBDSVBoss, {{IID_IBOOLDATA, kBoolDataImpl}}}};
        return r;
    }();
    return resources;
}

// Each test starts with a panel open on a view of three records and reads the table's paint as
// text, so the checks are on what was drawn, not on the table's model.
class TBUIDataSourcePanelTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static, because the list carries its address out of this function.
        static ResourcesOnlyPlugIn<&LockFlagResources> plugIn;
        return {&plugIn};
    }

    void SetUp() override
    {
        // A fatal failure in the base's SetUp returns from that function alone; the macro ends
        // this one as well, so that nothing below runs without a host.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Items", "Code,Name,Price\n1,Chair,12\n2,Table,80\n3,Lamp,24\n");
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed early, when there may be no panel yet. The
        // panel is closed before the base takes the host down.
        if (fPanel) fPanel.Close();
        fPanel.reset();
        UIHostTest::TearDown();
    }

    std::string Paint() const
    {
        // Painted anew first, so that a change made just before the call is in the dump.
        fTable->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        // Drops what the dump holds ahead of the first recorded draw. With no draw at all, find
        // gives npos and substr throws, which fails the test.
        return dump.substr(dump.find("last draw"));
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
};

TEST_F(TBUIDataSourcePanelTest, TheTableShowsTheViewsRecordsUnderTheirColumns)
{
    const std::string dump = Paint();
    // The quotes belong to the search text: "80" has to be a drawn string of its own, not part of
    // a longer number or a coordinate.
    for (const char* text : {"\"Code\"", "\"Name\"", "\"Chair\"", "\"Table\"", "\"Lamp\"", "\"80\""})
        EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
    // Offsets in the dump stand for the order of painting, so the first record has to be drawn
    // before the third.
    EXPECT_LT(dump.find("\"Chair\""), dump.find("\"Lamp\"")) << "rows from the top down";
    EXPECT_EQ(dump.find("not available"), std::string::npos);
    EXPECT_EQ(dump.find("could not be loaded"), std::string::npos);
}

TEST_F(TBUIDataSourcePanelTest, ALockedViewShowsThePadlockBox)
{
    // Read before the flag is set: an unlocked view paints nothing at this opacity.
    EXPECT_EQ(Paint().find("setopacity 0.8"), std::string::npos);
    InterfacePtr<IBoolData> lock(fView, IID_IBOOLDATA);
    ASSERT_TRUE(lock);
    lock->Set(kTrue);
    const std::string dump = Paint();
    const PMRect box = fTable->GetBBox();
    // The box is 20 wide and 19 high, flush with the table's top right corner. With a right edge
    // of 400 and a top of 30 the line sought is "fillrect 380 30 20 19".
    const std::string lockBox = "fillrect " + std::to_string(static_cast<int>(box.Right().GetValue()) - 20) + " " +
                                std::to_string(static_cast<int>(box.Top().GetValue())) + " 20 19";
    EXPECT_NE(dump.find(lockBox), std::string::npos) << dump;
}

TEST_F(TBUIDataSourcePanelTest, WithoutItsDataSourceThePanelShowsTheLoadFailedState)
{
    // The view names a data source that is not open.
    InterfacePtr<ITBDSVData>(fView, IID_ITBDSVDATA)->SetProjectName(PMString("Gone"));
    // The panel was opened while the name still led to an open source, so the change has to show
    // at the next paint without reopening.
    const std::string dump = Paint();
    EXPECT_NE(dump.find("The data source could not be loaded."), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Chair\""), std::string::npos);
}

TEST_F(TBUIDataSourcePanelTest, WithConfigurationTabsTheStripTakesTheTopAndNamesThePresets)
{
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    PMString error;
    ASSERT_EQ(project->SaveViewPreset(PMString("Summer"), fView, error, 0x1), kSuccess) << error.GetUTF8String();
    const PMRect box = fTable->GetBBox();
    // Answers how far below the table's top a title is drawn, or -1 when it is not drawn. From the
    // quoted title it goes back to the "text " that opens the line and reads x and y: with a top
    // of 30, a title drawn at "text 12 45" gives 15.
    auto titleAt = [&](const std::string& dump, const char* title) {
        const size_t at = dump.find(std::string("\"") + title + "\"");
        if (at == std::string::npos) return -1;
        const size_t line = dump.rfind("text ", at);
        std::istringstream in(dump.substr(line + 5));
        int x = 0, y = 0;
        in >> x >> y;
        return y - static_cast<int>(box.Top().GetValue());
    };
    // The baseline: the column and row checks below compare with this paint, not with fixed
    // pixels.
    const std::string plain = Paint();
    EXPECT_EQ(titleAt(plain, "Summer"), -1) << "no strip while the tabs are off";

    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetConfigurationTabSettings(1);
    const std::string tabs = Paint();
    ASSERT_GE(titleAt(tabs, "Summer"), 0) << tabs;
    EXPECT_LT(titleAt(tabs, "Summer"), 20) << "the tab in the upper 20 pixels";
    // A title at 14 without the strip has to be at 34 with it. One missing from both paints fails
    // too, as -1 is not 19.
    EXPECT_EQ(titleAt(tabs, "Code"), titleAt(plain, "Code") + 20) << "the column titles below it";
    EXPECT_EQ(titleAt(tabs, "Chair"), titleAt(plain, "Chair") + 20) << "and the rows";
}

TEST_F(TBUIDataSourcePanelTest, TheTabOfTheConfigurationTheViewIsInIsLit)
{
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    PMString error;
    // Saved from the view as it stands, so that view and configuration agree until the column
    // changes below.
    ASSERT_EQ(project->SaveViewPreset(PMString("Summer"), fView, error, 0x1), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetConfigurationTabSettings(1);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    auto rgb = [](const RealAGMColor& c) {
        return "rgb " + DisplayListNumber(ToDouble(c.red)) + " " + DisplayListNumber(ToDouble(c.green)) + " " +
               DisplayListNumber(ToDouble(c.blue));
    };
    // The colour the first tab (40 pixels in, no hot tab) is filled with.
    const PMRect box = fTable->GetBBox();
    // Only the left and top are given, so the tab may have any width. For a table at 10, 30 this
    // is "fillrect 50 30 "; the closing space keeps 30 from matching 300.
    const std::string tab =
        "fillrect " + DisplayListNumber(ToDouble(box.Left()) + 40) + " " + DisplayListNumber(ToDouble(box.Top())) + " ";
    // Goes through the paint in order and keeps the latest rgb line, since that is the colour a
    // fill uses. The first fill at the tab's corner decides.
    auto fill = [&] {
        std::istringstream in(Paint());
        std::string colour;
        for (std::string line; std::getline(in, line);) {
            line = line.substr(line.find_first_not_of(' '));
            if (line.rfind("rgb ", 0) == 0) colour = line;
            if (line.rfind(tab, 0) == 0) return colour;
        }
        // Equal to no colour, so a missing tab fails the comparison and is named in its message.
        return std::string("no tab");
    };
    EXPECT_EQ(fill(), rgb(palette->GetColor(13))) << "the view is as the configuration keeps it";

    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ShowHideField(PMString("Price"), 0, 0);
    EXPECT_EQ(fill(), rgb(palette->GetColor(10))) << "a column hidden since";
}

TEST_F(TBUIDataSourcePanelTest, APaintCleansTheQuickSearchBoxOfCharactersThatShowNothing)
{
    InterfacePtr<IPanelControlData> widgets(fPanel.get(), IID_IPANELCONTROLDATA);
    InterfacePtr<ITextControlData> box(widgets->FindWidget(WidgetID(0xe54b2)), IID_ITEXTCONTROLDATA);
    ASSERT_TRUE(box);
    // A zero width space inside the word and a byte order mark after it: neither shows, but either
    // would keep the text from equalling "Chair".
    box->SetString(PMString(u"Ch\u200Bair\uFEFF"), kTrue, kFalse);
    // The dump is not needed; the paint is run for what it does to the box.
    Paint();
    EXPECT_EQ(box->GetString().GetUTF8String(), "Chair");
}

}  // namespace
