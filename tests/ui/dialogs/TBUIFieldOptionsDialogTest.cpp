// The field options dialog opened through the dialog service on a File data source and
// worked by the scripted user: its data, its frame (title, tabs filled, Cancel, OK) and the
// General tab; what OK writes back into the project and its Fields.xml.

#include "FileSource.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFieldFormatList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"
#include "ui/IControlView.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/ISwatchDropDownData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/DialogScript.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "text/ITextModel.h"
#include "ui/IBooleanControlData.h"

#include <chrono>
#include <ctime>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The resource the field options callbacks are queued under. Of the widgets below, kPrefix, kStyle
// and kLanguage are reached through the General tab and the others through the field type tab, so
// a test has to fetch the matching tab first.
constexpr int32 kFieldOptions = 292;
constexpr WidgetID kPrefix{0x8cc8e};
constexpr WidgetID kStyle{0x8cc92};
constexpr WidgetID kLanguage{0x8ccd4};
constexpr WidgetID kType{0x8ccb2};
constexpr WidgetID kNumberNames{0x8cc5e};
constexpr WidgetID kCustomMask{0x8cc61};
constexpr WidgetID kBarcode{0xa426c};
constexpr WidgetID kHyperlinkLegend{0xe5402};
constexpr WidgetID kMasks{0x8cc60};
constexpr WidgetID kSample{0x8cc62};
constexpr WidgetID kRuleName{0x146c7f};
constexpr WidgetID kRuleDependencies{0x146c81};

// Each test works on a fresh project named Catalogue with the fields Code, Name and Price and two
// records. Show opens the dialog and runs the test's work on its panel. Tab and Dialog lead from
// that panel to a tab or to the dialog, and FieldsFile gives the saved state to compare with the
// definitions in memory.
class TBUIFieldOptionsDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The first line gives the field names, the other two the records. Later tests count on
        // these values: Oak Desk Lamp splits into three rows in the table preview, and 24.50 shows
        // as 24.5 under a one-decimal mask.
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\n1,Oak Desk Lamp,49.90\n2,Pine Shelf,24.50\n");
        ASSERT_TRUE(fProject.GetDataBase());
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fDefinitions);
        // Several tests compare the exact number of alerts, so whatever the set-up recorded has to
        // go first.
        HeadlessUser::Get().ClearRecord();
    }
    // The member's destructor would run after the base class has taken the host down, so the
    // reference is given up here, before that.
    void TearDown() override
    {
        fDefinitions.reset();
        UIHostTest::TearDown();
    }

    // The pointer is borrowed from the list that fDefinitions holds. It is the stored definition
    // itself, so setters called on it change the project's state without going through the dialog.
    ITBFieldDefinition* Field(const char* name) const { return fDefinitions->GetByName(PMString(name)); }

    // The dialog on `name`, `work` run on its panel while it is open; then OK, or Cancel.
    ErrorCode Show(const char* name, const std::function<void(IPMUnknown*)>& work, bool cancel = false,
                   const K2Vector<ITBFieldDefinition*>& others = {}, ITBField* sampleField = nullptr,
                   ITBRecord* sampleRecord = nullptr)
    {
        // The callback has to be queued before the service is called, as that call does not return
        // until the dialog has closed. The work is captured by value. Without a cancel the
        // callback just returns and the scripted user presses OK. The result is kSuccess after OK
        // and kFailure after Cancel or when no dialog opened.
        HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [work, cancel](IPMUnknown* panel) {
            work(panel);
            InterfacePtr<IDialog> dialog(Dialog(panel));
            if (cancel && dialog) dialog->CancelDialog();
        });
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        return Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field(name), others, sampleField,
                                                             sampleRecord);
    }

    // QueryParentFor hands over a reference, which passes on to the caller, so the result belongs
    // in an InterfacePtr. A panel without the parent interface gives null.
    static IDialog* Dialog(IPMUnknown* panel)
    {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
    }

    // The temporary InterfacePtr would release the tab at the end of the statement. forget() gives
    // its reference to the caller instead, who has to hold the result in an InterfacePtr. Without
    // a switcher the answer is null.
    static ITBUIUtils* Tab(IPMUnknown* panel, const WidgetID& tab)
    {
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        return switcher ? InterfacePtr<ITBUIUtils>(switcher->GetDialogPanel(tab), IID_ITBUIUTILS).forget() : nullptr;
    }

    std::filesystem::path FieldsPath() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        // The name has to be the one SetUp gave the project, or the path would belong to another
        // project's file.
        manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
        return file.GetPath();
    }

    // Reads the file from disk at each call, so comparing two results shows what was saved and not
    // what is in memory. A file that cannot be opened gives an empty text; a test that compares
    // contents should first make sure that its starting text is not empty.
    std::string FieldsFile() const
    {
        std::ifstream in(FieldsPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    UIDRef fProject;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};

// The caller's record is the example, with its field of the definition's name unless the
// caller gives the field too.
TEST_F(TBUIFieldOptionsDialogTest, TheExampleIsTheCallersRecordAndField)
{
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ASSERT_TRUE(records && records->Length() > 1);
    // The second record is used on purpose. The service falls back to the first one, so a test on
    // the first record could not tell a record that was passed on from one that was ignored.
    ITBRecord* second = records->GetAt(1);
    ITBField* sku = second->GetFieldByIndex(0);
    ASSERT_TRUE(sku);
    // In the first case the field is looked up in the given record by the definition's name. In
    // the second the given field wins, although it is the Code column and the dialog is on Name.
    // In the third, with neither given, the first record and its Name field are taken.
    const struct {
        ITBField* fField;
        ITBRecord* fRecord;
        ITBRecord* fShownRecord;
        ITBField* fShownField;
    } cases[] = {
        {nullptr, second, second, second->GetFieldByName(PMString("Name"))},
        {sku, second, second, sku},
        {nullptr, nullptr, records->GetAt(0), records->GetAt(0)->GetFieldByName(PMString("Name"))},
    };
    for (const auto& c : cases) {
        ITBRecord* shownRecord = nullptr;
        ITBField* shownField = nullptr;
        // Cancelling leaves the definition as it was, so the cases do not influence one another.
        // The pointers noted on the panel are compared as addresses after the dialog has closed.
        ASSERT_EQ(Show("Name",
                       [&](IPMUnknown* panel) {
                           InterfacePtr<ITBUIFieldFormatDlgData> data(panel, IID_ITBUIFIELDFORMATDLGDATA);
                           shownRecord = data->GetRecord();
                           shownField = data->GetField();
                       },
                       true, {}, c.fField, c.fRecord),
                  kFailure)
            << "cancelled";
        EXPECT_EQ(shownRecord, c.fShownRecord);
        EXPECT_EQ(shownField, c.fShownField);
    }
}

TEST_F(TBUIFieldOptionsDialogTest, TheDataHoldsAScratchDefinitionAndTheContext)
{
    // Kept beyond the dialog just to compare its address with the stored definition. It is not to
    // be dereferenced once Show has returned.
    ITBFieldDefinition* scratch = nullptr;
    int32 revision = 0;
    bool unchangedMarksNothing = false;
    bool16 overmatter = kFalse;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIFieldFormatDlgData> data(panel, IID_ITBUIFIELDFORMATDLGDATA);
        scratch = data->GetFieldDefinition();
        EXPECT_EQ(data->GetName(), PMString("Name"));
        EXPECT_EQ(data->GetType(), ITBFieldDefinition::kAlpha);
        EXPECT_EQ(data->GetFieldDefinitionList(), fDefinitions.get());
        EXPECT_NE(data->GetProject(), nullptr);
        ASSERT_NE(data->GetRecord(), nullptr) << "the project's first record";
        ASSERT_NE(data->GetField(), nullptr);
        EXPECT_EQ(data->GetField()->GetContent(), PMString("Oak Desk Lamp"));
        revision = scratch->GetRevisionNumber();
        // Setting the value already there must not raise the revision number. Otherwise opening a
        // dialog and storing its unchanged widgets would look like an edit.
        data->SetHyperlinkLegend(data->GetHyperlinkLegend());
        unchangedMarksNothing = scratch->GetRevisionNumber() == revision;
        data->SetHyperlinkLegend(PMString("more"));
        EXPECT_EQ(scratch->GetHyperlinkLegend(), PMString("more")) << "forwarded to the scratch definition";
        EXPECT_EQ(data->GetFieldDefinition(), scratch);
        overmatter = scratch->GetCheckForOvermatter();
        // The legend above went straight through to the scratch definition, but this flag does
        // not: the scratch definition still answers the old value after the call. The test flips
        // whatever value it finds, so it does not depend on the default.
        data->SetCheckForOvermatter(overmatter ? 0 : 1);
        EXPECT_EQ(scratch->GetCheckForOvermatter(), overmatter) << "the data's own flag";
        // The advanced tab stores its box into that flag on OK.
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIAdvancedPanelWidgetID))
            ->SetChecked(WidgetID(0x146cf3), overmatter ? kFalse : kTrue, kTrue);
    }), kSuccess);
    EXPECT_TRUE(unchangedMarksNothing);
    EXPECT_NE(scratch, Field("Name"));
    // After OK both edits are in the stored definition, the legend by way of the scratch
    // definition and the overmatter flag by way of the data's own copy.
    EXPECT_EQ(Field("Name")->GetHyperlinkLegend(), PMString("more"));
    EXPECT_EQ(Field("Name")->GetCheckForOvermatter(), overmatter ? kFalse : kTrue);
}

