// The presets submenu of a panel's popup as the host builds it: the presets in list order
// from position 30, the one the view matches checked, nothing past the range's end; and the
// import of another data source's presets, replacing existing ones only when the user says so.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "MenuActionsFixture.h"
#include "TBUIDynamicPresetsActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "base/FileUtils.h"
#include "session/IApplication.h"
#include "user/DialogScript.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string, which
// matches none of the texts the import test expects.
std::string PresetsTestRead(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A preset is a file in its data source's presets folder, named like the preset. Some tests save
// presets through the project, others write or remove the files directly, and the next build of
// the submenu must follow either way.
class TBUIDynamicPresetsMenuTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        fActions.reset(static_cast<IActionManager*>(application->QueryInterface(IID_IACTIONMANAGER)));
        ASSERT_TRUE(fMenus && fActions);
    }
    void TearDown() override
    {
        // Both managers are released before the base class takes down what SetUp built.
        fMenus.reset();
        fActions.reset();
        MenuActionsTest::TearDown();
    }

    // The submenu's presets (position 30 on), one a line: position, name and "*" when checked.
    std::string Presets()
    {
        std::ostringstream out;
        for (const auto& item :
             fMenus->BuildMenu(PMString(kTBUIPresetsMenuPath, PMString::kDontTranslateDuringCall), PMPoint(), fTable))
            if (item.fPosition >= 30)
                out << ::ToDouble(item.fPosition) << " " << item.fText.GetUTF8String()
                    << (item.fState & kSelectedAction ? " *" : "") << "\n";
        return out.str();
    }
    size_t CountPresetItems()
    {
        // Counts by the same rule as Presets(), from position 30 on, for the test whose list is
        // too long to compare as text.
        size_t count = 0;
        for (const auto& item :
             fMenus->BuildMenu(PMString(kTBUIPresetsMenuPath, PMString::kDontTranslateDuringCall), PMPoint(), fTable))
            if (item.fPosition >= 30) ++count;
        return count;
    }
    // The catalogue's view with `hidden` hidden (none: all shown).
    void ShowAllBut(const char* hidden)
    {
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        ASSERT_TRUE(columns);
        // The three columns are set on each call, so nothing hidden earlier carries over. The null
        // test comes first because a std::string must not be built from a null pointer.
        for (const char* name : {"SKU", "Name", "Price"})
            columns->GetByName(PMString(name))->SetVisible(hidden && std::string(name) == hidden ? kFalse : kTrue);
    }
    void SavePreset(const UIDRef& project, const UIDRef& view, const char* name)
    {
        InterfacePtr<ITBProject> data(project, IID_ITBPROJECT);
        PMString error;
        // The project's own error text is added to the failure message, and the assertion leaves
        // just this helper, so callers check for fatal failures.
        ASSERT_EQ(data->SaveViewPreset(PMString(name), view, error, 1), kSuccess) << error.GetUTF8String();
    }
    // Takes the project as an argument because the import test needs the folders of two data
    // sources.
    static std::filesystem::path PresetsFolder(const UIDRef& project)
    {
        InterfacePtr<ITBProject> data(project, IID_ITBPROJECT);
        return FileUtils::PMStringToSysFile(data->GetPresetsFolderLocation()).GetPath();
    }
    void Choose(uint32 action)
    {
        // Goes straight to the component, so the ID alone decides which preset is applied: 0xf3500
        // is the first in the list, 0xf3501 the second.
        InterfacePtr<IActionComponent> component(
            static_cast<IActionComponent*>(CreateObject(kTBUIDynamicPresetsMenuBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(component);
        component->DoAction(nullptr, ActionID(action), kNoMousePoint, fTable);
    }

    InterfacePtr<IMenuManager> fMenus;
    InterfacePtr<IActionManager> fActions;
};

TEST_F(TBUIDynamicPresetsMenuTest, ThePresetsShowInListOrderAndTheOneTheViewMatchesIsChecked)
{
    ASSERT_TRUE(OpenCatalogue());
    EXPECT_EQ(Presets(), "") << "no presets: only the fixed commands";
    // Each preset records the columns as they stand when it is saved: alpha without Name, Beta
    // with all three, gamma without Price.
    ASSERT_NO_FATAL_FAILURE(ShowAllBut("Name"));
    ASSERT_NO_FATAL_FAILURE(SavePreset(fProject, fView, "alpha"));
    ASSERT_NO_FATAL_FAILURE(ShowAllBut(nullptr));
    ASSERT_NO_FATAL_FAILURE(SavePreset(fProject, fView, "Beta"));
    ASSERT_NO_FATAL_FAILURE(ShowAllBut("Price"));
    ASSERT_NO_FATAL_FAILURE(SavePreset(fProject, fView, "gamma"));
    // Hiding SKU matches none of the three presets, so no item is checked in the list that
    // follows. Sorting by character codes would have put Beta first, ahead of the small letters.
    ASSERT_NO_FATAL_FAILURE(ShowAllBut("SKU"));
    EXPECT_EQ(Presets(), "30 alpha\n31 Beta\n32 gamma\n");

    Choose(0xf3500);
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    EXPECT_FALSE(columns->GetByName(PMString("Name"))->GetVisible()) << "alpha applied";
    EXPECT_EQ(Presets(), "30 alpha *\n31 Beta\n32 gamma\n");
    // The check follows the columns as they are now, not the preset last chosen, so it goes as
    // soon as they differ from alpha.
    ASSERT_NO_FATAL_FAILURE(ShowAllBut("SKU"));
    EXPECT_EQ(Presets(), "30 alpha\n31 Beta\n32 gamma\n");

    // Removed from the data source: its item goes at the next showing.
    std::filesystem::remove(PresetsFolder(fProject) / "Beta");
    // The positions close up: gamma moves from 32 to 31 and no gap is left for Beta.
    EXPECT_EQ(Presets(), "30 alpha\n31 gamma\n");
}

TEST_F(TBUIDynamicPresetsMenuTest, OnlyTheFirst256PresetsGetItems)
{
    ASSERT_TRUE(OpenCatalogue());
    const auto folder = PresetsFolder(fProject);
    ASSERT_FALSE(folder.empty());
    // The files p000 to p299 are written without going through the project. The three digits make
    // the order by name that of the numbers, so a preset's number is also its place in the list.
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d", i);
        std::ofstream(folder / name) << "<?xml version=\"1.0\"?><tabrova/>";
    }
    EXPECT_EQ(CountPresetItems(), 256u);
    // The last ID is 0xf3500 + 255 = 0xf35ff and so belongs to p255. The next one, 0xf3600, would
    // be p256 and must not be registered.
    EXPECT_EQ(fActions->GetActionName(ActionID(0xf35ff)).GetUTF8String(), "p255");
    EXPECT_FALSE(fActions->IsValidAction(ActionID(0xf3600)));
}

TEST_F(TBUIDynamicPresetsMenuTest, ImportingReplacesExistingPresetsOnlyWhenTheUserSaysYes)
{
    ASSERT_TRUE(OpenCatalogue());
    const UIDRef specs = Source("specs", "SKU,Name,Price\nTB-100,Lamp,1\n");
    const auto from = PresetsFolder(specs);
    const auto to = PresetsFolder(fProject);
    ASSERT_FALSE(from.empty() || to.empty());
    // The contents are plain words and no real presets, enough to tell afterwards which side a
    // file came from. Only a and b exist on both sides; c and d are new to the target.
    for (const char* name : {"a", "b", "c", "d"}) std::ofstream(from / name) << "new " << name;
    for (const char* name : {"a", "b"}) std::ofstream(to / name) << "old " << name;
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);

    // Button 2 is No and leaves a and b alone, so c and d make 2 imported; button 1 is Yes and
    // replaces them too, which makes 4.
    struct Case {
        int16 fButton;
        const char* fA;
        const char* fReport;
    };
    // The No case has to run first: after a Yes, a and b would already hold the new text and the
    // old could not be seen to stay.
    for (const Case& c : {Case{2, "old a", "2 presets were imported."}, Case{1, "new a", "4 presets were imported."}}) {
        // The first round imports c and d, so they are removed to be new again in the second; in
        // the first round there is nothing to remove.
        std::filesystem::remove(to / "c");
        std::filesystem::remove(to / "d");
        HeadlessUser::Get().ClearRecord();
        // The script picks the data source "specs" in the dialog and then confirms. It is queued
        // before ImportPresets, which opens the dialog itself.
        DialogStep choose;
        choose.fKind = DialogStep::Kind::kChoose;
        choose.fWidget = WidgetID(0x8cc41);
        choose.fText = PMString("specs", PMString::kDontTranslateDuringCall);
        DialogStep ok;
        ok.fKind = DialogStep::Kind::kOK;
        HeadlessUser::Get().QueueDialogScript(534, {choose, ok});
        // One answer serves both clashing presets, as the question is expected once for the whole
        // import and not once for a and again for b.
        HeadlessUser::Get().QueueAlertAnswer(c.fButton, true);
        TBUIDynamicPresetsActionComponent::ImportPresets(project.get());
        EXPECT_EQ(PresetsTestRead(to / "a"), c.fA);
        EXPECT_EQ(PresetsTestRead(to / "b"), c.fButton == 1 ? "new b" : "old b");
        EXPECT_EQ(PresetsTestRead(to / "c"), "new c");
        EXPECT_EQ(PresetsTestRead(to / "d"), "new d");
        const std::vector<std::string> alerts = Alerts();
        // An assertion, because alerts[1] is read next: the first alert is the question, the
        // second the report.
        ASSERT_EQ(alerts.size(), 2u) << "asked once, then the report";
        EXPECT_EQ(alerts[1], c.fReport);
    }
}

}  // namespace
