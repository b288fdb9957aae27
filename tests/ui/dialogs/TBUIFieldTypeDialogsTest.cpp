// The field type tab's two smaller dialogs through the dialog service, worked by the
// scripted user: the advanced number format (408) and the tabular data field (430) over a
// workspace of File data sources.

#include "FileSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBNumericOptions.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIID.h"
#include "TBUITablularDataDialogObserver.h"
#include "UIHostTest.h"
#include "base/HostClock.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/ModifierKeys.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TypeDlgTabular = TBUITablularDataDialogObserver;

// Opened through the service's AskForAdvancedFormat; a callback must be queued under this number
// before that call.
constexpr int32 kTypeDlgAdvancedFormat = 408;
constexpr int32 kTypeDlgTabularData = 430;

// Climbs from a panel to the dialog that holds it, because steps are performed on the dialog while
// callbacks are handed a panel. The result comes from a Query call and carries a reference, so
// callers adopt it in an InterfacePtr. A panel without IWidgetParent gives nullptr.
IDialog* TypeDlgDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// A step as the user takes it on the open dialog; false when the dialog refused it.
bool TypeDlgStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    // Marked as not to be translated, so the text reaches the box as written, even where it looks
    // like a string key.
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IDialog> dialog(TypeDlgDialogOf(panel));
    // The step answers with the kit's own boolean; comparing with kFalse turns it into a plain
    // bool that ASSERT_TRUE and EXPECT_FALSE can take.
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// The entry at `index` of a list chosen, as the user picks it; false when refused.
bool TypeDlgChooseIndex(IPMUnknown* panel, uint32 widget, int32 index)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kChooseIndex;
    step.fWidget = WidgetID(widget);
    // Counts from 0 and includes separator entries: in a list of "None", "-", "Size", index 2 is
    // "Size".
    step.fIndex = index;
    InterfacePtr<IDialog> dialog(TypeDlgDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// Reads a list widget from top to bottom into plain strings. Separators come out as "-" entries,
// so comparisons cover the grouping as well as the names. An empty list gives an empty vector.
std::vector<std::string> TypeDlgEntries(ITBUIUtils* utils, const WidgetID& list)
{
    std::vector<std::string> entries;
    for (int32 i = 0; i < utils->GetListLength(list); ++i)
        entries.push_back(utils->GetListString(list, i).GetUTF8String());
    return entries;
}

// ---- The advanced number format dialog.

class TBUIAdvancedFormatDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; the macro stops this
        // one too, so nothing below runs without a session.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        ASSERT_TRUE(environment);
        // Decimal comma and thousands point, the reverse of the English habit, so the expected
        // "[DECIMAL=,]" can be traced to the session's setting.
        environment->SetSeparators(PMString(","), PMString("."));
    }

    // The dialog with `work` done on its panel, then OK (or Cancel); the service's answer.
    bool Ask(const std::function<void(IPMUnknown*, ITBUIUtils*)>& work, PMString& format, bool cancel = false)
    {
        // Queued before the service is called, because the callback runs while that call has the
        // dialog open. Capturing by reference is sound here for the same reason: work and cancel
        // outlive the call below.
        HeadlessUser::Get().QueueDialogCallback(kTypeDlgAdvancedFormat, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
            // Closing the dialog is the callback's last step; its kind decides whether the service
            // answers true with a new format or false.
            TypeDlgStep(panel, cancel ? DialogStep::Kind::kCancel : DialogStep::Kind::kOK);
        });
        // By the time this returns the dialog is closed, and format holds the built text or, after
        // a refusal or Cancel, what the caller put in.
        return Utils<ITBUIDialogs>()->AskForAdvancedFormat(format) != kFalse;
    }
};

// Runs a table of cases, each in a dialog of its own. The boxes start from the defaults again each
// time: the fourth case still shows the separators that the two cases before it had cleared.
TEST_F(TBUIAdvancedFormatDialogTest, OKBuildsTheKeywordLinesOfWhatTheBoxesHold)
{
    // The three boxes that open filled: decimal separator, thousands separator and precision.
    // Emptying them removes their lines from the result, which leaves a case with just the part it
    // sets itself.
    const auto clearDefaults = [](IPMUnknown* panel) {
        for (uint32 box : {0x146c72u, 0x146c73u, 0x146c74u}) TypeDlgStep(panel, DialogStep::Kind::kSet, box, "");
    };
    const struct {
        const char* fName;
        std::function<void(IPMUnknown*)> fWork;
        const char* fExpected;
    } cases[] = {
        {"untouched: the system separators and precision 2", [](IPMUnknown*) {},
         "[DECIMAL=,]\n[THOUSANDS=.]\n[PRECISION=2]"},
        {"strip trailing zeros only",
         [&](IPMUnknown* panel) {
             clearDefaults(panel);
             // A checked box adds a "YES" line. With the defaults cleared it is the sole line, and
             // there is no line break before or after it.
             TypeDlgStep(panel, DialogStep::Kind::kCheck, 0x146c78);
         },
         "[STRIPTRAILINGZEROS=YES]"},
        {"a suffix with a bracket, kept as typed",
         [&](IPMUnknown* panel) {
             clearDefaults(panel);
             // The value's own bracket is not escaped: "]x" between "[SUFFIX=" and "]" gives
             // "[SUFFIX=]x]".
             TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c76, "]x");
         },
         "[SUFFIX=]x]"},
        {"every part, in the keywords' order",
         [](IPMUnknown* panel) {
             // Filled out of order on purpose of the check: the REMOVE box comes before the PREFIX
             // box here, yet PREFIX precedes REMOVE in the result, so the line order is fixed and
             // does not follow the typing.
             TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c77, "€");
             // The trailing blank is part of the value and must survive: the expected line is
             // "[PREFIX=$ ]".
             TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c75, "$ ");
             TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c74, "3");
             TypeDlgStep(panel, DialogStep::Kind::kCheck, 0x146c78);
         },
         "[DECIMAL=,]\n[THOUSANDS=.]\n[PRECISION=3]\n[PREFIX=$ ]\n[REMOVE=€]\n[STRIPTRAILINGZEROS=YES]"},
        {"precision cleared: left out",
         [](IPMUnknown* panel) { TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c74, ""); },
         "[DECIMAL=,]\n[THOUSANDS=.]"},
    };
    for (const auto& c : cases) {
        // Starts with a text that no case expects, so a service that answered true without writing
        // the format would fail the comparison.
        PMString format("before");
        EXPECT_TRUE(Ask([&](IPMUnknown* panel, ITBUIUtils*) { c.fWork(panel); }, format)) << c.fName;
        EXPECT_EQ(format.GetUTF8String(), c.fExpected) << c.fName;
    }
}