TEST_F(TBUIFieldOptionsDialogTest, TheTitleNamesTheFieldAndEveryTabIsFilled)
{
    std::string title;
    std::string prefix;
    int32 languages = 0;
    // Set directly on the stored definition, so the text read from the widget later can come only
    // from the tab having been filled when the dialog opened.
    Field("Name")->GetTextOptionsPtr()->SetPrefix(PMString("* "));
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
        title = window->GetTitle().GetUTF8String();
        // The switcher finds the General tab although a field opens on the field type tab, so a
        // tab can be read without being brought to the front.
        InterfacePtr<ITBUIUtils> general(Tab(panel, kTBUIGeneralPanelWidgetID));
        ASSERT_TRUE(general);
        prefix = general->GetText(kPrefix).GetUTF8String();
        languages = general->GetListLength(kLanguage);
        EXPECT_EQ(general->GetSelectedIndex(kLanguage), 0) << "no language";
    }, true), kFailure);
    EXPECT_EQ(title, "Field Options (Name)");
    EXPECT_EQ(prefix, "* ");
    // Entry 0 stands for no language, so two entries mean at least one real language is on offer.
    EXPECT_GE(languages, 2);
}

TEST_F(TBUIFieldOptionsDialogTest, CancelChangesNothingAndAnUntouchedOKKeepsFieldsXml)
{
    const std::string before = FieldsFile();
    // FieldsFile gives an empty text for a file it cannot read. Without this check two failed
    // reads would compare equal and the test would pass without having looked at anything.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Show("Name", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("x"), kTrue);
    }, true), kFailure);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString());
    EXPECT_EQ(FieldsFile(), before);

    // The work does nothing and OK follows. The call succeeds and the file's text stays the same.
    // The comparison is of contents, so it would also accept a file rewritten with identical text.
    EXPECT_EQ(Show("Name", [](IPMUnknown*) {}), kSuccess);
    EXPECT_EQ(FieldsFile(), before);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIFieldOptionsDialogTest, TheGeneralTabStoresThePrefixAndKeepsAStyleAndLanguageItCannotList)
{
    ITBTextOptions* options = Field("Price")->GetTextOptionsPtr();
    // Neither value has an entry of its own in the lists: no document with such a style is in
    // front, and the language is not one on offer. They are set on Price, while the prefix is
    // edited on Name, so the two parts of the test do not mix.
    options->SetCharacterStyle(PMString("Tables:Gone"));
    options->SetLanguage(PMString("Klingon"));
    std::string style;
    std::string language;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("» "), kTrue);
    }), kSuccess);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString("» "));
    // The file is searched for the same bytes as in the literal, so the test also shows that the
    // character is written as it is and not as an escape.
    EXPECT_NE(FieldsFile().find("» "), std::string::npos) << "saved at once";

    // The work only reads, yet OK stores the tab's selections again. If an unknown style or
    // language were shown as the empty entry, this OK would wipe the stored name. Both therefore
    // have to appear as selected and be stored unchanged.
    ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> general(Tab(panel, kTBUIGeneralPanelWidgetID));
        style = general->GetSelectedString(kStyle).GetUTF8String();
        language = general->GetSelectedString(kLanguage).GetUTF8String();
    }), kSuccess);
    EXPECT_EQ(style, "Tables:Gone");
    EXPECT_EQ(language, "Klingon");
    EXPECT_EQ(Field("Price")->GetTextOptions().GetCharacterStyle(), PMString("Tables:Gone"));
    EXPECT_EQ(Field("Price")->GetTextOptions().GetLanguage(), PMString("Klingon"));
}

