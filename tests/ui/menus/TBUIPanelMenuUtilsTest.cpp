// The panel menu utilities on a panel menu's boss: from a widget of a data source panel to
// the panel's parts, nothing from a widget elsewhere, the removal of a range of run-time
// actions, and a dynamic range that hands out no ID past its end.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBUIPanelMenuUtils.h"
#include "OpenPanel.h"
#include "TBUIDynamicActionRange.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kRangeTestMenu = "Main:&File:&New:Range Test";

InterfacePtr<IActionManager> RangeTestActions()
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    return InterfacePtr<IActionManager>(application, IID_IACTIONMANAGER);
}

InterfacePtr<IMenuManager> RangeTestMenus()
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    return InterfacePtr<IMenuManager>(application, IID_IMENUMANAGER);
}

}  // namespace

class TBUIPanelMenuUtilsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fUtils = InterfacePtr<ITBUIPanelMenuUtils>(
            static_cast<ITBUIPanelMenuUtils*>(CreateObject(kTBUIGroupNameMenuBoss, IID_ITBUIPANELMENUUTILS)));
        ASSERT_TRUE(fUtils);
    }

    void OpenCataloguePanel()
    {
        fProject = MakeFileSource(fSandbox, "Catalogue", "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\n");
        ASSERT_TRUE(fProject.GetDataBase());
        fView = MakeView(fProject, "Catalogue", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fViewPanel);
        fPanel = fViewPanel.get();
        ASSERT_TRUE(fTable && fPanel);
    }

    InterfacePtr<ITBUIPanelMenuUtils> fUtils;
    UIDRef fProject;
    UIDRef fView;
    ViewPanel fViewPanel;
    IControlView* fPanel = nullptr;
    IControlView* fTable = nullptr;
};

TEST_F(TBUIPanelMenuUtilsTest, APanelsWidgetLeadsToEveryPartOfItsView)
{
    ASSERT_NO_FATAL_FAILURE(OpenCataloguePanel());
    InterfacePtr<IControlView> found(fUtils->QueryPanelWidget(fPanel));
    ASSERT_TRUE(found);
    // A menu opened on the panel's table finds the same widget.
    InterfacePtr<IControlView> fromTable(fUtils->QueryPanelWidget(fTable));
    EXPECT_EQ(fromTable.get(), found.get());
    EXPECT_EQ(fUtils->GetPanelDSVRef(fTable), fView);
    EXPECT_TRUE(found->IsVisible());
    EXPECT_TRUE(InterfacePtr<ITBPanelUtils>(found, IID_ITBPANELUTILS));
    // The found widget answers for the panel as well as the panel does.
    InterfacePtr<IControlView> again(fUtils->QueryPanelWidget(found));
    EXPECT_EQ(again.get(), found.get());

    InterfacePtr<ITBPanelUtils> panelUtils(fUtils->QueryPanelUtils(fPanel));
    ASSERT_TRUE(panelUtils);
    EXPECT_EQ(panelUtils->GetDSVUIDRef(), fView);
    EXPECT_EQ(fUtils->GetPanelDSVRef(fPanel), fView);

    InterfacePtr<ITBProject> project(fUtils->QueryProject(fPanel));
    InterfacePtr<ITBProject> expected(fProject, IID_ITBPROJECT);
    ASSERT_TRUE(project);
    EXPECT_EQ(project.get(), expected.get());
    InterfacePtr<ITBProjectUtils> projectUtils(fUtils->QueryProjectUtils(fPanel));
    EXPECT_EQ(projectUtils.get(), InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS).get());

    InterfacePtr<ITBDSV> dsv(fUtils->QueryPanelDSV(fPanel));
    EXPECT_EQ(dsv.get(), InterfacePtr<ITBDSV>(fView, IID_ITBDSV).get());
    InterfacePtr<ITBDSVUtils> dsvUtils(fUtils->QueryPanelDSVUtils(fPanel));
    ASSERT_TRUE(dsvUtils);
    InterfacePtr<ITBTableController> table(fUtils->QueryTableController(fPanel));
    InterfacePtr<ITBTableController> viewsTable(dsvUtils->QueryTableController());
    ASSERT_TRUE(table);
    EXPECT_EQ(table.get(), viewsTable.get());
}

TEST_F(TBUIPanelMenuUtilsTest, AWidgetOutsideADataSourcePanelGivesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenCataloguePanel());
    // The menu's own boss is no widget at all; nil is no widget either.
    for (IPMUnknown* widget : {static_cast<IPMUnknown*>(fUtils.get()), static_cast<IPMUnknown*>(nullptr)}) {
        EXPECT_FALSE(InterfacePtr<IControlView>(fUtils->QueryPanelWidget(widget)));
        EXPECT_FALSE(InterfacePtr<ITBPanelUtils>(fUtils->QueryPanelUtils(widget)));
        EXPECT_FALSE(InterfacePtr<ITBProject>(fUtils->QueryProject(widget)));
        EXPECT_FALSE(InterfacePtr<ITBProjectUtils>(fUtils->QueryProjectUtils(widget)));
        EXPECT_FALSE(fUtils->GetPanelDSVRef(widget).GetDataBase());
        EXPECT_FALSE(InterfacePtr<ITBTableController>(fUtils->QueryTableController(widget)));
        EXPECT_FALSE(InterfacePtr<ITBDSVUtils>(fUtils->QueryPanelDSVUtils(widget)));
        EXPECT_FALSE(InterfacePtr<ITBDSV>(fUtils->QueryPanelDSV(widget)));
    }
}

