// Data source panels made, listed, closed and restored through the panel service as views
// come and go: panel IDs from the dynamic range, the panels submenu by project around its
// fixed entries, the panels of a second start, the panel's size limits, the look-ups of a
// panel's widgets, the suppressed-UI file a data source reads and the session's option.

#include "FileSource.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBDSV.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"
#include "ITBTableController.h"
#include "ITBUIDSVResourceDefs.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "actions/ISuppressedUI.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITextControlData.h"
#include "ui/RsrcSpec.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Makes, closes and restores views in a headless host and checks what becomes of their panels,
// actions and menu entries. NewView and DeleteView go through the commands, PanelOf leads from a
// view to its panel, and TableOf from the panel to its table widget. A view's panel uses one
// number, counted from 0xF6900, both as widget ID and as action ID, so tests look for the same
// number in the panel manager and in the menus. The fixture holds references to the running host's
// managers; they have to be dropped before the host stops and fetched again with Attach after a
// restart.
const char* const kRoot = "Main:&Window:0x53500kTBPanelsMenuNameTextKey";

// The caller owns the returned reference and hands it to an InterfacePtr. The cast is unchecked,
// so `I` has to be the interface that `iid` names.
template <class I>
I* QueryFromApplication(PMIID iid)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    return application ? static_cast<I*>(application->QueryInterface(iid)) : nullptr;
}

// Comes with a reference that the caller has to take over.
IWorkspace* QueryTestWorkspace()
{
    return GetExecutionContextSession()->QueryWorkspace();
}

class TBUIPanelUtilitiesTest : public UIHostTest {
protected:
    // The panels of views: the record panel is registered at every start besides them.
    int32 ViewPanelCount() const
    {
        // Fixed panels are subtracted only where registered. Whatever else is registered still
        // counts, such as the foreign panel in the refused-registration test, which gives 1.
        return fPanels->GetPanelCount() - (fPanels->DoesPanelExist(kTBUIRecordPanelWidgetID) ? 1 : 0) -
               (fPanels->DoesPanelExist(kTBUIFormattingRulesPanelWidgetID) ? 1 : 0) -
               (fPanels->DoesPanelExist(kTBUIVersionsPanelWidgetID) ? 1 : 0) -
               (fPanels->DoesPanelExist(kBookPanelWidgetID) ? 1 : 0);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\n");
        ASSERT_TRUE(fProject.GetDataBase());
        // Has to stay the last step: a fatal assertion inside Attach leaves only Attach, and
        // GoogleTest then skips the test body.
        Attach();
    }

    void Attach()
    {
        // Each reset takes over the reference just queried and lets go of the one held before.
        fPanels.reset(QueryFromApplication<IPanelMgr>(IID_IPANELMGR));
        fMenus.reset(QueryFromApplication<IMenuManager>(IID_IMENUMANAGER));
        fActions.reset(QueryFromApplication<IActionManager>(IID_IACTIONMANAGER));
        ASSERT_TRUE(fPanels && fMenus && fActions && Utilities());
    }

    void TearDown() override
    {
        // The references go before the base class takes the host down, so that none outlives the
        // managers it points to.
        fPanels.reset();
        fMenus.reset();
        fActions.reset();
        UIHostTest::TearDown();
    }