TEST_F(TBUIFieldOptionsDialogTest, OtherFieldsTakeTheOptionsOnYesAndKeepTheirOwnIdentity)
{
    ITBFieldDefinition* code = Field("Code");
    // Position and key flag are noted before any dialog opens, to be compared after the options
    // have been copied. They belong to the field's identity, together with its name, and must not
    // come over from Name.
    const int16 position = code->GetLogicalPosition();
    const bool16 key = code->IsKeyField();
    // Answer 2 is No and answer 1, further down, is Yes. The prefix is stored in Name by the OK
    // itself; the answer decides only about Code.
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(Show("Name", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
    }, false, {code}), kSuccess);
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString()) << "No";

    HeadlessUser::Get().QueueAlertAnswer(1);
    // Nothing is edited this time, but the question still comes. Yes copies the options Name has
    // by now, including the prefix from the first pass.
    ASSERT_EQ(Show("Name", [](IPMUnknown*) {}, false, {code}), kSuccess);
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString("#"));
    EXPECT_EQ(code->GetName(), PMString("Code"));
    EXPECT_EQ(code->GetLogicalPosition(), position);
    EXPECT_EQ(code->IsKeyField(), key);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // The first record's Code content is 1, so with the copied prefix it reads #1. The records
    // were formatted anew without the test asking for it.
    EXPECT_EQ(records->GetAt(0)->GetFieldByName(PMString("Code"))->GetFormattedContent(), PMString("#1"))
        << "followed by the content";
    const std::string saved = FieldsFile();
    const size_t first = saved.find("prefix = \"#\"");
    ASSERT_NE(first, std::string::npos) << saved;
    // The second search starts one character after the first hit, so it can succeed only on
    // another occurrence: one prefix for Name and one for Code.
    EXPECT_NE(saved.find("prefix = \"#\"", first + 1), std::string::npos) << "both prefixes saved";
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // There is one question per call of Show. The second alert's text names the field the options
    // come from and counts the single other field.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[1].fText.GetUTF8String().find("\"Name\" to the 1 other"), std::string::npos);
}

// The example formats hang on the workspace and not on the project. A mask added from the dialog
// therefore changes a list that is independent of the field being edited. The caller owns the
// returned reference.
ITBFieldFormatList* ExampleFormats()
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    return InterfacePtr<ITBFieldFormatList>(workspace, IID_ITBFIELDFORMATLIST).forget();
}

TEST_F(TBUIFieldOptionsDialogTest, AFieldOpensOnTheFieldTypeTabAtItsTypesPosition)
{
    WidgetID shown;
    int32 position = -1;
    std::string mask;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        // Read before the test fetches or selects anything, so it is the tab the dialog opened on.
        shown = InterfacePtr<ISelectableDialogSwitcher>(panel, IID_ISELECTABLEDIALOGSWITCHER)->GetCurrentPanelWidgetID();
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        position = tab->GetSelectedIndex(kType);
        // Without style tags the HTML settings wait, whatever they hold.
        EXPECT_FALSE(tab->IsChecked(WidgetID(0x8cccd)));
        // The box keeps its check mark while it is disabled, so checked and enabled have to be
        // tested apart.
        EXPECT_TRUE(tab->IsChecked(WidgetID(0xe5416)));
        for (uint32 id : {0xe5416u, 0xe542du, 0xe54aau, 0x146c7du, 0x146ce2u})
            EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(id))) << std::hex << id;
    }), kSuccess);
    EXPECT_EQ(shown, kTBUIFieldTypePanelWidgetID);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Field("Name")->GetType(), ITBFieldDefinition::kAlpha);

    // A currency mask under the whole-number name is no example: it opens as a custom mask,
    // and OK stores it so, without a name.
    ITBFieldDefinition* price = Field("Price");
    price->SetType(ITBFieldDefinition::kNumeric);
    // The test owns the object from the factory and deletes it once price has taken over the
    // settings. The later checks read them from price.
    TBNumericOptions* options = Utils<ITBClassFactory>()->NewNumericOptions();
    options->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
    options->SetMask(PMString("$#.00;-$#.00"));
    // The name is kept from the field's present format, while category and mask are replaced. That
    // makes the mismatch: a name that belongs to one example and a mask that belongs to another.
    options->SetName(price->GetNumericOptions().GetName());
    price->SetNumericOptions(*options);
    delete options;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // The definition was changed directly, past the dialog, so the project has to be told before
    // its records show the new format. Without this the content read on the next line could still
    // have the old one.
    InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinition(price, kTrue);
    const PMString before = records->GetAt(0)->GetFieldByName(PMString("Price"))->GetFormattedContent();
    EXPECT_EQ(before.GetUTF8String().substr(0, 1), "$");
    ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        position = tab->GetSelectedIndex(kType);
        mask = tab->GetText(kCustomMask).GetUTF8String();
    }), kSuccess);
    // Position 5 is the custom mask entry of the type list. OK changes the stored category to
    // custom and empties the name, but the mask is the same, so the formatted price must not
    // change either.
    EXPECT_EQ(position, 5);
    EXPECT_EQ(mask, "$#.00;-$#.00");
    EXPECT_EQ(price->GetNumericOptions().GetCategory(), TBNumericOptions::kFormatCategoryCustom);
    EXPECT_EQ(price->GetNumericOptions().GetMask(), PMString("$#.00;-$#.00"));
    EXPECT_TRUE(price->GetNumericOptions().GetName().IsEmpty());
    EXPECT_EQ(records->GetAt(0)->GetFieldByName(PMString("Price"))->GetFormattedContent(), before);
}

// The positions between the groups are separators: the user cannot choose them.
TEST_F(TBUIFieldOptionsDialogTest, EachPositionStoresItsTypeAndKeepsTheNumberFormat)
{
    InterfacePtr<ITBFieldFormatList> formats(ExampleFormats());
    ASSERT_TRUE(formats);
    ITBFieldDefinition* price = Field("Price");
    // Position 2 selects the number type, and index 1 its second example, as indices start at 0.
    // GetNthOneOfThisCategory(1, ...) below counts the same way, so both mean the same format.
    ASSERT_EQ(Show("Price", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        tab->SelectIndex(kType, 2, kTrue, kTrue);
        tab->SelectIndex(kNumberNames, 1, kTrue, kTrue);
    }), kSuccess);
    const TBNumericOptions& second = formats->GetNthOneOfThisCategory(1, TBNumericOptions::kFormatCategoryNumber);
    EXPECT_EQ(price->GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_EQ(price->GetNumericOptions().GetMask(), second.GetMask());
    EXPECT_EQ(price->GetNumericOptions().GetCategory(), TBNumericOptions::kFormatCategoryNumber);
    const PMString mask = second.GetMask();
    EXPECT_EQ(mask, PMString("#.#;-#.#")) << "the one-decimal example";
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // The second record's price is 24.50. The mask #.# keeps one decimal, which gives 24.5.
    EXPECT_EQ(records->GetAt(1)->GetFieldByName(PMString("Price"))->GetFormattedContent(), PMString("24.5"));

    // The numeric positions 2 to 5 are left out, since choosing one could replace the mask under
    // test. The last case goes back to position 0, so the field ends as plain text.
    const struct {
        int32 position;
        ITBFieldDefinition::eFieldType type;
    } cases[] = {{7, ITBFieldDefinition::kHyperlink},       {8, ITBFieldDefinition::kImportedText},
                 {9, ITBFieldDefinition::kDateTime},        {10, ITBFieldDefinition::kBarcode},
                 {12, ITBFieldDefinition::kFormattingRule}, {14, ITBFieldDefinition::kTabular},
                 {0, ITBFieldDefinition::kAlpha}};
    for (const auto& c : cases) {
        ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
            tab->SelectIndex(kType, c.position, kTrue, kTrue);
            // The barcode kind and the legend are set in each pass, whatever type is chosen, so
            // widgets of a group that does not fit the type are stored too.
            tab->SelectIndex(kBarcode, 6, kTrue, kTrue);
            tab->SetText(kHyperlinkLegend, PMString("Shop"), kTrue);
        }), kSuccess) << c.position;
        EXPECT_EQ(price->GetType(), c.type) << c.position;
        // A field that is no longer numeric still keeps its mask, so going back to a number later
        // would find the format again.
        EXPECT_EQ(price->GetNumericOptions().GetMask(), mask) << c.position;
    }
    // The last pass made the field plain text, yet the barcode kind from index 6 and the legend
    // are both there. Choosing another type does not clear the settings of the others.
    EXPECT_EQ(price->GetBarcodeType(), kBarcodeGS1128);
    EXPECT_EQ(price->GetHyperlinkLegend(), PMString("Shop"));
}

