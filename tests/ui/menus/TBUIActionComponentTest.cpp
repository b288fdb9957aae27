// The main action component: the states it gives the main menu and a panel's entries (with
// and without a panel, a front document, a locked view), the main menu the resources declare,
// and what performing an action does (the log line, handlers not built yet, no-ops).

#include "FileSource.h"
#include "ITBDSVUtils.h"
#include "ITBDebugUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBUtils.h"
#include "OpenPanel.h"
#include "TBID.h"
#include "ITBTableController.h"
#include "TBUIActionComponent.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class TBUIActionComponentTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fComponent.reset(static_cast<IActionComponent*>(CreateObject(kTBUIActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fComponent);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        ASSERT_TRUE(fMenus);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fComponent.reset();
        fMenus.reset();
        fPanel.Close();
        UIHostTest::TearDown();
    }

    // The states the component gives `ids` for `widget`, each entry starting enabled with no
    // name; "-" marks an entry it left as it was (3 = enabled and checked, +name).
    std::string States(const std::vector<uint32>& ids, IPMUnknown* widget, int16 start = kEnabledAction)
    {
        std::vector<ActionID> actions;
        for (uint32 id : ids) actions.push_back(ActionID(id));
        IActionStateList list(actions);
        for (int32 n = 0; n < list.Length(); ++n) list.SetNthActionState(n, start);
        fComponent->UpdateActionStates(nullptr, &list, kNoMousePoint, widget);
        std::ostringstream out;
        for (int32 n = 0; n < list.Length(); ++n) {
            out << (n ? " " : "") << list.GetNthActionState(n);
            if (!list.GetNthActionName(n).IsEmpty()) out << "(" << list.GetNthActionName(n).GetUTF8String() << ")";
        }
        return out.str();
    }

    IControlView* OpenCatalogue()
    {
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\nTB-100,Lamp,24\nTB-200,Chair,12\n");
        fView = MakeView(fProject, "Catalogue", true);
        return StartPanelTable(fView, fPanel);
    }

    // An action whose effect is a dialog opens one that works on what it was handed: with a row
    // of the catalogue selected and a document in front, each shows the catalogue, and none
    // stands in for a dialog to come.
    void ExpectTheDialogsShowWhatTheyWereHanded(IControlView* table)
    {
        ASSERT_TRUE(DocumentBuilder().TextFrame(0, PMRect(36, 36, 300, 300), "x ").Build().GetDataBase());
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> rows(utils->QueryTableController());
        ASSERT_TRUE(rows);
        rows->SelectRow(1, kTrue);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
        ASSERT_TRUE(manager);
        // What the dialogs the action opened showed: a waited one as it waits, the others open.
        const auto shown = [&](uint32 action, int32 resource) {
            std::string text;
            HeadlessUser::Get().QueueDialogCallback(resource, [&text](IPMUnknown*) { text += UIDumper::DumpWindows(); });
            fComponent->DoAction(nullptr, ActionID(action), kNoMousePoint, table);
            for (int32 i = manager->CountDialogs(); i-- > 0;) {
                IDialog* dialog = manager->GetNthDialog(i);
                if (!dialog->IsOpen()) continue;
                text += UIDumper::DumpShownWidgets(dialog);
                dialog->Close();
            }
            manager->ReleaseClosedDialogs();
            return text;
        };
        const struct {
            uint32 fAction;
            int32 fResource;
            const char* fShows;
        } cases[] = {
            {0x8cc04, 260, "entries [\"Catalogue\"] selected 0"},
            {0x8cce6, 344, "list 0x147a42 entries [\"TB-200 | Chair | 12\"]"},
            {0x8ccfe, 352, "list 0x147a51 entries [\"Catalogue (Delimited text file): 2 records, 3 fields, "},
            {0x146c20, 362, "static-text 0x147a24 \"2, 0 in the document\""},
            {0x146c8e, 368, "static-text 0x147a30 \"Catalogue\""},
        };
        for (const auto& c : cases) {
            const std::string text = shown(c.fAction, c.fResource);
            EXPECT_NE(text.find(c.fShows), std::string::npos) << c.fResource << "\n" << text;
            EXPECT_EQ(text.find("not available yet"), std::string::npos) << c.fResource << "\n" << text;
        }
    }

    InterfacePtr<IActionComponent> fComponent;
    InterfacePtr<IMenuManager> fMenus;
    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
};