    // A view made as the new-view command makes it; `show` is its open-panel flag.
    static UIDRef NewView(const UIDRef& project, const char* name, bool show = true)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(project, PMString(name), kFalse, show));
        // An empty UIDRef stands for any failure; tests notice it through GetDataBase() or through
        // the panel look-up that follows.
        if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) return UIDRef();
        // The command leaves the new view as the first entry of its item list.
        return make->GetItemListReference().GetRef(0);
    }

    static void DeleteView(UIDRef view)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
        ASSERT_TRUE(remove && commands->ProcessCommand(remove, kFalse, nullptr) == kSuccess);
    }

    std::vector<ActionID> MenuActions(const std::string& sub = "") const
    {
        // An empty `sub` asks for the panels submenu itself. "Catalogue" asks for the path with
        // ":.Catalogue" added, the submenu that gathers the panels of that data source.
        return fMenus->GetMenuActions(PMString(std::string(kRoot) + (sub.empty() ? "" : ":." + sub),
                                               PMString::kDontTranslateDuringCall));
    }
    bool Lists(const std::vector<ActionID>& actions, uint32 id) const
    {
        return std::find(actions.begin(), actions.end(), ActionID(id)) != actions.end();
    }
    bool HasSubmenu(const std::string& sub) const
    {
        return fMenus->HasMenu(PMString(std::string(kRoot) + ":." + sub, PMString::kDontTranslateDuringCall));
    }

    bool PanelOf(const UIDRef& view, WidgetID& widget) const
    {
        ActionID action;
        // True only if a panel is found and its action and widget IDs are the same number, so each
        // successful look-up also checks that pairing.
        return Utilities()->FindPanelOfView(view, action, widget) && action.Get() == widget.Get();
    }

    IControlView* TableOf(const WidgetID& panel) const
    {
        InterfacePtr<IPanelControlData> widgets(fPanels->GetPanelFromWidgetID(panel), IID_IPANELCONTROLDATA);
        // The widget belongs to the panel and is returned without a reference of its own, so it
        // must not be used once the panel is closed.
        return widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
    }

    // Asked for anew at every call, so nothing has to be reset or fetched again around a restart.
    static Utils<ITBUIPanelUtilities> Utilities() { return Utils<ITBUIPanelUtilities>(); }

    RsrcSpec PanelResource() const { return RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)); }

    UIDRef fProject;
    InterfacePtr<IPanelMgr> fPanels;
    InterfacePtr<IMenuManager> fMenus;
    InterfacePtr<IActionManager> fActions;
};

TEST_F(TBUIPanelUtilitiesTest, ANewViewGetsAFloatingPanelListedByItsProjectUntilItGoes)
{
    const UIDRef first = NewView(fProject, "Catalogue");
    WidgetID widget;
    ASSERT_TRUE(PanelOf(first, widget));
    // The first panel gets the first ID of the range.
    EXPECT_EQ(widget.Get(), 0xF6900u);
    EXPECT_EQ(fPanels->GetPanelName(widget).GetUTF8String(), "Catalogue");
    EXPECT_TRUE(fPanels->IsPanelWithWidgetIDShown(widget)) << "floating, in a palette of its own";
    EXPECT_TRUE(fPanels->GetContainerOfPanel(widget).IsValid());
    // While the project has a single panel, its entry stands directly in the panels submenu.
    EXPECT_TRUE(Lists(MenuActions(), 0xF6900));

    const UIDRef second = NewView(fProject, "Catalogue copy");
    WidgetID other;
    ASSERT_TRUE(PanelOf(second, other));
    EXPECT_EQ(other.Get(), 0xF6901u);
    // A second panel of the same project makes a submenu named after the project, and the entry
    // that was already there moves into it.
    EXPECT_FALSE(Lists(MenuActions(), 0xF6900)) << "both moved under the project";
    EXPECT_TRUE(Lists(MenuActions("Catalogue"), 0xF6900));
    EXPECT_TRUE(Lists(MenuActions("Catalogue"), 0xF6901));

    DeleteView(second);
    EXPECT_FALSE(fPanels->DoesPanelExist(other));
    EXPECT_TRUE(Lists(MenuActions(), 0xF6900)) << "the other back in the submenu itself";
    // With one panel left the project's submenu is taken away, not left empty.
    EXPECT_FALSE(HasSubmenu("Catalogue"));

    DeleteView(first);
    EXPECT_FALSE(fPanels->DoesPanelExist(widget));
    EXPECT_FALSE(Lists(MenuActions(), 0xF6900));
    // The action is unregistered with the panel; otherwise its ID could not be given to a later
    // one.
    EXPECT_FALSE(fActions->IsValidAction(ActionID(0xF6900)));
}

TEST_F(TBUIPanelUtilitiesTest, AViewMadeWithoutItsPanelFlagGetsNoPanel)
{
    const UIDRef view = NewView(fProject, "Quiet", false);
    // Shows that the view was made, so the missing panel below is down to the flag and not to a
    // failed command.
    ASSERT_TRUE(view.GetDataBase());
    WidgetID widget;
    EXPECT_FALSE(PanelOf(view, widget));
    EXPECT_EQ(ViewPanelCount(), 0);
}