TEST_F(TBUIFieldOptionsDialogTest, CancelAfterChangingThePrefixAndTheTypeChangesNothing)
{
    const std::string before = FieldsFile();
    // Two tabs are edited in the same dialog before the cancel, the type going to position 7, the
    // hyperlink. Neither edit may reach the stored definition or the file.
    ASSERT_EQ(Show("Name", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("» "), kTrue);
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIFieldTypePanelWidgetID))->SelectIndex(kType, 7, kTrue, kTrue);
    }, true), kFailure);
    EXPECT_EQ(Field("Name")->GetType(), ITBFieldDefinition::kAlpha);
    EXPECT_TRUE(Field("Name")->GetTextOptions().GetPrefix().IsEmpty());
    EXPECT_EQ(FieldsFile(), before);
}

TEST_F(TBUIFieldOptionsDialogTest, FieldsXmlChangedInAMultiUserWorkspaceOpensNoDialog)
{
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    // The time is set five seconds ahead, so the file is newer than whatever the project noted
    // when it was made, even where the file system keeps times coarsely.
    std::filesystem::last_write_time(FieldsPath(), std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::seconds(5));
    bool opened = false;
    // The callback is queued but not run when the service refuses, so opened stays false. That
    // separates a refusal from a dialog that opened and was cancelled, as both return kFailure.
    EXPECT_EQ(Show("Name", [&](IPMUnknown*) { opened = true; }), kFailure);
    EXPECT_FALSE(opened);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("changed by someone else"), std::string::npos);
}

TEST_F(TBUIFieldOptionsDialogTest, TheFrontDocumentsStylesAreListedByPathAndAnEmptyStyleStaysEmpty)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    DocumentManager::Get().SetFrontDocument(document);
    IDataBase* db = document.GetDataBase();
    // The group's UID is given as the parent of the style Price below. Bold gets no parent and
    // lies at the top level.
    const UID tables = StyleUtils::CreateStyleGroup(db, IStyleInfo::kCharacterStyle, PMString("Tables"));
    ASSERT_TRUE(StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Price"), tables).IsValid());
    ASSERT_TRUE(StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Bold")).IsValid());

    std::vector<std::string> listed;
    std::string selected;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> general(Tab(panel, kTBUIGeneralPanelWidgetID));
        for (int32 i = 0; i < general->GetListLength(kStyle); ++i)
            listed.push_back(general->GetListString(kStyle, i).GetUTF8String());
        selected = general->GetSelectedString(kStyle).GetUTF8String();
    }), kSuccess);
    // The entry for no style comes first. The grouped style is listed with its group's name and a
    // colon in front, the top-level one by its bare name, and the group itself has no entry.
    EXPECT_EQ(listed, (std::vector<std::string>{kNoCharacterStyleName, "Tables:Price", "Bold"}));
    EXPECT_EQ(selected, kNoCharacterStyleName);
    // The entry for no style has a text of its own, but it is stored as an empty name. Storing the
    // entry's text would turn it into the name of a style.
    EXPECT_TRUE(Field("Name")->GetTextOptions().GetCharacterStyle().IsEmpty());

    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        // Index 1 is Tables:Price from the list above, and the whole path is stored, so styles
        // with the same name in different groups stay distinct.
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SelectIndex(kStyle, 1, kTrue, kTrue);
    }), kSuccess);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetCharacterStyle(), PMString("Tables:Price"));
    // The document manager is shared, so the front document has to be cleared or it would still be
    // set after this test's builder is gone.
    DocumentManager::Get().SetFrontDocument(UIDRef());
}

TEST_F(TBUIFieldOptionsDialogTest, ABarcodeTakesTheChosenSwatchAndKeepsOneTheDocumentLacks)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    DocumentManager::Get().SetFrontDocument(document);
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(db, PMString("Red"), ISwatch::Color{ISwatch::kRGB, {1, 0, 0, 0}}));
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
    // The command's item list holds the new swatch only after the command has been processed, so
    // this line cannot move up.
    const UID red = make->GetItemListReference().GetRef(0).GetUID();

    ITBFieldDefinition* ean = Field("Code");
    ean->SetBarcodeSwatchName(PMString("Gone"));
    // The first pass changes the type to barcode and leaves the swatch list alone. Gone is not
    // among the document's swatches, and OK must still keep the name.
    ASSERT_EQ(Show("Code", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIFieldTypePanelWidgetID))->SelectIndex(kType, 10, kTrue, kTrue);
    }), kSuccess);
    EXPECT_EQ(ean->GetType(), ITBFieldDefinition::kBarcode);
    EXPECT_EQ(ean->GetBarcodeSwatchName(), PMString("Gone"));

    ASSERT_EQ(Show("Code", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(0xa426d)));
        // The swatch is chosen by its UID, but the definition stores its name. The UID means
        // something only in this document, while the field definition belongs to the project.
        InterfacePtr<ISwatchDropDownData>(widget, IID_ISWATCHDROPDOWNDATA)->SelectSwatch(red, kTrue);
    }), kSuccess);
    EXPECT_EQ(ean->GetBarcodeSwatchName(), PMString("Red"));
    DocumentManager::Get().SetFrontDocument(UIDRef());
}