// Two ways to get no format, emptied boxes with OK and a filled box with Cancel, must both leave
// the caller's string alone. A third dialog then shows that changed separators take effect without
// a new session.
TEST_F(TBUIAdvancedFormatDialogTest, NothingToBuildOrCancelGivesNoFormat)
{
    PMString format("#.##");
    // OK is pressed here, yet the answer is false: with the three default boxes empty and the
    // others untouched there is no line to build.
    EXPECT_FALSE(Ask(
        [](IPMUnknown* panel, ITBUIUtils*) {
            for (uint32 box : {0x146c72u, 0x146c73u, 0x146c74u}) TypeDlgStep(panel, DialogStep::Kind::kSet, box, "");
        },
        format));
    EXPECT_EQ(format, PMString("#.##")) << "an empty format is none";
    // The suffix would have produced a line under OK, so the false answer comes from Cancel and
    // not from an empty result.
    EXPECT_FALSE(Ask([](IPMUnknown* panel, ITBUIUtils*) { TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c76, "x"); },
                     format, true));
    EXPECT_EQ(format, PMString("#.##")) << "cancelled";
    // The system separators are read as the dialog opens.
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    // Replaces the values from SetUp after two dialogs have already been opened, so a value
    // remembered from an earlier opening would show up as "." in the thousands box.
    environment->SetSeparators(PMString("."), PMString(" "));
    std::string shown;
    // Reads the thousands box before OK, to tell what the dialog displayed apart from what it then
    // built.
    EXPECT_TRUE(Ask([&](IPMUnknown*, ITBUIUtils* utils) { shown = utils->GetText(WidgetID(0x146c73)).GetUTF8String(); },
                    format));
    EXPECT_EQ(shown, " ");
    // A blank is a real separator, not an empty box: it keeps its line as "[THOUSANDS= ]".
    EXPECT_EQ(format.GetUTF8String(), "[DECIMAL=.]\n[THOUSANDS= ]\n[PRECISION=2]");
}

// ---- The tabular data field dialog.

class TBUITabularDataDialogTest : public UIHostTest {
protected:
    // Builds four data sources: Catalogue, whose field "Name" is the one under edit, Sizes as the
    // source to pick, and Layouts and Stock, which the source list has to leave out.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fCatalogue = MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price,Size\n1,Oak Desk Lamp,49.90,M\n");
        ASSERT_TRUE(fCatalogue.GetDataBase());
        // Shares Size and Price with Catalogue and adds Width. The field order Size, Price, Width
        // is what the row numbers and lists in the tests below count on.
        ASSERT_TRUE(MakeFileSource(fSandbox, "Sizes", "Size,Price,Width\nM,49.90,40\n").GetDataBase());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Layouts", "Code,Page\n1,2\n").GetDataBase());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Stock", "Code,Count\n1,2\n").GetDataBase());
        // One a template, one relational: neither can be matched field by field.
        EditDatasourceFile("Layouts", [](std::string& text) {
            // "$&" puts the matched provider attribute back and the template attribute is added
            // behind it, so the element stays otherwise as it was.
            text = std::regex_replace(text, std::regex("provider *= *\"File\""), "$& template = \"true\"");
        });
        EditDatasourceFile("Stock", [](std::string& text) {
            // Replaces the whole match, unlike the template edit: the source is no longer a File
            // one, though its name and its fields stay.
            text = std::regex_replace(text, std::regex("provider *= *\"File\""), "provider = \"Relational\"");
        });
        InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
        // A plain pointer into Catalogue's definition list. The tests set their starting values
        // through it and read the outcome back from it.
        fDefinition = definitions->GetByName(PMString("Name"));
        ASSERT_TRUE(fDefinition);
    }

    // Changes a data source's definition file on disk behind the project manager's back: reads the
    // whole file, lets edit alter the text, and writes it back.
    void EditDatasourceFile(const char* name, const std::function<void(std::string&)>& edit)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        // The manager maps the source's name and the kind of file to a path, so the test need not
        // know how the workspace is laid out.
        manager->GetPathToFile(PMString(name), ITBProjectManager::eDatasourceFile, nullptr, &file);
        std::stringstream text;
        text << std::ifstream(file.GetPath()).rdbuf();
        std::string contents = text.str();
        const std::string before = contents;
        edit(contents);
        // Catches a pattern that matched nothing. Without it a source would stay an ordinary File
        // source, and the fault would first show as an extra entry in a list. The old text is
        // printed to help mend the pattern.
        ASSERT_NE(contents, before) << name << ": " << before;
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // it, so the new text is on disk when the function returns.
        std::ofstream(file.GetPath()) << contents;
    }

    // The dialog on the definition with `work` done, then OK or Cancel.
    void Show(const std::function<void(IPMUnknown*, ITBUIUtils*)>& work, bool cancel = false)
    {
        // Has to be in the queue before the dialog opens. work gets the panel for steps and
        // clicks, and the utils pointer for reading widgets; the pointer is borrowed and good only
        // during the callback.
        HeadlessUser::Get().QueueDialogCallback(kTypeDlgTabularData, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
            TypeDlgStep(panel, cancel ? DialogStep::Kind::kCancel : DialogStep::Kind::kOK);
        });
        InterfacePtr<ITBProject> project(fCatalogue, IID_ITBPROJECT);
        // The call gives 0 after OK and after Cancel alike, so it does not tell which one closed
        // the dialog. Tests look at the definition for that.
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowTabularDataDialog(project, fDefinition), 0);
        // Checks that this dialog did open, under its title and as modal. Otherwise a callback
        // that never ran would leave the tests with just their starting values.
        EXPECT_NE(HeadlessUser::Get().Dump().find("dialog open 430 \"Tabular Data Field\" modal"), std::string::npos)
            << HeadlessUser::Get().Dump();
    }

    // Names of a table's rows from top to bottom. A table without a controller gives an empty
    // vector, the same as a table without rows.
    static std::vector<std::string> Rows(IPMUnknown* panel, uint32 table)
    {
        std::vector<std::string> rows;
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> view(utils->QueryWidget(WidgetID(table)));
        InterfacePtr<ITBTableController> model(view, IID_ITBTABLECONTROLLER);
        // The model is asked for rows until it returns null, so no count is needed. The cast holds
        // for tables whose rows are TBUIColumnHeaderRow, as in this dialog's two field tables; do
        // not call this on another kind of table.
        for (int32 i = 0; model && model->GetRow(i); ++i)
            rows.push_back(static_cast<TBUIColumnHeaderRow*>(model->GetRow(i))->GetName().GetUTF8String());
        return rows;
    }

    // A left click on row `row` of a table, as the user clicks it.
    static void ClickRow(IPMUnknown* panel, uint32 table, int32 row, uint32 modifiers = 0)
    {
        // Goes through the event dispatcher with real coordinates instead of setting a selection
        // on the model, so that the tables' own click handling runs.
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> view(utils->QueryWidget(WidgetID(table)));
        ASSERT_TRUE(view);
        const PMRect box = view->GetBBox();
        // The point lies 10 in from the left edge and in the middle of the row: 20 for the header,
        // 20 for each row above, then 10. Row 1 is hit at top + 50, inside its band from 40 to 60.
        // A change in header or row height has to be followed here.
        const PMPoint where = view->WindowToGlobal(PMPoint(box.Left() + 10, box.Top() + 20 + 20 * row + 10));
        // A click is two events at the same spot, button down and then up; sending just one would
        // leave the click half done.
        for (IEvent::EventType type : {IEvent::kLButtonDn, IEvent::kLButtonUp}) {
            HostEvent event = HostEvent::Mouse(type, where, modifiers);
            EventDispatcher::Dispatch(&event);
        }
    }

    UIDRef fCatalogue;
    ITBFieldDefinition* fDefinition = nullptr;
};

