// The dialog service's dialogs opened by resource and on a view, project or book: what each
// hands its dialog, whether it waits, what it reads back and when; the checks and alerts
// before the text tags and merged document dialogs; the script dialog's size.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBUIDialog.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "base/UID.h"
#include "ITBUIFieldFormatDlgData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IWidgetParent.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The header row names the fields the tests ask for. The merged document test looks up the record
// TB-100 and its field Name, so both have to stay in this text.
const char* const kServiceProducts = "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\n";

// Climbs from a dialog's panel to the dialog around it, so that a callback given only the panel
// can close or cancel. Gives null when the panel has no parent interface. The InterfacePtr lets go
// of its reference on return, so the caller borrows the dialog and must not release it.
IDialog* ServiceDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog.get();
}

class TBUIServiceDialogsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Drops whatever was recorded while the host started, so that the checks for no alerts
        // speak only of the test's own calls.
        HeadlessUser::Get().ClearRecord();
    }

    ITBUIDialogs* Dialogs() const { return Utils<ITBUIDialogs>().get(); }

    // Queues work for an opening of the dialog with this resource; it is run with the dialog's
    // panel. It has to be queued before the service is called, because a modal call comes back
    // only after its dialog has closed. A test that opens the same resource twice queues twice.
    static void OnDialog(int32 resource, std::function<void(IPMUnknown*)> work)
    {
        HeadlessUser::Get().QueueDialogCallback(resource, std::move(work));
    }

    static IDialogMgr* Manager()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
        // A borrowed pointer, as in ServiceDialogOf: the local InterfacePtr gives up its reference
        // here.
        return manager.get();
    }

    // The dialogs left open, by resource; each closed after it is listed.
    static std::vector<int32> CloseOpenDialogs()
    {
        std::vector<int32> open;
        IDialogMgr* manager = Manager();
        // Dialogs that have closed can still be in the manager's list, so they are released first,
        // and the loop below passes over any that are not open. The result follows the manager's
        // order, which the tests compare exactly.
        manager->ReleaseClosedDialogs();
        for (int32 i = 0; i < manager->CountDialogs(); ++i) {
            IDialog* dialog = manager->GetNthDialog(i);
            if (!dialog->IsOpen()) continue;
            open.push_back(dialog->GetResource().fID.Get());
        }
        // Goes from the last dialog to the first, so that an entry leaving the list while it
        // closes cannot shift the ones still to visit. The test lowers i after comparing it: with
        // two dialogs the passes use 1 and 0, and with none there is no pass.
        for (int32 i = manager->CountDialogs(); i-- > 0;)
            if (manager->GetNthDialog(i)->IsOpen()) manager->GetNthDialog(i)->Close();
        manager->ReleaseClosedDialogs();
        return open;
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // Reading leaves the record as it is, so a test that checks alerts twice calls ClearRecord
        // in between, or the earlier texts would be counted again.
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBUIServiceDialogsTest, EachDialogIsOpenedOnItsResourceWithItsRowsData)
{
    ITBUIDialogs* d = Dialogs();
    // Modal ones: the data handed over, what the placeholder's user leaves, the result.
    {
        uint32 flags = 5;
        // The number goes in and out through the panel's integer data: 5 is read on opening and 9
        // is written. The dialog is then cancelled on purpose, to show that the result comes from
        // that data and not from the button.
        OnDialog(370, [](IPMUnknown* panel) {
            EXPECT_EQ(InterfacePtr<IIntData>(panel, IID_IINTDATA)->Get(), 5);
            InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(9);
            ServiceDialogOf(panel)->CancelDialog();
        });
        EXPECT_TRUE(d->EditIntegerOption(flags));
        EXPECT_EQ(flags, 9u) << "the answer is taken whatever closed the dialog";
    }
    {
        K2Vector<PMString> texts{PMString("a"), PMString("b")};
        // The integer data is the dialog's confirmation: it opens as 0, and the list is taken back
        // only when it has been set. Here only the list changes, so the call is false and the
        // caller keeps its two texts.
        OnDialog(532, [](IPMUnknown* panel) {
            EXPECT_EQ(InterfacePtr<IIntData>(panel, IID_IINTDATA)->Get(), 0);
            InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Set({PMString("c")});
            ServiceDialogOf(panel)->CancelDialog();
        });
        EXPECT_FALSE(d->EditStringList(texts)) << "no answer: not confirmed";
        EXPECT_EQ(texts.size(), 2u);
        // The same change with the integer set to 1: now the list {c} replaces {a, b}, although
        // the dialog is cancelled again.
        OnDialog(532, [](IPMUnknown* panel) {
            InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Set({PMString("c")});
            InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(1);
            ServiceDialogOf(panel)->CancelDialog();
        });
        EXPECT_TRUE(d->EditStringList(texts));
        EXPECT_EQ(texts, (K2Vector<PMString>{PMString("c")}));
    }
    {
        PMString text("Summer");
        // This dialog has no confirmation value of its own: the result tells whether the text
        // differs from the one handed in. Left as Summer it gives false.
        OnDialog(522, [](IPMUnknown* panel) {
            EXPECT_EQ(InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get(), PMString("Summer"));
            ServiceDialogOf(panel)->CancelDialog();
        });
        EXPECT_FALSE(d->EditVersionsText(text));
        // Summer against summer has to count as a change, so the comparison behind the result must
        // tell upper case from lower case.
        OnDialog(522, [](IPMUnknown* panel) {
            InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Set(PMString("summer"));
            ServiceDialogOf(panel)->CancelDialog();
        });
        EXPECT_TRUE(d->EditVersionsText(text)) << "a change of case alone";
        EXPECT_EQ(text, PMString("summer"));
    }
    {
        // The field options dialog's data, without a project: nothing to preview.
        InterfacePtr<ITBUIFieldFormatDlgData> options(
            static_cast<ITBUIFieldFormatDlgData*>(CreateObject(kTBUIFieldFormatDlgBoss, IID_ITBUIFIELDFORMATDLGDATA)));
        ASSERT_TRUE(options);
        IPMUnknown* seen = nullptr;
        // The panel must carry the very object passed in, not a copy, hence the comparison of
        // addresses. The panel's address is kept only to show that the callback ran at all;
        // without that the expectation inside it could be skipped unnoticed.
        OnDialog(435, [&](IPMUnknown* panel) {
            EXPECT_EQ(InterfacePtr<IPointerData>(panel, IID_IPOINTERDATA)->Get(), options.get());
            seen = panel;
        });
        EXPECT_TRUE(d->ShowLuaTableDialog(options.get()));
        ASSERT_TRUE(seen);
    }
    {
        std::vector<std::string> listed;
        // The texts are copied out while the dialog is open, and compared after it has closed.
        OnDialog(455, [&](IPMUnknown* panel) {
            for (const PMString& text : InterfacePtr<IStringListData>(panel, IID_ISTRINGLISTDATA)->Get())
                listed.push_back(text.GetUTF8String());
        });
        EXPECT_TRUE(d->ShowVersionsListDialog({PMString("x"), PMString("y")}));
        EXPECT_EQ(listed, (std::vector<std::string>{"x", "y"}));
    }
    int32 shown = 0;
    // Each of these three callbacks adds one to the same counter, so 3 further down means that
    // every one of the dialogs had been shown and had run its callback before its call returned.
    // The dialog 332 is left out of the count: it is checked by the project it received.
    for (int32 resource : {450, 366, 346})
        OnDialog(resource, [&shown](IPMUnknown*) { ++shown; });
    EXPECT_TRUE(d->ShowVersionsDialog());
    EXPECT_EQ(d->ShowPanelMenuDialog(), 1);
    UIDRef project = MakeFileSource(fSandbox, "Catalogue", kServiceProducts);
    ASSERT_TRUE(project.GetDataBase());
    UIDRef handed;
    // Starts as an empty reference, so equality with the project below also proves that the
    // callback ran.
    OnDialog(332, [&handed](IPMUnknown* panel) { handed = InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get(); });
    EXPECT_EQ(d->ShowRecordPanelProjectDialog(project), 1);
    EXPECT_EQ(handed, project);
    d->ShowSelectedProjectDialog(project);
    EXPECT_EQ(shown, 3) << "450, 366 and 346 waited";
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "the modal ones are closed";

    // Not waiting: each stays open with its data.
    InterfacePtr<ITBProject> catalogue(project, IID_ITBPROJECT);
    // A null project has to be accepted and open nothing. The emptied manager also gives the two
    // calls below a clean start, as their dialogs are counted by what is left open.
    d->ShowDialogForSelectedProject(nullptr);
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "no project: nothing";
    d->ShowDialogForSelectedProject(catalogue);
    EXPECT_EQ(d->ShowDialogForPanelProject(catalogue), 0);
    // The rule set and rule information dialogs wait for the user.
    std::string ruleSet;
    // Joins the resource, the flag and the name in one string, so a single comparison covers all
    // that was handed over: the second argument 1 arrives as the boolean and Prices as the string,
    // which gives 374 1 Prices.
    OnDialog(374, [&ruleSet](IPMUnknown* panel) {
        ruleSet = "374 " + std::to_string(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get()) + " " +
                  InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get().GetUTF8String();
        ServiceDialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(d->ShowRuleSetDialog(PMString("Prices"), 1), 0);
    EXPECT_EQ(ruleSet, "374 1 Prices");
    // Takes the counter from 3 to 4, which shows that this dialog too has run before the call
    // returned.
    OnDialog(400, [&shown](IPMUnknown*) { ++shown; });
    EXPECT_EQ(d->ShowFormattingRulesDialog(), 0);
    EXPECT_EQ(shown, 4);
    IDialogMgr* manager = Manager();
    std::vector<std::string> data;
    // Reads the project from the panels of the dialogs still open. This must come before
    // CloseOpenDialogs, which closes them. Other resources are skipped, since closed modal dialogs
    // may still be listed.
    for (int32 i = 0; i < manager->CountDialogs(); ++i) {
        IControlView* panel = manager->GetNthDialog(i)->GetDialogPanel();
        const int32 resource = manager->GetNthDialog(i)->GetResource().fID.Get();
        if (resource == 362 || resource == 368)
            data.push_back(std::to_string(resource) + " " +
                           (InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get() == project ? "project" : "other"));
    }
    EXPECT_EQ(data, (std::vector<std::string>{"362 project", "368 project"}));
    EXPECT_EQ(CloseOpenDialogs(), (std::vector<int32>{362, 368}));
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIServiceDialogsTest, TheXSLAndExternalDataDialogsTakeTheirDataAndAnswer)
{
    ITBUIDialogs* d = Dialogs();
    PMString xsl("<xsl/>");
    std::string handed;
    // What the dialog receives is spread over three interfaces of its panel: the boolean is 0 for
    // a plain text and 1 for a table's definition, the template sits in the table settings and the
    // text to transform in the string data. Here that reads 0 <xsl/> content.
    OnDialog(404, [&handed](IPMUnknown* panel) {
        InterfacePtr<ITBTablePopulationData> table(panel, IID_ITBTABLEPOPULATIONDATA);
        handed = std::to_string(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get()) + " " +
                 table->GetHTMLTableSettings().fXSL.GetUTF8String() + " " +
                 InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get().GetUTF8String();
    });
    // Confirmed untouched, the template still comes back: it differs from the source.
    EXPECT_TRUE(d->EditXSLText(PMString("content"), xsl)) << "the text data as it was handed";
    EXPECT_EQ(handed, "0 <xsl/> content");
    EXPECT_EQ(xsl, PMString("<xsl/>"));
    OnDialog(404, [](IPMUnknown* panel) {
        // The text in this widget is what comes back as the template, so writing to it stands for
        // the user's typing.
        InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->SetText(WidgetID(0x146c45), PMString("<xsl>2</xsl>"), kFalse);
    });
    EXPECT_TRUE(d->EditXSLText(PMString("content"), xsl));
    EXPECT_EQ(xsl, PMString("<xsl>2</xsl>"));

    // The owner is a table dialog of its own: its definition goes in and comes back as edited.
    UIDRef project = MakeFileSource(fSandbox, "Catalogue", kServiceProducts);
    // The owner is made directly and no callback is queued for it, so the one queued for 404 below
    // is left for the dialog that EditTableXSL opens on top.
    IDialog* owner = d->CreateDialog(RsrcID(404));
    ASSERT_TRUE(owner);
    IControlView* ownerPanel = owner->GetDialogPanel();
    // The query and the project are set on the owner's panel only. Finding both on the second
    // panel proves that EditTableXSL copied them across.
    InterfacePtr<ITBTablePopulationData>(ownerPanel, IID_ITBTABLEPOPULATIONDATA)->GetHTMLTableSettings().fQuery =
        PMString("q");
    InterfacePtr<IUIDData>(ownerPanel, IID_IUIDDATA)->Set(project);
    OnDialog(404, [&](IPMUnknown* panel) {
        InterfacePtr<ITBTablePopulationData> table(panel, IID_ITBTABLEPOPULATIONDATA);
        EXPECT_EQ(table->GetHTMLTableSettings().fQuery, PMString("q"));
        EXPECT_EQ(InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get(), project);
        EXPECT_EQ(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get(), kTrue);
        InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->SetText(WidgetID(0x146c45), PMString("<edited/>"), kFalse);
    });
    // The answer 0 stands for an edit that was taken: the template typed in the inner dialog is
    // now in the owner's own settings, which is where the next check looks.
    EXPECT_EQ(d->EditTableXSL(ownerPanel), 0);
    EXPECT_EQ(InterfacePtr<ITBTablePopulationData>(ownerPanel, IID_ITBTABLEPOPULATIONDATA)->GetHTMLTableSettings().fXSL,
              PMString("<edited/>"));
    // The test made the owner itself, so it closes it too.
    owner->Close();
    // Without an owner there are no table settings to hand over, and the answer is 2, set apart
    // from the 0 above.
    EXPECT_EQ(d->EditTableXSL(nullptr), 2) << "an owner without a definition";

    std::string external;
    // This dialog gets its data by name through ITBUIDialog. The project arrives as an object, so
    // its reference is taken for the comparison. Opened with kTrue, its mode is 2, which makes the
    // string 2 project.
    OnDialog(524, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIDialog> values(panel, IID_ITBUIDIALOG);
        InterfacePtr<IPMUnknown> held(values->QueryInterfaceValue("project"));
        external = std::to_string(values->GetDialogMode()) + " " +
                   (held && ::GetUIDRef(held) == project ? "project" : "other");
        // The result set here is what the call returns, 7, even though the dialog is closed and
        // not confirmed with OK.
        values->SetDialogResult(7);
        ServiceDialogOf(panel)->Close();
    });
    EXPECT_EQ(d->ShowExternalDataDialog(project, kTrue), 7);
    EXPECT_EQ(external, "2 project");
    // A cancelling script in place of a callback: no result is set, so the call falls back to 0.
    DialogStep cancel;
    cancel.fKind = DialogStep::Kind::kCancel;
    HeadlessUser::Get().QueueDialogScript(524, {cancel});
    EXPECT_EQ(d->ShowExternalDataDialog(project, kFalse), 0) << "a cancelled dialog answers nothing";
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIServiceDialogsTest, DialogsThatCannotBeMadeShowNothingAndChangeNothing)
{
    ITBUIDialogs* d = Dialogs();
    // No dialog can be made from this resource, and the answer is a null pointer without an alert.
    EXPECT_EQ(d->CreateDialog(RsrcID(999)), nullptr);
    PMString name("Spring");
    // No callback is queued, so nobody answers for a name. The call then says 2 and must leave the
    // caller's text as it was.
    EXPECT_EQ(d->AskForDataSourceName(name), 2) << "nothing chosen";
    EXPECT_EQ(name, PMString("Spring"));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{});
}