// A second pass the dialog asks for starts from what the first left, and the question
// about the other fields comes once, after the last pass.
TEST_F(TBUIFieldOptionsDialogTest, AResultOfTwoOpensTheDialogAgainWithTheChangesAndAsksOnce)
{
    // Two callbacks wait for the same resource: the first is used up by the first opening, the
    // second by the dialog that opens again.
    HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
        InterfacePtr<IDialog> dialog(Dialog(panel));
        // Confirming stores the tabs' contents, so the prefix is in place before the result is
        // changed. The integer on the panel is the dialog's result, and 2 makes the service open
        // the dialog once more instead of finishing.
        ASSERT_TRUE(dialog->ConfirmDialog());
        InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(2);
    });
    std::string second;
    HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [&second](IPMUnknown* panel) {
        second = InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->GetText(kPrefix).GetUTF8String();
    });
    HeadlessUser::Get().QueueAlertAnswer(1);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBFieldDefinition* code = Field("Code");
    // Called directly, as Show would queue a third callback behind the two above.
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field("Name"), {code}, nullptr, nullptr),
              kSuccess);
    EXPECT_EQ(second, "#");
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString("#"));
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString("#"));
    // One answer was queued and one alert is expected, although the dialog ran twice. Code has the
    // prefix, so the copying took place after the pass that set it.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << HeadlessUser::Get().Dump();
}

constexpr ClassID kBareProjectBoss{0x79e10};

// Describes a boss that carries the project interface and nothing more, with no parent class to
// inherit from. That is how the test gets a project without the high-level part. The function's
// address is the template argument of the plug-in below.
const PlugInResources& BareProjectResources()
{
    static const PlugInResources resources{PluginID(0x79e00),
                                           "bare project test",
                                           {{kBareProjectBoss, kInvalidClass, {{IID_ITBPROJECT, kTBProjectImpl}}}},
                                           {},
                                           {},
                                           {}};
    return resources;
}

class TBUIFieldOptionsBareProjectTest : public TBUIFieldOptionsDialogTest {
protected:
    // The list holds plain pointers, so the plug-in is static and stays valid after the function
    // has returned.
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&BareProjectResources> plugIn;
        return {&plugIn};
    }
};

// A project that could not follow the change gets none: the definition stays as it was and
// no dialog is shown for edits that would be lost.
TEST_F(TBUIFieldOptionsBareProjectTest, AProjectWithoutItsHighLevelPartChangesNothing)
{
    InterfacePtr<ITBProject> bare(static_cast<ITBProject*>(CreateObject(kBareProjectBoss, IID_ITBPROJECT)));
    ASSERT_TRUE(bare);
    // Checks the condition the test rests on. If the boss had this interface, the call below would
    // take the ordinary path and show nothing about the refusal.
    ASSERT_FALSE(InterfacePtr<ITBProjectHighLevel>(bare, IID_ITBPROJECTHIGHLEVEL));
    // If a dialog did open, this would set a prefix and OK would store it, so the check for an
    // empty prefix below would fail.
    HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
    });
    // The definitions still come from the complete project; only the project passed in is bare.
    // The failure can therefore be put down to the missing interface.
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(bare, fDefinitions, Field("Name"), {}, nullptr, nullptr), kFailure);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString());
    EXPECT_EQ(HeadlessUser::Get().Dump().find("made"), std::string::npos) << HeadlessUser::Get().Dump();
}

// The field type tab as the user works in it: the tab's widgets and what its reactions leave
// in the dialog, the workspace and the document.
void PressButton(ITBUIUtils* tab, uint32 id)
{
    InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(id)));
    InterfacePtr<IBooleanControlData> button(widget, IID_IBOOLEANCONTROLDATA);
    ASSERT_TRUE(button) << std::hex << id;
    button->Select(kTrue, kTrue);
    button->Deselect(kTrue, kTrue);
}

TEST_F(TBUIFieldOptionsDialogTest, AddingTheCustomMaskAppendsOneUndoableExample)
{
    InterfacePtr<ITBFieldFormatList> formats(ExampleFormats());
    const int32 before = formats->Length();
    std::string last;
    int32 selected = -1;
    int32 entries = 0;
    std::string sample;
    int32 entriesAgain = 0;
    ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        tab->SelectIndex(kType, 5, kTrue, kTrue);
        tab->SetText(kCustomMask, PMString("#.###"), kTrue);
        // The first press appends the mask and selects it, so the last entry, the selected index
        // and the sample all have to agree. The sample shows a positive and a negative number with
        // three decimals, hence 12345.670 and -12345.670.
        PressButton(tab, 0x8ccb0);
        entries = tab->GetListLength(kMasks);
        selected = tab->GetSelectedIndex(kMasks);
        last = tab->GetListString(kMasks, entries - 1).GetUTF8String();
        sample = tab->GetText(kSample).GetUTF8String();
        // The mask is the same as before, so this press adds no entry and raises the one alert
        // checked below.
        PressButton(tab, 0x8ccb0);
        entriesAgain = tab->GetListLength(kMasks);
    }), kSuccess);
    EXPECT_EQ(last, "#.###");
    EXPECT_EQ(selected, entries - 1);
    EXPECT_EQ(sample, "12345.670, -12345.670");
    EXPECT_EQ(entriesAgain, entries) << "the same mask once only";
    EXPECT_EQ(formats->Length(), before + 1);
    // Indices start at 0, so the old length is the index of the entry just added.
    EXPECT_EQ(formats->GetByIndex(before).GetMask(), PMString("#.###"));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "An example format with this mask exists already.");
    EXPECT_EQ(Field("Price")->GetNumericOptions().GetMask(), PMString("#.###"));

    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    // The example went into the workspace's database, so that is where it is undone. One step must
    // bring the old length back, which shows that the press made a single undoable change.
    ASSERT_EQ(CmdUtils::Undo(::GetDataBase(workspace)), kSuccess);
    EXPECT_EQ(formats->Length(), before);
}

TEST_F(TBUIFieldOptionsDialogTest, OneGroupShowsForTheChosenTypeWithTheSampleWhereItMeansSomething)
{
    struct Seen {
        int32 position;
        std::vector<uint32> shown;
        bool sample;
        std::string text;
    };
    std::vector<Seen> seen;
    // One container widget per kind of settings. There are ten of them for eleven positions, as
    // positions 2 and 3 share 0x8ccb6.
    const uint32 groups[] = {0x8ccb4, 0x8ccb6, 0x8ccb7, 0x8ccb8, 0xe5400, 0xe5423, 0xe54d0, 0xa426b, 0x146c7e, 0x146c94};
    ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        // The positions between the groups are separators, which cannot be chosen.
        for (int32 position : {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 14}) {
            tab->SelectIndex(kType, position, kTrue, kTrue);
            // Visibility and text of the sample are noted separately, since a hidden sample still
            // has a text that can be read.
            Seen now{position, {}, tab->IsWidgetVisible(WidgetID(0x8cc93)) != kFalse,
                     tab->GetText(kSample).GetUTF8String()};
            for (uint32 group : groups)
                if (tab->IsWidgetVisible(WidgetID(group))) now.shown.push_back(group);
            seen.push_back(now);
        }
        // OK stores the type chosen last, so the field is left as a number and not as position 14,
        // where the loop ended.
        tab->SelectIndex(kType, 2, kTrue, kTrue);
    }), kSuccess);
    const std::map<int32, std::vector<uint32>> expected = {
        {0, {0x8ccb4}},  {2, {0x8ccb6}},  {3, {0x8ccb6}},  {4, {0x8ccb7}},    {5, {0x8ccb8}},   {7, {0xe5400}},
        {8, {0xe5423}},  {9, {0xe54d0}},  {10, {0xa426b}}, {12, {0x146c7e}}, {14, {0x146c94}}};
    ASSERT_EQ(seen.size(), expected.size());
    for (const Seen& each : seen) {
        // The lists are compared whole, so a second group left visible fails just as a missing one
        // does.
        EXPECT_EQ(each.shown, expected.at(each.position)) << each.position;
        // The sample is hidden at 7, 8, 10, 12 and 14. It shows for plain text, for the four
        // numeric positions and for date and time at 9.
        const bool hidden = each.position == 7 || each.position == 8 || each.position == 10 || each.position == 12 ||
                            each.position == 14;
        EXPECT_EQ(each.sample, !hidden) << each.position;
    }
    EXPECT_EQ(seen[0].text, "0x53500kTBAlphaSampleText") << "translated where it shows";
    // The elements of seen follow the order of the loop and not the positions: index 1 is position
    // 2, and index 5 is position 7, the hyperlink.
    EXPECT_EQ(seen[1].text, "12346, -12346") << "the first number example";
    EXPECT_EQ(seen[5].text, "") << "a hyperlink has no sample";
}

