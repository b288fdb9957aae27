// The dialog service's operations that change model data: a formatting rule edited in the
// rule editor and stored by the document's rules manager, field contents written into the
// records of every data source concerned, a data source packaged into a new folder, and the
// panel table whose selection the model's selection command clears.

#include "FileSource.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIFormattingRuleSelDlgData.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "ITBUITableController.h"
#include "commands/ICommand.h"
#include "session/IApplication.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "base/FileUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IObserver.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "user/UserEvent.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the workspace hears of the data sources' changes while it lives: "<name> <change>".
class EditingProjectChanges : public IObserver {
public:
    // Attaching for the ITBPROJECTMANAGER protocol puts this object on the subject's list, so the
    // destructor must detach with the same protocol before the object goes. Keeping fSubject as a
    // member makes both calls reach the same subject.
    EditingProjectChanges() : fSubject(QuerySessionPreferences<ISubject>())
    {
        fSubject->AttachObserver(this, IID_ITBPROJECTMANAGER);
    }
    ~EditingProjectChanges() override { fSubject->DetachObserver(this, IID_ITBPROJECTMANAGER); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // The tests put this observer on the stack, so its lifetime is the enclosing scope and
    // reference counting has nothing to do.
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    // Lazy notifications are dropped. What a test compares is what arrives through Update, at the
    // moment of the change and in that order.
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }
    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        // "0x", at most eight hex digits of a 32-bit value and the terminating zero take 11
        // characters, so 16 are enough.
        char change[16];
        std::snprintf(change, sizeof change, "0x%x", static_cast<unsigned>(message.Get()));
        // The cast holds because senders on this protocol are taken to pass the changed data
        // source as changedBy. A typical entry reads "Outlet 0x535a7", and the tests filter on the
        // part after the space.
        fHeard.push_back(static_cast<ITBProject*>(changedBy)->GetProjectName().GetUTF8String() + " " + change);
    }

    std::vector<std::string> fHeard;

private:
    InterfacePtr<ISubject> fSubject;
};

// Climbs from a widget inside the dialog through its IWidgetParent to the nearest ancestor with an
// IDialog, and gives null where the widget has no such parent interface. The InterfacePtr lets go
// of its reference on return, so the result is borrowed: use it while the dialog is showing and
// don't keep it.
IDialog* EditingDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog.get();
}

// The tests script the user first and act second: callbacks, chooser answers and alert answers are
// queued on HeadlessUser, then a dialog service call runs and uses them up before it returns. Its
// return value, the recorded events and the model are checked afterwards.
class TBUIDialogsEditingTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Whatever the host recorded while starting is dropped, because the tests compare whole
        // lists of alerts and choosers and count their entries.
        HeadlessUser::Get().ClearRecord();
    }

    ITBUIDialogs* Dialogs() const { return Utils<ITBUIDialogs>().get(); }

    // Reading leaves the record as it is, so alerts pile up over a test. Clear the record between
    // steps whose alerts are to be compared separately.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    // `text` typed into the rule editor's widget `id`, on whichever of its panels it is.
    static void TypeInRuleEditor(IPMUnknown* widget, uint32 id, const char* text)
    {
        InterfacePtr<IPanelControlData> widgets(widget, IID_IPANELCONTROLDATA);
        InterfacePtr<ITextControlData> box(widgets->FindWidget(WidgetID(id)), IID_ITEXTCONTROLDATA);
        // A failed ASSERT leaves just this helper. The calling callback carries on and still
        // closes the dialog, so a wrong widget ID shows up as a test failure and not as an editor
        // left open.
        ASSERT_TRUE(box) << std::hex << id;
        // The text is marked as not to be translated, so what is typed arrives letter for letter.
        // The two flags ask for a redraw and for a change notification, as typing would cause.
        box->SetString(PMString(text, PMString::kDontTranslateDuringCall), kTrue, kTrue);
    }

    // The rule editor's next showing: `work` on its container widget, then OK or Cancel.
    static void OnRuleEditor(std::function<void(IPMUnknown*)> work, bool ok = true)
    {
        // The callback runs later, when the editor opens, so `work` and `ok` are captured by copy.
        // A caller's `work` may capture its own locals by reference as long as the editor is shown
        // before they go out of scope. ConfirmDialog's result is not looked at here, so a case
        // where OK is refused has to queue its own callback.
        HeadlessUser::Get().QueueDialogCallback(378, [work, ok](IPMUnknown* panel) {
            work(panel);
            if (ok)
                EditingDialogOf(panel)->ConfirmDialog();
            else
                EditingDialogOf(panel)->CancelDialog();
        });
    }
};

