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

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace defaults_dialog_test {

// The head lives in a function-local static, so it exists by the time the registration macros
// below first call this function, whatever order static objects are built in. It is returned by
// reference so that a caller can replace the head and not just read it.
InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// The boss and the two implementations are numbered upwards from the plug-in's own ID. Give a new
// class or implementation here the next free number.
constexpr PluginID kTestPluginID{0x79c00};
constexpr ClassID kTestProviderBoss{0x79c01};
constexpr ImplementationID kTestServiceProviderImpl{0x79c02};
constexpr ImplementationID kTestDataProviderImpl{0x79c03};

// Open queues its callback under the first ID, the editing test queues its scripts under the
// second. Each must match the dialog that really opens, or the queued steps reach nothing.
constexpr int32 kDialog = 460;
constexpr int32 kUIDefaultDataProviderPrefsEditor = 480;
// RowDraw looks for this same number as text, "draw 0xa4201", in the window dump. Change both
// together.
constexpr WidgetID kTable{0xa4201};
constexpr WidgetID kEdit{0xa4202};
constexpr WidgetID kReset{0xa4203};
constexpr WidgetID kExport{0xa4204};
constexpr WidgetID kImport{0xa4205};
constexpr WidgetID kSearch{0xe54b2};
constexpr WidgetID kUIDefaultDataProviderPrefsValueEdit{0xa4208};

// "Alpha Test": registered after File, listed before it.
class TestServiceProvider : public CServiceProvider {
public:
    explicit TestServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    // This name is also the scope under which the tests read and write stored values. It agrees
    // with both names TestDataProvider returns, so the tests do not depend on which of them is
    // asked. A null pointer is ignored.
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
    // Each option gives a name, a default value, a description and a category. The three defaults
    // are a string, an integer and a boolean, so the rows read "one", "5" and "true". Order
    // matters: tests index the scope's rows, where 0 is the scope, 1 heading A, 2 firstSetting and
    // 3 secondSetting.
    void GetAvailableOptions(K2Vector<Option>& options) override
    {
        options.push_back(Option(WideString("firstSetting"), WideString("one"), WideString("The first"), WideString("A")));
        // The description is left empty on purpose: the tips test expects the setting's name in
        // its place.
        options.push_back(Option(WideString("secondSetting"), int32(5), WideString(), WideString("A")));
        options.push_back(Option(WideString("thirdSetting"), kTrue, WideString("The third"), WideString("B")));
    }
};

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, TestServiceProvider, kTestServiceProviderImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, TestDataProvider, kTestDataProviderImpl, nullptr)

const PlugInResources& Resources()
{
    // The lambda runs once, on the first call, and the same object is handed out from then on.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTestPluginID;
        r.fName = "preferences test";
        // Both interfaces sit on one boss, so whoever finds it as a service can ask the same
        // object for its data provider.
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
    // The functions themselves are passed, not their results, so neither the resources nor the
    // factory list is read at this point by this class.
    TestPlugIn() : PlugIn(&Resources, &TestFactoryList) {}
};

PlugIn* ProviderPlugIn()
{
    // One instance serves every test in the program. The pointer stays valid between fixtures, and
    // nobody has to delete it.
    static TestPlugIn plugIn;
    return &plugIn;
}

using Row = TBUIPrefDefDataProviderScopeRow;