TEST_F(TBUIFieldOptionsDialogTest, ThePresetsFillTheDateFormatsAndTheSampleShowsTheOutputFormatNow)
{
    // The sample shows the present time in the chosen format. With a running clock the text could
    // change between the dialog and the comparison.
    HostClock::SetFixedTime(IDTime::FromUnixTime(1714979289));  // 2024-05-06T07:08:09Z
    std::string input;
    std::string output;
    std::string sample;
    std::string sampleAfterInput;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        tab->SelectIndex(kType, 9, kTrue, kTrue);
        tab->SelectIndex(WidgetID(0xe54d5), 1, kTrue, kTrue);
        output = tab->GetText(WidgetID(0xe54d2)).GetUTF8String();
        sample = tab->GetText(kSample).GetUTF8String();
        // The input preset is chosen after the output one, so a sample that wrongly followed the
        // input format would show here.
        tab->SelectIndex(WidgetID(0xe54d4), 3, kTrue, kTrue);
        input = tab->GetText(WidgetID(0xe54d1)).GetUTF8String();
        sampleAfterInput = tab->GetText(kSample).GetUTF8String();
    }), kSuccess);
    // The clock is shared by the whole process, so it goes back to the system's before the checks.
    HostClock::UseSystemClock();
    EXPECT_EQ(output, "%Y-%m-%d %H:%M:%S");
    std::time_t at = 1714979289;
    std::tm local{};
    // The sample is in local time, so the expected text is built from local time as well. In UTC
    // its time part is 07:08:09, elsewhere it is shifted, and the test holds in both.
    localtime_r(&at, &local);
    char expected[64];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
    EXPECT_EQ(sample, expected);
    EXPECT_EQ(input, "%d/%m/%Y");
    EXPECT_EQ(sampleAfterInput, sample) << "the input format has no sample";
    EXPECT_EQ(Field("Name")->GetDateTimeOutputFormat(), PMString("%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(Field("Name")->GetDateTimeInputFormat(), PMString("%d/%m/%Y"));
}

TEST_F(TBUIFieldOptionsDialogTest, TheTagAndWhiteSpaceBoxesEnableWhatDependsOnThem)
{
    Field("Name")->GetTextOptionsPtr()->SetContentHasHTMLTags(kTrue);
    std::vector<std::pair<std::string, bool>> states;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        // Notes each widget under a label made of the moment and its hexadecimal ID, such as style
        // e54aa. The same widget can then be noted at several moments, and a mismatch names the
        // widget and the moment.
        auto look = [&](const char* when, std::initializer_list<uint32> ids) {
            for (uint32 id : ids) {
                std::ostringstream name;
                name << when << " " << std::hex << id;
                states.push_back({name.str(), tab->IsWidgetEnabled(WidgetID(id)) != kFalse});
            }
        };
        // The list is put on index 0 before the box is checked. With the box checked, four of the
        // five widgets are enabled and 0x146ce2 is not: it also needs the list on index 1, which
        // the next selection shows.
        tab->SelectIndex(WidgetID(0x146c7d), 0, kTrue, kTrue);
        tab->SetChecked(WidgetID(0x8cccd), kTrue, kTrue);
        look("style", {0xe54aa, 0xe5416, 0xe542d, 0x146c7d, 0x146ce2});
        tab->SelectIndex(WidgetID(0x146c7d), 1, kTrue, kTrue);
        look("en", {0x146ce2});
        // The list is still on index 1, yet unchecking the box disables all five, 0x146ce2
        // included. Both conditions have to hold for that one.
        tab->SetChecked(WidgetID(0x8cccd), kFalse, kTrue);
        look("plain", {0xe54aa, 0xe5416, 0xe542d, 0x146c7d, 0x146ce2});
        tab->SetChecked(WidgetID(0x8ccce), kTrue, kTrue);
        tab->SetChecked(WidgetID(0x146c6c), kTrue, kTrue);
        // Checking the two boxes enables 0xe54bc and 0x146c6d, while 0x146c7b stays disabled, so
        // it depends on something more than these boxes.
        look("lists", {0xe54bc, 0x146c6d, 0x146c7b});
    }), kSuccess);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"style e54aa", true},   {"style e5416", true},   {"style e542d", true},   {"style 146c7d", true},
        {"style 146ce2", false}, {"en 146ce2", true},     {"plain e54aa", false},  {"plain e5416", false},
        {"plain e542d", false},  {"plain 146c7d", false}, {"plain 146ce2", false}, {"lists e54bc", true},
        {"lists 146c6d", true},  {"lists 146c7b", false}};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(Field("Name")->GetTextOptions().GetIgnoreWhiteSpaceChanges());
}