// In these cases EditFormattingRule answers 0 when the editor was closed with OK and its rule
// stored, and 2 when nothing was stored: an unknown name, Cancel, a refused name given up, or no
// document.
TEST_F(TBUIDialogsEditingTest, ARuleIsEditedStoredOrCreatedAsTheEditorClosed)
{
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    PMString error;
    InterfacePtr<ITBRuleData> price(rules->QueryNewRule(WideString("Price"), error));
    ASSERT_TRUE(price) << error.GetUTF8String();
    // Each later step types a different number, so the function text tells which showing was
    // stored last.
    price->SetFunction(WideString("return 1"));

    bool shown = false;
    OnRuleEditor([&shown](IPMUnknown*) { shown = true; });
    EXPECT_EQ(Dialogs()->EditFormattingRule(document, PMString("Cost")), 2);
    EXPECT_FALSE(shown) << "an unknown rule opens no editor";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The formatting rule \"Cost\" was not found."});
    // The callback queued for the unknown rule was never used, as no editor opened. Left in the
    // queue it could answer the next showing in place of the one meant for it.
    HeadlessUser::Get().Reset();

    // OK stores what the editor holds; the editor started from the rule's own data.
    OnRuleEditor([&](IPMUnknown* widget) {
        InterfacePtr<ITBUIFormattingRuleSelDlgData> data(widget, IID_ITBUIFORMATTINGRULESELDLGDATA);
        EXPECT_EQ(data->GetDocument(), document);
        // The editor's container widget has rule data of its own, filled from the document's rule.
        // Edits stay there until OK, which is why Cancel has nothing to undo.
        InterfacePtr<ITBRuleData> edited(widget, IID_ITBRULEDATA);
        EXPECT_EQ(edited->GetFunction(), WideString("return 1"));
        TypeInRuleEditor(widget, 0x146c45, "return 2");
    });
    EXPECT_EQ(Dialogs()->EditFormattingRule(document, PMString("Price")), 0);
    // `price` was obtained before the edit and sees the new text, so OK changes the existing rule
    // and doesn't put a new one in its place.
    EXPECT_EQ(price->GetFunction(), WideString("return 2"));

    OnRuleEditor([](IPMUnknown* widget) { TypeInRuleEditor(widget, 0x146c45, "return 3"); }, false);
    EXPECT_EQ(Dialogs()->EditFormattingRule(document, PMString("Price")), 2);
    EXPECT_EQ(price->GetFunction(), WideString("return 2")) << "Cancel stores nothing";

    // An empty name: a new rule under the name typed in the editor.
    OnRuleEditor([](IPMUnknown* widget) {
        InterfacePtr<ITBRuleData> edited(widget, IID_ITBRULEDATA);
        EXPECT_EQ(edited->GetName(), WideString()) << "a new rule's defaults";
        TypeInRuleEditor(widget, 0xe54c6, "New");
        TypeInRuleEditor(widget, 0x146c45, "return 4");
    });
    EXPECT_EQ(Dialogs()->EditFormattingRule(document, PMString()), 0);
    // The test has no pointer to the new rule, so finding it by the typed name also shows that the
    // document's rules manager took it in.
    InterfacePtr<ITBRuleData> created(rules->QueryRuleByName(PMString("New"), nullptr, nullptr));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetFunction(), WideString("return 4"));
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();

    // A taken name keeps the editor open: the user gives up.
    HeadlessUser::Get().QueueDialogCallback(378, [](IPMUnknown* panel) {
        TypeInRuleEditor(panel, 0xe54c6, "Price");
        // A refused OK returns false and leaves the dialog open, so the callback must cancel it
        // itself to end the showing. The EditFormattingRule call then answers 2, as for any
        // Cancel.
        EXPECT_FALSE(EditingDialogOf(panel)->ConfirmDialog());
        EditingDialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(Dialogs()->EditFormattingRule(document, PMString()), 2) << "a taken name is refused";
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Dialogs()->EditFormattingRule(UIDRef(), PMString("Price")), 2) << "no document, no rules manager";
}