// One line per table row: "scope NAME", "  heading CATEGORY", "    NAME=VALUE".
std::vector<std::string> Rows(ITBTableController* model)
{
    // Walks the model until GetRow returns null. The line numbers equal the model's row numbers,
    // which is why a row of an unexpected type still adds a "?" instead of being skipped: IndexOf
    // hands these positions back to the model.
    std::vector<std::string> rows;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        auto* scoped = dynamic_cast<Row*>(row);
        if (!scoped) {
            rows.push_back("?");
        } else if (scoped->GetKind() == Row::kScopeRow) {
            // This is the name the scope is stored under, not the text drawn: the application's
            // scope reads "Tabrova" here and "Tabrova Zodi" on screen.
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
    // The flag is set again at each scope row, so it turns off at the next scope. Heading and
    // setting lines start with spaces and cannot be taken for a scope. A scope that is filtered
    // out gives an empty list, so index the result only when the scope is known to be shown.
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
    // Six characters, the length of "scope ", were cut from each line, leaving the bare names in
    // table order.
    return scopes;
}

// The open dialog's widgets, for a callback.
struct Dialog {
    explicit Dialog(IPMUnknown* panel)
        : fPanel(panel, IID_IPANELCONTROLDATA), fUtils(panel, IID_ITBUIUTILS)
    {
        // The model and the controller are both interfaces of the table widget, so the table has
        // to be found first. The dialog itself is reached through the panel's parent and stays
        // empty if there is none; Open checks these pointers before a test uses them.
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
        // The length is taken once, before the first key. Pressing End before every Backspace
        // makes the result independent of where the caret stands. With "curl" in the box this
        // sends four pairs of keys, so each call replaces the earlier text instead of adding to
        // it.
        const int32 held = fUtils->GetText(kSearch).CharCount();
        for (int32 i = 0; i < held; ++i)
            ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kKey, kSearch, PMString("End"))) &&
                        ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kKey, kSearch, PMString("Backspace"))));
        // A failed ASSERT leaves Search alone, not the test that called it, which carries on with
        // whatever the box then holds.
        if (*text) {
            ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, StepOf(Kind::kType, kSearch, PMString(text))));
        }
    }
    void Click(const WidgetID& id, uint32 modifiers = 0) const
    {
        // Aims at the middle of the widget, in global coordinates. Unlike ClickTable, it puts the
        // given modifiers in the event, 0 by default, and not the keys the scripted user holds
        // down.
        IControlView* widget = fPanel->FindWidget(id);
        const PMRect box = widget->GetBBox();
        Send(widget->WindowToGlobal(PMPoint((box.Left() + box.Right()) / 2, (box.Top() + box.Bottom()) / 2)),
             modifiers, 1);
    }
    // A click at (x, y) of the table, from its top left corner.
    void ClickTable(double x, double y, int32 clicks = 1) const
    {
        // The modifiers come from the scripted user's current key state, so a test that sets
        // Option must clear it again, or later clicks on the table carry it too.
        const PMRect box = fTable->GetBBox();
        Send(fTable->WindowToGlobal(PMPoint(box.Left() + x, box.Top() + y)), HeadlessUser::Get().GetModifierKeys(),
             clicks);
    }
    // The table's row showing `text` (its Rows line, trimmed), clicked at x.
    int32 IndexOf(const std::string& text) const
    {
        // The result is a position in the whole list as currently filtered and expanded, not on
        // screen. It goes stale as soon as a search or a toggle changes the rows. The first match
        // wins, and -1 means no such row.
        const auto rows = Rows(fModel);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].substr(rows[i].find_first_not_of(' ')) == text) return static_cast<int32>(i);
        return -1;
    }
    void ClickRow(const std::string& text, double x = 100, int32 clicks = 1) const
    {
        // The default x of 100 lies to the right of the expand icon, so a plain call selects a
        // scope row without toggling it.
        const int32 index = IndexOf(text);
        ASSERT_GE(index, 0) << text;
        // The division drops a row that is only partly visible at the bottom, so such a row is
        // scrolled to before it is clicked.
        const int32 shown = static_cast<int32>(fTable->GetFrame().Height().GetValue()) / fModel->GetCellHeight();
        if (index < fModel->GetViewTopRow() || index >= fModel->GetViewTopRow() + shown) fController->ScrollToRow(index);
        // The top row is read again here because ScrollToRow may just have changed it. With row 12
        // wanted, row 10 on top and cells 20 high, y is 2 * 20 + 5 = 45, five units into the third
        // row shown.
        ClickTable(x, (index - fModel->GetViewTopRow()) * fModel->GetCellHeight() + 5, clicks);
    }
    PMString TipAt(double x, double y) const
    {
        // The tip is asked for at a point in the same coordinates as the table's box. It is not
        // converted to global ones as a click is.
        InterfacePtr<ITip> tip(fTable, IID_ITIP);
        const PMRect box = fTable->GetBBox();
        return tip->GetTipText(PMPoint(box.Left() + x, box.Top() + y));
    }
    static void Send(const PMPoint& where, uint32 modifiers, int32 clicks)
    {
        // A double click is sent as a single double-click press with a count of 2, without a first
        // plain click before it. The release follows in either case.
        HostEvent down = HostEvent::Mouse(clicks == 2 ? IEvent::kButtonDblClk : IEvent::kLButtonDn, where, modifiers,
                                          clicks);
        EventDispatcher::Dispatch(&down);
        HostEvent up = HostEvent::Mouse(IEvent::kLButtonUp, where, modifiers, clicks);
        EventDispatcher::Dispatch(&up);
    }

    InterfacePtr<IPanelControlData> fPanel;
    InterfacePtr<ITBUIUtils> fUtils;
    // A plain pointer that holds no reference, for use while the dialog's callback runs.
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IDialog> fDialog;
};