TEST_F(TBUIPanelUtilitiesTest, TheRangeHolds256PanelsAndAFreedIDIsTakenAgain)
{
    // Nothing but panels is made here, without views, as the limit lies in the IDs and not in the
    // number of views.
    for (int i = 0; i < 256; ++i) {
        InterfacePtr<IControlView> panel(
            Utilities()->CreatePanel(PanelResource(), fProject, PMString("P" + std::to_string(i)), kFalse));
        ASSERT_TRUE(panel) << i;
    }
    EXPECT_FALSE(Utilities()->CanCreatePanel());
    // The 257th request gives null and leaves the 256 panels as they are.
    EXPECT_FALSE(InterfacePtr<IControlView>(Utilities()->CreatePanel(PanelResource(), fProject, PMString("P256"), kFalse)));
    EXPECT_EQ(ViewPanelCount(), 256);

    // An ID from the middle of the range is freed. It is then the only free one, so the next panel
    // has to take it.
    Utilities()->ClosePanelByWidgetID(WidgetID(0xF6905));
    EXPECT_TRUE(Utilities()->CanCreatePanel());
    InterfacePtr<IControlView> again(Utilities()->CreatePanel(PanelResource(), fProject, PMString("Again"), kFalse));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetWidgetID().Get(), 0xF6905u);
    // The action's name must be that of the new panel and not left over from the closed one.
    EXPECT_EQ(fActions->GetActionName(ActionID(0xF6905)).GetUTF8String(), "Again");
}

TEST_F(TBUIPanelUtilitiesTest, APanelThatCannotBeMadeWholeLeavesNothingRegistered)
{
    // An empty project reference is refused before anything stays registered.
    EXPECT_FALSE(InterfacePtr<IControlView>(Utilities()->CreatePanel(PanelResource(), UIDRef(), PMString("X"), kTrue)));
    EXPECT_EQ(ViewPanelCount(), 0) << "no project";

    // A panel of another plug-in holds the first action of the range under a widget ID of
    // its own: the host refuses the registration.
    InterfacePtr<IControlView> foreign(fPanels->CreatePanelControlView(PanelResource()));
    ASSERT_TRUE(foreign);
    // The widget ID lies outside the range, so a look-up of panels by widget ID still finds
    // 0xF6900 free.
    foreign->SetWidgetID(WidgetID(0x1234));
    ASSERT_EQ(fPanels->RegisterPanel(8, foreign.get(), kTrue, PMString("Foreign"), ActionID(0xF6900), 600.0,
                                     PMString(), 0, kTBUIPluginID, 0),
              kSuccess);
    // Creation has to fail at the registration, because action 0xF6900 is already held by the
    // foreign panel.
    EXPECT_FALSE(InterfacePtr<IControlView>(Utilities()->CreatePanel(PanelResource(), fProject, PMString("Y"), kTrue)));
    // The one panel counted is the foreign one.
    EXPECT_EQ(ViewPanelCount(), 1);
    EXPECT_FALSE(fPanels->DoesPanelExist(WidgetID(0xF6900)));
}

TEST_F(TBUIPanelUtilitiesTest, APanelOutsideTheRangeIsNoViewsPanelWhateverItsName)
{
    // Made without a panel, so any panel found for it below could only be the foreign one of the
    // same name.
    const UIDRef view = NewView(fProject, "Catalogue", false);
    InterfacePtr<IControlView> foreign(fPanels->CreatePanelControlView(PanelResource()));
    ASSERT_TRUE(foreign);
    foreign->SetWidgetID(WidgetID(0x1234));
    // Name and resource match those of a view's panel; only the IDs 0x1234 and 0x1235 lie outside
    // the range.
    ASSERT_EQ(fPanels->RegisterPanel(8, foreign.get(), kTrue, PMString("Catalogue"), ActionID(0x1235), 600.0,
                                     PMString(), 0, kTBUIPluginID, 0),
              kSuccess);
    WidgetID widget;
    EXPECT_FALSE(PanelOf(view, widget));
    InterfacePtr<ITBUIDSVResourceDefs> definitions(view, IID_ITBUIDSVRESOURCEDEFS);
    ASSERT_TRUE(definitions);
    // The view's own look-up keeps to the same rule as the service.
    EXPECT_EQ(definitions->FindPanelView(), nullptr);

    const UIDRef lower = NewView(fProject, "catalogue");
    ASSERT_TRUE(PanelOf(lower, widget));
    // Both ways from a view to its panel must end at the same control view.
    EXPECT_EQ(InterfacePtr<ITBUIDSVResourceDefs>(lower, IID_ITBUIDSVRESOURCEDEFS)->FindPanelView(),
              fPanels->GetPanelFromWidgetID(widget));
    EXPECT_EQ(definitions->FindPanelView(), nullptr) << "names compare case-sensitively";
}

