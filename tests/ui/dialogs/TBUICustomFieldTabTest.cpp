// The field options dialog's custom field tab, worked by the scripted user on a File data
// source with the custom field Label ("UPPER(Name)"): the name checked on OK, the command
// list and insertion, the Lua script test, the kinds of custom field and what OK stores; the
// field insertion menu of its content box; and the dialog that picks a data source to
// import field options from.

#include "FileSource.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the field options dialog, the field insertion menu and the import dialog by scripted
// steps, then compares alerts, field definitions and saved files with what the steps should have
// caused. Work inside a dialog runs in a callback that must be queued before the dialog is shown;
// for the field options dialog, Show does this and ends with OK or Cancel. The tests share the
// project and definition list held by the fixture, and look definitions up by name again after the
// dialog has closed. The menu fixture builds on the same set-up, while the import dialog and the
// command menu have fixtures of their own.
constexpr int32 kCustomTabDialog = 292;
constexpr WidgetID kName{0xe5486};
constexpr WidgetID kKind{0x146cc3};
constexpr WidgetID kUpdateType{0xe54ac};
constexpr WidgetID kContent{0xe5488};
constexpr WidgetID kCommands{0xe5487};
constexpr WidgetID kDescription{0xe548c};
constexpr WidgetID kInsert{0x8cc06};
constexpr WidgetID kReference{0x8cc77};
constexpr WidgetID kUICustomFieldTabScript{0x146cc4};
constexpr WidgetID kDependencies{0xa420f};
constexpr WidgetID kResult{0x146cc5};
constexpr WidgetID kTest{0x146cc6};
constexpr WidgetID kScriptMade{0xa4271};
constexpr WidgetID kFieldMenuButton{0x146cdc};

// Goes up from a panel to the dialog that contains it. The answer is null when the panel has no
// parent interface, so it works for any panel that sits in a dialog.
IDialog* CustomTabDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// A step as the user takes it; false when refused.
bool CustomTabStep(IPMUnknown* panel, DialogStep::Kind kind, WidgetID widget = WidgetID(0), const char* text = "",
                   int32 index = 0, int32 end = 0)
{
    // Each kind of step uses its own part of these values: a choice by index takes fIndex, a text
    // selection takes fIndex and fEnd, and setting or choosing by name takes fText. The defaults
    // fill what a step does not need.
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    // The text is marked as not to be translated, so names, commands and scripts arrive in the
    // widget exactly as the test wrote them.
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    step.fIndex = index;
    step.fEnd = end;
    InterfacePtr<IDialog> dialog(CustomTabDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

class TBUICustomFieldTabTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject =
            MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\n1,Oak Desk Lamp,49.90\n2,Pine Shelf,24.50\n");
        ASSERT_TRUE(fProject.GetDataBase());
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fDefinitions);
        // On the first record this field gives "OAK DESK LAMP", which the rename test looks for.
        AddCustomField("Label", "UPPER(Name)");
        // Anything recorded while the project was made is dropped, so that tests expecting no
        // alert at all see only their own.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fDefinitions.reset();
        UIHostTest::TearDown();
    }

    // Type 0 is a field made by a command, 1 one made by a Lua script and 2 one whose content a
    // script makes elsewhere; they match the entries of the kind list on the tab. The definition
    // is filled in before it is added, and the project is told of the change last.
    void AddCustomField(const char* name, const char* content, int16 type = 0)
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        Utils<ITBClassFactory> factory;
        // A new definition has no reference yet: the holder takes the first.
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definition->SetIsCustomField(kTrue);
        definition->SetCustomFieldContent(PMString(content));
        definition->SetCustomFieldType(type);
        project->AddCustomField(definition.get(), fDefinitions, records);
        project->CustomFieldsAddedOrRemoved();
    }

    // Null when no field has this name. The rename test uses that to show that the old name is
    // gone.
    ITBFieldDefinition* Field(const char* name) const { return fDefinitions->GetByName(PMString(name)); }

    // The dialog on `name` with `work` done on the custom field tab while it is open; then
    // OK as the user presses it (or Cancel). The dialog service's answer.
    ErrorCode Show(const char* name, const std::function<void(IPMUnknown*, ITBUIUtils*)>& work, bool cancel = false)
    {
        // The callback holds its own copy of the work. An ASSERT that fails inside the work leaves
        // only the work itself: the callback goes on and still presses OK or Cancel.
        HeadlessUser::Get().QueueDialogCallback(kCustomTabDialog, [work, cancel](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            // The tab is asked for by its widget ID, and its own utilities are handed to the work
            // beside the whole dialog's panel. Steps are taken on the dialog, while most checks
            // look at the tab.
            InterfacePtr<ITBUIUtils> tab(switcher->GetDialogPanel(kTBUICustomFieldPanelWidgetID), IID_ITBUIUTILS);
            ASSERT_TRUE(tab);
            work(panel, tab.get());
            // The work may already have closed the dialog, so the answer of this last step is not
            // looked at.
            CustomTabStep(panel, cancel ? DialogStep::Kind::kCancel : DialogStep::Kind::kOK);
        });
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        // The tests expect kSuccess after an accepted OK and kFailure after Cancel.
        return Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field(name), {}, 0, 0);
    }

    // Reads the fields file of the project named "Catalogue", the one SetUp makes. A file that
    // cannot be opened gives an empty text, which makes the searches for saved attributes fail.
    std::string FieldsFile() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
        std::ifstream in(file.GetPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Records count from 0, so 0 is the first data row. A missing field gives "(none)", which
    // cannot be mistaken for a field with empty content.
    std::string Content(int32 record, const char* field) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBField* found = records->GetAt(record)->GetFieldByName(PMString(field));
        return found ? found->GetFormattedContent().GetUTF8String() : "(none)";
    }

    UIDRef fProject;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};

