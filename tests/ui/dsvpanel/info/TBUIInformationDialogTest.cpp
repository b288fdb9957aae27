// The panel information dialog opened from a panel's information button: what it shows of
// the data source and its view, the buttons it allows, its layout of the custom parameters,
// and its actions (synchronise, show a status, purge, delete, apply the parameters).

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "ITBUIUtils.h"
#include "ITBUserDataProviderData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"
#include "ui/ScriptedDialogUser.h"
#include "user/UserScript.h"

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

// Opens dialog 278 from the panel of a three-record source and works its widgets by number.
// OpenInformation queues a callback, sends the information button's pressed message and runs the
// test's own steps while the dialog is open; tests copy what they need into locals there and check
// it after the dialog has closed. Press sends a click through the scripted user, and Shown takes a
// copy of a widget's state. Alert answers, chooser answers, held keys and the record of events all
// live in the one HeadlessUser, so they must be set before the click that uses them.
const char* const kProducts = "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\nTB-300,Table,80\n";

// What one widget of the dialog showed.
struct InfoShown {
    // Plain copies, because the widgets belong to the dialog and the tests look at these values
    // after it has closed. The text is the translated one.
    std::string fText;
    bool fVisible = false;
    bool fEnabled = false;
    PMRect fFrame;
};

class TBUIInformationDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", kProducts);
        ASSERT_TRUE(fProject.GetDataBase());
        fView = MakeView(fProject, "Catalogue", true);
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        // Found by widget number in the panel manager, so the view must have been made first; this
        // panel's information button is what OpenInformation presses.
        fPanel = panels ? panels->GetPanelFromWidgetID(WidgetID(0xF6900)) : nullptr;
        ASSERT_TRUE(fPanel);
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->Draw();
        // Drops what the set-up itself recorded, so that the alerts and choosers a test counts are
        // its own.
        HeadlessUser::Get().ClearRecord();
    }

    // A click on a button of the open dialog, as a script line clicks it.
    static void Press(IControlView* widget)
    {
        // A fatal check in this helper only leaves the helper; the calling test carries on, though
        // it is marked as failed.
        ASSERT_TRUE(widget);
        DialogStep step;
        std::string error;
        char line[32];
        // Builds the text of a script step, for example "click 0x8cc72", so the click takes the
        // same parser and the same path as one from a script file.
        std::snprintf(line, sizeof line, "click 0x%x", static_cast<unsigned>(widget->GetWidgetID().Get()));
        ASSERT_TRUE(UserScript::ParseStep(line, step, error)) << error;
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        // The dialog is looked up from the widget through its parents, so callers need to pass
        // only the button.
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog.get(), step)) << line;
    }
    // Null when the panel has no such widget; Shown and Press both check for that.
    static IControlView* Find(IPMUnknown* panel, uint32 id)
    {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(WidgetID(id)) : nullptr;
    }
    // The local pointer gives up its reference on return, so the result is borrowed: use it at
    // once, inside the callback, while the dialog exists, and do not release it.
    static IDialog* DialogOf(IPMUnknown* panel)
    {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        return dialog.get();
    }
    // A widget that is not found gives the defaults: empty text, not visible, not enabled.
    static InfoShown Shown(IPMUnknown* panel, uint32 id)
    {
        InfoShown shown;
        IControlView* widget = Find(panel, id);
        if (!widget) return shown;
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        PMString text = utils->GetText(WidgetID(id));
        // The widget may hold a string key; translating gives the words the user sees, which are
        // what the tests compare.
        text.Translate();
        shown.fText = text.GetUTF8String();
        shown.fVisible = widget->IsVisible();
        shown.fEnabled = widget->IsEnabled();
        shown.fFrame = widget->GetFrame();
        return shown;
    }

    // Presses the panel's information button; `act` runs in the open dialog, which is then
    // closed with OK if it is still open. False when no dialog 278 opened.
    bool OpenInformation(const std::function<void(IPMUnknown*)>& act)
    {
        bool opened = false;
        // Queued before the press, because the dialog opens, runs this callback and closes all
        // within the Change call below. That is also why the locals can be captured by reference.
        HeadlessUser::Get().QueueDialogCallback(278, [&](IPMUnknown* panel) {
            opened = true;
            act(panel);
            // Looked up only after `act`, which may have closed the dialog itself by deleting the
            // data source or opening another panel; confirming is for a dialog that is still open.
            IDialog* dialog = DialogOf(panel);
            if (dialog && dialog->IsOpen()) dialog->ConfirmDialog();
        });
        InterfacePtr<ISubject> subject(Find(fPanel, 0x8cc77), IID_ISUBJECT);
        // The button sits in a panel and not in a dialog, so Press, which needs a parent dialog,
        // cannot click it; its pressed message is sent directly.
        subject->Change(kPressedMessage, IID_IBOOLEANCONTROLDATA, nullptr);
        return opened;
    }

    // A synchronisation with the changed source, then `code` marked deleted as a
    // synchronisation that keeps deleted records marks it.
    void SynchroniseAndMarkDeleted(const char* code) const
    {
        // The checks here are fatal only to this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)
                        ->ProcessSynchroniseCommand(0, ITBProject::eNormal, 0));
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecord> record(project->QueryRecord(PMString(code)));
        ASSERT_TRUE(record) << code;
        // Set on the record itself after the synchronisation, so the record stays in the project
        // and only its status says it is deleted.
        record->SetSynchroniseStatus(ITBRecord::kDeleted);
    }
    int32 Records() const { return InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)->Length(); }
    // In the order they were raised, counted from the end of SetUp, where the record was cleared.
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    UIDRef fProject;
    UIDRef fView;
    IControlView* fPanel = nullptr;
};