using TypeDlgStrings = std::vector<std::string>;

}  // namespace

// Walks the usual path: pick a source, take over all of its fields, put one back, choose a match
// field, press OK. It then checks the lists, the definition and finally the saved file.
TEST_F(TBUITabularDataDialogTest, AddAllThenRemoveOneStoresTheSourceAndTheChosenFields)
{
    fDefinition->SetType(ITBFieldDefinition::kTabular);
    // The tabular type has more than one kind of source; this one makes the data source settings
    // the ones that apply.
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
    TypeDlgStrings sources, available, chosen, match;
    bool matchEnabled = false;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        sources = TypeDlgEntries(utils, TypeDlgTabular::kDataSourceList);
        // Picking a source is what fills the match list and the available table, so it has to come
        // before the reads and clicks that follow.
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kChoose, TypeDlgTabular::kDataSourceList.Get(), "Sizes"));
        matchEnabled = utils->IsWidgetEnabled(TypeDlgTabular::kMatchFieldList);
        match = TypeDlgEntries(utils, TypeDlgTabular::kMatchFieldList);
        // Remove must be refused while the chosen table is empty. The same click is expected to
        // work further down, once a row is there and selected.
        EXPECT_FALSE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kRemoveButton.Get()))
            << "nothing chosen yet";
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kAddAllButton.Get()));
        EXPECT_FALSE(utils->IsWidgetEnabled(TypeDlgTabular::kAddAllButton)) << "every field is chosen";
        // Add All gave Size, Price, Width, so row 1 is Price. Remove works on the selected row,
        // hence the click first.
        ClickRow(panel, TypeDlgTabular::kChosenTable.Get(), 1);
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kRemoveButton.Get()));
        // Price has to turn up here again: removing a chosen field returns it to the available
        // ones.
        available = Rows(panel, TypeDlgTabular::kAvailableTable.Get());
        chosen = Rows(panel, TypeDlgTabular::kChosenTable.Get());
        // The list reads "None", "-", "Size", "Price", "Width", so index 2 is Size, the first real
        // field after the separator.
        utils->SelectIndex(TypeDlgTabular::kMatchFieldList, 2, kTrue, kTrue);
    });
    // Compared after the dialog has closed, from copies taken while it was open; the widgets can
    // no longer be read at this point.
    EXPECT_EQ(sources, (TypeDlgStrings{"None", "-", "Catalogue", "Sizes"})) << "no template, nothing relational";
    EXPECT_TRUE(matchEnabled);
    EXPECT_EQ(match, (TypeDlgStrings{"None", "-", "Size", "Price", "Width"}));
    EXPECT_EQ(available, (TypeDlgStrings{"Price"}));
    EXPECT_EQ(chosen, (TypeDlgStrings{"Size", "Width"}));
    EXPECT_EQ(fDefinition->GetTabularDataSource(), PMString("Sizes"));
    EXPECT_EQ(fDefinition->GetTabularMatchField(), PMString("Size"));
    EXPECT_EQ(fDefinition->GetTabularWithField(), PMString()) << "the layout's entry names no field";
    // Both content and order count: Size before Width, with Price gone from between them.
    EXPECT_EQ(fDefinition->GetTabularFields(), (K2Vector<PMString>{PMString("Size"), PMString("Width")}));

    // As the field options dialog's OK then saves them.
    InterfacePtr<ITBProjectHighLevel>(fCatalogue, IID_ITBPROJECTHIGHLEVEL)
        ->PostUpdateFieldDefinitions({fDefinition}, kTrue);
    // Looks at the file itself, since the definition in memory would show the new values even if
    // nothing had been saved.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile file;
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
    std::stringstream saved;
    saved << std::ifstream(file.GetPath()).rdbuf();
    const std::string xml = saved.str();
    // Blanks around the equals sign are allowed, so the check does not hang on how the writer
    // formats attributes.
    EXPECT_TRUE(std::regex_search(xml, std::regex("tabulardatasource *= *\"Sizes\""))) << xml;
    // Nothing but white space may stand between the opening tag, Size and Width. A leftover Price
    // field before or between them would break the match, and so would the reverse order.
    EXPECT_TRUE(std::regex_search(xml, std::regex("<tabularfields>\\s*<field>Size</field>\\s*<field>Width</field>")))
        << xml;
}

// Opens the dialog on settings that refer to things which do not exist and presses OK without a
// change. Names the lists cannot offer must still be shown as selected, or OK would wipe them.
TEST_F(TBUITabularDataDialogTest, StoredNamesTheListsLackAreListedAfterASeparatorAndKept)
{
    fDefinition->SetTabularDataSource(PMString("Gone"));
    fDefinition->SetTabularMatchField(PMString("Lost"));
    // Code, unlike the two names above, is a real field of Catalogue. Its list therefore gets no
    // extra separator and no added entry, as the expected value of "with" shows.
    fDefinition->SetTabularWithField(PMString("Code"));
    // Stored in the reverse of the order in Sizes, so a dialog that sorted the fields by their
    // source would be noticed.
    fDefinition->SetTabularFields({PMString("Width"), PMString("Size")});
    TypeDlgStrings sources, with, chosen, available;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        sources = TypeDlgEntries(utils, TypeDlgTabular::kDataSourceList);
        with = TypeDlgEntries(utils, TypeDlgTabular::kWithFieldList);
        // The selection is checked as well as the entries: a missing name has to be the current
        // choice and not merely be listed.
        EXPECT_EQ(utils->GetSelectedString(TypeDlgTabular::kDataSourceList), PMString("Gone"));
        EXPECT_EQ(utils->GetSelectedString(TypeDlgTabular::kMatchFieldList), PMString("Lost"));
        EXPECT_EQ(utils->GetSelectedString(TypeDlgTabular::kWithFieldList), PMString("Code"));
        chosen = Rows(panel, TypeDlgTabular::kChosenTable.Get());
        available = Rows(panel, TypeDlgTabular::kAvailableTable.Get());
    });
    // The missing source is set apart by a second separator at the end, after the sources that do
    // exist.
    EXPECT_EQ(sources, (TypeDlgStrings{"None", "-", "Catalogue", "Sizes", "-", "Gone"}));
    EXPECT_EQ(with, (TypeDlgStrings{"None", "-", "Code", "Name", "Price", "Size"}));
    // The chosen table is filled from the definition, so its rows appear even though the source
    // they came from cannot be found. The available table depends on the source and stays empty.
    EXPECT_EQ(chosen, (TypeDlgStrings{"Width", "Size"})) << "the stored order";
    EXPECT_TRUE(available.empty()) << "no such data source";
    // The four values that went in have to come out again, field order included, because OK stores
    // what the widgets show.
    EXPECT_EQ(fDefinition->GetTabularDataSource(), PMString("Gone"));
    EXPECT_EQ(fDefinition->GetTabularMatchField(), PMString("Lost"));
    EXPECT_EQ(fDefinition->GetTabularWithField(), PMString("Code"));
    EXPECT_EQ(fDefinition->GetTabularFields(), (K2Vector<PMString>{PMString("Width"), PMString("Size")}));
}

