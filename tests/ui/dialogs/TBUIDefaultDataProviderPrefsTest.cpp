// The default data provider preferences, opened through the dialog service over the File
// provider and a test provider whose settings fall in the categories A, A and B, and worked
// by the scripted user: the scopes in order, filtering, editing, resetting, saving without
// losing what the dialog does not list, export and import; the table's clicks and tips.

#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBCDataProvider.h"
#include "TBID.h"
#include "TBUIPrefDefDataProviderScopeRow.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIIDs.h"
#include "ui/UIDumper.h"
#include "user/ModifierKeys.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace defaults_dialog_test {

InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x79c00};
constexpr ClassID kTestProviderBoss{0x79c01};
constexpr ImplementationID kTestServiceProviderImpl{0x79c02};
constexpr ImplementationID kTestDataProviderImpl{0x79c03};

constexpr int32 kDialog = 460;
constexpr int32 kEditor = 480;
constexpr WidgetID kTable{0xa4201};
constexpr WidgetID kEdit{0xa4202};
constexpr WidgetID kReset{0xa4203};
constexpr WidgetID kExport{0xa4204};
constexpr WidgetID kImport{0xa4205};
constexpr WidgetID kSearch{0xe54b2};
constexpr WidgetID kValueEdit{0xa4208};

// "Alpha Test": registered after File, listed before it.
class TestServiceProvider : public CServiceProvider {
public:
    explicit TestServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("Alpha Test", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

// Declares settings and reads nothing.
class TestDataProvider : public TBCDataProvider {
public:
    explicit TestDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}
    void SetOptions(int16) override {}
    int32 LoadRecords(ITBRecordList*, ITBFieldDefinitionList*, ITBProject::eSynchronizeType, PMString*) override
    {
        return 0;
    }
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    int32 SaveRecords(ITBRecordList*, eSaveOptions) override { return 0; }
    PMString GetSpecifier() override { return PMString(); }
    void SetSpecifier(const PMString&) override {}
    void SetQuery(const PMString&) override {}
    bool16 ReadWriteConfiguration(IPMStream*) override { return kTrue; }
    bool16 ReadWriteXML(ITBXMLClassMapper*) override { return kTrue; }
    const char* GetName() override { return "Alpha Test"; }
    void GetDisplayName(PMString& name) override { name = PMString("Alpha Test"); }
    bool16 Reserved2() override { return kFalse; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}
    void GetAvailableOptions(K2Vector<Option>& options) override
    {
        options.push_back(Option(WideString("firstSetting"), WideString("one"), WideString("The first"), WideString("A")));
        options.push_back(Option(WideString("secondSetting"), int32(5), WideString(), WideString("A")));
        options.push_back(Option(WideString("thirdSetting"), kTrue, WideString("The third"), WideString("B")));
    }
};

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, TestServiceProvider, kTestServiceProviderImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, TestDataProvider, kTestDataProviderImpl, nullptr)

const PlugInResources& Resources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTestPluginID;
        r.fName = "preferences test";
        r.fClasses = {{kTestProviderBoss,
                       kInvalidClass,
                       {{IID_IK2SERVICEPROVIDER, kTestServiceProviderImpl},
                        {IID_ITBDATAPROVIDER, kTestDataProviderImpl}}}};
        return r;
    }();
    return resources;
}

class TestPlugIn : public PlugIn {
public:
    TestPlugIn() : PlugIn(&Resources, &TestFactoryList) {}
};

PlugIn* ProviderPlugIn()
{
    static TestPlugIn plugIn;
    return &plugIn;
}

using Row = TBUIPrefDefDataProviderScopeRow;

// One line per table row: "scope NAME", "  heading CATEGORY", "    NAME=VALUE".
std::vector<std::string> Rows(ITBTableController* model)
{
    std::vector<std::string> rows;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        auto* scoped = dynamic_cast<Row*>(row);
        if (!scoped) {
            rows.push_back("?");
        } else if (scoped->GetKind() == Row::kScopeRow) {
            rows.push_back("scope " + scoped->fName.GetUTF8String());
        } else if (scoped->GetKind() == Row::kCategoryRow) {
            rows.push_back("  heading " + static_cast<TBUIPrefDefDataProviderScopeCategoryRow*>(scoped)->fCategory.GetUTF8String());
        } else {
            const auto& setting = static_cast<TBUIPrefDefDataProviderScopeChildRow*>(scoped)->GetSetting();
            rows.push_back("    " + setting.fName.GetUTF8String() + "=" + setting.fValue.GetUTF8String());
        }
    }
    return rows;
}

