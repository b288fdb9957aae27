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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32 kFieldOptions = 292;
constexpr WidgetID kPrefix{0x8cc8e};
constexpr WidgetID kStyle{0x8cc92};
constexpr WidgetID kLanguage{0x8ccd4};
constexpr WidgetID kType{0x8ccb2};
constexpr WidgetID kNumberNames{0x8cc5e};
constexpr WidgetID kCustomMask{0x8cc61};
constexpr WidgetID kBarcode{0xa426c};
constexpr WidgetID kHyperlinkLegend{0xe5402};

class TBUIFieldOptionsDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\n1,Oak Desk Lamp,49.90\n2,Pine Shelf,24.50\n");
        ASSERT_TRUE(fProject.GetDataBase());
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fDefinitions);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fDefinitions.reset();
        UIHostTest::TearDown();
    }

    ITBFieldDefinition* Field(const char* name) const { return fDefinitions->GetByName(PMString(name)); }

    // The dialog on `name`, `work` run on its panel while it is open; then OK, or Cancel.
    ErrorCode Show(const char* name, const std::function<void(IPMUnknown*)>& work, bool cancel = false,
                   const K2Vector<ITBFieldDefinition*>& others = {})
    {
        HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [work, cancel](IPMUnknown* panel) {
            work(panel);
            InterfacePtr<IDialog> dialog(Dialog(panel));
            if (cancel && dialog) dialog->CancelDialog();
        });
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        return Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field(name), others, 0, 0);
    }

    static IDialog* Dialog(IPMUnknown* panel)
    {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
    }

    static ITBUIUtils* Tab(IPMUnknown* panel, const WidgetID& tab)
    {
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        return switcher ? InterfacePtr<ITBUIUtils>(switcher->GetDialogPanel(tab), IID_ITBUIUTILS).forget() : nullptr;
    }

    std::filesystem::path FieldsPath() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
        return file.GetPath();
    }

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

TEST_F(TBUIFieldOptionsDialogTest, TheDataHoldsAScratchDefinitionAndTheContext)
{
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
        data->SetHyperlinkLegend(data->GetHyperlinkLegend());
        unchangedMarksNothing = scratch->GetRevisionNumber() == revision;
        data->SetHyperlinkLegend(PMString("more"));
        EXPECT_EQ(scratch->GetHyperlinkLegend(), PMString("more")) << "forwarded to the scratch definition";
        EXPECT_EQ(data->GetFieldDefinition(), scratch);
        overmatter = scratch->GetCheckForOvermatter();
        data->SetCheckForOvermatter(overmatter ? 0 : 1);
        EXPECT_EQ(scratch->GetCheckForOvermatter(), overmatter) << "the data's own flag";
    }), kSuccess);
    EXPECT_TRUE(unchangedMarksNothing);
    EXPECT_NE(scratch, Field("Name"));
    EXPECT_EQ(Field("Name")->GetHyperlinkLegend(), PMString("more"));
    EXPECT_EQ(Field("Name")->GetCheckForOvermatter(), overmatter ? kFalse : kTrue);
}

TEST_F(TBUIFieldOptionsDialogTest, TheTitleNamesTheFieldAndEveryTabIsFilled)
{
    std::string title;
    std::string prefix;
    int32 languages = 0;
    Field("Name")->GetTextOptionsPtr()->SetPrefix(PMString("* "));
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
        title = window->GetTitle().GetUTF8String();
        InterfacePtr<ITBUIUtils> general(Tab(panel, kTBUIGeneralPanelWidgetID));
        ASSERT_TRUE(general);
        prefix = general->GetText(kPrefix).GetUTF8String();
        languages = general->GetListLength(kLanguage);
        EXPECT_EQ(general->GetSelectedIndex(kLanguage), 0) << "no language";
    }, true), kFailure);
    EXPECT_EQ(title, "Field Options (Name)");
    EXPECT_EQ(prefix, "* ");
    EXPECT_GE(languages, 2);
}