// Follows two rules of the paired tables: a selection lives in just one of them at a time, and an
// added field goes to the end of the chosen ones whatever its place in the source.
TEST_F(TBUITabularDataDialogTest, AClickInOneTableClearsTheOtherAndAddingKeepsTheOrderOfAdding)
{
    fDefinition->SetTabularDataSource(PMString("Sizes"));
    fDefinition->SetTabularFields({PMString("Price")});
    TypeDlgStrings chosen;
    int32 chosenSelected = -1, availableSelected = -1;
    Show([&](IPMUnknown* panel, ITBUIUtils* utils) {
        // The controller keeps its own reference, so it stays valid after the temporary view
        // pointer is released at the end of the statement. It is held for the selection counts
        // below.
        InterfacePtr<ITBTableController> availableModel(
            InterfacePtr<IControlView>(utils->QueryWidget(TypeDlgTabular::kAvailableTable)), IID_ITBTABLECONTROLLER);
        InterfacePtr<ITBTableController> chosenModel(
            InterfacePtr<IControlView>(utils->QueryWidget(TypeDlgTabular::kChosenTable)), IID_ITBTABLECONTROLLER);
        // The stored Price is already taken out of the source's Size, Price, Width, so Width is
        // row 1 of this table.
        EXPECT_EQ(Rows(panel, TypeDlgTabular::kAvailableTable.Get()), (TypeDlgStrings{"Size", "Width"}));
        // Add stays disabled until an available row is selected.
        EXPECT_FALSE(utils->IsWidgetEnabled(TypeDlgTabular::kAddButton));
        // Selects in the chosen table first, so there is a selection for the next click in the
        // other table to clear.
        ClickRow(panel, TypeDlgTabular::kChosenTable.Get(), 0);
        ClickRow(panel, TypeDlgTabular::kAvailableTable.Get(), 1);
        // Counted before Add, because adding moves the selected row out of the available table and
        // would change the count.
        chosenSelected = chosenModel->CountSelectedRows();
        availableSelected = availableModel->CountSelectedRows();
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kAddButton.Get()));
        // With Width moved over, Size is the last row left and sits at index 0.
        ClickRow(panel, TypeDlgTabular::kAvailableTable.Get(), 0);
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kAddButton.Get()));
        chosen = Rows(panel, TypeDlgTabular::kChosenTable.Get());
        EXPECT_TRUE(Rows(panel, TypeDlgTabular::kAvailableTable.Get()).empty());
    });
    EXPECT_EQ(chosenSelected, 0) << "the available table's click cleared the chosen table";
    EXPECT_EQ(availableSelected, 1);
    // Price was stored, Width was added first and Size second. By the order of the source it would
    // have been Size, Price, Width.
    EXPECT_EQ(chosen, (TypeDlgStrings{"Price", "Width", "Size"}));
    EXPECT_EQ(fDefinition->GetTabularFields().size(), 3u);
}

// Switches from a working source to "None" and looks at every widget that depended on it, then
// cancels to show that the emptied tables were just a view of a pending change.
TEST_F(TBUITabularDataDialogTest, PickingNoSourceEmptiesBothTablesAndCancelKeepsTheDefinition)
{
    fDefinition->SetTabularDataSource(PMString("Sizes"));
    fDefinition->SetTabularFields({PMString("Price")});
    TypeDlgStrings available, chosen, match;
    // Both flags start as true, the opposite of what is expected, so a callback that never ran
    // cannot pass for a disabled widget.
    bool matchEnabled = true;
    bool addAll = true;
    Show(
        [&](IPMUnknown* panel, ITBUIUtils* utils) {
            ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kChoose, TypeDlgTabular::kDataSourceList.Get(), "None"));
            matchEnabled = utils->IsWidgetEnabled(TypeDlgTabular::kMatchFieldList);
            match = TypeDlgEntries(utils, TypeDlgTabular::kMatchFieldList);
            addAll = utils->IsWidgetEnabled(TypeDlgTabular::kAddAllButton);
            available = Rows(panel, TypeDlgTabular::kAvailableTable.Get());
            chosen = Rows(panel, TypeDlgTabular::kChosenTable.Get());
        },
        true);
    EXPECT_FALSE(matchEnabled);
    // The fixed entries "None" and "-" remain in a list without a source; Size, Price and Width
    // must be gone.
    EXPECT_EQ(match, (TypeDlgStrings{"None", "-"})) << "no field of the source picked before";
    EXPECT_FALSE(addAll);
    EXPECT_TRUE(available.empty()) << "the old source's rows are gone";
    EXPECT_TRUE(chosen.empty()) << "the tables show what OK would store";
    EXPECT_EQ(fDefinition->GetTabularDataSource(), PMString("Sizes")) << "cancelled";
    // The chosen table was empty when the dialog closed, so Price can be here only if Cancel
    // stored nothing.
    EXPECT_EQ(fDefinition->GetTabularFields(), (K2Vector<PMString>{PMString("Price")}));
}

// Checks the list arithmetic behind the available table directly, without a session or a dialog.
// The order of the full list is kept, and a repeated name loses one entry for each time it is
// chosen.
TEST(TBUITabularDataListsTest, EachChosenNameTakesOutOneAvailableEntryOfItsText)
{
    const auto names = [](std::initializer_list<const char*> texts) {
        std::vector<PMString> list;
        for (const char* t : texts) list.emplace_back(t);
        return list;
    };
    // The third case shows the counting: A, B, A less one A drops the first A and leaves B, A. The
    // fourth shows that case matters, so "B" does not take out "b", and that the unknown "Z" is
    // passed over.
    const struct {
        std::vector<PMString> fAll;
        std::vector<PMString> fChosen;
        std::vector<PMString> fExpected;
    } cases[] = {
        {names({"A", "B", "C"}), names({}), names({"A", "B", "C"})},
        {names({"A", "B", "C"}), names({"C", "A"}), names({"B"})},
        {names({"A", "B", "A"}), names({"A"}), names({"B", "A"})},
        {names({"A", "b"}), names({"B", "Z"}), names({"A", "b"})},
    };
    for (const auto& c : cases) {
        // The function takes the full list as a std::vector and the chosen names as a K2Vector,
        // the type the definition stores, hence the conversion.
        const K2Vector<PMString> chosen(c.fChosen.begin(), c.fChosen.end());
        EXPECT_EQ(TypeDlgTabular::AvailableFields(c.fAll, chosen), c.fExpected);
    }
}