TEST_F(TBUIActionComponentTest, WithoutAPanelFirstPassEntriesAreOffAndSecondPassOnesFollowTheDocument)
{
    // 0x8cc08, 0x8cc47, 0x8cc05 (first pass), 0x146cfe (markers), 0x8ccf3, 0x146c1c (second
    // pass), 0x146c1e (open views), 0x123 (no rule, but no view: off).
    const std::vector<uint32> ids{0x8cc08, 0x8cc47, 0x8cc05, 0x146cfe, 0x8ccf3, 0x146c1c, 0x146c1e, 0x123};
    EXPECT_EQ(States(ids, nullptr), "0 0 0 0 0 1 0 0") << "no document: the markers entry is off too";

    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(36, 36, 300, 300), "x ").Build();
    ASSERT_TRUE(document.GetDataBase());
    EXPECT_EQ(States(ids, nullptr), "0 0 0 1(0x53500kTBHideMarkersMenuNameKey) 1 1 0 0");

    ASSERT_TRUE(OpenCatalogue());
    EXPECT_EQ(States(ids, nullptr), "0 0 0 1(0x53500kTBHideMarkersMenuNameKey) 1 1 1 0")
        << "the main menu has no panel even while one is open";
}

TEST_F(TBUIActionComponentTest, APanelsEntriesFollowItsViewAndALockedViewTurnsItsFilteringOff)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    const std::vector<uint32> locking{0x8cc08, 0x8cc09, 0x8cc31, 0x8cc34, 0x8cc51, 0x8cc53, 0x8cc55, 0x8cc46, 0x8cc05,
                                      0x8cc3a};
    EXPECT_EQ(States(locking, table), "1 1 1 1 0 1 0 1(0x53500kTBLockPanelMenuNameKey) 1 0")
        << "nothing selected, not grouped, no document";
    EXPECT_EQ(States(locking, fPanel.get()), States(locking, table)) << "the panel itself, as its flyout hands it";

    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    ASSERT_TRUE(utils);
    utils->SetLock(1);
    EXPECT_EQ(States(locking, table), "0 0 0 0 0 0 0 1(0x53500kTBUnlockPanelMenuNameKey) 1 0");
}

// The encryption entries of a panel follow its SuppressedUI.xml on every request: missing,
// plain, encrypted, encrypted again after the data source is, and gone again.
TEST_F(TBUIActionComponentTest, TheEncryptionEntriesFollowTheSuppressedUIFileAsItChanges)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBProjectUtils> projectUtils(fProject, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ASSERT_TRUE(projectUtils && project);
    IDFile file;
    ASSERT_FALSE(projectUtils->GetSuppressedUIFile(file));
    ASSERT_FALSE(file.IsEmpty()) << "the file's place is known before it exists";
    const std::vector<uint32> ids{0x8cccf, 0x146c59};
    EXPECT_EQ(States(ids, table), "0(SuppressedUI.xml unavailable) 0(Cannot Encrypt - SuppressedUI.xml unavailable)");

    std::filesystem::create_directories(file.GetPath().parent_path());
    std::ofstream(file.GetPath(), std::ios::binary) << "<?xml version=\"1.0\"?>\n<SuppressedUI>\n</SuppressedUI>\n";
    EXPECT_EQ(States(ids, table), "1(Encrypt SuppressedUI.xml) 1(Encrypt Data Source)");
    EXPECT_EQ(States(ids, table), "1(Encrypt SuppressedUI.xml) 1(Encrypt Data Source)") << "asked again";

    ASSERT_TRUE(Utils<ITBUtils>()->EncyptedFile(file));
    EXPECT_EQ(States(ids, table), "1(Decrypt SuppressedUI.xml) 1(Encrypt Data Source)");
    project->SetIsEncrypted(kTrue, kFalse);
    EXPECT_EQ(States(ids, table), "1(Decrypt SuppressedUI.xml) 1(Decrypt Data Source)");
    ASSERT_TRUE(Utils<ITBUtils>()->DecryptFile(file));
    EXPECT_EQ(States(ids, table), "1(Encrypt SuppressedUI.xml) 1(Decrypt Data Source)");

    std::filesystem::remove(file.GetPath());
    EXPECT_EQ(States(ids, table), "0(SuppressedUI.xml unavailable) 0(Cannot Encrypt - SuppressedUI.xml unavailable)");
    EXPECT_EQ(States(ids, nullptr), "0 0") << "the main menu has no panel";
}