TEST_F(TBUIPanelUtilitiesTest, TheWidgetsOfAPanelReachItsViewThroughThePanel)
{
    const UIDRef view = NewView(fProject, "Catalogue");
    WidgetID widget;
    ASSERT_TRUE(PanelOf(view, widget));
    IControlView* table = TableOf(widget);
    ASSERT_TRUE(table);
    IControlView* panel = fPanels->GetPanelFromWidgetID(widget);
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    // The table, the quick search box, the two bars and the four buttons.
    const uint32 parts[] = {0x8cc02, 0xe54b2, 0x8cc04, 0x8cc05, 0x8cc06, 0x8cc3b, 0x8cc77, 0x8cc9a};
    // Every part must reach the view, its table model and its project, since each of these widgets
    // can be the one that is asked.
    for (uint32 id : parts) {
        InterfacePtr<ITBPanelUtils> asked(widgets->FindWidget(WidgetID(id)), IID_ITBPANELUTILS);
        ASSERT_TRUE(asked) << std::hex << id;
        EXPECT_EQ(asked->GetDSVUIDRef(), view) << std::hex << id;
        EXPECT_TRUE(InterfacePtr<ITBTableController>(asked->QueryTableController())) << std::hex << id;
        EXPECT_TRUE(InterfacePtr<ITBProject>(asked->QueryProject())) << std::hex << id;
    }
    // The name the panel was made with decides, whatever a widget's own text says.
    InterfacePtr<ITextControlData>(widgets->FindWidget(WidgetID(0x8cc06)), IID_ITEXTCONTROLDATA)
        ->SetString(PMString("Elsewhere"), kFalse, kFalse);
    // The button still leads to the view although its text now names something else.
    EXPECT_EQ(InterfacePtr<ITBPanelUtils>(widgets->FindWidget(WidgetID(0x8cc06)), IID_ITBPANELUTILS)->GetDSVUIDRef(),
              view);
    panel->Hide();
    for (uint32 id : parts) {
        InterfacePtr<ITBPanelUtils> asked(widgets->FindWidget(WidgetID(id)), IID_ITBPANELUTILS);
        EXPECT_FALSE(asked->GetDSVUIDRef().GetDataBase()) << "a hidden panel answers nothing: " << std::hex << id;
        EXPECT_FALSE(InterfacePtr<ITBTableController>(asked->QueryTableController())) << std::hex << id;
    }
    // Shown again, as the next look-up starts from a visible panel.
    panel->Show();

    // The table is the widget that carries the table controller, so the search has to return that
    // very pointer.
    EXPECT_EQ(Utilities()->FindVisibleWidgetWithInterface(panel, IID_ITBUITABLECONTROLLER), table);
    panel->Hide();
    EXPECT_EQ(Utilities()->FindVisibleWidgetWithInterface(panel, IID_ITBUITABLECONTROLLER), table)
        << "a visible widget below a hidden one is found";
    panel->Show();
    InterfacePtr<IControlView> found(Utilities()->QueryPanelOfWidget(table));
    EXPECT_TRUE(found);
}