// The date presets of the field type tab, at the host clock's time: each formats that time as
// `date -u` does, the sample a date field shows when the dialog opens at --now.
class TBUIDatePresetsTest : public TBUITabularDataDialogTest {};

// Collects the presets from the open tab, then formats one fixed time with each of them twice,
// through the model's own strftime and through the system's date command, and compares the texts.
TEST_F(TBUIDatePresetsTest, EachOfThe41PresetsFormatsTheHostClocksTimeAsDateDoes)
{
    constexpr int64 kNow = 1714979289;  // 2024-05-06T07:08:09Z
    // Stops the clock, so the dialog, the model and the date command all work from the same
    // second.
    HostClock::SetFixedTime(IDTime::FromUnixTime(kNow));
    std::vector<std::string> presets;
    HeadlessUser::Get().QueueDialogCallback(292, [&](IPMUnknown* panel) {
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        // The presets sit on one tab of the dialog; the switcher hands out that tab's panel, and
        // its utils pointer then finds the list on it.
        InterfacePtr<ITBUIUtils> tab(switcher->GetDialogPanel(kTBUIFieldTypePanelWidgetID), IID_ITBUIUTILS);
        presets = TypeDlgEntries(tab.get(), WidgetID(0xe54d5));
        // The list is all that is wanted here, so the dialog is cancelled and the definition stays
        // as it is.
        TypeDlgStep(panel, DialogStep::Kind::kCancel);
    });
    InterfacePtr<ITBProject> project(fCatalogue, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, definitions, fDefinition, {}, nullptr, nullptr);
    ASSERT_EQ(presets.size(), 41u);
    // Read while the clock is still fixed, so it equals kNow; after the next line it would be the
    // real time.
    const std::time_t now = static_cast<std::time_t>(HostClock::Now().GetUnixTime());
    HostClock::UseSystemClock();
    std::tm utc{};
    // Broken down as UTC, to match the -u given to the date command.
    gmtime_r(&now, &utc);
    // The time of `date -u`, named as it names it; names of days and months in the model's
    // English.
    utc.tm_zone = "UTC";
    for (const std::string& preset : presets) {
        PMString formatted;
        Utils<ITBUtils>()->strftime(formatted, preset.c_str(), &utc);
        // LC_ALL sets the language of day and month names, "@" introduces seconds since the epoch,
        // and "+" the format. Single quotes keep the shell from touching the percent signs and
        // blanks, so a preset must not contain a single quote itself.
        const std::string command = "LC_ALL=en_US.UTF-8 date -u -d @" + std::to_string(kNow) + " '+" + preset + "'";
        std::string expected;
        if (FILE* date = ::popen(command.c_str(), "r")) {
            // The buffer does not limit the output: fgets is called until the end, and longer text
            // is joined from several pieces.
            char line[256];
            while (std::fgets(line, sizeof line, date)) expected += line;
            ::pclose(date);
        }
        // date ends its output with a line break that the model's strftime does not add. The test
        // for empty comes first, because back() on an empty string is undefined.
        if (!expected.empty() && expected.back() == '\n') expected.pop_back();
        EXPECT_EQ(formatted.GetUTF8String(), expected) << preset;
    }
}

// ---- The two dialogs reached from the field type tab of the field options dialog, as the
// user gets there: the tab's own buttons, on the dialog's working copy.

namespace {

// The field options dialog. The others below are widgets on its field type tab: the type list, the
// custom mask box, the button that opens the advanced format dialog, and the sample text.
constexpr int32 kTypeDlgFieldOptions = 292;
constexpr uint32 kTypeDlgType = 0x8ccb2;
constexpr uint32 kTypeDlgCustomMask = 0x8cc61;
constexpr uint32 kTypeDlgAdvanced = 0x146c71;
constexpr uint32 kTypeDlgSample = 0x8cc62;

// Reuses the workspace of the tabular tests but enters through the field options dialog. That
// dialog edits a working copy, so a change has two stages: OK in the inner dialog puts it in the
// copy, and OK in the outer one puts it in the field.
class TBUIFieldTypeTabDialogsTest : public TBUITabularDataDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUITabularDataDialogTest::SetUp());
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        ASSERT_TRUE(environment);
        // The same separators as in the direct tests of the number format dialog, so both expect
        // the same keyword lines.
        environment->SetSeparators(PMString(","), PMString("."));
    }

    // Returns the tab's utils with a reference that the caller has to take over: forget() gives up
    // the smart pointer's hold without releasing it. A panel without a switcher gives nullptr.
    static ITBUIUtils* TypeTab(IPMUnknown* panel)
    {
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        return switcher ? InterfacePtr<ITBUIUtils>(switcher->GetDialogPanel(kTBUIFieldTypePanelWidgetID),
                                                   IID_ITBUIUTILS)
                              .forget()
                        : nullptr;
    }

    // The field options of `name` with `work` done on its field type tab, then OK or Cancel.
    ErrorCode Options(const char* name, const std::function<void(IPMUnknown*, ITBUIUtils*)>& work, bool cancel = false)
    {
        // A dialog that work opens from the tab needs its own callback in the queue before Options
        // is called, since it opens while this callback is still running.
        HeadlessUser::Get().QueueDialogCallback(kTypeDlgFieldOptions, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> tab(TypeTab(panel));
            ASSERT_TRUE(tab);
            work(panel, tab.get());
            TypeDlgStep(panel, cancel ? DialogStep::Kind::kCancel : DialogStep::Kind::kOK);
        });
        InterfacePtr<ITBProject> project(fCatalogue, IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
        // Gives kSuccess when the dialog ends with OK and kFailure when it is cancelled. The
        // definition is looked up by name for each call.
        return Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, definitions,
                                                             definitions->GetByName(PMString(name)), {}, nullptr, nullptr);
    }

    // Reads the saved field settings afresh from disk on each call, so two results can be compared
    // to tell whether anything was written in between.
    std::string FieldsXml() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
        std::stringstream text;
        text << std::ifstream(file.GetPath()).rdbuf();
        return text.str();
    }
};