// The rows of one scope, from its scope row to the next.
std::vector<std::string> ScopeRows(ITBTableController* model, const std::string& scope)
{
    std::vector<std::string> all = Rows(model), rows;
    bool in = false;
    for (const std::string& row : all) {
        if (row.rfind("scope ", 0) == 0) in = row == "scope " + scope;
        if (in) rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Scopes(ITBTableController* model)
{
    std::vector<std::string> scopes;
    for (const std::string& row : Rows(model))
        if (row.rfind("scope ", 0) == 0) scopes.push_back(row.substr(6));
    return scopes;
}

// The open dialog's widgets, for a callback.
struct Dialog {
    explicit Dialog(IPMUnknown* panel)
        : fPanel(panel, IID_IPANELCONTROLDATA), fUtils(panel, IID_ITBUIUTILS)
    {
        fTable = fPanel->FindWidget(kTable);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        fDialog = InterfacePtr<IDialog>(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    }
    // Types into the search box as the user does, key by key; an empty text deletes what
    // the box holds, one Backspace a character.
    void Search(const char* text) const
    {
        using Kind = DialogStep::Kind;
        const int32 held = fUtils->GetText(kSearch).CharCount();
        for (int32 i = 0; i < held; ++i)
            ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kKey, kSearch, PMString("End"))) &&
                        ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kKey, kSearch, PMString("Backspace"))));
        if (*text) ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kType, kSearch, PMString(text))));
    }
    void Click(const WidgetID& id, uint32 modifiers = 0) const
    {
        IControlView* widget = fPanel->FindWidget(id);
        const PMRect box = widget->GetBBox();
        Send(widget->WindowToGlobal(PMPoint((box.Left() + box.Right()) / 2, (box.Top() + box.Bottom()) / 2)),
             modifiers, 1);
    }
    // A click at (x, y) of the table, from its top left corner.
    void ClickTable(double x, double y, int32 clicks = 1) const
    {
        const PMRect box = fTable->GetBBox();
        Send(fTable->WindowToGlobal(PMPoint(box.Left() + x, box.Top() + y)), HeadlessUser::Get().GetModifierKeys(),
             clicks);
    }
    // The table's row showing `text` (its Rows line, trimmed), clicked at x.
    int32 IndexOf(const std::string& text) const
    {
        const auto rows = Rows(fModel);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].substr(rows[i].find_first_not_of(' ')) == text) return static_cast<int32>(i);
        return -1;
    }
    void ClickRow(const std::string& text, double x = 100, int32 clicks = 1) const
    {
        const int32 index = IndexOf(text);
        ASSERT_GE(index, 0) << text;
        const int32 shown = static_cast<int32>(fTable->GetFrame().Height().GetValue()) / fModel->GetCellHeight();
        if (index < fModel->GetViewTopRow() || index >= fModel->GetViewTopRow() + shown) fController->ScrollToRow(index);
        ClickTable(x, (index - fModel->GetViewTopRow()) * fModel->GetCellHeight() + 5, clicks);
    }
    PMString TipAt(double x, double y) const
    {
        InterfacePtr<ITip> tip(fTable, IID_ITIP);
        const PMRect box = fTable->GetBBox();
        return tip->GetTipText(PMPoint(box.Left() + x, box.Top() + y));
    }
    static void Send(const PMPoint& where, uint32 modifiers, int32 clicks)
    {
        HostEvent down = HostEvent::Mouse(clicks == 2 ? IEvent::kButtonDblClk : IEvent::kLButtonDn, where, modifiers,
                                          clicks);
        EventDispatcher::Dispatch(&down);
        HostEvent up = HostEvent::Mouse(IEvent::kLButtonUp, where, modifiers, clicks);
        EventDispatcher::Dispatch(&up);
    }

    InterfacePtr<IPanelControlData> fPanel;
    InterfacePtr<ITBUIUtils> fUtils;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IDialog> fDialog;
};

class TBUIDefaultDataProviderPrefsTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {ProviderPlugIn()}; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // Opens the dialog; `act` works it, the dialog's default button (OK) closes what it leaves open.
    void Open(const std::function<void(Dialog&)>& act)
    {
        HeadlessUser::Get().QueueDialogCallback(kDialog, [&](IPMUnknown* panel) {
            Dialog dialog(panel);
            ASSERT_TRUE(dialog.fModel && dialog.fController && dialog.fUtils && dialog.fDialog);
            act(dialog);
        });
        EXPECT_TRUE(Utils<ITBUIDialogs>()->ShowDefaultDataProviderPreferences());
    }
    static InterfacePtr<ITBPreferenceManager> Store()
    {
        return InterfacePtr<ITBPreferenceManager>(QuerySessionPreferences<ITBPreferenceManager>());
    }
    static std::string Stored(const char* key, const char* scope)
    {
        PMString value("<none>");
        Store()->GetKeyValue(PMString(key), value, PMString(scope));
        return value.GetUTF8String();
    }
};