TEST_F(TBUIPanelUtilitiesTest, ThePanelKeepsItsSizeLimitsAndWholeRows)
{
    const UIDRef view = NewView(fProject, "Catalogue");
    WidgetID widget;
    ASSERT_TRUE(PanelOf(view, widget));
    IControlView* panel = fPanels->GetPanelFromWidgetID(widget);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    ASSERT_TRUE(model);
    // The heights are set by hand so that the sums below do not depend on defaults.
    model->SetHeaderHeight(20);
    model->SetCellHeight(18);
    // Of the 100, 20 go to the header. The other 80 hold four whole rows of 18, so the height
    // becomes 20 + 72 = 92.
    EXPECT_EQ(model->ConstrainDimensions(PMPoint(300, 100)).Y(), PMReal(92));
    // However small the request, the header and one row remain: 20 + 18 = 38.
    EXPECT_EQ(model->ConstrainDimensions(PMPoint(300, 10)).Y(), PMReal(38));

    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    IControlView* box = widgets->FindWidget(WidgetID(0xe54b2));
    IControlView* table = widgets->FindWidget(WidgetID(0x8cc02));
    IControlView* bar = widgets->FindWidget(WidgetID(0x8cc05));
    ASSERT_TRUE(box && table && bar);
    // The least width depends on the search box, so the box gets a known width of 40 first.
    box->SetFrame(PMRect(0, 0, 40, 20), kFalse);
    // The height that is not the table's: what lies above it plus the bar. It is taken off before
    // the rows are snapped and added again afterwards.
    const PMReal above = table->GetFrame().Top() + bar->GetFrame().Height();
    const PMPoint least = panel->ConstrainDimensions(PMPoint(100, 100));
    // The box's 40 plus 167 for the rest.
    EXPECT_EQ(least.X(), PMReal(207));
    // 176 high: the table's part snapped to the header and whole rows.
    EXPECT_EQ(least.Y(), above + model->ConstrainDimensions(PMPoint(300, PMReal(176) - above)).Y());
    const PMPoint most = panel->ConstrainDimensions(PMPoint(3000, 3000));
    // Both directions stop at 2500; the height is then snapped to whole rows as well.
    EXPECT_EQ(most.X(), PMReal(2500));
    EXPECT_EQ(most.Y(), above + model->ConstrainDimensions(PMPoint(300, PMReal(2500) - above)).Y());
    box->SetFrame(PMRect(0, 0, 60, 20), kFalse);
    // A box wider by 20 raises the least width by 20: 60 + 167 = 227. The height asked for has no
    // part in it.
    EXPECT_EQ(panel->ConstrainDimensions(PMPoint(100, 300)).X(), PMReal(227));
}

TEST_F(TBUIPanelUtilitiesTest, TheActiveViewIsTheOnlyOneOrTheSelectedOrTheLastStampedVisibleOne)
{
    const UIDRef first = NewView(fProject, "First");
    UIDRef active;
    // A single view is the active one without a stamp or a selection.
    ASSERT_TRUE(Utilities()->GetActiveView(active));
    EXPECT_EQ(active, first);

    const UIDRef second = NewView(fProject, "Second");
    const UIDRef third = NewView(fProject, "Third");
    WidgetID one, two, three;
    ASSERT_TRUE(PanelOf(first, one) && PanelOf(second, two) && PanelOf(third, three));
    // The order of the two stamps decides: the second view is stamped first, so the third one is
    // the latest.
    InterfacePtr<ITBUITableController>(TableOf(two), IID_ITBUITABLECONTROLLER)->StampActivation();
    InterfacePtr<ITBUITableController>(TableOf(three), IID_ITBUITABLECONTROLLER)->StampActivation();
    ASSERT_TRUE(Utilities()->GetActiveView(active));
    EXPECT_EQ(active, third) << "stamped last";

    fPanels->GetPanelFromWidgetID(three)->Hide();
    // The table is hidden as well, because hiding the panel alone leaves it visible to a search
    // for visible widgets.
    TableOf(three)->Hide();
    ASSERT_TRUE(Utilities()->GetActiveView(active));
    EXPECT_EQ(active, second) << "a hidden panel never wins";

    // Fills the view from the data source, so that there is a row to select.
    InterfacePtr<ITBDSV>(first, IID_ITBDSV)->Initialise(kFalse);
    InterfacePtr<ITBDSVUtils> utils(first, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    ASSERT_TRUE(model);
    model->SelectRow(0, kFalse);
    // Makes sure the selection took hold; without it the next check would fail for another reason.
    ASSERT_GT(model->CountSelectedRows(), 0);
    ASSERT_TRUE(Utilities()->GetActiveView(active));
    // The first view was not stamped at all, and the second is visible and stamped, so only the
    // selected row can explain this answer.
    EXPECT_EQ(active, first) << "a selection wins over the stamps";
}

TEST_F(TBUIPanelUtilitiesTest, ThePanelsSubmenuKeepsItsFixedEntriesAroundThePanels)
{
    // Returns action and position of each entry in menu order, so one comparison covers content,
    // order and duplicates.
    const auto built = [&] {
        std::vector<std::pair<uint32, double>> entries;
        for (const IMenuManager::BuiltItem& item : fMenus->BuildMenu(PMString(kRoot, PMString::kDontTranslateDuringCall)))
            entries.emplace_back(item.fAction.Get(), ::ToDouble(item.fPosition));
        return entries;
    };
    using Entries = std::vector<std::pair<uint32, double>>;
    EXPECT_EQ(built(), (Entries{{0x146c1c, 600}, {0x146c1f, 899}, {0x146c1e, 900}})) << "made at start-up";
    const UIDRef view = NewView(fProject, "Catalogue");
    // The panel's entry shares position 600 with the first fixed entry and comes after it, ahead
    // of those at 899 and 900.
    EXPECT_EQ(built(), (Entries{{0x146c1c, 600}, {0xF6900, 600}, {0x146c1f, 899}, {0x146c1e, 900}}));

    // Closing all data sources takes the panel and its entry away and leaves the fixed ones.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(fMenus->ChooseMenuItem(PMString(std::string(kRoot) + ":Close All Data Sources",
                                              PMString::kDontTranslateDuringCall)),
              ActionID(0x146c1e));
    // The user is not asked anything before the data sources are closed.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    WidgetID widget;
    EXPECT_FALSE(PanelOf(view, widget));
    EXPECT_EQ(built(), (Entries{{0x146c1c, 600}, {0x146c1f, 899}, {0x146c1e, 900}}));
    // Installing again must find the entries already there: three are expected, not six.
    Utilities()->InstallPanelsMenu();
    EXPECT_EQ(built(), (Entries{{0x146c1c, 600}, {0x146c1f, 899}, {0x146c1e, 900}})) << "made again, not twice";
}