// The formats `date` prints for the time `at` with each of `formats`, in the model's English.
std::vector<std::string> TypeDlgDateOutputs(int64 at, const std::vector<std::string>& formats)
{
    // One output for each format, in the same order. A command that could not be started leaves an
    // empty string in its place, so the result always has as many entries as the input and lines
    // up with it.
    std::vector<std::string> outputs;
    for (const std::string& format : formats) {
        const std::string command = "LC_ALL=en_US.UTF-8 date -u -d @" + std::to_string(at) + " '+" + format + "'";
        std::string printed;
        if (FILE* date = ::popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, date)) printed += line;
            ::pclose(date);
        }
        if (!printed.empty() && printed.back() == '\n') printed.pop_back();
        outputs.push_back(printed);
    }
    return outputs;
}

}  // namespace

// Follows a number format from the inner dialog into the mask box and from there, by the outer OK,
// into the field.
TEST_F(TBUIFieldTypeTabDialogsTest, TheAdvancedButtonPutsTheBuiltFormatIntoTheMaskAndCancelLeavesIt)
{
    const auto clearDefaults = [](IPMUnknown* panel) {
        for (uint32 box : {0x146c72u, 0x146c73u, 0x146c74u}) TypeDlgStep(panel, DialogStep::Kind::kSet, box, "");
    };
    // fCancel applies to the inner dialog alone; the field options always end with OK. The
    // cancelled case therefore expects the mask typed beforehand, "#.##", to be saved.
    const struct {
        const char* fName;
        std::function<void(IPMUnknown*)> fWork;
        bool fCancel;
        const char* fExpected;
    } cases[] = {
        {"untouched", [](IPMUnknown*) {}, false, "[DECIMAL=,]\n[THOUSANDS=.]\n[PRECISION=2]"},
        {"strip trailing zeros only",
         [&](IPMUnknown* panel) {
             clearDefaults(panel);
             TypeDlgStep(panel, DialogStep::Kind::kCheck, 0x146c78);
         },
         false, "[STRIPTRAILINGZEROS=YES]"},
        {"a suffix with a bracket",
         [](IPMUnknown* panel) { TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c76, "]x"); }, false,
         "[DECIMAL=,]\n[THOUSANDS=.]\n[PRECISION=2]\n[SUFFIX=]x]"},
        {"cancelled", [](IPMUnknown* panel) { TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c76, "x"); }, true,
         "#.##"},
    };
    for (const auto& c : cases) {
        std::string mask;
        bool asked = false;
        // Waits in the queue through the opening of the field options, and runs when the click on
        // the advanced button opens its dialog.
        HeadlessUser::Get().QueueDialogCallback(kTypeDlgAdvancedFormat, [&](IPMUnknown* panel) {
            asked = true;
            c.fWork(panel);
            TypeDlgStep(panel, c.fCancel ? DialogStep::Kind::kCancel : DialogStep::Kind::kOK);
        });
        ASSERT_EQ(Options("Price",
                          [&](IPMUnknown* panel, ITBUIUtils* tab) {
                              // The type comes first, then the starting mask, then the button. The
                              // mask has to be in its box before the inner dialog opens, so that
                              // Cancel has something to leave in place.
                              ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 5));
                              ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, kTypeDlgCustomMask, "#.##"));
                              ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, kTypeDlgAdvanced));
                              // The click returns after the inner dialog has closed, so the box
                              // already holds the outcome.
                              mask = tab->GetText(WidgetID(kTypeDlgCustomMask)).GetUTF8String();
                          }),
                  kSuccess)
            << c.fName;
        // The cancelled case would pass even if the button did nothing, as its mask is unchanged
        // either way; this flag shows that the dialog was really opened.
        EXPECT_TRUE(asked) << c.fName << ": " << HeadlessUser::Get().Dump();
        EXPECT_EQ(mask, c.fExpected) << c.fName;
        // The mask box's notification stored it in the working copy, and OK in the field.
        InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
        EXPECT_EQ(definitions->GetByName(PMString("Price"))->GetNumericOptions().GetMask().GetUTF8String(),
                  c.fExpected)
            << c.fName;
    }
}

// Chooses each preset in turn in one open dialog and records the format box and the sample after
// every choice. The samples are then compared with what the date command prints for the same
// second.
TEST_F(TBUIFieldTypeTabDialogsTest, EachDatePresetFillsItsFormatAndTheSampleShowsTheOutputAtTheHostClock)
{
    constexpr int64 kNow = 1714979289;  // 2024-05-06T07:08:09Z
    // The sample is the host's local time: in UTC it is what `date -u` prints.
    const char* zone = std::getenv("TZ");
    // Copied before TZ is changed, since setenv may invalidate the text getenv pointed to. From
    // then on the pointer serves just to tell a variable that was unset from one that was empty.
    const std::string savedZone = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Fixed before the dialog opens, so the samples cannot move on while the loops run.
    HostClock::SetFixedTime(IDTime::FromUnixTime(kNow));
    std::vector<std::string> outputPresets, outputs, samples, inputPresets, inputs, inputSamples;
    ASSERT_EQ(Options("Name",
                      [&](IPMUnknown* panel, ITBUIUtils* tab) {
                          ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 9));
                          outputPresets = TypeDlgEntries(tab, WidgetID(0xe54d5));
                          for (size_t i = 0; i < outputPresets.size(); ++i) {
                              // Choosing an entry fills the format box and refreshes the sample,
                              // so both are read straight after it and before the next choice
                              // overwrites them.
                              ASSERT_TRUE(TypeDlgChooseIndex(panel, 0xe54d5, static_cast<int32>(i))) << i;
                              outputs.push_back(tab->GetText(WidgetID(0xe54d2)).GetUTF8String());
                              samples.push_back(tab->GetText(WidgetID(kTypeDlgSample)).GetUTF8String());
                          }
                          // Runs after the output loop, which leaves the last output preset in
                          // effect. The comparison of the input samples relies on this order.
                          inputPresets = TypeDlgEntries(tab, WidgetID(0xe54d4));
                          for (size_t i = 0; i < inputPresets.size(); ++i) {
                              ASSERT_TRUE(TypeDlgChooseIndex(panel, 0xe54d4, static_cast<int32>(i))) << i;
                              inputs.push_back(tab->GetText(WidgetID(0xe54d1)).GetUTF8String());
                              inputSamples.push_back(tab->GetText(WidgetID(kTypeDlgSample)).GetUTF8String());
                          }
                      }),
              kSuccess);
    // The clock and the time zone belong to the whole process, so both are put back before the
    // comparisons, for the sake of later tests.
    HostClock::UseSystemClock();
    if (zone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    ASSERT_EQ(outputPresets.size(), 41u);
    EXPECT_EQ(outputs, outputPresets) << "each preset fills the output format";
    EXPECT_EQ(samples, TypeDlgDateOutputs(kNow, outputPresets));
    ASSERT_FALSE(inputPresets.empty());
    EXPECT_EQ(inputs, inputPresets) << "each preset fills the input format";
    // Every sample taken in the input loop must equal the last one of the output loop: choosing an
    // input format leaves the sample as it was.
    EXPECT_EQ(inputSamples, std::vector<std::string>(inputPresets.size(), samples.back()))
        << "the input format has no sample of its own";
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    // Each choice replaced the one before, so OK stores the last preset of each list.
    EXPECT_EQ(definitions->GetByName(PMString("Name"))->GetDateTimeOutputFormat().GetUTF8String(),
              outputPresets.back());
    EXPECT_EQ(definitions->GetByName(PMString("Name"))->GetDateTimeInputFormat().GetUTF8String(), inputPresets.back());
}