TEST_F(TBUIInformationDialogTest, ShowsTheDataSourceItsCountsAndTheButtonsItAllows)
{
    std::map<uint32, InfoShown> shown;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        for (uint32 id : {0x8cc64u, 0x8cc65u, 0x8cc95u, 0x8cc6bu, 0x8cc67u, 0x8cc68u, 0x8cc66u, 0x8cc6au, 0x8cc69u,
                          0x8ccf4u, 0x8cc6du, 0x8cc6eu, 0x8cc6fu, 0x8cc74u, 0x8cc75u, 0x8cc8au, 0x8cc73u, 0x8ccabu,
                          0x8cc7du, 0x8cc72u, 0x8cc7bu, 0xe542cu, 0xe544bu, 0xa42c0u, 0xe5448u})
            shown[id] = Shown(panel, id);
    }));
    EXPECT_EQ(shown[0x8cc64].fText, "Catalogue");
    EXPECT_NE(shown[0x8cc65].fText.find("Catalogue.csv"), std::string::npos) << shown[0x8cc65].fText;
    // The date changes from run to run, so only the beginning is compared; the next check makes
    // sure that something follows it.
    EXPECT_EQ(shown[0x8cc95].fText.rfind("Obtained on ", 0), 0u) << shown[0x8cc95].fText;
    EXPECT_GT(shown[0x8cc95].fText.size(), std::string("Obtained on ").size());
    // The three rows of kProducts; the header line is not a record.
    EXPECT_EQ(shown[0x8cc6b].fText, "3");
    for (uint32 id : {0x8cc67u, 0x8cc68u, 0x8cc66u, 0x8cc6au, 0x8cc69u}) EXPECT_EQ(shown[id].fText, "0") << id;
    EXPECT_EQ(shown[0x8ccf4].fText, "3 records");
    for (uint32 id : {0x8cc6du, 0x8cc6eu, 0x8cc6fu, 0x8cc74u, 0x8cc75u, 0x8cc8au})
        EXPECT_FALSE(shown[id].fEnabled) << "nothing to show or purge: " << std::hex << id;
    EXPECT_FALSE(shown[0x8cc73].fEnabled) << "no front document";
    EXPECT_FALSE(shown[0x8ccab].fEnabled) << "no front document";
    EXPECT_TRUE(shown[0x8cc7d].fEnabled) << "single-user workspace";
    EXPECT_TRUE(shown[0x8cc72].fEnabled);
    EXPECT_TRUE(shown[0x8cc7b].fVisible) << "a stored view";
    EXPECT_FALSE(shown[0xe542c].fVisible);
    // No custom parameters: the group takes no room, the first lower group sits under the anchor.
    EXPECT_FALSE(shown[0xe544b].fVisible);
    // The anchor is 0xa42c0. With parameters present the same group is measured from the bottom of
    // 0xe544b instead, as the layout test checks.
    EXPECT_EQ(shown[0xe5448].fFrame.Top(), shown[0xa42c0].fFrame.Bottom() + 10);
}