TEST_F(TBUICustomFieldTabTest, ACustomFieldOpensOnItsTabAndItsNameIsCheckedOnOK)
{
    // "price" clashes with the field Price although the case differs, and a name of three spaces
    // counts as empty. "Label " is accepted and the field is still found as "Label", so the
    // trailing space does not survive.
    const struct {
        const char* fName;
        const char* fAlert;  // none: OK closes the dialog
    } rows[] = {
        {"price", "A field of this name exists already."},
        {"   ", "Please enter a name for the field."},
        {"Label ", nullptr},
    };
    for (const auto& row : rows) {
        HeadlessUser::Get().ClearRecord();
        bool shownFirst = false;
        bool keptOpen = false;
        bool focused = false;
        const ErrorCode shown = Show("Label", [&](IPMUnknown* panel, ITBUIUtils* tab) {
            InterfacePtr<IControlView> view(tab, IID_ICONTROLVIEW);
            shownFirst = view->IsVisible();
            EXPECT_EQ(tab->GetText(kName), PMString("Label"));
            EXPECT_EQ(tab->GetText(kContent), PMString("UPPER(Name)"));
            ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kName, row.fName));
            // OK is pressed here, inside the work, so that the state after a refusal can be seen
            // while the dialog is still open.
            CustomTabStep(panel, DialogStep::Kind::kOK);
            InterfacePtr<IDialog> dialog(CustomTabDialogOf(panel));
            keptOpen = dialog->IsOpen();
            // An accepted name has closed the dialog and there is no focus left to check. After a
            // refusal the Cancel below closes it.
            if (!keptOpen) return;
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
            InterfacePtr<IControlView> name(tab->QueryWidget(kName));
            focused = window && window->GetKeyFocus() == name.get() && view->IsVisible();
            CustomTabStep(panel, DialogStep::Kind::kCancel);
        });
        EXPECT_TRUE(shownFirst) << row.fName;
        if (row.fAlert) {
            // The dialog was ended by Cancel after the refusal, which is where kFailure comes
            // from.
            EXPECT_EQ(shown, kFailure) << row.fName;
            EXPECT_TRUE(keptOpen) << row.fName;
            EXPECT_TRUE(focused) << row.fName << ": the tab kept, the name focused";
            EXPECT_EQ(AlertTexts(), std::vector<std::string>{row.fAlert}) << row.fName;
        } else {
            EXPECT_EQ(shown, kSuccess) << row.fName;
            EXPECT_TRUE(AlertTexts().empty()) << row.fName;
        }
        ASSERT_TRUE(Field("Label")) << row.fName << ": the name is kept";
    }
}