// Runs the same edit twice, first cancelling the field options and then accepting them, to show
// that OK in the tabular dialog alone does not reach the field.
TEST_F(TBUIFieldTypeTabDialogsTest, TheTabularEditButtonOpensTheDataSourceDialogOnTheWorkingCopy)
{
    const auto work = [](IPMUnknown* panel, ITBUIUtils* tab) {
        ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 14));
        // Entry 1 of this list makes the edit button open the data source dialog; with entry 2 the
        // same button opens the Lua dialog, as the tests further down use it.
        ASSERT_TRUE(TypeDlgChooseIndex(panel, 0x146c9b, 1));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c97));
    };
    TypeDlgStrings chosen;
    std::string sourceWhileOpen;
    const auto tabular = [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kChoose, TypeDlgTabular::kDataSourceList.Get(), "Sizes"));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kAddAllButton.Get()));
        // Row 1 after Add All is Price, as the source lists Size, Price, Width.
        ClickRow(panel, TypeDlgTabular::kChosenTable.Get(), 1);
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, TypeDlgTabular::kRemoveButton.Get()));
        chosen = Rows(panel, TypeDlgTabular::kChosenTable.Get());
        // Taken from the field itself while the dialog already shows Sizes, before either dialog
        // has been closed.
        sourceWhileOpen = fDefinition->GetTabularDataSource().GetUTF8String();
        TypeDlgStep(panel, DialogStep::Kind::kOK);
    };
    // Cancel on the field options after OK in the tabular dialog: the field keeps its settings.
    const std::string before = FieldsXml();
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgTabularData, tabular);
    // The inner dialog still ends with OK in this run; only the outer one is cancelled.
    ASSERT_EQ(Options("Name", work, true), kFailure);
    EXPECT_EQ(chosen, (TypeDlgStrings{"Size", "Width"}));
    EXPECT_EQ(sourceWhileOpen, "") << "the dialog edits the working copy, not the field";
    EXPECT_EQ(fDefinition->GetTabularDataSource(), PMString());
    // The whole file is compared, so a change to any other field's settings would be noticed too.
    EXPECT_EQ(FieldsXml(), before);

    // Queued again for the second opening. It starts from the same unset definition as the first,
    // so the same steps lead to the same rows.
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgTabularData, tabular);
    ASSERT_EQ(Options("Name", work), kSuccess);
    EXPECT_NE(HeadlessUser::Get().Dump().find("dialog open 430 \"Tabular Data Field\" modal"), std::string::npos);
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* name = definitions->GetByName(PMString("Name"));
    EXPECT_EQ(name->GetTabularDataSource(), PMString("Sizes"));
    EXPECT_EQ(name->GetTabularFields(), (K2Vector<PMString>{PMString("Size"), PMString("Width")}));
    const std::string xml = FieldsXml();
    EXPECT_TRUE(std::regex_search(xml, std::regex("tabulardatasource *= *\"Sizes\""))) << xml;
    EXPECT_TRUE(std::regex_search(xml, std::regex("<tabularfields>\\s*<field>Size</field>\\s*<field>Width</field>")))
        << xml;
}

// ---- The Lua dialog of tabular fields (435), opened from the field type tab.

namespace {

constexpr int32 kTypeDlgLua = 435;

// Counts the rows of the preview table by asking for them until the model returns null. A missing
// panel interface, view or controller counts as 0 rows.
int32 TypeDlgPreviewRows(IPMUnknown* panel)
{
    InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
    InterfacePtr<IControlView> view(utils ? utils->QueryWidget(WidgetID(0x8cc02)) : nullptr);
    InterfacePtr<ITBTableController> model(view, IID_ITBTABLECONTROLLER);
    int32 rows = 0;
    while (model && model->GetRow(rows)) ++rows;
    return rows;
}

// Texts of the alerts on record, oldest to newest as the record lists them. Clear the record first
// when only the alerts of one step matter.
std::vector<std::string> TypeDlgAlerts()
{
    std::vector<std::string> texts;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        texts.push_back(event.fText.GetUTF8String());
    return texts;
}

}  // namespace

// Takes one dialog through four states: opened empty, a script applied, a failing script applied,
// and a last script that is typed and accepted with OK without being applied.
TEST_F(TBUIFieldTypeTabDialogsTest, TheLuaDialogAppliesPreviewsAndStoresTheTabularScript)
{
    const auto work = [](IPMUnknown* panel, ITBUIUtils*) {
        ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 14));
        ASSERT_TRUE(TypeDlgChooseIndex(panel, 0x146c9b, 2));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c97));
    };
    // Differs from the empty text expected later, so a callback that never ran is told apart from
    // an empty script box. The row counts start at -1 for the same reason.
    std::string shownFirst = "(not shown)";
    int32 rowsApplied = -1, rowsAfterFailure = -1;
    std::string storedOnApply;
    std::vector<std::string> failureAlerts;
    std::filesystem::path reference;
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgLua, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        ASSERT_TRUE(utils);
        shownFirst = utils->GetText(WidgetID(0x146c45)).GetUTF8String();
        // Typed with curly quotes, which Lua does not accept as string marks. They have to become
        // straight ones of the same kind, double for double and single for single, before the
        // script is run and stored.
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45,
                                "print(\u201cS\u201d, \u2018M\u2019) print('1', '2') print('3', '4')"));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c4b));
        // Three print calls make three rows; the two values of one print share a row.
        rowsApplied = TypeDlgPreviewRows(panel);
        storedOnApply = "?";
        // Looks into the data the dialog works on while it is still open, to show that the apply
        // button stores the script at once and does not wait for OK.
        if (auto* data = static_cast<ITBUIFieldFormatDlgData*>(InterfacePtr<IPointerData>(panel, IID_IPOINTERDATA)->Get()))
            storedOnApply = data->GetFieldDefinition()->GetTabularLua().GetUTF8String();

        // Drops what was recorded so far, so the alerts read below can come only from the failing
        // script.
        HeadlessUser::Get().ClearRecord();
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45, "error('broken script')"));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c4b));
        failureAlerts = TypeDlgAlerts();
        // The failed run must not clear the table: the rows of the last good script stay.
        rowsAfterFailure = TypeDlgPreviewRows(panel);

        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c62));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c93));
        // The paragraph separator U+2029 between the two calls is stored as a carriage return, as
        // the expected "print('S')\rprint('1')" shows.
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45,
                                "print(\u2018S\u2019)\u2029print('1')"));
        TypeDlgStep(panel, DialogStep::Kind::kOK);
    });
    ASSERT_EQ(Options("Name", work), kSuccess);
    EXPECT_EQ(shownFirst, "");
    EXPECT_EQ(rowsApplied, 3) << "the printed lines";
    EXPECT_EQ(storedOnApply, "print(\"S\", 'M') print('1', '2') print('3', '4')");
    // Fatal on purpose, because the next line reads element 0.
    ASSERT_EQ(failureAlerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(failureAlerts[0].find("broken script"), std::string::npos) << failureAlerts[0];
    EXPECT_EQ(rowsAfterFailure, 3) << "the preview as it was";
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    // This text was never applied by the button, so its presence shows that OK stores the script
    // by itself.
    EXPECT_EQ(definitions->GetByName(PMString("Name"))->GetTabularLua().GetUTF8String(), "print('S')\rprint('1')");
    const std::filesystem::path reports =
        std::filesystem::path(fSandbox) / "Documents" / "Tabrova Workspace" / "Tabrova Zodi Reports";
    EXPECT_TRUE(std::filesystem::exists(reports / "LUADOC.HTML")) << reports;
    EXPECT_TRUE(std::filesystem::exists(reports / "ldoc.css"));
}

