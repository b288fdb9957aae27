// The field-name context menu of an edit box in a stand-in of the dialog that hosts it (the
// dialog is another part's): the field names of the data source chosen in the dialog's
// drop-down, rebuilt at each showing; a choice replaces the box's text and selects it.

#include "FileSource.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

namespace {

constexpr PluginID kNameMenuPluginID{0x79e60};
constexpr ClassID kNameMenuDialogBoss{0x79e61};
constexpr RsrcID kNameMenuRsrc{743};
constexpr WidgetID kNameMenuDataSources{0xe54f2};
constexpr WidgetID kNameMenuBox{0x79e62};
// The test hands this path to the menu manager only through Path(), so the item is registered,
// built and popped up under one and the same key.
const char* const kNameMenuPath = "0x53500kSpecialCharContextMenuPath";

const PlugInResources& NameMenuResources()
{
    // Built by the lambda at the first call and kept for the rest of the run, so the returned
    // reference stays valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kNameMenuPluginID;
        r.fName = "field-name menu test";
        // The dialog's class is kDialogBoss with one interface more, IID_ITBUIUTILS.
        r.fClasses = {{kNameMenuDialogBoss, kDialogBoss, {{IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
        ViewWidget dialog{
            .fClass = kNameMenuDialogBoss, .fID = WidgetID(0x79e63), .fFrame = {0, 0, 400, 120}, .fText = "Rule"};
        // The edit box lies one level deeper than the drop-down, inside this group. BuildMenu gets
        // only the box, so the menu has to find the drop-down from there, past the group.
        ViewWidget group{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x79e64), .fFrame = {0, 40, 400, 100}};
        group.fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = kNameMenuBox, .fFrame = {0, 0, 200, 20}}};
        // ChooseDataSource takes positions in this list: 0 is Catalogue, made by SetUp; 1 is Wide,
        // made and closed by the second test; 2 is Absent, which no test makes. The group is
        // copied in here, so its children must be set before.
        dialog.fChildren = {{.fClass = kDropDownListWidgetBoss,
                             .fID = kNameMenuDataSources,
                             .fFrame = {0, 0, 200, 20},
                             .fTextTranslatable = false,
                             .fItems = {"Catalogue", "Wide", "Absent"}},
                            group};
        r.fViews = {{kNameMenuRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

class TBUIGroupNameMenuTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static, because the host is given a pointer that has to outlive this call.
        static ResourcesOnlyPlugIn<&NameMenuResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        // An ASSERT inside the called SetUp leaves only that function; the wrapper is what stops
        // this one as well.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject =
            MakeFileSource(fSandbox, "Catalogue",
                           "Code,Name,Price,Category,Picture,Description,Stock\nTB-100,Lamp,24,Living,a.jpg,Oak,3\n");
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fActions.reset(static_cast<IActionManager*>(application->QueryInterface(IID_IACTIONMANAGER)));
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        ASSERT_TRUE(fActions && fMenus);
        // What the hosting dialog declares: the menu's dynamic item.
        fActions->AddAction(kTBUIGroupNameMenuAction, PMString(), kTBUIGroupNameMenuBoss,
                            PMString("VADAR Other", PMString::kDontTranslateDuringCall), kCustomEnabling);
        // Just one item is registered, though the menu later shows 7 or 256 entries: the entries
        // are made while the menu is built.
        fMenus->AddMenuItem(kTBUIGroupNameMenuAction, Path(), 0, kTrue);
        fDialog = OpenModelessDialog(kNameMenuPluginID, kNameMenuRsrc);
        ASSERT_TRUE(fDialog);
    }
    void TearDown() override
    {
        // Null when SetUp stopped early, since GoogleTest runs TearDown even then.
        if (fDialog) fDialog->Close();
        // Both managers are let go before the base class takes the host down.
        fActions.reset();
        fMenus.reset();
        UIHostTest::TearDown();
    }

    static PMString Path() { return PMString(kNameMenuPath, PMString::kDontTranslateDuringCall); }
    IControlView* Widget(WidgetID id) const
    {
        // Needs an open dialog and the id of a widget in its resource.
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return panel->FindWidget(id);
    }
    void ChooseDataSource(int32 index) const
    {
        // The temporary pointer holds the controller until the end of the statement, long enough
        // for Select.
        InterfacePtr<IDropDownListController>(Widget(kNameMenuDataSources), IID_IDROPDOWNLISTCONTROLLER)->Select(index);
    }
    // The menu as it shows on the edit box: its items' texts.
    std::vector<std::string> Shown() const
    {
        // Each call is a showing of its own with all its effects: the field actions are replaced,
        // and a data source that is closed gets opened.
        std::vector<std::string> texts;
        for (const IMenuManager::BuiltItem& item : fMenus->BuildMenu(Path(), PMPoint(), Widget(kNameMenuBox)))
            texts.push_back(item.fText.GetUTF8String());
        return texts;
    }

    UIDRef fProject;
    InterfacePtr<IActionManager> fActions;
    InterfacePtr<IMenuManager> fMenus;
    IDialog* fDialog = nullptr;
};

TEST_F(TBUIGroupNameMenuTest, TheChosenDataSourcesFieldsAreListedAndAChoiceReplacesTheText)
{
    EXPECT_TRUE(Shown().empty()) << "nothing chosen in the drop-down";
    ChooseDataSource(0);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Code", "Name", "Price", "Category", "Picture", "Description", "Stock"}));
    // Field actions are numbered from 0xf3500 in the order of the columns. Price is the third
    // column, index 2, hence 0xf3502.
    EXPECT_EQ(fActions->GetActionName(ActionID(0xf3502)).GetUTF8String(), "Price");
    EXPECT_EQ(fActions->GetActionArea(ActionID(0xf3502)).GetUTF8String(), "VADAR Other");

    // The box starts with other text, so that a choice that only added to it would be noticed: the
    // result would hold more than "Price".
    IControlView* box = Widget(kNameMenuBox);
    InterfacePtr<ITextControlData>(box, IID_ITEXTCONTROLDATA)
        ->SetString(PMString("old text", PMString::kDontTranslateDuringCall));
    // Queued before the menu pops up, because PopUpMenu returns with the choice already made.
    HeadlessUser::Get().QueueMenuChoice(PMString("Price", PMString::kDontTranslateDuringCall));
    EXPECT_EQ(fMenus->PopUpMenu(Path(), PMPoint(10, 10), box), ActionID(0xf3502));
    EXPECT_EQ(InterfacePtr<ITextControlData>(box, IID_ITEXTCONTROLDATA)->GetString().GetUTF8String(), "Price");
    // Started at -1, a value the checks below refuse, so a call that sets nothing fails.
    int32 start = -1, end = -1;
    InterfacePtr<IEditBoxSelection>(box, IID_IEDITBOXSELECTION)->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    // "Price" has five characters, so the selection runs from 0 to 5, the end lying after the last
    // one.
    EXPECT_EQ(end, 5) << "all of it selected";

    // Another choice rebuilds the menu whole: nothing of the last showing stays.
    ChooseDataSource(2);
    EXPECT_TRUE(Shown().empty()) << "no data source of that name";
    // The call of Shown() just above did the rebuilding. With the first id of the range gone, the
    // earlier Code entry can no longer be reached by its action.
    EXPECT_FALSE(fActions->IsValidAction(ActionID(0xf3500)));
}

TEST_F(TBUIGroupNameMenuTest, ADataSourceThatIsNotOpenIsOpenedAndOnly256NamesAreListed)
{
    // F0 stands before the loop because it takes no comma; the loop adds F1 to F299, which makes
    // 300 names.
    std::string header = "F0";
    for (int i = 1; i < 300; ++i) header += ",F" + std::to_string(i);
    // 299 commas part 300 empty values, so the single record has as many columns as the header.
    const UIDRef wide = MakeFileSource(fSandbox, "Wide", header + "\n" + std::string(299, ',') + "\n");
    ASSERT_TRUE(wide.GetDataBase());
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    // Making the source leaves it open; it is closed here to get the case under test, and the
    // count below confirms it.
    projects->CloseProject(wide);
    ASSERT_EQ(projects->CountProjects(), 1) << "only Catalogue open";

    ChooseDataSource(1);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 256u);
    EXPECT_EQ(shown.front(), "F0");
    // 256 names counted from F0 end at F255; F256 to F299 are left out.
    EXPECT_EQ(shown.back(), "F255");
    // The 256 entries use 0xf3500 to 0xf35ff, so 0xf3600 is the first id past them.
    EXPECT_FALSE(fActions->IsValidAction(ActionID(0xf3600)));
    // Building the menu leaves Wide open beside Catalogue: 1 + 1 = 2.
    EXPECT_EQ(projects->CountProjects(), 2) << "opened to list its fields";
}

}  // namespace