TEST_F(TBUICustomFieldTabTest, ARenameOnTheTabRenamesTheFieldInTheProjectAndItsFile)
{
    ASSERT_EQ(
        Show("Label", [](IPMUnknown* panel,
                         ITBUIUtils*) { ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kName, "Title")); }),
        kSuccess);
    EXPECT_EQ(Field("Label"), nullptr);
    ASSERT_NE(Field("Title"), nullptr);
    // The content is worked out under the new name, so the rename kept the field's command and
    // reached the records too.
    EXPECT_EQ(Content(0, "Title"), "OAK DESK LAMP");
    const std::string saved = FieldsFile();
    // The file is searched for both names: a second entry under the old one would bring the field
    // back when the project is next read.
    EXPECT_NE(saved.find("name = \"Title\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("name = \"Label\""), std::string::npos) << saved;
}

TEST_F(TBUICustomFieldTabTest, APlainFieldDisablesTheTabAndIsNeverChecked)
{
    // A value other than 0 is stored first, so that the 0 found after OK can only have been
    // written by the dialog.
    Field("Price")->SetCustomFieldUpdateType(2);
    int16 updateType = -1;
    ASSERT_EQ(Show("Price",
                   [&](IPMUnknown*, ITBUIUtils* tab) {
                       for (uint32 id : {0xe5486u, 0xe5487u, 0xe548cu, 0xe5488u, 0x146cdcu, 0xe54acu, 0x146cc3u})
                           EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(id))) << std::hex << id;
                       // The name box is empty, yet OK goes through without an alert, because the
                       // name is checked for custom fields only.
                       EXPECT_EQ(tab->GetText(kName), PMString());
                       EXPECT_EQ(tab->GetSelectedIndex(kKind), 0);
                       EXPECT_TRUE(tab->IsWidgetVisible(kContent)) << "the standard layout";
                   }),
              kSuccess);
    EXPECT_TRUE(AlertTexts().empty());
    ASSERT_NE(Field("Price"), nullptr) << "the name goes back only for custom fields";
    updateType = Field("Price")->GetCustomFieldUpdateType();
    EXPECT_EQ(updateType, 0) << "the update type the tab shows";
    EXPECT_EQ(Field("Price")->GetCustomFieldType(), 0);
}

TEST_F(TBUICustomFieldTabTest, AChosenCommandIsDescribedAndInsertedWithItsParametersSelected)
{
    Utils<ITBUtils> model;
    ITBUtils::StringList names, descriptions, parameters, examples;
    model->GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    // When the search finds nothing the index equals the size of the list, and the assertion after
    // it stops the test before any element is read.
    size_t concat = 0;
    while (concat < names.size() && names[concat] != PMString("CONCAT")) ++concat;
    ASSERT_LT(concat, names.size());
    const std::string expectedParameters = parameters[concat].GetUTF8String();
    const std::string expectedDescription = "Description:\n" + descriptions[concat].GetUTF8String() +
                                            "\n\nParameters:\n" + expectedParameters + "\n\nExample:\n" +
                                            examples[concat].GetUTF8String();
    ASSERT_EQ(Show(
                  "Label",
                  [&](IPMUnknown* panel, ITBUIUtils* tab) {
                      // The list holds two entries more than there are commands. The first of them
                      // is selected at the start and inserts nothing, so the insert button is
                      // disabled.
                      EXPECT_EQ(tab->GetListLength(kCommands), static_cast<int32>(names.size()) + 2);
                      EXPECT_FALSE(tab->IsWidgetEnabled(kInsert)) << "the list's own first entry";
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChoose, kCommands, "CONCAT"));
                      EXPECT_EQ(tab->GetText(kDescription).GetUTF8String(), expectedDescription);
                      // The content is emptied first, so that the text after the click is the
                      // inserted call and nothing else.
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kContent, ""));
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kInsert));
                      EXPECT_EQ(tab->GetText(kContent).GetUTF8String(), "CONCAT(" + expectedParameters + ")");
                      InterfacePtr<IControlView> box(tab->QueryWidget(kContent));
                      InterfacePtr<IEditBoxSelection> selection(box, IID_IEDITBOXSELECTION);
                      int32 start = -1, end = -1;
                      selection->GetSelection(start, end);
                      // "CONCAT(" has 7 characters, so the parameters begin at 7 and end that many
                      // characters later. The user can type over them at once.
                      EXPECT_EQ(start, 7);
                      EXPECT_EQ(end, 7 + static_cast<int32>(parameters[concat].CharCount()))
                          << "the parameters selected";
                      // The parameters are still selected at this point. The second call is added
                      // after the first instead of replacing the selection.
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kInsert));
                      EXPECT_EQ(tab->GetText(kContent).GetUTF8String(),
                                "CONCAT(" + expectedParameters + ")CONCAT(" + expectedParameters + ")")
                          << "always at the end";
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kCommands, "", 0));
                      EXPECT_FALSE(tab->IsWidgetEnabled(kInsert));
                  },
                  true),
              kFailure);
    EXPECT_EQ(Field("Label")->GetCustomFieldContent(), PMString("UPPER(Name)")) << "cancelled";
}