// The script runs once a refresh of the preview: each run leaves a mark in the record's Size.
// It is kept with the field settings, so it runs as text content: the mark is no file.
TEST_F(TBUIFieldTypeTabDialogsTest, TheLuaDialogRunsTheScriptOnceARefresh)
{
    const auto work = [](IPMUnknown* panel, ITBUIUtils*) {
        ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 14));
        ASSERT_TRUE(TypeDlgChooseIndex(panel, 0x146c9b, 2));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c97));
    };
    int32 rows = -1;
    std::string runs;
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgLua, [&](IPMUnknown* panel) {
        // The script adds one "x" to Size at every run, which turns the field's content into a run
        // counter: "M" becomes "Mx" after one run and would be "Mxx" after two.
        const std::string script = "fieldsetcontent('Size', field('Size') .. 'x') print('once')";
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45, script.c_str()));
        HeadlessUser::Get().ClearRecord();
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c4b));
        rows = TypeDlgPreviewRows(panel);
        InterfacePtr<ITBProject> project(fCatalogue, IID_ITBPROJECT);
        // The record is found by "1", its Code in Catalogue. A missing project, record or field
        // ends in a null pointer here and in a readable text below instead of a crash.
        ITBField* size = project && project->FindRecord(PMString("1"))
                             ? project->FindRecord(PMString("1"))->GetFieldByName(PMString("Size"))
                             : nullptr;
        // Read before the dialog closes, so that a run caused by closing it would not be counted.
        runs = size ? size->GetContent().GetUTF8String() : "no Size field";
        TypeDlgStep(panel, DialogStep::Kind::kCancel);
    });
    Options("Name", work);
    EXPECT_EQ(rows, 1) << HeadlessUser::Get().Dump();
    EXPECT_EQ(runs, "Mx") << "one run for the apply button's refresh";
}

// Draws the line between applied and typed text: Cancel drops what was typed since the last apply,
// but does not take the apply back.
TEST_F(TBUIFieldTypeTabDialogsTest, TheLuaDialogsAppliedScriptStaysAfterCancel)
{
    const auto work = [](IPMUnknown* panel, ITBUIUtils*) {
        ASSERT_TRUE(TypeDlgChooseIndex(panel, kTypeDlgType, 14));
        ASSERT_TRUE(TypeDlgChooseIndex(panel, 0x146c9b, 2));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c97));
    };
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgLua, [](IPMUnknown* panel) {
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45, "print('kept')"));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c4b));
        EXPECT_EQ(TypeDlgPreviewRows(panel), 1);
        // Left in the box without an apply, so it must not turn up in the stored script.
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kSet, 0x146c45, "print('dropped')"));
        TypeDlgStep(panel, DialogStep::Kind::kCancel);
    });
    HeadlessUser::Get().ClearRecord();
    // The outer dialog ends with OK, which carries the applied script from the working copy into
    // the field.
    ASSERT_EQ(Options("Name", work), kSuccess);
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(definitions->GetByName(PMString("Name"))->GetTabularLua().GetUTF8String(), "print('kept')");
    // The record was cleared just before the dialogs opened, so any alert found here would come
    // from this apply or this Cancel.
    EXPECT_TRUE(TypeDlgAlerts().empty()) << HeadlessUser::Get().Dump();
}

// A script that is already encrypted has to pass through the dialog untouched: displayed in its
// encrypted form, closed to editing, and written back by OK without being encrypted again or
// opened up.
TEST_F(TBUIFieldTypeTabDialogsTest, AnEncryptedLuaScriptIsShownDisabledAndStoredBackAsItWas)
{
    PMString sealed("print('secret')"), key("k3y");
    // Encrypts in place: from here on sealed holds the encrypted text, which the dialog's box and
    // the stored script are compared with.
    ASSERT_TRUE(Utils<ITBUtils>()->EncryptDataInline(sealed, key));
    // Set directly on the field before the dialog opens, so the working copy starts out as a
    // tabular field and work need not choose the type first.
    fDefinition->SetType(ITBFieldDefinition::kTabular);
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
    fDefinition->SetTabularLua(sealed);
    const auto work = [](IPMUnknown* panel, ITBUIUtils*) {
        ASSERT_TRUE(TypeDlgChooseIndex(panel, 0x146c9b, 2));
        ASSERT_TRUE(TypeDlgStep(panel, DialogStep::Kind::kClick, 0x146c97));
    };
    std::string shown;
    bool enabled = true;
    HeadlessUser::Get().QueueDialogCallback(kTypeDlgLua, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        shown = utils->GetText(WidgetID(0x146c45)).GetUTF8String();
        enabled = utils->IsWidgetEnabled(WidgetID(0x146c45)) != kFalse;
        TypeDlgStep(panel, DialogStep::Kind::kOK);
    });
    ASSERT_EQ(Options("Name", work), kSuccess);
    // Equality with the encrypted text also means that the readable script does not appear in the
    // box.
    EXPECT_EQ(shown, sealed.GetUTF8String());
    EXPECT_FALSE(enabled) << "an encrypted script cannot be edited";
    InterfacePtr<ITBFieldDefinitionList> definitions(fCatalogue, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(definitions->GetByName(PMString("Name"))->GetTabularLua(), sealed);
}