TEST_F(TBUIDefaultDataProviderPrefsTest, ScopesComeTabrovaFirstThenProvidersByNameWithTheirCategories)
{
    Open([](Dialog& dialog) {
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova", "Alpha Test", "File"}));
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test"),
                  (std::vector<std::string>{"scope Alpha Test", "  heading A", "    firstSetting=one",
                                            "    secondSetting=5", "  heading B", "    thirdSetting=true"}));
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kEdit)) << "nothing selected";
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kReset));
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TheSearchBoxFiltersByNameOrValueAndClearingShowsEverything)
{
    Open([](Dialog& dialog) {
        dialog.Search("curl");
        // Every setting shown holds "curl" in its name; scopes without one are gone.
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova"}));
        for (const std::string& row : Rows(dialog.fModel))
            if (row.rfind("    ", 0) == 0) EXPECT_NE(row.find("CURL"), std::string::npos) << row;
        EXPECT_EQ(ScopeRows(dialog.fModel, "Tabrova")[1], "  heading HTTP");

        dialog.Search("ONE");
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"scope Alpha Test", "  heading A", "    firstSetting=one"}))
            << "found by its value";
        dialog.Search("The third");
        EXPECT_TRUE(Rows(dialog.fModel).empty()) << "descriptions are not searched";

        dialog.Search("");
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova", "Alpha Test", "File"}));
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ANumberIsEditedCheckedAndStoredOnOKButNotOnCancel)
{
    using Step = DialogStep;
    HeadlessUser::Get().QueueDialogScript(kEditor, {StepOf(Step::Kind::kSet, kValueEdit, PMString("abc")),
                                                    StepOf(Step::Kind::kOK),
                                                    StepOf(Step::Kind::kSet, kValueEdit, PMString("12.5")),
                                                    StepOf(Step::Kind::kOK)});
    Open([](Dialog& dialog) {
        dialog.ClickRow("secondSetting=5");
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kEdit));
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kReset)) << "at its default";
        dialog.Click(kEdit);
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[3], "    secondSetting=12.5");
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kReset)) << "changed";
        const std::string dump = UIDumper::DumpWindows();
        EXPECT_NE(dump.find("\"12.5\""), std::string::npos) << "drawn";
    });
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Please enter a number.");
    EXPECT_EQ(Stored("secondSetting", "Alpha Test"), "12.5");

    HeadlessUser::Get().QueueDialogScript(kEditor, {StepOf(Step::Kind::kSet, kValueEdit, PMString("7")),
                                                    StepOf(Step::Kind::kOK)});
    Open([](Dialog& dialog) {
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[3], "    secondSetting=12.5") << "the stored value";
        dialog.ClickRow("secondSetting=12.5", 100, 2);
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[3], "    secondSetting=7") << "a double click edits";
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Stored("secondSetting", "Alpha Test"), "12.5");
}