TEST_F(TBUIInformationDialogTest, DeleteAndSynchroniseAreOffWhereTheWorkspaceOrAScriptForbidsThem)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile folder;
    // Asks the project manager for the path, so the script lands where the program looks for this
    // data source's scripts. The folder may not exist yet and is created before the file is
    // written.
    manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eScriptsFolder, nullptr, &folder);
    ASSERT_TRUE(folder.GetPath().is_absolute()) << folder.GetPath();
    std::filesystem::create_directories(folder.GetPath());
    // A host script of the event; a Lua one would not count.
    std::ofstream(folder.GetPath() / "PostSynchronizeWithDataSource.jsx") << "// after\n";
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    // Both conditions hold for the one opening below: the script is in its folder and the
    // workspace counts as multi-user. The first test shows both buttons enabled without them.
    preferences->SetIsMultiUserWorkspace(kTrue);
    InfoShown synchronise, remove;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        synchronise = Shown(panel, 0x8cc72);
        remove = Shown(panel, 0x8cc7d);
    }));
    // The preference belongs to the session's workspace and not to the data source, so it is put
    // back as soon as the dialog has closed.
    preferences->SetIsMultiUserWorkspace(kFalse);
    EXPECT_FALSE(synchronise.fEnabled);
    EXPECT_FALSE(remove.fEnabled);
}

TEST_F(TBUIInformationDialogTest, SynchroniseReadsTheSourceAgainAndTheCountsFollow)
{
    // Opening the stream empties the file, so the three old rows are written again and two are
    // added: five in all.
    std::ofstream(fSandbox / "Catalogue.csv") << kProducts << "TB-400,Bench,40\nTB-500,Shelf,30\n";
    std::string before, after;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        before = Shown(panel, 0x8cc6b).fText;
        Press(Find(panel, 0x8cc72));
        // Read from the same open panel, so the count can change only if the dialog refreshes
        // itself after the synchronisation.
        after = Shown(panel, 0x8cc6b).fText;
    }));
    EXPECT_EQ(before, "3");
    EXPECT_EQ(after, "5") << "initialised again after the synchronisation";
}