TEST_F(TBUICustomFieldTabTest, TheCommandReferenceIsWrittenAndOpened)
{
    // Opened only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    ASSERT_EQ(Show(
                  "Label",
                  [&](IPMUnknown* panel, ITBUIUtils*) {
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kReference));
                  },
                  true),
              kFailure);
    // Exactly one address is opened, and it is the address form of the file's path, where a space
    // is written as %20. The file itself is looked for below under its plain name.
    const auto opened = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(opened.size(), 1u) << HeadlessUser::Get().Dump();
    const std::string path = opened[0].fText.GetUTF8String();
    EXPECT_NE(path.find("Tabrova%20Zodi%20Reports/Commands."), std::string::npos) << path;
    const std::filesystem::path report =
        fSandbox / "Documents" / "Tabrova Workspace" / "Tabrova Zodi Reports" / "Commands.xml";
    ASSERT_TRUE(std::filesystem::exists(report));
    // xmllint must be installed for this check; it answers 0 when the report is well-formed XML.
    // The path contains spaces and is therefore quoted for the shell.
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
}

TEST_F(TBUICustomFieldTabTest, TheLuaScriptIsTestedOnTheSampleAndStoredOnlyOnOK)
{
    // The results are collected while the dialog is open and compared after it has closed, where a
    // failed ASSERT ends the test itself.
    std::vector<std::string> results;
    bool storedBeforeOK = true;
    ASSERT_EQ(Show("Label",
                   [&](IPMUnknown* panel, ITBUIUtils* tab) {
                       // Entry 1 is the Lua kind. Choosing it swaps the command's content box for
                       // the script box.
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 1));
                       EXPECT_TRUE(tab->IsWidgetVisible(kUICustomFieldTabScript));
                       EXPECT_FALSE(tab->IsWidgetVisible(kContent));
                       // A script that never ends comes back with its error.
                       for (const char* script :
                            {"return \"A\" .. \"B\"", "return nil +", "return field('Name')", "while true do end"}) {
                           ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kUICustomFieldTabScript, script));
                           ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kTest));
                           results.push_back(tab->GetText(kResult).GetUTF8String());
                       }
                       // By now four scripts have been run, and the definition must still have its
                       // old type: the test button works on what the tab shows and stores nothing.
                       storedBeforeOK = Field("Label")->GetCustomFieldType() != 0;
                       // The last script tried never ends, so a good one is put back before OK
                       // stores what the box holds.
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kUICustomFieldTabScript, "return \"A\" .. \"B\""));
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kDependencies, "Name"));
                   }),
              kSuccess);
    // The assertion guards the indexing below, since a step refused in the loop would leave fewer
    // results.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], "AB");
    EXPECT_NE(results[1].find("unexpected symbol"), std::string::npos) << results[1];
    EXPECT_NE(results[3].find("the code was stopped after"), std::string::npos) << results[3];
    EXPECT_FALSE(storedBeforeOK);
    ITBFieldDefinition* label = Field("Label");
    EXPECT_EQ(label->GetCustomFieldType(), 1);
    // The script replaces the command "UPPER(Name)" as the field's content; command and script
    // share one place and the type tells which of them it is.
    EXPECT_EQ(label->GetCustomFieldContent(), PMString("return \"A\" .. \"B\""));
    EXPECT_EQ(label->GetAdvancedCustomFieldDependencies(), PMString("Name"));
    const std::string saved = FieldsFile();
    EXPECT_NE(saved.find("customfieldtype = \"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("customfielddependencies = \"Name\""), std::string::npos);
}