TEST_F(TBUIActionComponentTest, TheMainMenuIsDeclaredWithItsSeparatorsAndItsStatesComeFromTheComponent)
{
    const PMString path("Main:Tabrova Zodi", PMString::kDontTranslateDuringCall);
    const std::vector<IMenuManager::BuiltItem> built = fMenus->BuildMenu(path);
    ASSERT_GE(built.size(), 20u);
    EXPECT_EQ(built[0].fText.GetUTF8String(), "Update Document from All Data Sources");
    EXPECT_EQ(built[0].fState, kDisabledAction) << "no document in front";
    int separators = 0;
    for (const auto& item : built) separators += item.fText == PMString("-", PMString::kDontTranslateDuringCall);
    EXPECT_EQ(separators, 7);

    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    EXPECT_EQ(actions->GetActionComponent(ActionID(0x8ccf3)), kTBUIActionComponentBoss);
    EXPECT_EQ(actions->GetActionArea(ActionID(0x8ccf3)).GetUTF8String(), "Tabrova Zodi");
}

// The script exchange's two items stand once, after New Object Library..., before the dialogs'
// separator; none shares its place with the workspace's Lua items at the menu's end.
TEST_F(TBUIActionComponentTest, TheScriptItemsStandOnceBesideTheObjectLibrary)
{
    // Each item by its action; a separator as "-".
    std::vector<std::string> items;
    for (const IMenuManager::BuiltItem& item :
         fMenus->BuildMenu(PMString("Main:Tabrova Zodi", PMString::kDontTranslateDuringCall))) {
        std::ostringstream id;
        id << std::hex << "0x" << item.fAction.Get();
        items.push_back(item.fText == PMString("-", PMString::kDontTranslateDuringCall) ? "-" : id.str());
    }
    const auto library = std::find(items.begin(), items.end(), "0x8cc4e");
    ASSERT_LE(library + 4, items.end());
    EXPECT_EQ(std::vector<std::string>(library, library + 4),
              (std::vector<std::string>{"0x8cc4e", "0xa4204", "0xa4207", "-"}));
    EXPECT_EQ(std::count(items.begin(), items.end(), "0xa4204"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "0xa4207"), 1);
}

// Every action the component performs is one the user can choose: declared with the component
// and placed in a menu (the main menu, a panel's popup or one of its submenus, the record
// panel's or the right-click menu, the new data source submenu), but for those no handler gives
// an effect; the dialogs they open are the working ones.
TEST_F(TBUIActionComponentTest, EveryActionItPerformsSitsInAMenu)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    ASSERT_TRUE(actions);
    // The popup as a panel shows it: its dynamic items (the asset entries) are rebuilt.
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    fMenus->BuildMenu(PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall), PMPoint(), table);
    const std::vector<uint32> withoutEffect{0x8ccde, 0x8ccdf, 0x8cce0, 0x8ccff, 0x146cfd};
    std::vector<std::string> unplaced;
    int32 performed = 0;
    for (uint32 first : {0x8cc00u, 0xa4200u, 0x146c00u})
        for (uint32 id = first; id < first + 0x100; ++id) {
            if (!TBUIActionComponent::PerformsAction(ActionID(id))) continue;
            ++performed;
            const bool placed = !fMenus->FindItemPlaces(ActionID(id)).empty() &&
                                actions->GetActionComponent(ActionID(id)) == kTBUIActionComponentBoss;
            const bool effect = std::find(withoutEffect.begin(), withoutEffect.end(), id) == withoutEffect.end();
            std::ostringstream hex;
            hex << std::hex << "0x" << id;
            if (placed != effect) unplaced.push_back(hex.str() + (effect ? " has no menu item" : " does nothing"));
        }
    EXPECT_EQ(performed, 111);
    EXPECT_TRUE(unplaced.empty()) << ::testing::PrintToString(unplaced);
    ExpectTheDialogsShowWhatTheyWereHanded(table);
}

TEST_F(TBUIActionComponentTest, PerformingLogsTheChoiceAndAnActionWithoutItsPanelSaysNothing)
{
    Utils<ITBDebugUtils> log;
    ASSERT_TRUE(log);
    log->SetLogging(kTrue);
    ASSERT_TRUE(log->IsLogging());

    for (uint32 action : {0x8ccffu, 0x8ccdeu, 0x123456u, 0x8ccb5u, 0x146c07u, 0x8ccf3u, 0x146c8eu}) {
        HeadlessUser::Get().ClearRecord();
        fComponent->DoAction(nullptr, ActionID(action), kNoMousePoint, nullptr);
        EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << std::hex << action;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.path().filename() == "Tabrova Zodi Log.txt") {
            std::ifstream in(entry.path(), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
    EXPECT_NE(text.find("User selected 'Update Document from All Data Sources'\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("User selected '0x123456'\r\n"), std::string::npos) << "unknown IDs are logged too";
    log->SetLogging(kFalse);
}

}  // namespace