TEST_F(TBUIInformationDialogTest, ShowsTheLastSynchronisationsCountsAndShowDeletedOpensItsPanel)
{
    // Against kProducts, TB-100 goes from 24 to 26 (one updated) and TB-400 is new (one inserted).
    // TB-300 is unchanged here and is marked deleted on the next line, so of four records three
    // are counted.
    std::ofstream(fSandbox / "Catalogue.csv") << "Code,Name,Price\nTB-100,Oak Desk Lamp,26\nTB-200,Chair,12\n"
                                                 "TB-300,Table,80\nTB-400,Bench,40\n";
    ASSERT_NO_FATAL_FAILURE(SynchroniseAndMarkDeleted("TB-300"));
    std::map<uint32, InfoShown> shown;
    bool closed = false;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        // Copied before the press, because that press closes the dialog.
        for (uint32 id : {0x8cc67u, 0x8cc68u, 0x8cc66u, 0x8cc6bu, 0x8cc6du, 0x8cc6eu, 0x8cc6fu, 0x8cc8au})
            shown[id] = Shown(panel, id);
        Press(Find(panel, 0x8cc6e));
        closed = !DialogOf(panel)->IsOpen();
    }));
    EXPECT_EQ(shown[0x8cc67].fText, "1") << "updated";
    EXPECT_EQ(shown[0x8cc68].fText, "1") << "inserted";
    EXPECT_EQ(shown[0x8cc66].fText, "1") << "deleted";
    EXPECT_EQ(shown[0x8cc6b].fText, "3") << "the deleted record is not counted";
    for (uint32 id : {0x8cc6du, 0x8cc6eu, 0x8cc6fu, 0x8cc8au}) EXPECT_TRUE(shown[id].fEnabled) << std::hex << id;
    EXPECT_TRUE(closed) << "a panel opened closes the dialog";
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    // The first panel has number 0xF6900, so finding the next number shows that a further panel
    // was opened and the first was not reused.
    EXPECT_TRUE(panels->GetPanelFromWidgetID(WidgetID(0xF6901))) << "a second panel, of the deleted record";
}

TEST_F(TBUIInformationDialogTest, PurgeAsksFirstAndThenShowsThePurgedCounts)
{
    // The source file is unchanged, so the synchronisation alters no values and the mark on TB-300
    // is all there is to purge.
    ASSERT_NO_FATAL_FAILURE(SynchroniseAndMarkDeleted("TB-300"));
    std::string declined, accepted;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        // The answer must be waiting before the press, as the question comes up and is answered
        // within it. Answer 2 declines and leaves the count at 1; answer 1 accepts.
        HeadlessUser::Get().QueueAlertAnswer(2);
        Press(Find(panel, 0x8cc8a));
        declined = Shown(panel, 0x8cc66).fText;
        HeadlessUser::Get().QueueAlertAnswer(1);
        Press(Find(panel, 0x8cc8a));
        accepted = Shown(panel, 0x8cc66).fText;
    }));
    EXPECT_EQ(declined, "1");
    EXPECT_EQ(accepted, "0");
    // Counts the project's own list and not the dialog's text: three records less the purged one.
    EXPECT_EQ(Records(), 2);
}

TEST_F(TBUIInformationDialogTest, DeleteAsksFirstAndClosesOnlyWhenTheDataSourceIsGone)
{
    // Each starts as the opposite of what is expected, so a callback that never set them would
    // fail the checks.
    bool openAfterNo = false, openAfterYes = true;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        HeadlessUser::Get().QueueAlertAnswer(2);
        Press(Find(panel, 0x8cc7d));
        openAfterNo = DialogOf(panel)->IsOpen();
        HeadlessUser::Get().QueueAlertAnswer(1);
        Press(Find(panel, 0x8cc7d));
        openAfterYes = DialogOf(panel)->IsOpen();
    }));
    EXPECT_TRUE(openAfterNo);
    EXPECT_FALSE(openAfterYes);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // The name no longer leads to a project, so the data source itself is gone and not just its
    // dialog.
    InterfacePtr<ITBProject> gone(manager->QueryProjectByName(PMString("Catalogue"), 0));
    EXPECT_FALSE(gone);
}