TEST_F(TBUICustomFieldTabTest, EncryptedScriptsCanBeNeitherEditedNorRunAndAreStoredUnchanged)
{
    Utils<ITBUtils> model;
    PMString encrypted("return 'secret'");
    PMString key("user key");
    // The text is encrypted in place, so from here on the variable holds the encrypted form that
    // is compared after OK.
    ASSERT_TRUE(model->EncryptDataInline(encrypted, key));
    ASSERT_TRUE(model->IsEncryptedData(encrypted));
    // The field is made empty and given its content afterwards, because AddCustomField takes plain
    // characters and the encrypted text is a PMString.
    AddCustomField("Hidden", "", 1);
    Field("Hidden")->SetCustomFieldContent(encrypted);
    ASSERT_EQ(Show("Hidden",
                   [&](IPMUnknown* panel, ITBUIUtils* tab) {
                       EXPECT_TRUE(tab->IsWidgetVisible(kUICustomFieldTabScript));
                       EXPECT_FALSE(tab->IsWidgetEnabled(kUICustomFieldTabScript));
                       EXPECT_FALSE(tab->IsWidgetEnabled(kTest));
                       // The dependencies are no part of the encrypted script and can still be
                       // edited.
                       EXPECT_TRUE(tab->IsWidgetEnabled(kDependencies));
                       // Each change of kind sets the tab's widgets anew. Going to commands and
                       // back must not enable the script box, although an ordinary script would
                       // have it enabled.
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 0));
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 1));
                       EXPECT_FALSE(tab->IsWidgetEnabled(kUICustomFieldTabScript)) << "still, after switching back";
                       EXPECT_FALSE(tab->IsWidgetEnabled(kTest));
                   }),
              kSuccess);
    // OK writes the tab's values to the definition, so this shows that the encrypted text came
    // through unaltered.
    EXPECT_EQ(Field("Hidden")->GetCustomFieldContent(), encrypted);
}

TEST_F(TBUICustomFieldTabTest, ContentMadeByScriptHidesTheGroupsAndDisablesTheOtherTabs)
{
    AddCustomField("Made", "kept", 2);
    // The update type list shows a stored 7 as its entry 1, and OK writes that entry back. The
    // field therefore has 1 after the dialog, although nobody touched the list.
    Field("Made")->SetCustomFieldUpdateType(7);
    // These widgets lie outside the custom field tab, so they are asked about through the
    // utilities of the whole dialog.
    const std::vector<uint32> others = {0x8cc9b,  0x8cc8e, 0x8cc8f,  0x8ccda, 0x146c99, 0x146c9b, 0x146c97,
                                        0x146caf, 0x8cc5e, 0x8cc5d,  0x8cc60, 0x8ccb0,  0x146c71, 0x8cc61,
                                        0xe5425,  0xe5426, 0xe545c,  0xe545d, 0xe54d4,  0xe54d5,  0xe54d2,
                                        0x146c7f, 0xe54d1, 0x146c81, 0xa42cb, 0xa42cc};
    ASSERT_EQ(Show("Made",
                   [&](IPMUnknown* panel, ITBUIUtils* tab) {
                       InterfacePtr<ITBUIUtils> dialog(panel, IID_ITBUIUTILS);
                       EXPECT_EQ(tab->GetSelectedIndex(kKind), 2);
                       EXPECT_EQ(tab->GetSelectedIndex(kUpdateType), 1) << "a stored 7";
                       EXPECT_TRUE(tab->IsWidgetVisible(kScriptMade));
                       for (const WidgetID& id : {kUpdateType, kContent, kCommands, kUICustomFieldTabScript, kTest})
                           EXPECT_FALSE(tab->IsWidgetVisible(id)) << std::hex << id.Get();
                       // All 26 must be disabled for a script-made field and all 26 enabled after
                       // the change to the command kind. The second count shows that none of them
                       // is disabled for another reason.
                       int32 disabled = 0;
                       for (uint32 id : others) disabled += dialog->IsWidgetEnabled(WidgetID(id)) ? 0 : 1;
                       EXPECT_EQ(disabled, 26);
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 0));
                       EXPECT_FALSE(tab->IsWidgetVisible(kScriptMade));
                       EXPECT_TRUE(tab->IsWidgetVisible(kUpdateType));
                       int32 enabled = 0;
                       for (uint32 id : others) enabled += dialog->IsWidgetEnabled(WidgetID(id)) ? 1 : 0;
                       EXPECT_EQ(enabled, 26);
                       // The kind is put back to script-made before OK, so the content "kept" must
                       // come through both changes.
                       ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 2));
                   }),
              kSuccess);
    EXPECT_EQ(Field("Made")->GetCustomFieldType(), 2);
    EXPECT_EQ(Field("Made")->GetCustomFieldContent(), PMString("kept"));
    EXPECT_EQ(Field("Made")->GetCustomFieldUpdateType(), 1);
}