TEST_F(TBUIFieldOptionsDialogTest, TheImportedTextFolderIsChosenRevealedAndUsableOnlyFromTheFolder)
{
    const std::filesystem::path folder = fSandbox / "texts";
    std::filesystem::create_directories(folder);
    // The answer is queued before the dialog opens, since the chooser appears in the middle of the
    // button press and needs it at once.
    HeadlessUser::Get().QueueChooserAnswer(PMString(folder.string().c_str()));
    std::string path;
    bool revealEnabled = false;
    std::vector<bool> fromField;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        tab->SelectIndex(kType, 8, kTrue, kTrue);
        // The two states are set as a pair, 2 for the chosen one and 0 for the other. With the
        // text coming from a field, all four folder widgets have to be disabled.
        tab->SetCheckState(WidgetID(0xe545c), 2, kTrue);
        tab->SetCheckState(WidgetID(0xe545d), 0, kTrue);
        for (uint32 id : {0xe5424u, 0xe5425u, 0xe5426u, 0xe5427u})
            fromField.push_back(tab->IsWidgetEnabled(WidgetID(id)) != kFalse);
        // Back to the folder before the button is pressed, as the button was disabled in the other
        // state.
        tab->SetCheckState(WidgetID(0xe545c), 0, kTrue);
        tab->SetCheckState(WidgetID(0xe545d), 2, kTrue);
        PressButton(tab, 0xe5425);
        path = tab->GetText(WidgetID(0xe5424)).GetUTF8String();
        revealEnabled = tab->IsWidgetEnabled(WidgetID(0xe5426)) != kFalse;
        // The path is replaced by one that does not exist, so the second button has nothing to
        // reveal and the alert about the missing file appears. The path and the enabled state were
        // noted beforehand and are those of the real folder.
        tab->SetText(WidgetID(0xe5424), PMString((fSandbox / "gone").string().c_str()), kTrue);
        PressButton(tab, 0xe5426);
    }), kSuccess);
    EXPECT_EQ(fromField, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(path, FileUtils::SysFileToPMString(IDFile(folder)).GetUTF8String());
    EXPECT_TRUE(revealEnabled);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "The file cannot be found.");
    EXPECT_EQ(Field("Name")->GetType(), ITBFieldDefinition::kImportedText);
    EXPECT_EQ(Field("Name")->GetImportTextFromField(), 0);
}

// A document whose rule Card holds the fields Name and Price, and whose rule Strip none.
class TBUIFieldTypeRulesTest : public TBUIFieldOptionsDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUIFieldOptionsDialogTest::SetUp());
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 136, 86), "name")
            .TextFrame(0, PMRect(150, 40, 250, 100), "price")
            .TextFrame(0, PMRect(40, 120, 90, 200), "strip");
        fDocument = fBuilder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        Utils<ITBTextMarkers> markers;
        const char* fields[] = {"Name", "Price"};
        for (int32 i = 0; i < 2; ++i) {
            InterfacePtr<ITextModel> story(fBuilder.GetStory(i), IID_ITEXTMODEL);
            // Both markers go in at position 0, so the end marker has to be first: the start
            // marker inserted after it pushes it along and ends up in front. The other order would
            // leave the end before the start.
            ASSERT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eFieldEnd, PMString("Catalogue"),
                                                   PMString("1"), PMString(fields[i])));
            ASSERT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eFieldStart,
                                                   PMString("Catalogue"), PMString("1"), PMString(fields[i])));
        }
        IDataBase* db = fDocument.GetDataBase();
        InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
        ASSERT_TRUE(rules);
        // Card is made from the two frames whose stories got markers. Strip is made from the third
        // frame, which has none, and so has no fields to report.
        UIDList card(db);
        card.Append(fBuilder.GetFrame(0).GetUID());
        card.Append(fBuilder.GetFrame(1).GetUID());
        PMString error;
        ASSERT_TRUE(InterfacePtr<ITBRuleData>(rules->QueryNewRuleFromPageItems(WideString("Card"), card, error)))
            << error.GetUTF8String();
        ASSERT_TRUE(InterfacePtr<ITBRuleData>(
            rules->QueryNewRuleFromPageItems(WideString("Strip"), UIDList(fBuilder.GetFrame(2)), error)))
            << error.GetUTF8String();
        // Done last, when the rules are in place, so a dialog opened by a test finds them in the
        // front document.
        DocumentManager::Get().SetFrontDocument(fDocument);
    }
    void TearDown() override
    {
        // The document is taken from the front before the base class takes the host down, so
        // nothing there still refers to it.
        DocumentManager::Get().SetFrontDocument(UIDRef());
        TBUIFieldOptionsDialogTest::TearDown();
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(TBUIFieldTypeRulesTest, TheDocumentsRulesAreListedAndTheNamedRulesFieldsAreItsDependencies)
{
    std::vector<std::string> listed;
    std::string dependencies;
    std::string emptied;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        for (int32 i = 0; i < tab->GetListLength(kRuleName); ++i)
            listed.push_back(tab->GetListString(kRuleName, i).GetUTF8String());
        tab->SelectIndex(kType, 12, kTrue, kTrue);
        // Strip is named first and gives an empty text, then Card. If the dependencies were just
        // added to, or filled once, one of the two readings would be wrong.
        tab->SetText(kRuleName, PMString("Strip"), kTrue);
        emptied = tab->GetText(kRuleDependencies).GetUTF8String();
        tab->SetText(kRuleName, PMString("Card"), kTrue);
        dependencies = tab->GetText(kRuleDependencies).GetUTF8String();
    }), kSuccess);
    EXPECT_EQ(listed, (std::vector<std::string>{"Card", "Strip"}));
    EXPECT_EQ(emptied, "");
    // The names of the fields in the rule's frames, in the order of the frames and joined by a
    // comma without a space. Name is among them although it is the very field being edited.
    EXPECT_EQ(dependencies, "Name,Price");
    ITBFieldDefinition* name = Field("Name");
    EXPECT_EQ(name->GetType(), ITBFieldDefinition::kFormattingRule);
    EXPECT_EQ(name->GetRuleName(), PMString("Card"));
    EXPECT_EQ(name->GetRuleDependencies(), PMString("Name,Price"));
}

TEST_F(TBUIFieldTypeRulesTest, ARuleTheDocumentLacksIsListedLastAndKept)
{
    // The state is set directly on the stored definition, with a rule the document does not have
    // and a dependency of its own. The dialog only opens and closes with OK.
    ITBFieldDefinition* name = Field("Name");
    name->SetType(ITBFieldDefinition::kFormattingRule);
    name->SetRuleName(PMString("Gone"));
    name->SetRuleDependencies(PMString("Code"));
    name->SetRuleMultiples(kTrue);
    std::vector<std::string> listed;
    int32 position = -1;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        position = tab->GetSelectedIndex(kType);
        for (int32 i = 0; i < tab->GetListLength(kRuleName); ++i)
            listed.push_back(tab->GetListString(kRuleName, i).GetUTF8String());
    }), kSuccess);
    EXPECT_EQ(position, 12);
    EXPECT_EQ(listed, (std::vector<std::string>{"Card", "Strip", "Gone"}));
    EXPECT_EQ(name->GetRuleName(), PMString("Gone"));
    // The rule cannot be looked up in the document, so there is nothing to work the dependencies
    // out from. The stored text has to survive instead of being emptied.
    EXPECT_EQ(name->GetRuleDependencies(), PMString("Code"));
    EXPECT_TRUE(name->GetRuleMultiples());
}