TEST_F(TBUIInformationDialogTest, LaysOutAtMostFourParametersAndAppliesThem)
{
    InterfacePtr<ITBUserDataProviderData> parameters(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(parameters);
    // Six parameters, two more than the dialog has room for. Only p1 carries a query, so it should
    // show a list where p0 shows an edit box.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "p" + std::to_string(i);
        parameters->AddParameter({PMString(name.c_str()), PMString("v"), i == 1 ? PMString("[[sizes]]") : PMString()});
    }
    std::map<uint32, InfoShown> shown;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        for (uint32 id : {0xe544bu, 0xe5452u, 0xe5454u, 0xe544du, 0xe544fu, 0xa42b7u, 0xe5448u})
            shown[id] = Shown(panel, id);
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // Typed into the first parameter's edit box; nothing reaches the stored parameter until
        // the press of 0xe5454.
        utils->SetText(WidgetID(0xe544d), PMString("first"), kTrue);
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        Press(Find(panel, 0xe5454));
        // The held key is state of the shared HeadlessUser and would otherwise stay down for later
        // clicks, including the OK that closes this dialog.
        HeadlessUser::Get().SetModifierKeys(0);
    }));
    EXPECT_TRUE(shown[0xe544b].fVisible);
    EXPECT_EQ(shown[0xe5454].fFrame.Top(), shown[0xe5452].fFrame.Bottom() + 15) << "15 below the fourth label";
    EXPECT_EQ(shown[0xe5448].fFrame.Top(), shown[0xe544b].fFrame.Bottom() + 10);
    EXPECT_TRUE(shown[0xe544d].fVisible) << "a plain value: its edit box";
    EXPECT_FALSE(shown[0xe544f].fVisible) << "a query value: its list instead";
    EXPECT_TRUE(shown[0xa42b7].fVisible);
    EXPECT_TRUE(Alerts().empty()) << "the model's provider has no lists, and says nothing";
    // Read back from the project and not from the dialog: p0 must have taken the typed text, while
    // p4, the first without a row, keeps "v".
    ITBUserDataProviderData::Parameter first;
    parameters->GetParameter(0, first);
    EXPECT_EQ(first.fValue.GetUTF8String(), "first");
    ITBUserDataProviderData::Parameter fifth;
    parameters->GetParameter(4, fifth);
    EXPECT_EQ(fifth.fValue.GetUTF8String(), "v") << "beyond four: untouched";
}

TEST_F(TBUIInformationDialogTest, SaveDefaultsWritesTheViewAndConfigureSaysWhatIsMissing)
{
    // Searches the whole sandbox, so the test does not depend on the folder the file is written
    // to. An empty path means there is none.
    auto viewDefaults = [&] {
        std::filesystem::path found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
            if (entry.path().filename() == "View.xml") found = entry.path();
        return found;
    };
    // There must be no such file beforehand, or finding one later would not prove that the button
    // wrote it.
    ASSERT_TRUE(viewDefaults().empty());
    std::vector<std::string> alerts;
    bool open = false;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        Press(Find(panel, 0x8cc7b));
        Press(Find(panel, 0x8cc76));
        alerts = Alerts();
        open = DialogOf(panel)->IsOpen();
    }));
    EXPECT_TRUE(open) << "both leave the dialog open";
    // Two presses but one alert: saving succeeds without a word, and the single message comes from
    // 0x8cc76.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("not available yet"), std::string::npos) << alerts[0];
    const std::filesystem::path written = viewDefaults();
    ASSERT_FALSE(written.empty()) << "the view defaults";
    const std::string lint = "xmllint --noout '" + written.string() + "' 2>&1";
    // xmllint returns 0 only for well-formed XML; --noout keeps it from printing the document.
    EXPECT_EQ(std::system(lint.c_str()), 0) << lint;
}