TEST_F(TBUICustomFieldTabTest, ANewUnnamedCustomFieldOpensWithItsNameFocused)
{
    AddCustomField("", "");
    bool focused = false;
    // The field is looked up by its empty name. The work changes nothing, so the OK that Show
    // presses meets the empty name and is refused.
    EXPECT_EQ(Show("", [&](IPMUnknown* panel, ITBUIUtils* tab) {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
        InterfacePtr<IControlView> name(tab->QueryWidget(kName));
        focused = window && window->GetKeyFocus() == name.get();
    }), kFailure) << "an empty name is refused";
    EXPECT_TRUE(focused);
    // The check for an empty list comes before front(), which must not be called on one. Only the
    // first alert is compared.
    ASSERT_FALSE(AlertTexts().empty());
    EXPECT_EQ(AlertTexts().front(), "Please enter a name for the field.");
}

TEST_F(TBUICustomFieldTabTest, AScriptMadeFieldTurnedIntoALuaFieldStoresTheNoteItShowedAsItsScript)
{
    AddCustomField("Made", "kept", 2);
    ASSERT_EQ(Show("Made", [&](IPMUnknown* panel, ITBUIUtils* tab) {
        // With the Lua kind chosen, the script box shows a fixed note instead of the stored
        // "kept". It can be edited, and OK stores whatever it holds, so the note replaces the old
        // content.
        ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kChooseIndex, kKind, "", 1));
        EXPECT_TRUE(tab->IsWidgetEnabled(kUICustomFieldTabScript));
    }), kSuccess);
    EXPECT_EQ(Field("Made")->GetCustomFieldType(), 1);
    EXPECT_EQ(Field("Made")->GetCustomFieldContent(),
              PMString("Use this option for when content is created by createformattedcontent.lua"));
}

// ---- The field insertion menu.

class TBUICustomFieldMenuTest : public TBUICustomFieldTabTest {
protected:
    // Reads the entries now standing under the field menu's path. The tests call it after a click
    // on the menu button, because the entries depend on the project and are made when the menu is
    // shown.
    static std::vector<std::string> MenuEntries()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        std::vector<std::string> entries;
        for (const auto& item :
             menus->BuildMenu(PMString(kTBUICustomFieldFieldMenuPath, PMString::kDontTranslateDuringCall)))
            entries.push_back(item.fText.GetUTF8String());
        return entries;
    }
};

TEST_F(TBUICustomFieldMenuTest, TheMenuListsEachFieldOnceSortedAndInsertsTheChosenNameSelected)
{
    std::vector<std::string> first, second;
    std::string content;
    int32 start = -1, end = -1;
    ASSERT_EQ(Show(
                  "Label",
                  [&](IPMUnknown* panel, ITBUIUtils* tab) {
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSet, kContent, "CONCAT(x, y)"));
                      // In "CONCAT(x, y)" the range 7 to 8 is the "x". The chosen name takes its
                      // place, which gives "CONCAT(Price, y)", and the 5 letters of "Price" are
                      // then selected from 7 to 12.
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kSelect, kContent, "", 7, 8));
                      // The choice is queued before the click, since the menu opens and is
                      // answered within the click.
                      HeadlessUser::Get().QueueMenuChoice(PMString("Price", PMString::kDontTranslateDuringCall));
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kFieldMenuButton));
                      first = MenuEntries();
                      content = tab->GetText(kContent).GetUTF8String();
                      InterfacePtr<IControlView> box(tab->QueryWidget(kContent));
                      InterfacePtr<IEditBoxSelection>(box, IID_IEDITBOXSELECTION)->GetSelection(start, end);
                      // The menu is shown a second time to catch entries that were left over from
                      // the first showing and would then be listed twice.
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kFieldMenuButton));
                      second = MenuEntries();
                  },
                  true),
              kFailure);
    // The custom field being edited is listed as well, sorted in with the fields of the data.
    EXPECT_EQ(first, (std::vector<std::string>{"Code", "Label", "Name", "Price"}));
    EXPECT_EQ(second, first) << "a second showing lists each once";
    EXPECT_EQ(content, "CONCAT(Price, y)");
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 12);
}