TEST_F(TBUIServiceDialogsTest, SearchAndReplaceNeedsASelectedViewAndTheBookIsHandedOnlyWhileItIsOpen)
{
    Dialogs()->ShowSearchReplaceDialog();
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Select one or more records in a data source panel first."});
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "no dialog";
    // Replacing fields is the same dialog in its mode for the document selection.
    HeadlessUser::Get().ClearRecord();
    Dialogs()->ShowReplaceFieldsDialog();
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Select one or more records in a data source panel first."});
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "no dialog";

    // The book is only carried as an address, so a local integer's address can stand in for one.
    // Nothing on the way may call through that pointer, as there is no IBook behind it.
    int book = 0;
    IPMUnknown* shown = nullptr;
    std::string handed;
    OnDialog(310, [&](IPMUnknown* panel) {
        shown = panel;
        InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA);
        handed = std::to_string(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get()) + " " +
                 (InterfacePtr<IPointerData>(panel, IID_IPOINTERDATA)->Get() == &book ? "book" : "none") + " " +
                 std::to_string(contents->Get().size()) + ":" + std::to_string(contents->Get()[0]);
        // Keeps the panel alive after its dialog has closed, so that its pointer data can still be
        // read below. The Release at the end of the test pairs with it.
        panel->AddRef();
    });
    // The list {1} arrives as the book contents with one entry of value 1, shown as 1:1, and the
    // boolean 1 marks the book case.
    Dialogs()->ShowBookSearchReplaceDialog(reinterpret_cast<IBook*>(&book), UIDRef(), {1});
    ASSERT_TRUE(shown);
    EXPECT_EQ(handed, "1 book 1:1");
    EXPECT_EQ(InterfacePtr<IPointerData>(shown, IID_IPOINTERDATA)->Get(), nullptr) << "no pointer after it closed";
    shown->Release();
}