TEST_F(TBUIFieldOptionsDialogTest, TheTabularSettingsOpenAsStoredAndTheSourceTypeDecidesWhatIsUsable)
{
    ITBFieldDefinition* name = Field("Name");
    name->SetType(ITBFieldDefinition::kTabular);
    name->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
    // The list position is not the stored number: 7 opens at index 5 and is stored as 7 again. A
    // record number of 0 has no entry, so the list opens at index 0, and OK stores that entry's
    // number, 3.
    name->SetTabularFieldID(7);
    name->SetTabularRecordID(0);
    std::map<std::string, int32> opened;
    std::vector<bool> enabled;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        opened["type"] = tab->GetSelectedIndex(kType);
        opened["source"] = tab->GetSelectedIndex(WidgetID(0x146c9b));
        opened["field"] = tab->GetSelectedIndex(WidgetID(0x146ca6));
        opened["record"] = tab->GetSelectedIndex(WidgetID(0x146ca7));
        // With the Lua source, 0x146c99 and 0x146caf are disabled, 0xa42cb and 0xa42cc enabled,
        // and 0xa42c7 and 0xa42c9 disabled. These are the first six values of the expected list.
        for (uint32 id : {0x146c99u, 0x146cafu, 0xa42cbu, 0xa42ccu, 0xa42c7u, 0xa42c9u})
            enabled.push_back(tab->IsWidgetEnabled(WidgetID(id)) != kFalse);
        // Content again: the format and the options come back, the group path goes.
        tab->SelectIndex(WidgetID(0x146c9b), 0, kTrue, kTrue);
        for (uint32 id : {0x146c99u, 0x146cafu, 0xa42ccu})
            enabled.push_back(tab->IsWidgetEnabled(WidgetID(id)) != kFalse);
        // Index 2 is stored as one rule per row, and choosing it enables 0xa42c7, where the rule's
        // name goes. That widget was disabled when the dialog opened.
        tab->SelectIndex(WidgetID(0xa42c6), 2, kTrue, kTrue);
        enabled.push_back(tab->IsWidgetEnabled(WidgetID(0xa42c7)) != kFalse);
        tab->SetText(WidgetID(0xa42c7), PMString("Row"), kTrue);
    }), kSuccess);
    EXPECT_EQ(opened, (std::map<std::string, int32>{{"type", 14}, {"source", 2}, {"field", 5}, {"record", 0}}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, false, false, true, true, false, true}));
    EXPECT_EQ(name->GetTabularFieldID(), 7);
    EXPECT_EQ(name->GetTabularRecordID(), 3) << "a column kind the list has no place for";
    EXPECT_EQ(name->GetTabularSourceType(), ITBFieldDefinition::kTabularSourceContent);
    EXPECT_EQ(name->GetTabularFieldOptions().GetInsertion(), TBTabularFieldOptions::kInsertRulePerRow);
    EXPECT_EQ(name->GetTabularFieldOptions().GetFormattingRule(), PMString("Row"));
}

TEST_F(TBUIFieldOptionsDialogTest, ThePreviewShowsTheSampleAsTheChosenFormatsTable)
{
    ITBFieldDefinition* name = Field("Name");
    name->SetType(ITBFieldDefinition::kTabular);
    name->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    // With a space between rows and a semicolon between columns, Oak Desk Lamp becomes three rows
    // of one column.
    name->SetTabularRow(PMString(" "));
    name->SetTabularColumn(PMString(";"));
    std::vector<int32> rows;
    bool editEnabled = true;
    bool editEnabledElsewhere = false;
    bool editEnabledBack = true;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        InterfacePtr<IControlView> preview(tab->QueryWidget(WidgetID(0x146c98)));
        // The preview widget carries the table's controller, so the test can count its rows
        // without looking at what is drawn.
        InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(table);
        EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0x146c99)), 2);
        rows.push_back(table->GetNumberOfRows());
        // HTML: the sample is no table, and there is nothing to edit.
        tab->SelectIndex(WidgetID(0x146c99), 1, kTrue, kTrue);
        // The count is taken straight after the selection, as the preview has to follow the format
        // while the dialog is open and not on OK.
        rows.push_back(table->GetNumberOfRows());
        editEnabled = tab->IsWidgetEnabled(WidgetID(0x146c97)) != kFalse;
        // Another data source has its own editor; back on the content, HTML still has none.
        tab->SelectIndex(WidgetID(0x146c9b), 1, kTrue, kTrue);
        // The edit button depends on the source and the format together. The format is still HTML,
        // but under source 1 the button is enabled, and it goes off again on returning to source
        // 0.
        editEnabledElsewhere = tab->IsWidgetEnabled(WidgetID(0x146c97)) != kFalse;
        tab->SelectIndex(WidgetID(0x146c9b), 0, kTrue, kTrue);
        editEnabledBack = tab->IsWidgetEnabled(WidgetID(0x146c97)) != kFalse;
        tab->SelectIndex(WidgetID(0x146c99), 2, kTrue, kTrue);
        rows.push_back(table->GetNumberOfRows());
    }, true), kFailure);
    EXPECT_EQ(rows, (std::vector<int32>{3, 0, 3})) << "Oak, Desk, Lamp";
    EXPECT_FALSE(editEnabled);
    EXPECT_TRUE(editEnabledElsewhere);
    EXPECT_FALSE(editEnabledBack);
    EXPECT_EQ(name->GetTabularSourceFormat(), ITBFieldDefinition::kTabularFormatDelimited) << "cancelled";
}

TEST_F(TBUIFieldOptionsDialogTest, WithoutADocumentABarcodeTakesTheApplicationsSwatches)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    // No document is in front, so the dialog takes its swatches from the workspace's database. The
    // new swatch has to be made there for its UID to be found.
    IDataBase* db = ::GetDataBase(workspace);
    InterfacePtr<ICommand> make(
        SwatchUtils::CreateNewSwatchCmd(db, PMString("Blue"), ISwatch::Color{ISwatch::kRGB, {0, 0, 1, 0}}));
    ASSERT_TRUE(make);
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
    const UID blue = make->GetItemListReference().GetRef(0).GetUID();
    std::vector<std::string> listed;
    ASSERT_EQ(Show("Code", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        tab->SelectIndex(kType, 10, kTrue, kTrue);
        for (int32 i = 0; i < tab->GetListLength(WidgetID(0xa426d)); ++i)
            listed.push_back(tab->GetListString(WidgetID(0xa426d), i).GetUTF8String());
        InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(0xa426d)));
        EXPECT_TRUE(InterfacePtr<ISwatchDropDownData>(widget, IID_ISWATCHDROPDOWNDATA)->SelectSwatch(blue, kTrue));
    }), kSuccess);
    // The entry for no colour comes first, followed by the swatch just made. As with a document,
    // the definition then stores the swatch's name and not its UID.
    EXPECT_EQ(listed, (std::vector<std::string>{"[None]", "Blue"}));
    EXPECT_EQ(Field("Code")->GetBarcodeSwatchName(), PMString("Blue"));
}

}  // namespace