TEST_F(TBUICustomFieldMenuTest, AProjectWithThreeHundredFieldsListsTheFirst256)
{
    std::string csv = "Code";
    std::string row = "1";
    for (int i = 0; i < 299; ++i) {
        char name[16];
        // Three digits with leading zeros make the order by text the same as the order by number,
        // so the last entry can be foretold.
        std::snprintf(name, sizeof name, ",F%03d", i);
        csv += name;
        row += ",x";
    }
    // Both members are replaced, because AddCustomField and Show use the project and its
    // definition list together.
    fProject = MakeFileSource(fSandbox, "Wide", csv + "\n" + row + "\n");
    ASSERT_TRUE(fProject.GetDataBase());
    fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    AddCustomField("Label", "x");
    std::vector<std::string> entries;
    ASSERT_EQ(Show(
                  "Label",
                  [&](IPMUnknown* panel, ITBUIUtils*) {
                      HeadlessUser::Get().QueueMenuChoice(PMString("Code", PMString::kDontTranslateDuringCall));
                      ASSERT_TRUE(CustomTabStep(panel, DialogStep::Kind::kClick, kFieldMenuButton));
                      entries = MenuEntries();
                  },
                  true),
              kFailure);
    // There are 301 fields: Code, F000 to F298, and Label. The limit of 256 leaves room for Code
    // and 255 numbered ones, so the list ends with F254 and Label is cut off.
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries.front(), "Code");
    EXPECT_EQ(entries.back(), "F254");
}

// ---- The data source to import field options from (dialog 534).

class TBUIImportFieldOptionsDialogTest : public UIHostTest {};

TEST_F(TBUIImportFieldOptionsDialogTest, TheOtherDataSourcesAreOfferedAndOKHandsBackTheChosenOne)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(MakeFileSource(fSandbox, name, "Code,Name\n1,x\n").GetDataBase()) << name;
    std::vector<std::string> offered;
    int32 selected = -1;
    std::string title;
    // The step helper of the field options tests serves here too, as it finds the dialog from
    // whatever panel it is given.
    HeadlessUser::Get().QueueDialogCallback(534, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (int32 i = 0; i < utils->GetListLength(WidgetID(0x8cc41)); ++i)
            offered.push_back(utils->GetListString(WidgetID(0x8cc41), i).GetUTF8String());
        selected = utils->GetSelectedIndex(WidgetID(0x8cc41));
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
        title = window->GetTitle().GetUTF8String();
        CustomTabStep(panel, DialogStep::Kind::kOK);
    });
    // The name goes both ways: it carries the data source to leave out, here "B", and comes back
    // as the chosen one. "A" is the first entry offered and already selected, so OK alone picks
    // it.
    PMString name("B");
    EXPECT_EQ(Utils<ITBUIDialogs>()->AskForDataSourceName(name), 0);
    EXPECT_EQ(name, PMString("A"));
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(title, "Import Field Options from Data Source");

    // "C" is chosen before Cancel, so a name handed back in spite of the Cancel would show up as a
    // change from "B".
    HeadlessUser::Get().QueueDialogCallback(534, [](IPMUnknown* panel) {
        CustomTabStep(panel, DialogStep::Kind::kChooseIndex, WidgetID(0x8cc41), "", 1);
        CustomTabStep(panel, DialogStep::Kind::kCancel);
    });
    name = PMString("B");
    EXPECT_EQ(Utils<ITBUIDialogs>()->AskForDataSourceName(name), 2);
    EXPECT_EQ(name, PMString("B")) << "Cancel hands back nothing";
}

}  // namespace

// ---- The field insertion menu outside the field options dialog: the commands.