TEST_F(TBUIServiceDialogsTest, TextTagsAreRefusedOnlyAfterAnotherUsersChange)
{
    UIDRef project = MakeFileSource(fSandbox, "Catalogue", kServiceProducts);
    InterfacePtr<ITBProject> catalogue(project, IID_ITBPROJECT);
    ASSERT_TRUE(catalogue);
    Dialogs()->ShowTextTagsDialog(nullptr);
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{});
    // A single-user workspace never reports the tags file changed, however it changed.
    UIDRef handed;
    OnDialog(318, [&handed](IPMUnknown* panel) { handed = InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get(); });
    Dialogs()->ShowTextTagsDialog(catalogue);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(handed, project);
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "run modally: closed when the service returns";

    // In a multi-user workspace, a tags file written since the data source read its tags.
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    IDFile tags;
    // Asks the manager for the path by the project's name and the kind of file, so the test writes
    // the same file the service looks at.
    projects->GetPathToFile(catalogue->GetProjectName(), ITBProjectManager::eTagsFile, nullptr, &tags);
    std::ofstream(tags.GetPath()) << "<tags/>";
    // Sets the file's time five seconds ahead. A file written just after the tags were read could
    // otherwise carry the same time on a file system with coarse time stamps, and would not count
    // as changed.
    std::filesystem::last_write_time(tags.GetPath(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    Dialogs()->ShowTextTagsDialog(catalogue);
    const std::vector<std::string> alerts = Alerts();
    // Has to stop the test when it fails, because the next line reads the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("changed by someone else"), std::string::npos) << alerts[0];
    EXPECT_EQ(CloseOpenDialogs(), std::vector<int32>{}) << "no dialog over the changed file";
}

TEST_F(TBUIServiceDialogsTest, TheMergedDocumentDialogNeedsAFrontDocumentWithFields)
{
    UIDRef project = MakeFileSource(fSandbox, "Catalogue", kServiceProducts);
    ASSERT_TRUE(project.GetDataBase());
    Dialogs()->ShowCreateMergedDocumentDialog(project);
    EXPECT_TRUE(Alerts().empty()) << "no front document: not even an alert";

    // Kept as a named object because its story is needed again further down, when a field is put
    // into the text.
    DocumentBuilder builder;
    ASSERT_TRUE(builder.TextFrame(0, PMRect(36, 36, 300, 300), "x ").Build().GetDataBase());
    Dialogs()->ShowCreateMergedDocumentDialog(project);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The front document holds no fields of a data source."});

    HeadlessUser::Get().ClearRecord();
    InterfacePtr<ITBProject> catalogue(project, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    // The selection has to be in the story before the active suite is asked for, since
    // InsertProduct puts the field where that selection is.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(builder.GetStory(0), 1, 0));
    InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
    ITBRecord* record = records->GetByUniqueIdentifier(PMString("TB-100"));
    PMString error;
    // Puts the Name field of TB-100 into the text. The document now holds a field of the data
    // source, which is the one thing that kept the dialog from opening above.
    ASSERT_EQ(suite->InsertProduct(catalogue, record, record->GetFieldByName(PMString("Name")), PMString(), error),
              kSuccess);
    UIDRef handed;
    bool opened = false;
    // Two results are kept: whether the dialog opened, and which project it got, so a failure
    // shows which of the two went wrong.
    OnDialog(493, [&](IPMUnknown* panel) {
        opened = true;
        handed = InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get();
    });
    Dialogs()->ShowCreateMergedDocumentDialog(project);
    EXPECT_TRUE(opened);
    EXPECT_EQ(handed, project);
    // Other alerts are let through here; only one that says the feature is not available yet fails
    // the test.
    for (const std::string& alert : Alerts()) EXPECT_EQ(alert.find("not available yet"), std::string::npos) << alert;
}

}  // namespace