TEST_F(TBUIFieldOptionsDialogTest, CancelChangesNothingAndAnUntouchedOKKeepsFieldsXml)
{
    const std::string before = FieldsFile();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Show("Name", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("x"), kTrue);
    }, true), kFailure);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString());
    EXPECT_EQ(FieldsFile(), before);

    EXPECT_EQ(Show("Name", [](IPMUnknown*) {}), kSuccess);
    EXPECT_EQ(FieldsFile(), before);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIFieldOptionsDialogTest, TheGeneralTabStoresThePrefixAndKeepsAStyleAndLanguageItCannotList)
{
    ITBTextOptions* options = Field("Price")->GetTextOptionsPtr();
    options->SetCharacterStyle(PMString("Tables:Gone"));
    options->SetLanguage(PMString("Klingon"));
    std::string style;
    std::string language;
    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("» "), kTrue);
    }), kSuccess);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString("» "));
    EXPECT_NE(FieldsFile().find("» "), std::string::npos) << "saved at once";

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
    const int16 position = code->GetLogicalPosition();
    const bool16 key = code->IsKeyField();
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(Show("Name", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
    }, false, {code}), kSuccess);
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString()) << "No";

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Show("Name", [](IPMUnknown*) {}, false, {code}), kSuccess);
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString("#"));
    EXPECT_EQ(code->GetName(), PMString("Code"));
    EXPECT_EQ(code->GetLogicalPosition(), position);
    EXPECT_EQ(code->IsKeyField(), key);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    EXPECT_EQ(records->GetAt(0)->GetFieldByName(PMString("Code"))->GetFormattedContent(), PMString("#1"))
        << "followed by the content";
    const std::string saved = FieldsFile();
    const size_t first = saved.find("prefix = \"#\"");
    ASSERT_NE(first, std::string::npos) << saved;
    EXPECT_NE(saved.find("prefix = \"#\"", first + 1), std::string::npos) << "both prefixes saved";
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[1].fText.GetUTF8String().find("\"Name\" to the 1 other"), std::string::npos);
}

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
        shown = InterfacePtr<ISelectableDialogSwitcher>(panel, IID_ISELECTABLEDIALOGSWITCHER)->GetCurrentPanelWidgetID();
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        position = tab->GetSelectedIndex(kType);
        // Without style tags the HTML settings wait, whatever they hold.
        EXPECT_FALSE(tab->IsChecked(WidgetID(0x8cccd)));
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
    TBNumericOptions* options = Utils<ITBClassFactory>()->NewNumericOptions();
    options->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
    options->SetMask(PMString("$#.00;-$#.00"));
    options->SetName(price->GetNumericOptions().GetName());
    price->SetNumericOptions(*options);
    delete options;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinition(price, kTrue);
    const PMString before = records->GetAt(0)->GetFieldByName(PMString("Price"))->GetFormattedContent();
    EXPECT_EQ(before.GetUTF8String().substr(0, 1), "$");
    ASSERT_EQ(Show("Price", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        position = tab->GetSelectedIndex(kType);
        mask = tab->GetText(kCustomMask).GetUTF8String();
    }), kSuccess);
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
    EXPECT_EQ(records->GetAt(1)->GetFieldByName(PMString("Price"))->GetFormattedContent(), PMString("24.5"));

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
            tab->SelectIndex(kBarcode, 6, kTrue, kTrue);
            tab->SetText(kHyperlinkLegend, PMString("Shop"), kTrue);
        }), kSuccess) << c.position;
        EXPECT_EQ(price->GetType(), c.type) << c.position;
        EXPECT_EQ(price->GetNumericOptions().GetMask(), mask) << c.position;
    }
    EXPECT_EQ(price->GetBarcodeType(), kBarcodeGS1128);
    EXPECT_EQ(price->GetHyperlinkLegend(), PMString("Shop"));
}

TEST_F(TBUIFieldOptionsDialogTest, CancelAfterChangingThePrefixAndTheTypeChangesNothing)
{
    const std::string before = FieldsFile();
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
    std::filesystem::last_write_time(FieldsPath(), std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::seconds(5));
    bool opened = false;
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
    EXPECT_EQ(listed, (std::vector<std::string>{kNoCharacterStyleName, "Tables:Price", "Bold"}));
    EXPECT_EQ(selected, kNoCharacterStyleName);
    EXPECT_TRUE(Field("Name")->GetTextOptions().GetCharacterStyle().IsEmpty());

    ASSERT_EQ(Show("Name", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SelectIndex(kStyle, 1, kTrue, kTrue);
    }), kSuccess);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetCharacterStyle(), PMString("Tables:Price"));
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
    const UID red = make->GetItemListReference().GetRef(0).GetUID();

    ITBFieldDefinition* ean = Field("Code");
    ean->SetBarcodeSwatchName(PMString("Gone"));
    ASSERT_EQ(Show("Code", [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIFieldTypePanelWidgetID))->SelectIndex(kType, 10, kTrue, kTrue);
    }), kSuccess);
    EXPECT_EQ(ean->GetType(), ITBFieldDefinition::kBarcode);
    EXPECT_EQ(ean->GetBarcodeSwatchName(), PMString("Gone"));

    ASSERT_EQ(Show("Code", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> tab(Tab(panel, kTBUIFieldTypePanelWidgetID));
        InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(0xa426d)));
        InterfacePtr<ISwatchDropDownData>(widget, IID_ISWATCHDROPDOWNDATA)->SelectSwatch(red, kTrue);
    }), kSuccess);
    EXPECT_EQ(ean->GetBarcodeSwatchName(), PMString("Red"));
    DocumentManager::Get().SetFrontDocument(UIDRef());
}

// A second pass the dialog asks for starts from what the first left, and the question
// about the other fields comes once, after the last pass.
TEST_F(TBUIFieldOptionsDialogTest, AResultOfTwoOpensTheDialogAgainWithTheChangesAndAsksOnce)
{
    HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
        InterfacePtr<IDialog> dialog(Dialog(panel));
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
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field("Name"), {code}, 0, 0),
              kSuccess);
    EXPECT_EQ(second, "#");
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString("#"));
    EXPECT_EQ(code->GetTextOptions().GetPrefix(), PMString("#"));
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << HeadlessUser::Get().Dump();
}

constexpr ClassID kBareProjectBoss{0x79e10};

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
    ASSERT_FALSE(InterfacePtr<ITBProjectHighLevel>(bare, IID_ITBPROJECTHIGHLEVEL));
    HeadlessUser::Get().QueueDialogCallback(kFieldOptions, [](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils>(Tab(panel, kTBUIGeneralPanelWidgetID))->SetText(kPrefix, PMString("#"), kTrue);
    });
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(bare, fDefinitions, Field("Name"), {}, 0, 0), kFailure);
    EXPECT_EQ(Field("Name")->GetTextOptions().GetPrefix(), PMString());
    EXPECT_EQ(HeadlessUser::Get().Dump().find("made"), std::string::npos) << HeadlessUser::Get().Dump();
}

}  // namespace