// What the table's last draw painted for the row whose text `text` is, from the colour of
// its background to the line before the next row's background.
std::vector<std::string> RowDraw(const std::string& text)
{
    // The dump can hold several draws of the table, and rfind picks the last. The table must have
    // been drawn at least once, since the text is cut from that marker on.
    const std::string dump = UIDumper::DumpWindows();
    std::vector<std::string> lines;
    std::istringstream in(dump.substr(dump.rfind("draw 0xa4201")));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find_first_not_of(' ')));
    for (size_t i = 0; i < lines.size(); ++i) {
        // The quotes are part of the match, so "A" does not find "Alpha Test". The text must be
        // complete and as drawn, for example "First Setting" and not "firstSetting".
        if (lines[i].rfind("text ", 0) != 0 || lines[i].find(" \"" + text + "\"") == std::string::npos) continue;
        size_t start = i, end = i;
        while (start > 1 && lines[start].rfind("fillrect", 0) != 0) --start;
        while (end + 1 < lines.size() && lines[end + 1].rfind("fillrect", 0) != 0) ++end;
        return std::vector<std::string>(lines.begin() + static_cast<long>(start) - 1,
                                        lines.begin() + static_cast<long>(end));
    }
    // Empty means the row was not drawn, and Has then answers false for any line asked about.
    return {};
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so coordinates and font sizes must match exactly.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TBUIDefaultDataProviderPrefsTest : public UIHostTest {
protected:
    // Adds the test provider to the host's plug-ins; without it there would be no "Alpha Test"
    // scope.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {ProviderPlugIn()}; }
    void SetUp() override
    {
        // If the base set-up fails, this one stops too. The record is cleared afterwards so that
        // tests which count alerts start from none.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // Opens the dialog; `act` works it, the dialog's default button (OK) closes what it leaves open.
    void Open(const std::function<void(Dialog&)>& act)
    {
        // The callback has to be queued before the dialog is shown. It captures act by reference,
        // so it must run before Open returns. A failed ASSERT inside leaves just the callback.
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
        // The marker comes back when the store leaves the value untouched, which tells such a key
        // from one stored as an empty string.
        PMString value("<none>");
        Store()->GetKeyValue(PMString(key), value, PMString(scope));
        return value.GetUTF8String();
    }
};

TEST_F(TBUIDefaultDataProviderPrefsTest, ScopesComeTabrovaFirstThenProvidersByNameWithTheirCategories)
{
    ::testing::internal::CaptureStderr();
    Open([](Dialog& dialog) {
        // By name alone "Tabrova" would come last; the application's own scope is put ahead of the
        // sorted providers.
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova", "Alpha Test", "File"}));
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test"),
                  (std::vector<std::string>{"scope Alpha Test", "  heading A", "    firstSetting=one",
                                            "    secondSetting=5", "  heading B", "    thirdSetting=true"}));
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kEdit)) << "nothing selected";
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kReset));
    });
    // Fetching the text also ends the capture, so this is done once, after the dialog has closed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Description="), std::string::npos)
        << "building the list writes nothing to the console";
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TheSearchBoxFiltersByNameOrValueAndClearingShowsEverything)
{
    Open([](Dialog& dialog) {
        // Lower case here and "CURL" in the names below show that case is ignored.
        dialog.Search("curl");
        // Every setting shown holds "curl" in its name; scopes without one are gone.
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova"}));
        // Four leading spaces mark a setting; headings have two and scopes none, so those rows are
        // passed over.
        for (const std::string& row : Rows(dialog.fModel))
            if (row.rfind("    ", 0) == 0) {
                EXPECT_NE(row.find("CURL"), std::string::npos) << row;
            }
        EXPECT_EQ(ScopeRows(dialog.fModel, "Tabrova")[1], "  heading HTTP");

        // "ONE" occurs in none of the test provider's setting names, so the row can be found by
        // its value "one" alone.
        dialog.Search("ONE");
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"scope Alpha Test", "  heading A", "    firstSetting=one"}))
            << "found by its value";
        // This is the description of thirdSetting and part of no name or value, hence the empty
        // table.
        dialog.Search("The third");
        EXPECT_TRUE(Rows(dialog.fModel).empty()) << "descriptions are not searched";

        dialog.Search("");
        EXPECT_EQ(Scopes(dialog.fModel), (std::vector<std::string>{"Tabrova", "Alpha Test", "File"}));
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ANumberIsEditedCheckedAndStoredOnOKButNotOnCancel)
{
    using Step = DialogStep;
    // The script is queued before the click that opens the editor. The first OK, with "abc",
    // raises the alert and leaves the editor open, so the same script goes on to enter 12.5 and
    // press OK again.
    HeadlessUser::Get().QueueDialogScript(kUIDefaultDataProviderPrefsEditor, {StepOf(Step::Kind::kSet, kUIDefaultDataProviderPrefsValueEdit, PMString("abc")),
                                                    StepOf(Step::Kind::kOK),
                                                    StepOf(Step::Kind::kSet, kUIDefaultDataProviderPrefsValueEdit, PMString("12.5")),
                                                    StepOf(Step::Kind::kOK)});
    Open([](Dialog& dialog) {
        dialog.ClickRow("secondSetting=5");
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kEdit));
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kReset)) << "at its default";
        dialog.Click(kEdit);
        // Row 3 of the scope is secondSetting. A fraction is accepted although the default is the
        // integer 5.
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[3], "    secondSetting=12.5");
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kReset)) << "changed";
        const std::string dump = UIDumper::DumpWindows();
        EXPECT_NE(dump.find("\"12.5\""), std::string::npos) << "drawn";
    });
    // One alert accounts for "abc"; a second would mean that 12.5 was refused as well.
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Please enter a number.");
    EXPECT_EQ(Stored("secondSetting", "Alpha Test"), "12.5");

    HeadlessUser::Get().QueueDialogScript(kUIDefaultDataProviderPrefsEditor, {StepOf(Step::Kind::kSet, kUIDefaultDataProviderPrefsValueEdit, PMString("7")),
                                                    StepOf(Step::Kind::kOK)});
    // A fresh dialog must start from what the first one stored, not from the default 5. The edit
    // to 7 then lives in the dialog until Cancel drops it.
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
    // Two kinds of entry the dialog cannot show: an unknown key in a scope it lists, and a scope
    // for which no provider is installed.
    ASSERT_TRUE(Store()->SetKeyValue(PMString("RetiredSetting"), PMString("kept"), PMString("Tabrova"), kTrue));
    ASSERT_TRUE(Store()->SetKeyValue(PMString("x"), PMString("y"), PMString("Uninstalled Provider"), kTrue));
    // The empty callback changes nothing, so the dialog is closed with OK as it opened.
    Open([](Dialog&) {});
    EXPECT_EQ(Stored("RetiredSetting", "Tabrova"), "kept");
    EXPECT_EQ(Stored("x", "Uninstalled Provider"), "y");
    // This test did not store thirdSetting itself. Finding "true" shows that OK also writes
    // settings that are at their defaults.
    EXPECT_EQ(Stored("thirdSetting", "Alpha Test"), "true") << "every listed setting is handed to the store";
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ResetRestoresDefaultsOfASettingACategoryOrAScope)
{
    // Two changed settings in category A and one in B, so that resetting A can be told from
    // resetting the whole scope.
    Store()->SetKeyValue(PMString("firstSetting"), PMString("uno"), PMString("Alpha Test"), kFalse);
    Store()->SetKeyValue(PMString("secondSetting"), PMString("9"), PMString("Alpha Test"), kFalse);
    ASSERT_TRUE(Store()->SetKeyValue(PMString("thirdSetting"), PMString("false"), PMString("Alpha Test"), kTrue));
    Open([](Dialog& dialog) {
        auto scope = [&] { return ScopeRows(dialog.fModel, "Alpha Test"); };
        dialog.ClickRow("heading A");
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kEdit)) << "a heading is not edited";
        EXPECT_TRUE(dialog.fUtils->IsWidgetEnabled(kReset));
        // The heading resets its own category: both settings of A return to their defaults while
        // thirdSetting stays false. The heading is still selected afterwards, but has nothing left
        // to reset.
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
    // The resets were made in the dialog's own copy, so after Cancel the store still holds the
    // changed value.
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno") << "cancelled";
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ExportWritesTheDifferencesOrWithOptionEverythingAndImportBringsThemBack)
{
    const auto file = fSandbox / "prefs.xml";
    // Returns the number of value elements in the file, or -1 if xmllint prints nothing, as for a
    // file that is missing or not well formed. It needs xmllint on the path.
    auto count = [&] {
        std::string command = "xmllint --xpath 'count(//value)' '" + file.string() + "' 2>/dev/null";
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[32] = {};
        const bool read = pipe && std::fgets(buffer, sizeof buffer, pipe);
        if (pipe) pclose(pipe);
        return read ? std::stoi(buffer) : -1;
    };
    ASSERT_TRUE(Store()->SetKeyValue(PMString("firstSetting"), PMString("uno"), PMString("Alpha Test"), kTrue));

    // The chooser's answer must be waiting before Export is clicked. Each answer serves one
    // chooser, so every export and import below queues its own.
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) { dialog.Click(kExport); });
    const int32 differing = count();
    // A lower bound, because other scopes may hold settings that differ from their defaults too.
    EXPECT_GE(differing, 1) << "well-formed, with the changed setting";

    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) {
        // The key is held just around the click. Click sends no modifiers in its event, so the
        // dialog has to learn of Option from the user's key state.
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        dialog.Click(kExport);
        HeadlessUser::Get().SetModifierKeys(0);
    });
    // Same file name as before, so the full export replaces the short one and is what the import
    // below reads.
    EXPECT_GT(count(), differing + 30) << "every listed setting, at its default or not";

    // Changed after the export, so that "uno" can come back from the file alone.
    ASSERT_TRUE(Store()->SetKeyValue(PMString("firstSetting"), PMString("changed"), PMString("Alpha Test"), kTrue));
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string()));
    Open([](Dialog& dialog) {
        // This filter hides firstSetting. The import has to empty the box for the row to be at
        // index 2 again.
        dialog.Search("second");
        dialog.Click(kImport);
        EXPECT_TRUE(dialog.fUtils->GetText(kSearch).IsEmpty());
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test")[2], "    firstSetting=uno");
        dialog.Click(kCancelButtonWidgetID);
    });
    // The import goes straight into the store, unlike edits and resets, which wait for OK.
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno") << "an import stays after Cancel";

    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before the import opens it.
    std::ofstream(fSandbox / "broken.xml") << "<preferences";
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "broken.xml").string()));
    // Cleared here and again before the failing export, so that each case counts its own single
    // alert.
    HeadlessUser::Get().ClearRecord();
    Open([](Dialog& dialog) {
        dialog.Click(kImport);
        EXPECT_EQ(Scopes(dialog.fModel).size(), 3u) << "as it was";
    });
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Stored("firstSetting", "Alpha Test"), "uno");

    // An export that cannot be written says so rather than passing for done.
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "no such folder" / "prefs.xml").string()));
    HeadlessUser::Get().ClearRecord();
    Open([](Dialog& dialog) { dialog.Click(kExport); });
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << HeadlessUser::Get().Dump();
    // The failed export must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "no such folder"));
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TheWheelScrollsTheTableByItsStepsAndAStillWheelScrollsNothing)
{
    Open([](Dialog& dialog) {
        const PMRect box = dialog.fTable->GetBBox();
        const PMPoint centre = dialog.fTable->WindowToGlobal(
            PMPoint((box.Left() + box.Right()) / 2, (box.Top() + box.Bottom()) / 2));
        // Sends one wheel event at the table's centre with a delta in lines and a precise one,
        // both vertical, and returns the top row that results. The calls build on each other,
        // since the view keeps its position.
        auto wheel = [&](double lines, double precise) {
            HostEvent event = HostEvent::Wheel(centre, PMPoint(0, lines), PMPoint(0, precise));
            EventDispatcher::Dispatch(&event);
            return dialog.fModel->GetViewTopRow();
        };
        ASSERT_EQ(dialog.fModel->GetViewTopRow(), 0);
        EXPECT_EQ(wheel(-3, 0), 3) << "down by lines when the precise delta is still";
        // From row 3, up by 2 gives 1. Had the line delta of -1 been used, the top row would be 4.
        EXPECT_EQ(wheel(-1, 2), 1) << "the precise delta first: up by 2";
        EXPECT_EQ(wheel(0, 0), 1);
        // Half a step is not rounded up, and the top row stays at 1.
        EXPECT_EQ(wheel(0, 0.5), 1) << "less than a step";
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TheExpandIconTogglesAScopeAndOptionTogglesThemAll)
{
    Open([](Dialog& dialog) {
        // The fully expanded list, kept for comparison after each toggle.
        const auto all = Rows(dialog.fModel);
        dialog.ClickRow("scope Alpha Test", 20);
        EXPECT_EQ(Rows(dialog.fModel), all) << "right of the icon: selects only";
        // The two clicks, at 20 and at 19, pin down the right edge of the icon's area.
        dialog.ClickRow("scope Alpha Test", 19);
        EXPECT_EQ(ScopeRows(dialog.fModel, "Alpha Test"), (std::vector<std::string>{"scope Alpha Test"}));
        // Five rows vanish: two headings and three settings. The scope row itself stays.
        EXPECT_EQ(Rows(dialog.fModel).size(), all.size() - 5);
        // Counts the selected rows over the whole list: the toggling click leaves exactly one, the
        // scope clicked.
        int32 selected = 0;
        for (int32 i = 0; TBTableRow* row = dialog.fModel->GetRow(i); ++i) selected += row->IsSelected();
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(dialog.fModel->GetRow(dialog.IndexOf("scope Alpha Test"))->IsSelected());

        // Option on a collapsed scope opens the collapsed ones and leaves the open ones.
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        dialog.ClickRow("scope Alpha Test", 10);
        EXPECT_EQ(Rows(dialog.fModel), all);
        // On an open scope Option works the other way and collapses them all. Three rows remain,
        // with File, the one clicked, selected at index 2.
        dialog.ClickRow("scope File", 10);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"scope Tabrova", "scope Alpha Test", "scope File"}));
        HeadlessUser::Get().SetModifierKeys(0);

        // Below the last row: nothing changes.
        dialog.ClickTable(100, 10 * 20 + 5);
        // The click at y 205 would fall on row 10 with cells of 20, far beyond the three rows
        // left, so File keeps the selection.
        EXPECT_TRUE(dialog.fModel->GetRow(2)->IsSelected());

        // The right button opens the tables' shared context menu and leaves the selection.
        const PMRect box = dialog.fTable->GetBBox();
        // The point lies in row 0. A right click that moved the selection would select that row,
        // which is why rows 0 and 2 are both checked below.
        const PMPoint where = dialog.fTable->WindowToGlobal(PMPoint(box.Left() + 100, box.Top() + 5));
        HostEvent right = HostEvent::Mouse(IEvent::kRButtonDn, where);
        EventDispatcher::Dispatch(&right);
        EXPECT_NE(HeadlessUser::Get().Dump().find("TBUIRightClickFRPanelMenu"), std::string::npos)
            << HeadlessUser::Get().Dump();
        EXPECT_TRUE(dialog.fModel->GetRow(2)->IsSelected());
        EXPECT_FALSE(dialog.fModel->GetRow(0)->IsSelected());
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, TipsNameTheScopeOrTellASettingsDescriptionOrValue)
{
    Open([](Dialog& dialog) {
        const int32 first = dialog.IndexOf("firstSetting=one");
        const int32 second = dialog.IndexOf("secondSetting=5");
        // The width of the name column is worked out by the table, so the positions below are
        // measured from it and not written as fixed numbers.
        const int32 nameWidth = static_cast<TBUIPrefDefDataProviderScopeChildRow*>(dialog.fModel->GetRow(first))
                                    ->GetSetting()
                                    .fNameWidth;
        // Turns a row number into a height below the table's top. The top row is read on every
        // call because the test scrolls in between.
        auto tip = [&](double x, int32 index) {
            return dialog.TipAt(x, (index - dialog.fModel->GetViewTopRow()) * 20 + 5).GetUTF8String();
        };
        dialog.fModel->SetViewTopRow(dialog.IndexOf("scope Alpha Test"));
        EXPECT_EQ(tip(100, dialog.IndexOf("scope Alpha Test")), "Alpha Test");
        EXPECT_EQ(tip(100, dialog.IndexOf("heading A")), "A");
        // The two positions, 70 and 80 past the name width, lie on either side of the border
        // between the columns: the name side tells the description, the value side the value.
        EXPECT_EQ(tip(nameWidth + 70, first), "The first");
        EXPECT_EQ(tip(nameWidth + 80, first), "one");
        EXPECT_EQ(tip(10, second), "secondSetting") << "no description: the name as stored";
        const int32 top = dialog.fModel->GetViewTopRow();
        // The two points are at y -5 and -15, and both belong to row top - 1. Rounding towards
        // zero would turn -5 / 20 into 0 and give the first shown row, "Alpha Test", which the
        // next check rules out.
        EXPECT_EQ(dialog.TipAt(100, -5).GetUTF8String(), tip(100, top - 1)) << "just above: the row above the first shown";
        EXPECT_NE(tip(100, top - 1), "Alpha Test");

        // Rows as high as the table's cells, not a fixed 20: a heading below a run of settings
        // is found at 18 apiece.
        dialog.fModel->SetViewTopRow(0);
        dialog.fModel->SetCellHeight(18);
        const int32 heading = dialog.IndexOf("heading HTTP");
        // The heading must be far enough down for the two heights to disagree. For row 6, y is 6 *
        // 18 + 2 = 110, which is row 6 at 18 apiece but row 5 at 20.
        ASSERT_GT(heading, 5);
        EXPECT_EQ(dialog.TipAt(10, heading * 18 + 2).GetUTF8String(), "HTTP");
    });
}

TEST_F(TBUIDefaultDataProviderPrefsTest, ChangedItemsAreEmphasisedAndSelectedRowsOfEveryKindLookAlike)
{
    // Both changes fall in category A, so B and its setting stay plain for comparison. The 120
    // digits make the second value too long for its column.
    Store()->SetKeyValue(PMString("firstSetting"), PMString("uno"), PMString("Alpha Test"), kFalse);
    Store()->SetKeyValue(PMString("secondSetting"), PMString(std::string(120, '9').c_str()), PMString("Alpha Test"),
                         kTrue);
    Open([](Dialog& dialog) {
        // The application's scope under the product's title, at the top of the table (y 30).
        EXPECT_TRUE(Has(RowDraw("Tabrova Zodi"), "text 44 44 \"Tabrova Zodi\""));

        // The scope alone, from the table's top (y 30): heading A at 50, its settings at 70 and
        // 90, heading B at 110.
        dialog.Search("alpha");
        // The search matched the scope's name, which keeps all its settings in the list, even
        // those whose own name and value do not contain "alpha".
        const auto scope = RowDraw("Alpha Test");
        ASSERT_TRUE(Has(scope, "text 44 44 \"Alpha Test\"")) << "the first row shown";
        EXPECT_TRUE(Has(scope, "font \"Interface Small Bold\" 10")) << "a changed setting in it";
        // The row's top is at y 30, so the line is at 30 + 17 = 47, starting at the text's x of
        // 44.
        EXPECT_TRUE(Has(scope, "M 44 47")) << "underlined 17 below the row's top";
        EXPECT_TRUE(Has(RowDraw("A"), "font \"Interface Small Bold\" 10")) << "its changed category";
        EXPECT_FALSE(Has(RowDraw("B"), "font \"Interface Small Bold\" 10"));

        const auto changed = RowDraw("First Setting");
        // The bold font must be set twice in the row, once for each column; a single hit would
        // leave one of them plain.
        EXPECT_EQ(std::count(changed.begin(), changed.end(), "font \"Interface Small Bold\" 10"), 2)
            << "name and value";
        const auto unchanged = RowDraw("Third Setting");
        EXPECT_FALSE(Has(unchanged, "font \"Interface Small Bold\" 10"));

        // The value column starts after the widest name; a long value is cut before x 423.
        const auto longValue = RowDraw("Second Setting");
        // The row holds two texts, the name and the value; the digits pick out the value's.
        const auto value = std::find_if(longValue.begin(), longValue.end(),
                                        [](const std::string& line) { return line.rfind("text ", 0) == 0 &&
                                                                             line.find("999") != std::string::npos; });
        ASSERT_NE(value, longValue.end());
        // The bytes are the UTF-8 ellipsis, and the quote after them makes it the end of the drawn
        // text.
        EXPECT_NE(value->find("\xE2\x80\xA6\""), std::string::npos) << *value;
        // Skips "text " and reads the number up to the next space, which is the x where the value
        // starts.
        const int32 valueLeft = std::stoi(value->substr(5));
        // The separator stands 15 to the left of the value. It runs from 90 to 110, the top and
        // bottom of the second setting's row.
        EXPECT_TRUE(Has(longValue, "M " + std::to_string(valueLeft - 15) + " 90") &&
                    Has(longValue, "L " + std::to_string(valueLeft - 15) + " 110"))
            << "the separator spans the row";

        // Selected, a scope, a category and a setting share the host's selection colours.
        std::vector<std::vector<std::string>> selected;
        for (const char* row : {"scope Alpha Test", "heading B", "thirdSetting=true"}) {
            dialog.ClickRow(row);
            // The first letter tells the three rows apart and picks the text each one draws, which
            // differs from its line in Rows.
            const std::string text = row[0] == 's' ? "Alpha Test" : row[0] == 'h' ? "B" : "Third Setting";
            const auto drawn = RowDraw(text);
            ASSERT_GT(drawn.size(), 4u) << row;
            // The background's colour and the colour of the first text.
            const auto font = std::find_if(drawn.begin(), drawn.end(),
                                           [](const std::string& line) { return line.rfind("font ", 0) == 0; });
            ASSERT_NE(font, drawn.end()) << row;
            selected.push_back({drawn[0], *(font + 1)});
        }
        EXPECT_EQ(selected[0][0], selected[1][0]);
        EXPECT_EQ(selected[0][0], selected[2][0]);
        EXPECT_EQ(selected[0][1], selected[1][1]);
        EXPECT_EQ(selected[0][1], selected[2][1]);
        EXPECT_NE(selected[2][0], unchanged[0]) << "not the background of an unselected setting";
    });
}

}  // namespace defaults_dialog_test
