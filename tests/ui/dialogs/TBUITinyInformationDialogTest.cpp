// The short information dialog of one data source, opened through the dialog service on File
// data sources of the sandbox workspace: what it shows, and what its delete and package
// buttons do with the user's answers.

#include "FileSource.h"
#include "ITBDataProvider.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IDialogMgr.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

DialogStep TinyInfoClick(const WidgetID& widget)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kClick;
    step.fWidget = widget;
    return step;
}

// Fixture for the tests that work dialog 346. What the user is to do is queued on HeadlessUser
// before the dialog service is called, because that call returns only after the dialog has closed.
class TBUITinyInformationDialogTest : public UIHostTest {
protected:
    // Static, so that a lambda without captures, like the one in the delete test, can call it. The
    // InterfacePtr takes over the reference the query returns.
    static InterfacePtr<ITBProjectManager> Manager()
    {
        return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    }

    // The three texts the dialog showed, read as it waited for its user.
    static std::string Shown(const UIDRef& project)
    {
        // The callback fills this through its captured reference, which is still valid because the
        // dialog runs before this method returns. If the dialog does not open, the text stays
        // empty and the test's comparison fails.
        std::string shown;
        HeadlessUser::Get().QueueDialogCallback(346, [&shown](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            for (const WidgetID& id :
                 {kTBUITinyInfoNameWidgetID, kTBUITinyInfoSpecifierWidgetID, kTBUITinyInfoRecordCountWidgetID})
                shown += utils->GetText(id).GetUTF8String() + "|";
            // A File data source has no configuration dialog: the edit button is off and says why.
            PMString edit = utils->GetText(kTBUITinyInfoEditButtonWidgetID);
            // The button's text may be a string key, so it is translated before the tests compare
            // it with English words.
            edit.Translate();
            shown += edit.GetUTF8String() + (utils->IsWidgetEnabled(kTBUITinyInfoEditButtonWidgetID) ? "" : " (off)");
        });
        Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(project);
        return shown;
    }

    // Takes the parent of the file path the manager gives for the name. The delete test asks
    // before it deletes, while the name still leads to a data source.
    static std::filesystem::path FolderOf(const char* name)
    {
        IDFile file;
        Manager()->GetPathToFile(PMString(name), ITBProjectManager::eDatasourceFile, nullptr, &file);
        return file.GetPath().parent_path();
    }
};

}  // namespace

TEST_F(TBUITinyInformationDialogTest, ShowsTheNameTheSpecifierAndTheRecordCountZeroWhenEmpty)
{
    // Three lines, but the header line is no record, so the dialog has to show 2; the next source
    // has the header alone and has to give 0.
    const UIDRef catalogue = MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nTB-100,Lamp\nTB-200,Chair\n");
    const UIDRef empty = MakeFileSource(fSandbox, "Empty", "SKU,Name\n");
    ASSERT_TRUE(catalogue.GetDataBase() && empty.GetDataBase());
    // Drops whatever making the two sources recorded, so that the alert check at the end covers
    // the two dialogs alone.
    HeadlessUser::Get().ClearRecord();
    const auto specifier = [](const UIDRef& project) {
        return InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->GetSpecifier().GetUTF8String();
    };
    EXPECT_EQ(Shown(catalogue), "Catalogue|" + specifier(catalogue) + "|2|Configured when made (off)");
    EXPECT_EQ(Shown(empty), "Empty|" + specifier(empty) + "|0|Configured when made (off)");
    EXPECT_TRUE(AlertTexts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUITinyInformationDialogTest, DeleteAsksFirstAndOnlyYesRemovesTheDataSourceAndClosesTheDialog)
{
    ASSERT_TRUE(MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nTB-100,Lamp\n").GetDataBase());
    const std::filesystem::path folder = FolderOf("Catalogue");
    ASSERT_TRUE(std::filesystem::exists(folder));
    // Looks the data source up by name for each dialog. The UIDRef names the object by database
    // and UID, so it outlives the InterfacePtr it is made from.
    const auto open = [] {
        InterfacePtr<ITBProject> project(Manager()->QueryProjectByName(PMString("Catalogue"), 0));
        return ::GetUIDRef(project.get());
    };

    HeadlessUser::Get().ClearRecord();
    // Answer 2 is No. Two are queued, one for each click of the script.
    HeadlessUser::Get().QueueAlertAnswer(2);
    HeadlessUser::Get().QueueDialogScript(346, {TinyInfoClick(kTBUITinyInfoDeleteButtonWidgetID),
                                                TinyInfoClick(kTBUITinyInfoDeleteButtonWidgetID)});
    HeadlessUser::Get().QueueAlertAnswer(2);
    Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(open());
    EXPECT_EQ(AlertTexts().size(), 2u) << "asked twice: the dialog stayed open after No";
    EXPECT_TRUE(Manager()->ProjectExists(PMString("Catalogue")));
    EXPECT_TRUE(std::filesystem::exists(folder));

    // Without this the two alerts of the No round would be counted again below.
    HeadlessUser::Get().ClearRecord();
    // Answer 1 is Yes. One answer stands against two clicks: the first deletes and closes, the
    // second must not ask again.
    HeadlessUser::Get().QueueAlertAnswer(1);
    HeadlessUser::Get().QueueDialogScript(346, {TinyInfoClick(kTBUITinyInfoDeleteButtonWidgetID),
                                                TinyInfoClick(kTBUITinyInfoDeleteButtonWidgetID)});
    Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(open());
    // The two literals have no comma between them and join into one string, so exactly one alert
    // is expected.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{
                                "Delete the data source \"Catalogue\" with its files from the workspace? This cannot "
                                "be undone."})
        << "the second click found the dialog closed";
    EXPECT_FALSE(Manager()->ProjectExists(PMString("Catalogue")));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(TBUITinyInformationDialogTest, PackageWritesTheDataSourceIntoTheChosenFolder)
{
    const UIDRef catalogue = MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nTB-100,Lamp\n");
    ASSERT_TRUE(catalogue.GetDataBase());
    // The test does not create this folder itself, so finding it afterwards shows that packaging
    // made it.
    const std::filesystem::path chosen = fSandbox / "Package";
    HeadlessUser::Get().QueueChooserAnswer(PMString(chosen.string()));
    HeadlessUser::Get().QueueDialogScript(346, {TinyInfoClick(kTBUITinyInfoPackageButtonWidgetID)});
    Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(catalogue);
    // Fatal, because is_empty throws for a path that does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(chosen)) << HeadlessUser::Get().Dump();
    EXPECT_FALSE(std::filesystem::is_empty(chosen));
}