TEST_F(TBUIPanelUtilitiesTest, TheSuppressedUIFileOfTheDataSourceComesBeforeTheWorkspacesOne)
{
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> projectUtils(fProject, IID_ITBPROJECTUTILS);
    ASSERT_TRUE(project && projectUtils);
    IDFile own;
    // The answer is false because there is no such file yet, but `own` still receives the path,
    // which is used further down to create it.
    ASSERT_FALSE(projectUtils->GetSuppressedUIFile(own));
    const IDFile workspace = Utils<ITBFileUtils>()->GetDefaultSuppressedUIFile();
    // The ID is written in decimal: 0x146c1c becomes "1338396".
    const auto hiding = [](uint32 action) {
        return "<SuppressedUI><SuppressedAction actionID=\"" + std::to_string(action) +
               "\" restrictionType=\"hide\"/></SuppressedUI>";
    };
    // The temporary stream is closed at the end of this statement, so the file is complete when it
    // is opened below.
    std::ofstream(workspace.GetPath()) << hiding(0x146c1c);
    Utilities()->OpenSuppressedUIFile(project);
    EXPECT_TRUE(SuppressedUI::IsActionHidden(ActionID(0x146c1c))) << "the workspace's, the data source has none";

    // The folder has to exist first, since an output stream does not create one.
    std::filesystem::create_directories(own.GetPath().parent_path());
    std::ofstream(own.GetPath()) << hiding(0x146c1e);
    Utilities()->OpenSuppressedUIFile(project);
    EXPECT_TRUE(SuppressedUI::IsActionHidden(ActionID(0x146c1e)));
    // The two files are not merged: once the data source's own is read, what the workspace's file
    // had hidden is visible again.
    EXPECT_FALSE(SuppressedUI::IsActionHidden(ActionID(0x146c1c)));

    // A null project leaves the last state standing; it does not fall back to the workspace's
    // file.
    Utilities()->OpenSuppressedUIFile(nullptr);
    EXPECT_TRUE(SuppressedUI::IsActionHidden(ActionID(0x146c1e))) << "no data source: nothing read again";
}