// Two data sources whose records the field content editor writes into.
class TBUIEditFieldContentsTest : public TBUIDialogsEditingTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUIDialogsEditingTest::SetUp());
        // The contents are picked for the tests below: the prices are equal everywhere, the names
        // of the two Catalogue records differ, and TB-100 exists in both data sources, so a write
        // to the wrong one would be noticed. Code is the key by which records are looked up.
        fFirst = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\nTB-100,Lamp,24\nTB-200,Chair,24\n");
        fSecond = MakeFileSource(fSandbox, "Outlet", "Code,Name,Price\nTB-100,Lamp,24\n");
        ASSERT_TRUE(fFirst.GetDataBase() && fSecond.GetDataBase());
        HeadlessUser::Get().ClearRecord();
    }
    // The references hold their data sources: let go before the host stops.
    void TearDown() override
    {
        fReferences.clear();
        TBUIDialogsEditingTest::TearDown();
    }

    // The temporary InterfacePtr gives up its reference as the function returns. The pointer is
    // borrowed and good for as long as the data source stays open.
    ITBProject* Project(const UIDRef& ref) const { return InterfacePtr<ITBProject>(ref, IID_ITBPROJECT).get(); }
    ITBRecord* Record(const UIDRef& project, const char* key) const
    {
        return InterfacePtr<ITBRecordList>(project, IID_ITBRECORDLIST)->GetByUniqueIdentifier(PMString(key));
    }
    // Nothing is checked for null on the way, so the record and the field must exist in the data
    // source.
    std::string Content(const UIDRef& project, const char* key, const char* field) const
    {
        return Record(project, key)->GetFieldByName(PMString(field))->GetContent().GetUTF8String();
    }
    // A reference to `field` of record `key`, kept for the test's length.
    TBProjectProductField* Reference(const UIDRef& project, const char* key, const char* field)
    {
        ITBRecord* record = Record(project, key);
        // The vector owns the references through unique_ptr. When it grows, the pointers move but
        // the objects stay put, so a list built from several Reference calls keeps valid
        // addresses.
        fReferences.push_back(std::make_unique<TBProjectProductField>(Project(project), record,
                                                                      record->GetFieldByName(PMString(field))));
        return fReferences.back().get();
    }

    // The editor's next showing: what it was handed ("<mode> <text>"), then `typed` and OK.
    std::string Edit(const K2Vector<TBProjectProductField*>& fields, const char* typed, bool16* result)
    {
        // This text comes back if the editor never opens, so a missing dialog fails the comparison
        // with a readable value. Capturing `handed` by reference works because the showing takes
        // place inside the EditFieldContents call below.
        std::string handed = "not shown";
        HeadlessUser::Get().QueueDialogCallback(360, [&handed, typed](IPMUnknown* panel) {
            // The flag prints as 1 when the list holds key fields only and as 0 otherwise. Two
            // prices of 24 give `0 "24"`, two keys TB-100 give `1 "TB-100"`. With `typed` null the
            // callback stops after this, so the showing ends without OK.
            handed = std::to_string(InterfacePtr<IBoolData>(panel, IID_IBOOLDATA)->Get()) + " \"" +
                     InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Get().GetUTF8String() + "\"";
            if (!typed) return;
            // As the dialog's controller stores what the user typed on OK.
            InterfacePtr<IStringData>(panel, IID_ISTRINGDATA)->Set(PMString(typed, PMString::kDontTranslateDuringCall));
            // Text and flag are both set before Close, which ends the showing. Closing directly
            // leaves out the controller's own OK handling; the last part of the refused-field test
            // goes through ConfirmDialog to cover that.
            InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(1);
            EditingDialogOf(panel)->Close(kOKButtonWidgetID);
        });
        *result = Dialogs()->EditFieldContents(fields);
        return handed;
    }

    UIDRef fFirst, fSecond;
    std::vector<std::unique_ptr<TBProjectProductField>> fReferences;
};