namespace {

constexpr PluginID kCommandMenuPluginID{0x79f60};
constexpr ClassID kCommandMenuDialogBoss{0x79f61};
constexpr RsrcID kCommandMenuRsrc{744};
constexpr WidgetID kCommandMenuBox{0x79f62};
constexpr WidgetID kCommandMenuButton{0x79f65};
constexpr WidgetID kCommandMenuLostButton{0x79f66};

// Describes a small dialog whose menu buttons sit in a panel of their own while the edit box is a
// child of the dialog. The box a button writes to is given by its fTargetWidget and has to be
// found outside the button's own parent.
const PlugInResources& CommandMenuResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kCommandMenuPluginID;
        r.fName = "command menu test";
        r.fClasses = {{kCommandMenuDialogBoss, kDialogBoss, {{IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
        ViewWidget dialog{
            .fClass = kCommandMenuDialogBoss, .fID = WidgetID(0x79f63), .fFrame = {0, 0, 400, 120}, .fText = "Box"};
        ViewWidget group{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x79f64), .fFrame = {0, 40, 400, 100}};
        // The second button's target ID belongs to no widget in this dialog. The group has to be
        // complete before it is put into the dialog's children, which receive a copy of it.
        group.fChildren = {
            {.fClass = kTBUICustomFieldFieldButtonWidgetBoss,
             .fID = kCommandMenuButton,
             .fFrame = {210, 0, 260, 20},
             .fText = "Commands",
             .fTargetWidget = kCommandMenuBox},
            {.fClass = kTBUICustomFieldFieldButtonWidgetBoss,
             .fID = kCommandMenuLostButton,
             .fFrame = {270, 0, 320, 20},
             .fText = "Lost",
             .fTargetWidget = WidgetID(0x79f6f)},
        };
        dialog.fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = kCommandMenuBox, .fFrame = {0, 0, 200, 20}}, group};
        r.fViews = {{kCommandMenuRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

class TBUICustomFieldCommandMenuTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&CommandMenuResources> plugIn;
        return {&plugIn};
    }
};

TEST_F(TBUICustomFieldCommandMenuTest, ACommandGoesInAsACallAndAMissingBoxShowsNothing)
{
    IDialog* dialog = OpenModelessDialog(kCommandMenuPluginID, kCommandMenuRsrc);
    ASSERT_TRUE(dialog);
    Utils<ITBUtils> model;
    ITBUtils::StringList names, descriptions, parameters, examples;
    model->GetAvailableFunctionList(names, descriptions, parameters, examples, 1);
    // The parameters of UPPER are taken from the model, so the expected text follows its function
    // list. An index equal to the size means that the command was not found.
    size_t upper = 0;
    while (upper < names.size() && names[upper] != PMString("UPPER")) ++upper;
    ASSERT_LT(upper, names.size());

    ASSERT_TRUE(ScriptedDialogUser::PerformStep(
        dialog, StepOf(DialogStep::Kind::kSet, kCommandMenuBox, PMString("say ", PMString::kDontTranslateDuringCall))));
    InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    // The caret is set to 4, right behind "say ", because the menu inserts at the selection.
    InterfacePtr<IEditBoxSelection>(panel->FindWidget(kCommandMenuBox), IID_IEDITBOXSELECTION)->SetSelection(4, 4);
    HeadlessUser::Get().QueueMenuChoice(PMString("UPPER", PMString::kDontTranslateDuringCall));
    ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, StepOf(DialogStep::Kind::kClick, kCommandMenuButton)));
    InterfacePtr<ITextControlData> text(panel->FindWidget(kCommandMenuBox), IID_ITEXTCONTROLDATA);
    // Outside the field options dialog the menu lists commands, and the chosen one goes in as a
    // complete call with its brackets and parameters.
    EXPECT_EQ(text->GetString().GetUTF8String(), "say UPPER(" + parameters[upper].GetUTF8String() + ")");

    // The first click has shown a menu. Its record is cleared so that the next expectation speaks
    // of the second button alone.
    HeadlessUser::Get().ClearRecord();
    ScriptedDialogUser::PerformStep(dialog, StepOf(DialogStep::Kind::kClick, kCommandMenuLostButton));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kMenu).empty()) << HeadlessUser::Get().Dump();
    // This fixture has no TearDown of its own that would close the dialog, so the test does it.
    dialog->Close();
}

}  // namespace