TEST_F(TBUIPanelMenuUtilsTest, RemovingARangeTakesItsActionsAndItsMenuItemsOnly)
{
    auto actions = RangeTestActions();
    auto menus = RangeTestMenus();
    ASSERT_TRUE(actions && menus);
    const ActionID a(0x8cd00), b(0x8cd01), outside(0x8cd02);
    for (ActionID id : {a, b, outside}) {
        actions->AddAction(id, PMString("Entry"), kInvalidClass);
        menus->AddMenuItem(id, PMString(kRangeTestMenu), PMReal(id.Get() - 0x8cd00));
    }
    // An item whose action went already still loses its item.
    actions->RemoveAction(b);

    fUtils->RemoveDynamicActions(b, a);  // the wrong way round: nothing
    EXPECT_EQ(menus->GetMenuActions(PMString(kRangeTestMenu)).size(), 3u);

    fUtils->RemoveDynamicActions(a, b);
    EXPECT_FALSE(actions->IsValidAction(a));
    EXPECT_TRUE(actions->IsValidAction(outside));
    EXPECT_EQ(menus->GetMenuActions(PMString(kRangeTestMenu)), std::vector<ActionID>{outside});

    // A range that ends at the last ID there is ends too.
    actions->AddAction(ActionID(0xFFFFFFFF), PMString("Last"), kInvalidClass);
    fUtils->RemoveDynamicActions(ActionID(0xFFFFFFFE), ActionID(0xFFFFFFFF));
    EXPECT_FALSE(actions->IsValidAction(ActionID(0xFFFFFFFF)));
}

// As the new data source submenu fills it with 300 data sources: every item, the fixed ones
// and the folders too, takes its ID from the range; nothing lands past its end, and the
// next rebuild's clearing leaves none of them behind.
TEST_F(TBUIPanelMenuUtilsTest, ADynamicRangeHandsOutNoIDPastItsEnd)
{
    auto actions = RangeTestActions();
    auto menus = RangeTestMenus();
    ASSERT_TRUE(actions && menus);
    // The ID just past the range belongs to someone else and must stay.
    const ActionID neighbour(kTBUILastNewDataSourceAction.Get() + 1);
    actions->AddAction(neighbour, PMString("Neighbour"), kInvalidClass);

    TBUIDynamicActionRange range(kTBUIFirstNewDataSourceAction, kTBUILastNewDataSourceAction);
    const std::vector<std::string> fixed{"Kind A", "-", "Import", "-"};
    std::vector<std::string> items = fixed;
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 0) items.push_back("folder " + std::to_string(i / 50));
        items.push_back("Source " + std::to_string(i));
    }
    std::vector<ActionID> taken;
    for (const std::string& item : items) {
        ActionID id;
        if (!range.Take(id)) break;
        actions->AddAction(id, PMString(item.c_str()), kInvalidClass);
        menus->AddMenuItem(id, PMString(kRangeTestMenu), PMReal(static_cast<double>(taken.size())));
        taken.push_back(id);
    }
    ASSERT_EQ(taken.size(), 256u);
    EXPECT_EQ(taken.front(), kTBUIFirstNewDataSourceAction);
    EXPECT_EQ(taken.back(), kTBUILastNewDataSourceAction);
    EXPECT_FALSE(range.HasRoom());
    ActionID none(0x1234);
    EXPECT_FALSE(range.Take(none));
    EXPECT_EQ(none, ActionID(0x1234));
    EXPECT_EQ(actions->GetActionName(neighbour), PMString("Neighbour"));
    for (ActionID id : menus->GetMenuActions(PMString(kRangeTestMenu)))
        EXPECT_LE(id.Get(), kTBUILastNewDataSourceAction.Get());

    range.Clear(fUtils.get());
    EXPECT_TRUE(menus->GetMenuActions(PMString(kRangeTestMenu)).empty());
    for (ActionID id : actions->GetActions()) EXPECT_FALSE(range.Contains(id)) << std::hex << id.Get();
    EXPECT_TRUE(actions->IsValidAction(neighbour));
    ActionID again;
    ASSERT_TRUE(range.Take(again));
    EXPECT_EQ(again, kTBUIFirstNewDataSourceAction);
}

TEST(TBUIDynamicActionRangeTest, AnEmptyOrReversedRangeHasNoRoom)
{
    TBUIDynamicActionRange reversed(ActionID(0x10), ActionID(0x0f));
    ActionID id;
    EXPECT_FALSE(reversed.Take(id));
    TBUIDynamicActionRange one(ActionID(0xFFFFFFFF), ActionID(0xFFFFFFFF));
    EXPECT_TRUE(one.HasRoom(1));
    EXPECT_FALSE(one.HasRoom(2));
    ASSERT_TRUE(one.Take(id));
    EXPECT_EQ(id, ActionID(0xFFFFFFFF));
    EXPECT_FALSE(one.Take(id));
    EXPECT_EQ(one.CountTaken(), 1u);
}