TEST_F(TBUIEditFieldContentsTest, TheEditorOpensOnTheCommonContentAndKnowsAKeyFieldOnlyList)
{
    // Starting from true, a false result can only have come from a call. Edit overwrites the value
    // each time, so a check covers the latest showing.
    bool16 result = kTrue;
    EXPECT_EQ(Edit({Reference(fFirst, "TB-100", "Price"), Reference(fFirst, "TB-200", "Price")}, nullptr, &result),
              "0 \"24\"");
    EXPECT_EQ(Edit({Reference(fFirst, "TB-100", "Name"), Reference(fFirst, "TB-200", "Name")}, nullptr, &result),
              "0 \"\"")
        << "differing contents";
    EXPECT_EQ(Edit({Reference(fFirst, "TB-100", "Code"), Reference(fSecond, "TB-100", "Code")}, nullptr, &result),
              "1 \"TB-100\"")
        << "key fields only";
    // One key field among others is not a key-only list, hence 0. The contents TB-100 and Lamp
    // differ, hence the empty text.
    EXPECT_EQ(Edit({Reference(fFirst, "TB-100", "Code"), Reference(fFirst, "TB-100", "Name")}, nullptr, &result),
              "0 \"\"");
    EXPECT_FALSE(result);
    EXPECT_EQ(Edit({Reference(fFirst, "TB-100", "Price")}, "24", &result), "0 \"24\"");
    EXPECT_FALSE(result) << "OK on the same text writes nothing";
}

TEST_F(TBUIEditFieldContentsTest, BothDataSourcesAreWrittenAndEachFlushedOnceInTheirOrder)
{
    // Created after SetUp has made both data sources, so their creation is not heard, and before
    // the edit, so its changes are.
    EditingProjectChanges changes;
    bool16 result = kFalse;
    // The list alternates between the data sources and starts with Outlet, although Catalogue was
    // made first. That separates the order of the list from the order of creation, and grouping by
    // data source from handling field by field. The contents 24, 24, Lamp and 24 have nothing in
    // common, so the editor opens empty.
    const std::string handed = Edit({Reference(fSecond, "TB-100", "Price"), Reference(fFirst, "TB-100", "Price"),
                                     Reference(fSecond, "TB-100", "Name"), Reference(fFirst, "TB-200", "Price")},
                                    "30", &result);
    EXPECT_EQ(handed, "0 \"\"");
    EXPECT_TRUE(result);
    EXPECT_EQ(Content(fFirst, "TB-100", "Price"), "30");
    EXPECT_EQ(Content(fFirst, "TB-200", "Price"), "30");
    EXPECT_EQ(Content(fSecond, "TB-100", "Price"), "30");
    EXPECT_EQ(Content(fSecond, "TB-100", "Name"), "30");
    std::vector<std::string> edits;
    // Other changes may be heard too, so the list is cut down to the one message counted here. The
    // leading space ties the search to the change and not to a data source's name.
    for (const std::string& heard : changes.fHeard)
        if (heard.find(" 0x535a7") != std::string::npos) edits.push_back(heard);
    // Four written fields give two entries, one per data source, and Outlet leads because the
    // first reference in the list belongs to it.
    EXPECT_EQ(edits, (std::vector<std::string>{"Outlet 0x535a7", "Catalogue 0x535a7"}));
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIEditFieldContentsTest, AFieldItsDataSourceRefusesIsNamedAndTheOthersAreStillWritten)
{
    bool16 result = kFalse;
    // What the editor was handed doesn't matter here, so the returned text is dropped. The result
    // is true as soon as one field was written, even though the key was refused.
    Edit({Reference(fFirst, "TB-100", "Code"), Reference(fFirst, "TB-200", "Name")}, "TB-900", &result);
    EXPECT_TRUE(result) << "the name was written";
    EXPECT_EQ(Content(fFirst, "TB-200", "Name"), "TB-900");
    EXPECT_EQ(Content(fFirst, "TB-100", "Code"), "TB-100") << "a key keeps its content";
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    // A refused field is named by its record's key and its field name, so TB-100's Code reads
    // "TB-100 Code". The name that was written is not mentioned.
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "These fields keep their content: TB-100 Code");

    HeadlessUser::Get().ClearRecord();
    ITBRecord* record = Record(fFirst, "TB-100");
    HeadlessUser::Get().QueueDialogCallback(360, [](IPMUnknown* panel) {
        // Typed into the editor's box and confirmed, through its controller.
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<ITextControlData> box(widgets->FindWidget(WidgetID(0xe54a3)), IID_ITEXTCONTROLDATA);
        box->SetString(PMString("Desk", PMString::kDontTranslateDuringCall));
        EditingDialogOf(panel)->ConfirmDialog();
    });
    // The single-field call opens the same dialog as the list version, so the callback is queued
    // under the same number.
    EXPECT_TRUE(Dialogs()->EditFieldContent(Project(fFirst), record, record->GetFieldByName(PMString("Name"))));
    EXPECT_EQ(Content(fFirst, "TB-100", "Name"), "Desk");
}