TEST_F(TBUIPanelUtilitiesTest, AViewFilledBeforeItsPanelComesKeepsItsRowsWhenThePanelShows)
{
    // Made without a panel, so that the view can be filled before any panel is there to draw it.
    const UIDRef view = NewView(fProject, "Chosen", false);
    InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedList<ITBRecord> one;
    one.Append(records->GetAt(1));
    // Replaces the rows from Initialise with a single record out of the data source's two.
    utils->PopulateWith(one);
    // Marks the view as filled already. The panel's first drawing must respect that and leave the
    // chosen row alone.
    utils->SetFiredUp(kTrue);

    // The panel gets the view's name, and that name is what ties the two together.
    InterfacePtr<IControlView> panel(Utilities()->CreatePanel(PanelResource(), fProject, PMString("Chosen"), kTrue));
    ASSERT_TRUE(panel);
    // Forces a drawing now, so that a refill at first display would have happened before the rows
    // are counted.
    TableOf(panel->GetWidgetID())->ForceRedraw(nullptr, kTrue);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    // Two rows here would mean that the view had been filled from the data source again.
    EXPECT_EQ(model->GetNumberOfRows(), 1) << "not filled again from the whole data source";
}

TEST_F(TBUIPanelUtilitiesTest, TheSessionPanelFlagIsTheSessionsOption)
{
    EXPECT_FALSE(Utilities()->GetSessionPanelFlag());
    InterfacePtr<IBoolData> option(GetExecutionContextSession(), IID_ITBUISESSIONPANELFLAG);
    ASSERT_TRUE(option);
    // Set on the session object and not through the service, so the second answer shows that the
    // service reads the option at each call.
    option->Set(kTrue);
    EXPECT_TRUE(Utilities()->GetSessionPanelFlag());
}

// A second start on the same workspace.
class TBUIPanelRestoreTest : public TBUIPanelUtilitiesTest {};

TEST_F(TBUIPanelRestoreTest, TheViewsPanelsComeBackDockedAndWhatNoPanelCanShowGoes)
{
    const UIDRef kept = NewView(fProject, "Catalogue");
    // Changed from the view's side before the restart, to see at the end that it is kept with the
    // view.
    InterfacePtr<ITBUIDSVViewOptions>(kept, IID_ITBUIDSVVIEWOPTIONS)->SetShowPlacedCount(kTrue);
    const UIDRef twinEarlier = NewView(fProject, "Twin", false);
    const UIDRef twinLater = NewView(fProject, "Twin", false);
    const UIDRef orphan = NewView(fProject, "Orphan", false);
    // No project of this name exists, so after the restart the view has no data source to belong
    // to.
    InterfacePtr<ITBDSVData>(orphan, IID_ITBDSVDATA)->SetProjectName(PMString("Gone"));
    // Plain UIDs are kept for the comparison, since a UIDRef also carries the database of the host
    // that is about to stop.
    const UID earlierUID = twinEarlier.GetUID(), laterUID = twinLater.GetUID(), orphanUID = orphan.GetUID();

    // As in TearDown, no reference to the old host's managers may be held when it goes down.
    fPanels.reset();
    fMenus.reset();
    fActions.reset();
    Restart();
    // Fetches the managers of the new host; the fixture's pointers are empty until then.
    ASSERT_NO_FATAL_FAILURE(Attach());

    InterfacePtr<IWorkspace> workspace(QueryTestWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    ASSERT_TRUE(views);
    const UIDList& list = views->GetList();
    auto listed = [&](UID uid) {
        for (int32 i = 0; i < list.Length(); ++i)
            if (list[i] == uid) return true;
        return false;
    };
    EXPECT_FALSE(listed(earlierUID)) << "of two views named alike the earlier goes";
    EXPECT_TRUE(listed(laterUID));
    EXPECT_FALSE(listed(orphanUID)) << "its data source left the workspace";
    // Of the four views made, the earlier twin and the orphan are gone, leaving "Catalogue" and
    // the later "Twin".
    EXPECT_EQ(views->Length(), 2);

    // Looked up by name in the new host instead of using the reference from before the restart.
    const UIDRef catalogue = views->GetByName(PMString("Catalogue"));
    WidgetID widget;
    ASSERT_TRUE(PanelOf(catalogue, widget));
    // A newly made view's panel floats and has a valid container; a restored one has none.
    EXPECT_FALSE(fPanels->GetContainerOfPanel(widget).IsValid()) << "restored panels are docked by the host";
    // This view was made without a panel and has one now: the restore gives panels to the views it
    // keeps, whatever flag they were made with.
    EXPECT_TRUE(PanelOf(views->GetByName(PMString("Twin")), widget));
    EXPECT_TRUE(InterfacePtr<ITBUIDSVViewOptions>(catalogue, IID_ITBUIDSVVIEWOPTIONS)->GetShowPlacedCount());
}

}  // namespace