TEST_F(TBUIDefaultDataProviderPrefsTest, OKKeepsStoredEntriesTheDialogDoesNotList)
{
    ASSERT_TRUE(Store()->SetKeyValue(PMString("RetiredSetting"), PMString("kept"), PMString("Tabrova"), kTrue));
    ASSERT_TRUE(Store()->SetKeyValue(PMString("x"), PMString("y"), PMString("Uninstalled Provider"), kTrue));
    Open([](Dialog&) {});
    EXPECT_EQ(Stored("RetiredSetting", "Tabrova"), "kept");
    EXPECT_EQ(Stored("x", "Uninstalled Provider"), "y");
    EXPECT_EQ(Stored("thirdSetting", "Alpha Test"), "true") << "every listed setting is handed to the store";
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ResetRestoresDefaultsOfASettingACategoryOrAScope)
{
    Store()->SetKeyValue(PMString("firstSetting"), PMString("uno"), PMString("Alpha Test"), kFalse);
    Store()->SetKeyValue(PMString("secondSetting"), PMString("9"), PMString("Alpha Test"), kFalse);
    ASSERT_TRUE(Store()->SetKeyValue(PMString("thirdSetting"), PMString("false"), PMString("Alpha Test"), kTrue));
    Open([](Dialog& dialog) {
        auto scope = [&] { return ScopeRows(dialog.fModel, "Alpha Test"); };
        dialog.ClickRow("heading A");
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kEdit)) << "a heading is not edited";
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kReset));
        dialog.Click(kReset);
        EXPECT_EQ(scope(), (std::vector<std::string>{"scope Alpha Test", "  heading A", "    firstSetting=one",
                                                     "    secondSetting=5", "  heading B", "    thirdSetting=false"}));
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kReset));
        dialog.ClickRow("scope Alpha Test");
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kReset)) << "one setting of it still changed";
        dialog.Click(kReset);
        EXPECT_EQ(scope().back(), "    thirdSetting=true");
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno") << "cancelled";
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ExportWritesTheDifferencesOrWithOptionEverythingAndImportBringsThemBack)
{
    const auto file = fSandbox / "prefs.xml";
    auto count = [&] {
        std::string command = "xmllint --xpath 'count(//value)' '" + file.string() + "' 2>/dev/null";
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[32] = {};
        const bool read = pipe && std::fgets(buffer, sizeof buffer, pipe);
        if (pipe) pclose(pipe);
        return read ? std::stoi(buffer) : -1;
    };
    ASSERT_TRUE(Store()->SetKeyValue(PMString("firstSetting"), PMString("uno"), PMString("Alpha Test"), kTrue));

    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) { dialog.Click(kExport); });
    const int32 differing = count();
    EXPECT_GE(differing, 1) << "well-formed, with the changed setting";

    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) {
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        dialog.Click(kExport);
        HeadlessUser::Get().SetModifierKeys(0);
    });
    EXPECT_GT(count(), differing + 30) << "every listed setting, at its default or not";

    ASSERT_TRUE(Store()->SetKeyValue(PMString("firstSetting"), PMString("changed"), PMString("Alpha Test"), kTrue));
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) {
        dialog.Search("second");
        dialog.Click(kImport);
        EXPECT_TRUE(dialog.fUtils->GetText(kSearch).IsEmpty());
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[2], "    firstSetting=uno");
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno") << "an import stays after Cancel";

    std::ofstream(fSandbox / "broken.xml") << "<preferences";
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "broken.xml").string()));
    HeadlessUser::Get().ClearRecord();
    Open([](Dialog& dialog) {
        dialog.Click(kImport);
        EXPECT_EQ(Scopes(dialog.fModel).size(), 3u) << "as it was";
    });
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno");
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TheExpandIconTogglesAScopeAndOptionTogglesThemAll)
{
    Open([](Dialog& dialog) {
        const auto all = Rows(dialog.fModel);
        dialog.ClickRow("scope Alpha Test", 20);
        EXPECT_EQ(Rows(dialog.fModel), all) << "right of the icon: selects only";
        dialog.ClickRow("scope Alpha Test", 19);
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test"), (std::vector<std::string>{"scope Alpha Test"}));
        EXPECT_EQ(Rows(dialog.fModel).size(), all.size() - 5);
        int32 selected = 0;
        for (int32 i = 0; TBTableRow* row = dialog.fModel->GetRow(i); ++i) selected += row->IsSelected();
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(dialog.fModel->GetRow(dialog.IndexOf("scope Alpha Test"))->IsSelected());

        // Option on a collapsed scope opens the collapsed ones and leaves the open ones.
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        dialog.ClickRow("scope Alpha Test", 10);
        EXPECT_EQ(Rows(dialog.fModel), all);
        dialog.ClickRow("scope File", 10);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"scope Tabrova", "scope Alpha Test", "scope File"}));
        HeadlessUser::Get().SetModifierKeys(0);

        // Below the last row: nothing changes.
        dialog.ClickTable(100, 10 * 20 + 5);
        EXPECT_TRUE(dialog.fModel->GetRow(2)->IsSelected());
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TipsNameTheScopeOrTellASettingsDescriptionOrValue)
{
    Open([](Dialog& dialog) {
        const int32 first = dialog.IndexOf("firstSetting=one");
        const int32 second = dialog.IndexOf("secondSetting=5");
        const int32 nameWidth = static_cast<TBUIPrefDefDataProviderScopeChildRow*>(dialog.fModel->GetRow(first))
                                    ->GetSetting()
                                    .fNameWidth;
        auto tip = [&](double x, int32 index) {
            return dialog.TipAt(x, (index - dialog.fModel->GetViewTopRow()) * 20 + 5).GetUTF8String();
        };
        dialog.fModel->SetViewTopRow(dialog.IndexOf("scope Alpha Test"));
        EXPECT_EQ(tip(100, dialog.IndexOf("scope Alpha Test")), "Alpha Test");
        EXPECT_EQ(tip(100, dialog.IndexOf("heading A")), "A");
        EXPECT_EQ(tip(nameWidth + 70, first), "The first");
        EXPECT_EQ(tip(nameWidth + 80, first), "one");
        EXPECT_EQ(tip(10, second), "secondSetting") << "no description: the name as stored";
        const int32 top = dialog.fModel->GetViewTopRow();
        EXPECT_EQ(dialog.TipAt(100, -5).GetUTF8String(), tip(100, top - 1)) << "just above: the row above the first shown";
        EXPECT_NE(tip(100, top - 1), "Alpha Test");
    });
}

}  // namespace defaults_dialog_test