// PackageProject answers 0 when the package was made and 1 when the user cancels the folder
// chooser.
TEST_F(TBUIDialogsEditingTest, APackageGoesIntoANewFolderTheUserChooses)
{
    const UIDRef ref = MakeFileSource(fSandbox, "Catalogue", "Code,Name\nTB-100,Lamp\n");
    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    ASSERT_TRUE(project);
    HeadlessUser::Get().ClearRecord();
    IDFile documents;
    ASSERT_TRUE(FileUtils::GetDocumentsFolder(documents));
    const std::filesystem::path taken = documents.GetPath() / "Taken";
    std::filesystem::create_directories(taken);

    HeadlessUser& user = HeadlessUser::Get();
    // Both answers name a folder that exists, so each brings the alert and another chooser. The
    // third chooser's offer is accepted as it stands, which makes three choosers and two alerts.
    user.QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(taken)));
    user.QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(taken)));
    user.QueueChooserAcceptOffered();
    EXPECT_EQ(Dialogs()->PackageProject(project), 0);
    const std::vector<UserEvent> choosers = user.GetRecord(UserEventKind::kChooser);
    ASSERT_EQ(choosers.size(), 3u);
    EXPECT_NE(choosers[0].fDetail.find("name \"Catalogue Package\""), std::string::npos) << choosers[0].fDetail;
    const std::string exists = "That folder exists already. Choose a name for a new folder.";
    // The whole list is compared, so a question about images would fail here as an extra entry.
    EXPECT_EQ(Alerts(), (std::vector<std::string>{exists, exists}))
        << "no images: no question";
    EXPECT_TRUE(std::filesystem::is_directory(documents.GetPath() / "Catalogue Package"));

    user.ClearRecord();
    user.QueueChooserCancel();
    EXPECT_EQ(Dialogs()->PackageProject(project), 1);
    EXPECT_TRUE(Alerts().empty());

    // With images the user is asked; "No" leaves them out.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile images;
    // The manager works out the folder from the data source's name. The test then creates that
    // folder itself, since a file has to be in it for the question to come up.
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eImagesFolder, nullptr, &images);
    std::filesystem::create_directories(images.GetPath());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the packaging starts. Its content is not an actual picture; the test looks for its
    // name.
    std::ofstream(images.GetPath() / "lamp.png") << "png";
    // Unlike "Taken", this folder is not created beforehand, so the first answer is accepted and
    // the one alert left is the question about images.
    const std::filesystem::path second = documents.GetPath() / "Second";
    user.QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(second)));
    user.QueueAlertAnswer(2);
    EXPECT_EQ(Dialogs()->PackageProject(project), 0);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Put the images of the data source into the package too?"});
    // Iterating over a missing folder would throw, so the test stops here if no package was made.
    // The loop goes through subfolders as well, wherever the package might keep images.
    ASSERT_TRUE(std::filesystem::is_directory(second));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(second))
        EXPECT_NE(entry.path().filename(), "lamp.png") << "packaged without its images";

    // A "~1" in the data source's own name stays as it is.
    const UIDRef odd = MakeFileSource(fSandbox, "A~1", "Code,Name\nTB-100,Lamp\n");
    InterfacePtr<ITBProject> oddProject(odd, IID_ITBPROJECT);
    ASSERT_TRUE(oddProject);
    user.ClearRecord();
    user.QueueChooserCancel();
    EXPECT_EQ(Dialogs()->PackageProject(oddProject), 1);
    // The record was cleared just before, so the first chooser is the one for this data source,
    // and the count is asserted before indexing into the list.
    ASSERT_EQ(user.GetRecord(UserEventKind::kChooser).size(), 1u);
    EXPECT_NE(user.GetRecord(UserEventKind::kChooser)[0].fDetail.find("name \"A~1 Package\""), std::string::npos)
        << user.GetRecord(UserEventKind::kChooser)[0].fDetail;
}