// The report of the front document's placed fields goes where the save chooser's user says
// (a bare name: in the folder the chooser opens in, the documents), under the chooser's title
// and filter; a cancelled chooser writes nothing.
TEST_F(TBUIInformationDialogTest, ReportWritesWhereTheChooserSaysAndNothingWhenCancelled)
{
    DocumentBuilder builder;
    // The report button is enabled only with a front document, so one is built before the dialog
    // opens.
    ASSERT_TRUE(builder.TextFrame(0, PMRect(36, 36, 576, 300), "Lamp ").Build().GetDataBase());
    IDFile documents;
    ASSERT_TRUE(FileUtils::GetDocumentsFolder(documents));
    // Has to exist before the first count, because a directory iterator throws on a missing
    // folder.
    std::filesystem::create_directories(documents.GetPath());
    const std::filesystem::path reports = documents.GetPath();
    const std::filesystem::path report = reports / "r.txt";
    std::string error;
    // The two lines answer the two choosers in turn: the first press gets the name r.txt, the
    // second a cancel.
    ASSERT_TRUE(UserScript::Load("chooser \"r.txt\"\nchooser cancel\n", error)) << error;
    bool enabled = false;
    size_t afterFirst = 0, afterSecond = 0;
    const auto count = [&] {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(reports), {}));
    };
    // Later counts are compared with this one, so files already in the folder do no harm and a
    // report under a wrong name would still be noticed.
    const size_t before = count();
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        enabled = Shown(panel, 0x8ccab).fEnabled;
        Press(Find(panel, 0x8ccab));
        afterFirst = count();
        Press(Find(panel, 0x8ccab));
        afterSecond = count();
    }));
    EXPECT_TRUE(enabled) << "a front document";
    EXPECT_TRUE(std::filesystem::is_regular_file(report));
    EXPECT_EQ(afterFirst, before + 1);
    EXPECT_EQ(afterSecond, afterFirst) << "cancelled: nothing more written";
    const std::vector<UserEvent> choosers = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
    ASSERT_EQ(choosers.size(), 2u);
    for (const UserEvent& chooser : choosers) {
        EXPECT_EQ(chooser.fAction, "save-file");
        EXPECT_FALSE(chooser.fText.IsEmpty()) << "its title";
        EXPECT_NE(chooser.fDetail.find("type 291"), std::string::npos) << chooser.fDetail;
    }
    EXPECT_EQ(choosers[1].fAnswer, 0) << "cancelled";
}

// Save Defaults and Report that cannot write say so, and the dialog stays.
TEST_F(TBUIInformationDialogTest, SaveDefaultsAndAReportThatCannotBeWrittenAreTold)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile view;
    // The path the dialog will write the view defaults to; putting a folder there makes that write
    // fail whatever rights the test runs with.
    manager->GetPathToFile(project->GetProjectName(), ITBProjectManager::eViewFile, nullptr, &view);
    // A folder where the file goes: neither can be written.
    std::filesystem::create_directories(view.GetPath());
    DocumentBuilder builder;
    ASSERT_TRUE(builder.TextFrame(0, PMRect(36, 36, 576, 300), "Lamp ").Build().GetDataBase());
    IDFile documents;
    ASSERT_TRUE(FileUtils::GetDocumentsFolder(documents));
    // Does the same for the report: the chooser will answer with a name that is already a folder.
    std::filesystem::create_directories(documents.GetPath() / "taken.txt");
    std::string error;
    ASSERT_TRUE(UserScript::Load("chooser \"taken.txt\"\n", error)) << error;
    std::vector<std::string> alerts;
    bool open = false;
    ASSERT_TRUE(OpenInformation([&](IPMUnknown* panel) {
        Press(Find(panel, 0x8cc7b));
        Press(Find(panel, 0x8ccab));
        alerts = Alerts();
        open = DialogOf(panel)->IsOpen();
    }));
    EXPECT_TRUE(open);
    // One alert for each failed press, in the order of the presses: first the view defaults, then
    // the report, whose message must name the file.
    ASSERT_EQ(alerts.size(), 2u) << HeadlessUser::Get().Dump();
    EXPECT_FALSE(alerts[0].empty());
    EXPECT_NE(alerts[1].find("The report could not be written to"), std::string::npos) << alerts[1];
    EXPECT_NE(alerts[1].find("taken.txt"), std::string::npos) << alerts[1];
}

}  // namespace