// The plug-in ID and the resource ID below must be the same in the resources and in the RsrcSpec
// the test builds, or the panel's view would not be found.
constexpr PluginID kEditingPanelPluginID{0x79f60};
constexpr RsrcID kEditingPanelRsrc{743};

// Panel 0x146cdd with a table of its own, as the link-info panel holds one.
const PlugInResources& EditingPanelResources()
{
    // Built once on first use and kept until the program ends, since callers get a reference to
    // it.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kEditingPanelPluginID;
        r.fName = "panel table test";
        ViewWidget panel{
            .fClass = kPalettePanelWidgetBoss, .fID = kTBUILinkInfoPanelWidgetID, .fFrame = {0, 0, 200, 300}};
        panel.fChildren = {{.fClass = kTBUIDialogTableWidgetBoss,
                            .fID = ITBUITableController::kTableWidgetID,
                            .fFrame = {0, 0, 200, 280}}};
        r.fViews = {{kEditingPanelRsrc, "", panel}};
        return r;
    }();
    return resources;
}

class TBUIPanelTableLookupTest : public TBUIDialogsEditingTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static because the returned list holds a bare pointer, so the plug-in has to outlive
        // this call and the fixture.
        static ResourcesOnlyPlugIn<&EditingPanelResources> plugIn;
        return {&plugIn};
    }
};

TEST_F(TBUIPanelTableLookupTest, ThePanelsTableIsFoundAndTheSelectionCommandClearsIt)
{
    EXPECT_EQ(Dialogs()->QueryPanelTableController(), nullptr) << "no panel yet";
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    InterfacePtr<IControlView> panel(
        panels->CreatePanelControlView(RsrcSpec("", kEditingPanelPluginID, kViewRsrcType, kEditingPanelRsrc)));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panels->RegisterPanel(8, panel.get(), kTrue, PMString("Links", PMString::kDontTranslateDuringCall),
                                    ActionID(0x79f70), 600.0, PMString(), 0, kEditingPanelPluginID, 0),
              kSuccess);
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    // The table is fetched by widget ID straight from the panel's children. It is the yardstick
    // for the service's lookup, which must return the same controller and not merely some table.
    InterfacePtr<ITBTableController> table(children->FindWidget(ITBUITableController::kTableWidgetID),
                                           IID_ITBTABLECONTROLLER);
    ASSERT_TRUE(table);
    InterfacePtr<ITBTableController> found(Dialogs()->QueryPanelTableController());
    EXPECT_EQ(found.get(), table.get());

    for (int32 i = 0; i < 3; ++i) table->Append(new TBTableRow());
    table->SelectRow(1, kFalse);
    // Without a selection beforehand, the final check for an empty one would pass whatever the
    // command did.
    ASSERT_EQ(table->GetSelectedRowIndexes().size(), 1u);
    const UIDRef project = MakeFileSource(fSandbox, "Catalogue", "Code,Name\nTB-100,Lamp\n");
    const UIDRef view = MakeView(project, "Catalogue");
    InterfacePtr<ITBTableController> own(view, IID_ITBTABLECONTROLLER);
    ASSERT_TRUE(own);
    Utils<ITBCommands> commands;
    // The command is made for the view's own table controller and is never handed the panel's.
    // That the panel's selection ends up empty shows that the command reaches beyond the table it
    // was given.
    InterfacePtr<ICommand> finalise(commands->QueryTBFinaliseSelectionCmd(own));
    ASSERT_TRUE(finalise);
    EXPECT_EQ(commands->ProcessCommand(finalise, kFalse, nullptr), kSuccess);
    EXPECT_TRUE(table->GetSelectedRowIndexes().empty()) << "the panel's table is another one";
}

}  // namespace
