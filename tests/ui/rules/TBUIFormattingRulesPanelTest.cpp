// The formatting rules panel over real documents: what its two tables hold after it is shown,
// after the document's rules and rule sets change and after another document comes to the
// front; its filter; the states of its widgets; its rule folder list and making a folder.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUIDragState.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "RulesTestPlugIn.h"
#include "FileSource.h"
#include "OpenPanel.h"
#include "PaginationModuleStandIn.h"
#include "ITBPaginationPageItemAttributes.h"
#include "commands/CmdUtils.h"
#include "ITBDSVUtils.h"
#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "SubjectRecorder.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "base/IPMStream.h"
#include "commands/ICommandHistory.h"
#include "drawing/IDisplayList.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/ICursorMgr.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedDragUser.h"
#include "selection/ISelectionUtils.h"
#include "objectmodel/Utils.h"
#include "ui/ITriStateControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Shared ground for the panel tests. The lookups go through the panel manager on each call and
// keep nothing, so a test shows the panel first and then asks for widgets, rows or texts. The
// static document makers need no panel, which lets a test prepare a document before Show as well
// as change it afterwards.
class TBUIFormattingRulesPanelTest : public UIHostTest {
protected:
    // The raw pointer outlives the two InterfacePtrs that fetched it and carries no reference of
    // its own. Use it at once, as Panel does; do not store or release it.
    IPanelMgr* Panels() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        return panels.get();
    }
    IControlView* Panel() const { return Panels()->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID); }
    // An ASSERT inside a helper leaves just the helper, not the test. Callers therefore wrap Show
    // in ASSERT_NO_FATAL_FAILURE, or they would go on with a panel that did not open.
    void Show() const
    {
        ASSERT_EQ(Panels()->ShowPanelByWidgetID(kTBUIFormattingRulesPanelWidgetID, kFalse), kSuccess);
    }
    // The cast is unchecked: it relies on the panel's IID_IOBSERVER being implemented by this very
    // class. Tests use it to call RebuildTables and CreateRuleFolder directly instead of going
    // through a click.
    TBUIFormattingRulesPanelObserver* Observer() const
    {
        InterfacePtr<IObserver> observer(Panel(), IID_IOBSERVER);
        return static_cast<TBUIFormattingRulesPanelObserver*>(observer.get());
    }
    // Null when the panel gives no widget list. Most helpers here pass the result straight on, so
    // a wrong ID shows up at the place of use and not here.
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id, 9999) : nullptr;
    }
    // Inside the fixtures this member hides the global Utils template, which is why the tests
    // below write ::Utils<ISelectionUtils>() with the leading colons. Renaming it or dropping the
    // colons changes which of the two is found.
    InterfacePtr<ITBUIUtils> Utils() const { return InterfacePtr<ITBUIUtils>(Panel(), IID_ITBUIUTILS); }
    InterfacePtr<ITBTableController> Model(const WidgetID& table) const
    {
        return InterfacePtr<ITBTableController>(Widget(table), IID_ITBTABLECONTROLLER);
    }
    // Turns a table into text, one line for each row in table order, such as: set "Shop" expanded.
    // The marks for selected, expanded and last are part of the line, so one comparison checks
    // order, content and state together.
    Lines Rows(const WidgetID& table) const
    {
        Lines lines;
        InterfacePtr<ITBTableController> model(Model(table));
        for (TBTableRow* row : model->GetRows()) lines.push_back(TBUIFormattingRulesGenericRow::From(row)->Describe());
        return lines;
    }
    Lines RuleRows() const { return Rows(kTBUIRulesPanelRulesTableWidgetID); }
    Lines SetRows() const { return Rows(kTBUIRulesPanelRuleSetTableWidgetID); }

    // Rules are made before sets, in the order given, and that order is the one the tables are
    // expected to show. A set's members are plain names: one may be listed that no rule has, as
    // "Gone" is in a test below.
    static UIDRef NewDocument(std::initializer_list<const char*> rules,
                              std::initializer_list<std::pair<const char*, std::vector<const char*>>> sets = {})
    {
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        for (const char* rule : rules) AddRule(document, rule);
        for (const auto& [name, members] : sets) AddSet(document, name, members);
        return document;
    }
    // The command takes just a name, and a snippet rule is finished after it. For another type the
    // rule is looked up again by name and its type is set on its data, so names must be unique
    // within the document.
    static void AddRule(const UIDRef& document, const char* name, ITBRuleData::eRuleType type = ITBRuleData::eSnippet)
    {
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        ASSERT_EQ(manager->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess) << name;
        if (type == ITBRuleData::eSnippet) return;
        InterfacePtr<ITBRuleData> data(manager->P_QueryRuleByName(WideString(name)));
        data->SetType(type);
    }
    // Serves to make a set and to add to one. With Shop holding Name, a second call with Cost
    // leaves Name, Cost: the members given are appended, they do not replace the list.
    static void AddSet(const UIDRef& document, const char* name, const std::vector<const char*>& members)
    {
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        K2Vector<WideString> rules;
        for (const char* rule : members) rules.push_back(WideString(rule));
        ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString(name), rules), kSuccess) << name;
    }
    // Changing the front document is told to the panel lazily, so the idle run belongs to the
    // step. Without it the next read could still see the rows and filter of the document before.
    void Front(const UIDRef& document) const
    {
        DocumentManager::Get().SetFrontDocument(document);
        fHost->RunIdle();
    }
    // The lazy notices of the commands so far delivered.
    void Settle() const { fHost->RunIdle(); }
    // Setting the text and telling of it are two steps, in this order. The message carries no text
    // (its last argument is null), so whoever hears it has to read the box, which must hold the
    // new filter by then.
    void TypeFilter(const char* text) const
    {
        Utils()->SetUntranslatedText(kTBUIRulesPanelFilterWidgetID, PMString(text, PMString::kDontTranslateDuringCall),
                                     kFalse);
        // What the live-search box tells after each edit.
        InterfacePtr<ISubject> box(Widget(kTBUIRulesPanelFilterWidgetID), IID_ISUBJECT);
        box->Change(MessageID(0x8cc11), IID_ITBUIEDITBOXCHANGE, nullptr);
    }
    bool16 Enabled(const WidgetID& id) const { return Utils()->IsWidgetEnabled(id); }
};

// The empty state: no document has been made, yet the panel has to open, show two empty tables and
// switch its controls off. The folder list still has entry 0 selected although it is disabled.
TEST_F(TBUIFormattingRulesPanelTest, WithoutADocumentBothTablesAreEmptyAndTheWidgetsOff)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(Observer());
    EXPECT_EQ(RuleRows(), Lines{});
    EXPECT_EQ(SetRows(), Lines{});
    for (const WidgetID& id : {kTBUIRulesPanelFilterWidgetID, kTBUIRulesPanelNewRuleSetWidgetID,
                               kTBUIRulesPanelDeleteWidgetID, kTBUIRulesPanelInspectWidgetID,
                               kTBUIRulesPanelRefreshFolderWidgetID, kTBUIRulesPanelFolderListWidgetID,
                               kTBUIRulesPanelCreateFolderWidgetID})
        EXPECT_FALSE(Enabled(id)) << std::hex << id.Get();
    EXPECT_EQ(Utils()->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID), 0);
    // The tables' settings hold all the same.
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    // Both tables are the same kind of widget and differ by their settings. The role flag read
    // below is true on the rules table and false on the rule set table, so swapping the two
    // resources would be caught here.
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    EXPECT_EQ(rules->GetCellHeight(), 20);
    EXPECT_EQ(rules->GetFlagValue(), 4);
    EXPECT_EQ(sets->GetFlagValue(), 12);
    EXPECT_EQ(rules->GetPrimaryClassID(), 0xe54c1);
    EXPECT_EQ(sets->GetControlViewClassID(), 0x146c2c);
    EXPECT_TRUE(InterfacePtr<IBoolData>(Widget(kTBUIRulesPanelRulesTableWidgetID), IID_ITBUIRULESTABLEROLE)->Get());
    EXPECT_FALSE(InterfacePtr<IBoolData>(Widget(kTBUIRulesPanelRuleSetTableWidgetID), IID_ITBUIRULESTABLEROLE)->Get());
}

// Price and Name come with the document, Calc is added before the panel is shown, so the first
// fill has to find all three. The word "last" belongs to the final row of each table and has to
// move when rows are added or hidden.
TEST_F(TBUIFormattingRulesPanelTest, TheFrontDocumentsRulesAndSetsAreListedOnlyTheLastRowFlagged)
{
    const UIDRef document = NewDocument({"Price", "Name"}, {{"Shop", {"Name", "Gone"}}, {"Web", {}}});
    AddRule(document, "Calc", ITBRuleData::eFunction);
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Price\"", "rule \"Name\"", "rule \"Calc\" last"}));
    EXPECT_EQ(SetRows(), (Lines{"set \"Shop\"", "set \"Web\" last"}));
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    EXPECT_EQ(static_cast<TBUIFormattingRulesRuleRow*>(rules->GetRow(2))->fRuleType, 2);
    EXPECT_TRUE(Enabled(kTBUIRulesPanelFilterWidgetID));
    EXPECT_TRUE(Enabled(kTBUIRulesPanelNewRuleSetWidgetID));
    EXPECT_FALSE(Enabled(kTBUIRulesPanelDeleteWidgetID)) << "nothing selected";
    EXPECT_TRUE(Enabled(kTBUIRulesPanelFolderListWidgetID));
    EXPECT_FALSE(Enabled(kTBUIRulesPanelRefreshFolderWidgetID)) << "the document keeps its own rules";

    // An expanded set shows every member, also one no rule has (type 0).
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    // Setting the flag on the row alone adds no rows. The rebuild reads it and puts the member
    // rows under the set: two rows become four, and Web, now at index 3, keeps the "last" mark.
    static_cast<TBUIFormattingRulesRuleSetRow*>(sets->GetRow(0))->fExpanded = kTrue;
    Observer()->RebuildTables(kFalse, kTrue, kFalse);
    EXPECT_EQ(SetRows(), (Lines{"set \"Shop\" expanded", "rule-in-set \"Name\"", "rule-in-set \"Gone\"",
                                "set \"Web\" last"}));
}

// Checks that a rebuild carries over what the user did. Selection and expansion hang on the rows
// and not on their indexes, so they must survive rows being added above or below them.
TEST_F(TBUIFormattingRulesPanelTest, ARuleAddedByCommandKeepsTheSelectionAndTheExpandedSet)
{
    const UIDRef document = NewDocument({"Price", "Name"}, {{"Shop", {"Name"}}, {"Web", {"Price"}}});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    // Kept to compare addresses after the rebuild: the row for Price must be the same object and
    // not an equal new one, since its selected and expanded state would otherwise have to be
    // copied.
    TBTableRow* price = rules->GetRow(0);
    rules->SelectRow(0, kFalse);
    static_cast<TBUIFormattingRulesRuleSetRow*>(sets->GetRow(0))->fExpanded = kTrue;
    Observer()->RebuildTables(kFalse, kTrue, kFalse);
    // With Shop expanded the rows are Shop, Name, Web, so index 2 is Web. After Cost joins the set
    // Web stands at index 3 and must still be the selected one. Selecting through the model leaves
    // the other table's selection alone, unlike a click.
    sets->SelectRow(2, kFalse);

    AddRule(document, "Cost");
    AddSet(document, "Shop", {"Cost"});
    // The two commands have changed the document by now, but the panel hears of them at idle time.
    // Reading the rows before this call would show the old tables.
    Settle();
    EXPECT_EQ(rules->GetRow(0), price) << "the same row object comes back";
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Price\" selected", "rule \"Name\"", "rule \"Cost\" last"}));
    EXPECT_EQ(SetRows(), (Lines{"set \"Shop\" expanded", "rule-in-set \"Name\"", "rule-in-set \"Cost\"",
                                "set \"Web\" selected last"}));
}

// The filter text is kept with the document, not with the panel. Hence the test types it once,
// then moves to another document and back and expects the text and the shortened list to return.
TEST_F(TBUIFormattingRulesPanelTest, TheFilterShowsNamesHoldingItInAnyCaseWithoutAnUndoStep)
{
    const UIDRef document = NewDocument({"Table", "LAB", "about", "a b"});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(document);
    // Table, LAB and about hold "ab" in some case. "a b" does not, since the space between its
    // letters counts, so three of the four rules remain and "about" becomes the last row.
    TypeFilter("ab");
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Table\"", "rule \"LAB\"", "rule \"about\" last"}));
    EXPECT_EQ(history->CountUndoSteps(document), steps);
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    EXPECT_EQ(manager->GetRuleFilterText().GetUTF8String(), "ab");

    // Another document in front: its own rules, its own (empty) filter, the tables at the top.
    const UIDRef other = NewDocument({"Other"}, {{"Set", {}}});
    // The new document has a filter of its own, still empty. If the old "ab" stayed in force, the
    // row for "Other" would be missing.
    Front(other);
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Other\" last"}));
    EXPECT_EQ(SetRows(), (Lines{"set \"Set\" last"}));
    EXPECT_EQ(Utils()->GetText(kTBUIRulesPanelFilterWidgetID).GetUTF8String(), "");
    Front(document);
    EXPECT_EQ(Utils()->GetText(kTBUIRulesPanelFilterWidgetID).GetUTF8String(), "ab");
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Table\"", "rule \"LAB\"", "rule \"about\" last"}));
}

// Follows the folder list through its states: a new folder, the separator, the document's own
// rules, then a name that is taken. The set name kept by the document is checked at each stop,
// since the list is merely its view.
TEST_F(TBUIFormattingRulesPanelTest, ANewRuleFolderIsMadeAndChosenATakenNameAlerts)
{
    const UIDRef document = NewDocument({"Price"});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(document);
    // Queues the answers for the name dialog: type the name, then a step left at its defaults to
    // confirm. It must run before CreateRuleFolder, which opens the dialog and uses up the script
    // before it returns.
    auto answerName = [](const char* name) {
        DialogStep type;
        type.fKind = DialogStep::Kind::kType;
        type.fText = PMString(name, PMString::kDontTranslateDuringCall);
        DialogStep ok;
        HeadlessUser::Get().QueueDialogScript(kTBUIGenericNameDialogRsrcID.Get(), {type, ok});
    };
    answerName("Shop");
    Observer()->CreateRuleFolder();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "Shop");
    EXPECT_EQ(history->CountUndoSteps(document), steps + 1);
    // Three entries: 0 for the document's own rules, 1 the separator "-", 2 the new folder. Before
    // the folder was made the separator had nothing to separate.
    EXPECT_EQ(Utils()->GetListLength(kTBUIRulesPanelFolderListWidgetID), 3);
    EXPECT_EQ(Utils()->GetListString(kTBUIRulesPanelFolderListWidgetID, 1).GetUTF8String(), "-");
    EXPECT_EQ(Utils()->GetSelectedString(kTBUIRulesPanelFolderListWidgetID).GetUTF8String(), "Shop");
    EXPECT_EQ(RuleRows(), Lines{}) << "the new folder holds no rules";
    EXPECT_TRUE(Enabled(kTBUIRulesPanelRefreshFolderWidgetID));

    // The separator switches nothing; entry 0 gives the document its own rules back.
    Utils()->SelectIndex(kTBUIRulesPanelFolderListWidgetID, 1, kTrue, kTrue);
    // Choosing the separator leaves the folder as it was, and the list has to jump back to entry
    // 2. Otherwise the list and the document would disagree about what is shown.
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "Shop");
    EXPECT_EQ(Utils()->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID), 2);
    Utils()->SelectIndex(kTBUIRulesPanelFolderListWidgetID, 0, kTrue, kTrue);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "");
    EXPECT_EQ(RuleRows(), Lines{"rule \"Price\" last"});

    // Clears what the first run recorded, so that the alert counted below can come just from the
    // second attempt at "Shop".
    HeadlessUser::Get().ClearRecord();
    answerName("Shop");
    Observer()->CreateRuleFolder();
    ASSERT_EQ(AlertTexts().size(), 1u);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "") << "a taken name switches nothing";
}

namespace {
namespace rulespaneldrawing {

// Expected lines are built with the display list's own number format. A hand-written "12.50" would
// fail against "12.5" although the place is right.
std::string N(double value)
{
    return DisplayListNumber(value);
}

// Asks the palette for the entry at run time and writes it as the drawing does. The tests thus pin
// which entry is used for a part of a row, not the colour values themselves.
std::string Rgb(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const RealAGMColor& colour = palette->GetColor(entry);
    return "rgb " + N(ToDouble(colour.red)) + " " + N(ToDouble(colour.green)) + " " + N(ToDouble(colour.blue));
}

// Takes the dump of the windows line by line and cuts the leading spaces, so that a line can be
// matched from its start however deep it is nested. Lines that are empty or hold just spaces are
// left out.
Lines DrawnLines()
{
    Lines lines;
    std::istringstream in(UIDumper::DumpWindows());
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start != std::string::npos) lines.push_back(line.substr(start));
    }
    return lines;
}

// The colour set last before the first line that starts with `start`.
std::string ColourBefore(const Lines& lines, const std::string& start)
{
    // rfind at position 0 is a test for a prefix. From the first match the search walks back,
    // starting at the line before it, to the nearest "rgb " line, which is the colour in force. A
    // miss returns a text of its own, so a failed comparison tells whether the shape or its colour
    // was absent.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) != 0) continue;
        for (size_t j = i; j > 0;)
            if (lines[--j].rfind("rgb ", 0) == 0) return lines[j];
        return "no colour";
    }
    return "no " + start;
}

// Matches a prefix too, so what follows the given text is ignored. A caller that wants a place
// checked exactly has to include something after the last number, as the text lines do with the
// quoted name.
bool HasStart(const Lines& lines, const std::string& start)
{
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace rulespaneldrawing
}  // namespace

// Places are computed from the table's box and a row height of 20. In row n a fill starts at 20n +
// 0.5, text at 20n + 14 and an icon at 20n + 3, so row 1 has its text at 34 and its icon at 23. A
// change of the cell height moves all of these.
TEST_F(TBUIFormattingRulesPanelTest, RowsAreDrawnByKindWithTheirIconsSelectionAndLastLine)
{
    using namespace rulespaneldrawing;
    const UIDRef document = NewDocument({"Price"}, {{"Shop", {"Price", "Calc"}}});
    AddRule(document, "Calc", ITBRuleData::eFunction);
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    rules->SelectRow(0, kFalse);
    static_cast<TBUIFormattingRulesRuleSetRow*>(sets->GetRow(0))->fExpanded = kTrue;
    Observer()->RebuildTables(kFalse, kTrue, kFalse);

    IControlView* rulesTable = Widget(kTBUIRulesPanelRulesTableWidgetID);
    // Drawn at once, so that the dump taken next holds the selection and expansion just set and
    // not an earlier drawing.
    rulesTable->ForceRedraw(nullptr, kTrue);
    Lines lines = DrawnLines();
    double x = ToDouble(rulesTable->GetBBox().Left());
    double y = ToDouble(rulesTable->GetBBox().Top());
    EXPECT_EQ(ColourBefore(lines, "fillrect " + N(x + 1) + " " + N(y + 0.5)), Rgb(13)) << "selected";
    EXPECT_EQ(ColourBefore(lines, "fillrect " + N(x + 1) + " " + N(y + 20.5)), Rgb(0));
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 29) + " " + N(y + 14) + " \"Price\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x8c01 400 16x16 at " + N(x + 5) + " " + N(y + 3))) << "a snippet rule";
    EXPECT_TRUE(HasStart(lines, "icon 0x8cc00 20154 16x16 at " + N(x + 5) + " " + N(y + 23))) << "a function rule";
    // The line under row 0 lies at 20 and the one under row 1 at 40. The two differ in colour,
    // because row 1 is the last.
    EXPECT_EQ(ColourBefore(lines, "M " + N(x) + " " + N(y + 20)), Rgb(2));
    EXPECT_EQ(ColourBefore(lines, "M " + N(x) + " " + N(y + 40)), Rgb(3)) << "the last row's line";

    IControlView* setsTable = Widget(kTBUIRulesPanelRuleSetTableWidgetID);
    setsTable->ForceRedraw(nullptr, kTrue);
    lines = DrawnLines();
    x = ToDouble(setsTable->GetBBox().Left());
    y = ToDouble(setsTable->GetBBox().Top());
    // A set's row has a twisty at 5 in front of its icon at 25, so its text starts at 49 and not
    // at 29 as in the rules table. Member rows are set in further: icon at 40, text at 64.
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 49) + " " + N(y + 14) + " \"Shop\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x16401 260 16x16 at " + N(x + 5) + " " + N(y + 3))) << "expanded";
    EXPECT_TRUE(HasStart(lines, "icon 0x2101 8571 16x16 at " + N(x + 25) + " " + N(y + 3)));
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 64) + " " + N(y + 34) + " \"Price\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x8cc00 20154 16x16 at " + N(x + 40) + " " + N(y + 43))) << "Calc in the set";
}

// The mouse in the panel's tables, as the user's pointer does it: clicks select and clear the
// other table, the twisty shows a set's rules, double-clicks reach the panel's actions, the
// wheel scrolls and a drag carries what is selected.
class TBUIFormattingRulesTableEventsTest : public TBUIFormattingRulesPanelTest {
protected:
    // Adds the test plug-in to the host for this fixture and those built on it. The preview test
    // needs it for its two dialogs.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {RulesTestPlugIn()}; }
    // The recorders were made on the subjects of the panel's tables, so they are dropped before
    // the base fixture takes down what it set up. The order matters when something is added here.
    void TearDown() override
    {
        fHeard.clear();
        TBUIFormattingRulesPanelTest::TearDown();
    }

    // The point is in the view coordinates of the widget the step is run on, not in those of the
    // window. The modifier keys belong to this one step, so a later step of the same gesture has
    // none unless it is given them.
    static PointerStep Step(PointerStep::Kind kind, double x, double y, uint32 keys = 0)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(x, y);
        step.fModifiers = keys;
        return step;
    }
    // Plays the steps and then lets the lazy notices through, so a test can read rows, selection
    // and records right after it.
    void Run(const WidgetID& table, std::vector<PointerStep> steps) const
    {
        ScriptedPointerUser::Run(Widget(table), steps);
        Settle();
    }
    // Aims at the middle of a row 20 high: row 2 gives y = 50. This holds while the table is
    // scrolled to its top. A row number past the last gives a point in the empty space below,
    // which some tests want. An x of 10 hits a set's twisty, 50 lies to the right of it.
    void Click(const WidgetID& table, double x, int32 row, uint32 keys = 0) const
    {
        Run(table, {Step(PointerStep::Kind::kClick, x, 20 * row + 10, keys)});
    }
    // The table-click messages each table tells, from now on.
    void Listen(const WidgetID& table)
    {
        InterfacePtr<ISubject> subject(Widget(table), IID_ISUBJECT);
        // Each call adds one recorder, and its place in the list is the number Heard takes: the
        // first table listened to is 0.
        fHeard.push_back(std::make_unique<SubjectRecorder>(subject.get(), IID_ITBUITABLECLICK));
    }
    // Gives the message numbers in the order they were told, with everything since Listen. Nothing
    // is cleared in between, so later checks count the earlier clicks too.
    std::vector<uint32> Heard(size_t listener) const
    {
        std::vector<uint32> messages;
        for (const auto& heard : fHeard[listener]->fHeard) messages.push_back(heard.fMessage.Get());
        return messages;
    }
    std::vector<int32> Selected(const WidgetID& table) const
    {
        std::vector<int32> rows;
        for (int32 i : Model(table)->GetSelectedRowIndexes()) rows.push_back(i);
        return rows;
    }
    // Reads the user's record, which holds actions that were performed and also those found
    // disabled. Clear the record before the gesture, or actions from earlier steps appear as well.
    static Lines Actions()
    {
        Lines lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAction))
            lines.push_back(event.ToString());
        return lines;
    }

    // Held by pointer so that a recorder keeps its address when a later Listen makes the vector
    // grow.
    std::vector<std::unique_ptr<SubjectRecorder>> fHeard;
};

// Walks through the selection rules step by step, each click building on the selection left by the
// one before. Inserting or reordering a click changes the expected rows of those after it.
TEST_F(TBUIFormattingRulesTableEventsTest, ClicksSelectClearTheOtherTableAndExtendByAltAndShift)
{
    NewDocument({"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}, {{"Shop", {"R0"}}});
    ASSERT_NO_FATAL_FAILURE(Show());
    const WidgetID rules = kTBUIRulesPanelRulesTableWidgetID;
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    Click(sets, 50, 0);
    EXPECT_EQ(Selected(sets), std::vector<int32>{0});
    Click(rules, 50, 2);
    EXPECT_EQ(Selected(sets), std::vector<int32>{}) << "a click in one table clears the other";
    EXPECT_EQ(Selected(rules), std::vector<int32>{2});
    // The set table has one row, so row 5 means y = 110, well below it. Such a click hits no row,
    // yet it still clears both tables.
    Click(sets, 50, 5);
    EXPECT_EQ(Selected(rules), std::vector<int32>{}) << "also a click below the last row";
    EXPECT_EQ(Selected(sets), std::vector<int32>{});

    Click(rules, 50, 2);
    // From row 2, shift adds 4, and alt on 7 then fills the gap from 4 to 7 and keeps row 2: 2, 4,
    // 5, 6, 7. Alt on 3 closes the last gap, and shift on 4 takes that single row out again.
    Click(rules, 50, 4, ModifierKeys::kShift);
    Click(rules, 50, 7, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(rules), (std::vector<int32>{2, 4, 5, 6, 7}));
    Click(rules, 50, 3, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(rules), (std::vector<int32>{2, 3, 4, 5, 6, 7}));
    Click(rules, 50, 4, ModifierKeys::kShift);
    EXPECT_EQ(Selected(rules), (std::vector<int32>{2, 3, 5, 6, 7})) << "shift toggles one row only";
    Click(rules, 50, 6);
    EXPECT_EQ(Selected(rules), std::vector<int32>{6});
    // With nothing selected alt selects from the top down to the row.
    Model(rules)->SetSelectedRows(ITBTableController::RowList());
    // No row is selected to extend from, so the range starts at the top: 0, 1, 2.
    Click(rules, 50, 2, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(rules), (std::vector<int32>{0, 1, 2}));
}

// The set lists a rule that does not exist yet, "Missing", between two that do. Its row still has
// to appear, in its place and with type 0, so that the collapse later has three rows to take away.
TEST_F(TBUIFormattingRulesTableEventsTest, TheTwistyShowsTheSetsRulesBelowItAndHidesOnlyThose)
{
    const UIDRef document = NewDocument({"A"}, {{"S1", {"B", "Missing", "A"}}, {"S2", {"A"}}});
    AddRule(document, "B", ITBRuleData::eFunction);
    ASSERT_NO_FATAL_FAILURE(Show());
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    Listen(sets);
    // An x of 10 lies on the twisty, whose 16 wide icon starts at 5. The click at x = 30 further
    // down lies past it and selects the row.
    Click(sets, 10, 0);
    EXPECT_EQ(SetRows(), (Lines{"set \"S1\" expanded", "rule-in-set \"B\"", "rule-in-set \"Missing\"",
                                "rule-in-set \"A\"", "set \"S2\" last"}));
    InterfacePtr<ITBTableController> model(Model(sets));
    EXPECT_EQ(static_cast<TBUIFormattingRulesRuleRow*>(model->GetRow(1))->fRuleType, 2);
    EXPECT_EQ(static_cast<TBUIFormattingRulesRuleRow*>(model->GetRow(2))->fRuleType, 0) << "no such rule";
    EXPECT_EQ(Selected(sets), std::vector<int32>{}) << "the twisty selects nothing";

    // A rule made meanwhile rebuilds the rules table only; the collapse still takes exactly
    // the set's own rows and leaves the next set's.
    AddRule(document, "Missing");
    Settle();
    // The member row was made while "Missing" had no rule, and the set table was not rebuilt
    // since. The collapse must still remove three rows and stop before S2, even though the rule
    // exists now.
    Click(sets, 10, 0);
    EXPECT_EQ(SetRows(), (Lines{"set \"S1\"", "set \"S2\" last"}));
    Click(sets, 30, 0);
    EXPECT_EQ(SetRows(), (Lines{"set \"S1\" selected", "set \"S2\" last"})) << "further right selects";
    // Three clicks, three equal messages: the table tells of a press on the twisty just as it does
    // of one that selects.
    EXPECT_EQ(Heard(0), (std::vector<uint32>{0x8cc71, 0x8cc71, 0x8cc71}));

    // A double-click on the twisty is two toggles, and never a double-click for the panel.
    Run(sets, {Step(PointerStep::Kind::kDoubleClick, 10, 30)});
    EXPECT_EQ(SetRows(), (Lines{"set \"S1\" selected", "set \"S2\" last"}));
    // Three messages from before plus two from the double-click. Both are the plain click message;
    // a double-click on the rest of a row ends in 0x8cc72, as the next test shows.
    EXPECT_EQ(Heard(0).size(), 5u);
    EXPECT_EQ(Heard(0).back(), 0x8cc71u);
}

// Looks at the actions the panel asks for, by their record, and not at the dialogs they would
// open. What is selected decides which action comes, so each gesture starts from a cleared record.
TEST_F(TBUIFormattingRulesTableEventsTest, DoubleClicksAndButtonsReachThePanelsActions)
{
    NewDocument({"Price", "Name"}, {{"Shop", {"Price"}}, {"Web", {}}});
    ASSERT_NO_FATAL_FAILURE(Show());
    const WidgetID rules = kTBUIRulesPanelRulesTableWidgetID;
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    Listen(rules);
    HeadlessUser::Get().ClearRecord();
    Run(rules, {Step(PointerStep::Kind::kDoubleClick, 50, 30)});
    // A double-click is told as a click first and a double-click second. The first selects the
    // row, so the action that follows the second finds a selection to work on.
    EXPECT_EQ(Heard(0), (std::vector<uint32>{0x8cc71, 0x8cc72}));
    EXPECT_EQ(Actions(), Lines{"action 0x146c38 widget 0x146f18 performed"});

    HeadlessUser::Get().ClearRecord();
    Run(sets, {Step(PointerStep::Kind::kDoubleClick, 50, 10)});
    EXPECT_EQ(Actions(), Lines{"action 0x146c41 widget 0x146f18 performed"}) << "a set is renamed";
    HeadlessUser::Get().ClearRecord();
    // Row 0 is still selected from the double-click before, so alt at y = 30 extends to row 1.
    // Renaming needs one set; with two selected the panel asks for no action.
    Run(sets, {Step(PointerStep::Kind::kDoubleClick, 50, 30, ModifierKeys::kOptionAlt)});
    EXPECT_EQ(Selected(sets), (std::vector<int32>{0, 1}));
    EXPECT_EQ(Actions(), Lines{}) << "two sets: nothing";

    HeadlessUser::Get().ClearRecord();
    Run(kTBUIRulesPanelDeleteWidgetID, {Step(PointerStep::Kind::kClick, 10, 10)});
    // Two rule sets selected: only their deletion is offered.
    EXPECT_EQ(Actions(), (Lines{"action 0x146c39 widget 0x146f18 disabled",
                                "action 0x146c3a widget 0x146f18 performed",
                                "action 0x146c3b widget 0x146f18 disabled"}));

    // A right-click opens the panel's menu where it is, the selection as it was.
    HeadlessUser::Get().ClearRecord();
    // The click lands on a row of the rules table while two sets are selected in the other one.
    // Both selections have to stay as they are, since the menu works on what was selected before
    // it opened.
    Run(rules, {Step(PointerStep::Kind::kRightClick, 50, 10)});
    const std::vector<UserEvent> menus = HeadlessUser::Get().GetRecord(UserEventKind::kMenu);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus[0].fText.GetUTF8String(), "TBUIRightClickFRPanelMenu");
    // The menu is recorded at a global point, so the view point of the click is converted and
    // written in the same number format before it is searched for.
    const PMPoint at = Widget(rules)->ViewToGlobal(PMPoint(50, 10));
    EXPECT_NE(menus[0].ToString().find(DisplayListNumber(ToDouble(at.X())) + "," +
                                       DisplayListNumber(ToDouble(at.Y()))),
              std::string::npos)
        << menus[0].ToString();
    EXPECT_EQ(Selected(sets), (std::vector<int32>{0, 1}));
    EXPECT_EQ(Selected(rules), std::vector<int32>{});
}

// Thirty rows in each table, so that there is something to scroll. One unit of the wheel is one
// row, and a negative value goes down: the rules table goes from 0 to 3, the set table by two
// turns to 6 and by +2 back to 4.
TEST_F(TBUIFormattingRulesTableEventsTest, TheWheelScrollsItsOwnTableVerticallyOnly)
{
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("Rule " + std::to_string(i));
    const UIDRef document = NewDocument({});
    for (const std::string& name : names) AddRule(document, name.c_str());
    for (int i = 0; i < 30; ++i) AddSet(document, ("Set " + std::to_string(i)).c_str(), {});
    ASSERT_NO_FATAL_FAILURE(Show());
    Settle();
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    PointerStep down = Step(PointerStep::Kind::kWheel, 50, 50);
    down.fWheel = PMPoint(0, -3);
    Run(kTBUIRulesPanelRulesTableWidgetID, {down});
    EXPECT_EQ(rules->GetViewTopRow(), 3);
    EXPECT_EQ(sets->GetViewTopRow(), 0);
    Run(kTBUIRulesPanelRuleSetTableWidgetID, {down, down});
    EXPECT_EQ(sets->GetViewTopRow(), 6) << "through the rule set table's own bar";
    PointerStep up = down;
    up.fWheel = PMPoint(0, 2);
    Run(kTBUIRulesPanelRuleSetTableWidgetID, {up});
    EXPECT_EQ(sets->GetViewTopRow(), 4);
    PointerStep sideways = down;
    // Movement along x alone. Neither the top row nor the left position may change, which is why
    // the rules table is still at row 3.
    sideways.fWheel = PMPoint(4, 0);
    Run(kTBUIRulesPanelRulesTableWidgetID, {sideways});
    EXPECT_EQ(rules->GetViewTopRow(), 3);
    EXPECT_EQ(rules->GetViewLeftPosition(), 0);
}

// The watch notes each drag as it starts, so the test sees what was carried and not just the
// outcome. The drops also change the order of the rules, and each later drag starts from the order
// the one before left.
TEST_F(TBUIFormattingRulesTableEventsTest, ADragCarriesTheFirstSelectedRuleOrASetAndEndsClean)
{
    const RulesDragWatch watch;
    const UIDRef document = NewDocument({"Price", "Name"}, {{"Shop", {"Price"}}});
    AddRule(document, "Calc", ITBRuleData::eFunction);
    ASSERT_NO_FATAL_FAILURE(Show());
    const WidgetID rules = kTBUIRulesPanelRulesTableWidgetID;
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    // Press, two moves and a release in the table's own coordinates. The keys are held for the
    // press alone. From y = 10 the release falls at 70, below the third row, which ends at 60.
    auto drag = [&](const WidgetID& table, double y, uint32 keys = 0) {
        Run(table, {Step(PointerStep::Kind::kPress, 50, y, keys), Step(PointerStep::Kind::kMove, 50, y + 30),
                    Step(PointerStep::Kind::kMove, 50, y + 60), Step(PointerStep::Kind::kRelease, 50, y + 60)});
    };
    Click(rules, 50, 1);
    // Name is selected first; the shift press on row 0 adds Price before the drag begins. The
    // first selected row counts from the top, not by the order of choosing, so the drag carries
    // Price.
    drag(rules, 10, ModifierKeys::kShift);
    EXPECT_EQ(LastRulesDrag().drags, 1);
    EXPECT_EQ(LastRulesDrag().code, 1);
    EXPECT_EQ(LastRulesDrag().rule, "Price") << "the first selected row's rule";
    EXPECT_EQ(LastRulesDrag().flavor, "TBRf");
    // Dropped below the last row of its own table, the first selected rule moved to the end.
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Name\" selected", "rule \"Calc\"", "rule \"Price\" selected last"}));

    // A press on a selected row drags the whole selection as it is.
    drag(rules, 10);
    EXPECT_EQ(Selected(rules), (std::vector<int32>{1, 2}));
    EXPECT_EQ(LastRulesDrag().drags, 2);
    EXPECT_EQ(LastRulesDrag().rule, "Name");

    drag(sets, 10);
    EXPECT_EQ(Selected(rules), std::vector<int32>{});
    EXPECT_EQ(LastRulesDrag().drags, 3);
    EXPECT_EQ(LastRulesDrag().rule, "none") << "a rule set carries no rule";
    EXPECT_EQ(LastRulesDrag().flavor, "TBRs");

    // The drag state is shared by whoever takes part in a drag, so it has to be empty again at the
    // end. A source or field left behind would be taken for part of the next drag.
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    EXPECT_EQ(state->GetCurrentDragSource(), 0);
    EXPECT_EQ(state->GetCurrentDraggedField(), nullptr);
}

// Tries the limit twice: by asking for the constrained size and by resizing the panel itself,
// which has to apply the same limit. Both sides are raised on their own, so 200 by 100 becomes 300
// by 250.
TEST_F(TBUIFormattingRulesTableEventsTest, ThePanelIsNeverMadeSmallerThan300By250)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    IControlView* panel = Panel();
    const PMPoint raised = panel->ConstrainDimensions(PMPoint(200, 100));
    EXPECT_EQ(raised, PMPoint(300, 250));
    // PMReal compares with a tolerance, and this value counts as equal to 300. It is therefore not
    // raised and comes back with its own digits.
    const PMPoint nearly = panel->ConstrainDimensions(PMPoint(299.99999999, 250));
    EXPECT_EQ(ToDouble(nearly.X()), 299.99999999) << "within the tolerance it is the limit itself";
    EXPECT_EQ(panel->ConstrainDimensions(PMPoint(640, 480)), PMPoint(640, 480));
    const int32 invalidated = panel->GetInvalidateCount();
    panel->Resize(PMPoint(100, 100), kTrue);
    EXPECT_EQ(panel->GetFrame().Width(), PMReal(300));
    EXPECT_EQ(panel->GetFrame().Height(), PMReal(250));
    EXPECT_EQ(panel->GetInvalidateCount(), invalidated) << "a resize never invalidates";
}

namespace {
namespace rulespreview {

// The preview widget of the open dialog, drawn; the lines of its drawing.
Lines DrawPreview(IDialog* dialog, PMRect& box)
{
    // The caller's box is set when the widget is found and left untouched otherwise. In that case
    // the single line returned matches none of the expected drawings, so the test fails with a
    // readable reason.
    InterfacePtr<IPanelControlData> widgets(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    IControlView* preview = widgets ? widgets->FindWidget(WidgetID(kRulesPreviewWidget)) : nullptr;
    if (!preview) return {"no preview widget"};
    box = preview->GetBBox();
    preview->ForceRedraw(nullptr, kTrue);
    return rulespaneldrawing::DrawnLines();
}

}  // namespace rulespreview
}  // namespace

// The preview finds its rule through the dialog around it, not through anything set on the widget.
// One dialog is therefore used in two states, without and with a picture, and a second one has no
// rule data at all.
TEST_F(TBUIFormattingRulesTableEventsTest, ThePreviewShowsTheRulesImageOrACheckerboardOrNothing)
{
    using namespace rulespaneldrawing;
    // A rule without a preview: the checkerboard over the widget less one at right and bottom.
    IDialog* dialog = OpenModelessDialog(PluginID(kRulesTestPluginID), RsrcID(kRulesPreviewDialogRsrc));
    ASSERT_TRUE(dialog);
    PMRect box;
    Lines lines = rulespreview::DrawPreview(dialog, box);
    // The expected rectangle is the widget's box, one narrower and one lower. The same text is
    // used again later to show that the picture replaces the checkerboard and is not drawn over
    // it.
    const std::string checkers = "rectpath " + N(ToDouble(box.Left())) + " " + N(ToDouble(box.Top())) + " " +
                                 N(ToDouble(box.Width()) - 1) + " " + N(ToDouble(box.Height()) - 1);
    EXPECT_TRUE(HasStart(lines, checkers)) << checkers;
    EXPECT_FALSE(HasStart(lines, "image"));

    // With the rule's preview of a frame: its image in the same box.
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(10, 10, 110, 60), "Preview");
    const UIDRef document = builder.Build();
    UIDList items(document.GetDataBase());
    items.Append(builder.GetFrame(0).GetUID());
    // The rule data sits on the dialog's panel. Assigning the page items to it is what gives the
    // rule a preview, so the stream is checked before the widget is drawn again.
    InterfacePtr<ITBRuleData> rule(dialog->GetDialogPanel(), IID_ITBRULEDATA);
    ASSERT_TRUE(rule);
    ASSERT_EQ(rule->Assign(items), kSuccess);
    InterfacePtr<IPMStream> stream(rule->QueryPreview());
    ASSERT_TRUE(stream);
    lines = rulespreview::DrawPreview(dialog, box);
    EXPECT_TRUE(HasStart(lines, "image")) << "the rule's picture";
    EXPECT_FALSE(HasStart(lines, checkers));
    dialog->Close();

    // Where no enclosing widget carries rule data nothing is drawn at all.
    IDialog* without = OpenModelessDialog(PluginID(kRulesTestPluginID), RsrcID(kRulesPreviewWithoutRuleRsrc));
    ASSERT_TRUE(without);
    lines = rulespreview::DrawPreview(without, box);
    EXPECT_FALSE(HasStart(lines, "rectpath " + N(ToDouble(box.Left()))));
    EXPECT_FALSE(HasStart(lines, "image"));
    without->Close();
}

// Drops onto the panel's tables, dragged as the user does it: rules into rule sets, a rule
// moved within the rules table, rule sets refused, page items of the layout onto rules.
class TBUIFormattingRulesDropTest : public TBUIFormattingRulesTableEventsTest {
protected:
    static constexpr const WidgetID& kRules = kTBUIRulesPanelRulesTableWidgetID;
    static constexpr const WidgetID& kSets = kTBUIRulesPanelRuleSetTableWidgetID;

    // Pressed on `fromRow` of one table, released on `toRow` of another (or the same).
    void Drag(const WidgetID& from, int32 fromRow, const WidgetID& to, int32 toRow, uint32 keys = 0) const
    {
        // The keys are held for the whole drag and released after it. The headless user is shared,
        // so a key left down would change the clicks and drags that follow. A selected row has to
        // be pressed if the whole selection is to travel.
        HeadlessUser::Get().SetModifierKeys(keys);
        ScriptedDragUser::PressDragToWidget(Widget(from), PMPoint(50, 20 * fromRow + 10), Widget(to),
                                            PMPoint(50, 20 * toRow + 10));
        HeadlessUser::Get().SetModifierKeys(0);
        Settle();
    }
    // Joins the names in the set's own order with commas, "R1,R2,A1,A2" for example, and gives an
    // empty text for a set without rules. It reads the document and not the table, so it also
    // works for a collapsed set.
    static std::string SetList(const UIDRef& document, const char* set)
    {
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        K2Vector<WideString> rules;
        sets->GetRules(WideString(set), rules, nullptr);
        std::string text;
        for (const WideString& rule : rules) text += (text.empty() ? "" : ",") + PMString(rule).GetUTF8String();
        return text;
    }
    static int32 UndoSteps(const UIDRef& document)
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(document);
    }
    // Looks for a piece of text in the drag events since the record was last cleared.
    static bool Recorded(const std::string& text)
    {
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDrag))
            if (event.ToString().find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(TBUIFormattingRulesDropTest, RulesDroppedOnTheSetTableJoinTheSetAboveTheMarkerOnceEach)
{
    // The row dropped on has the marker above it, and the row before the marker decides.
    // Collapsed, row 1 is S2 and the row before it is S1, so the rules go to the top of S1.
    // Expanded, the rows are S1, A1, A2, S2: row 2 is A2, so they go in behind A1. Row 9 is
    // clamped and ends at the top of S2.
    struct Case {
        const char* fWhat;
        bool fExpand;
        int32 fRow;
        const char* fS1;
        const char* fS2;
    } cases[] = {
        {"onto a set's row: at its top", false, 1, "R1,R2,A1,A2", "B1"},
        {"above the first row: the first row's set", false, 0, "R1,R2,A1,A2", "B1"},
        {"onto a rule in a set: right after it", true, 2, "A1,R1,R2,A2", "B1"},
        {"below the last row: clamped to the last set", false, 9, "A1,A2", "R1,R2,B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        const UIDRef document = NewDocument({"A1", "A2", "B1", "R1", "R2"}, {{"S1", {"A1", "A2"}}, {"S2", {"B1"}}});
        // Documents of the earlier cases may still be open, and the panel shows the one in front.
        // Each case brings its own forward before it touches the tables.
        Front(document);
        ASSERT_NO_FATAL_FAILURE(Show());
        Settle();
        if (c.fExpand) Click(kSets, 10, 0);
        // R1 and R2 are the rules at rows 3 and 4. Both are selected and the drag starts on one of
        // them, so the two travel together and must arrive in this order, as one undo step.
        Click(kRules, 50, 3);
        Click(kRules, 50, 4, ModifierKeys::kShift);
        const int32 steps = UndoSteps(document);
        Drag(kRules, 3, kSets, c.fRow);
        EXPECT_EQ(SetList(document, "S1"), c.fS1);
        EXPECT_EQ(SetList(document, "S2"), c.fS2);
        EXPECT_EQ(UndoSteps(document), steps + 1) << "one undo step";
    }
}

TEST_F(TBUIFormattingRulesDropTest, ARuleDraggedWithinTheRulesTableMovesBeforeTheTargetOrToTheEnd)
{
    // fSteps is the number of undo steps the drop may add. Moving row 3 onto row 1 puts R3 before
    // R1 and takes one. Dropping a rule on itself keeps the order and must add none, or the user
    // would have an undo that does nothing.
    struct Case {
        const char* fWhat;
        int32 fFrom;
        int32 fTo;
        Lines fOrder;
        int32 fSteps;
    } cases[] = {
        {"before the target", 3, 1, {"R0", "R3", "R1", "R2"}, 1},
        {"below the last: to the end", 0, 9, {"R1", "R2", "R3", "R0"}, 1},
        {"onto itself: nothing", 1, 1, {"R0", "R1", "R2", "R3"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        const UIDRef document = NewDocument({"R0", "R1", "R2", "R3"});
        Front(document);
        ASSERT_NO_FATAL_FAILURE(Show());
        Settle();
        Click(kRules, 50, c.fFrom);
        const int32 steps = UndoSteps(document);
        Drag(kRules, c.fFrom, kRules, c.fTo);
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        K2Vector<WideString> names;
        manager->GetRulesList(names, nullptr);
        Lines order;
        // The order is read from the document's rule list. The table could show the right order
        // while the document still had the old one.
        for (const WideString& name : names) order.push_back(PMString(name).GetUTF8String());
        EXPECT_EQ(order, c.fOrder);
        EXPECT_EQ(UndoSteps(document), steps + c.fSteps);
    }
}

TEST_F(TBUIFormattingRulesDropTest, ARuleSetIsRefusedByBothTables)
{
    const UIDRef document = NewDocument({"A1", "B1"}, {{"S1", {"A1"}}, {"S2", {"B1"}}});
    Front(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    Settle();
    Click(kSets, 50, 0);
    for (const WidgetID& target : {kRules, kSets}) {
        // Cleared for each target, so the refusal found below belongs to this table and not to the
        // one tried before.
        HeadlessUser::Get().ClearRecord();
        Drag(kSets, 0, target, 1);
        EXPECT_TRUE(Recorded("wont-accept")) << std::hex << target.Get();
    }
    EXPECT_EQ(SetList(document, "S1"), "A1");
    EXPECT_EQ(SetList(document, "S2"), "B1");
}

// Three drops of the same frame, told apart by height: y = 30 is the function rule in row 1, y =
// 10 the snippet rule in row 0, and y = 90 lies below both. The undo steps are compared each time,
// since a refused drop must leave none.
TEST_F(TBUIFormattingRulesDropTest, PageItemsBecomeANewRuleOrASnippetRulesContentAndAFunctionRuleRefusesThem)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 100), "one");
    const UIDRef document = builder.Build();
    AddRule(document, "Snip");
    AddRule(document, "Calc", ITBRuleData::eFunction);
    Front(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    Settle();
    ::Utils<ISelectionUtils>()->SelectItems(UIDList(builder.GetFrame(0)));
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);

    // Over the function rule the cursor says no, and the drop does nothing.
    int32 steps = UndoSteps(document);
    ScriptedDragUser::DragSelectionToWidget(Widget(kRules), PMPoint(50, 30));
    // The cursor is read before the idle run. 372 is what the refusal shows; the accepted drop
    // further down shows 373.
    EXPECT_EQ(GetCursorMgr()->GetCursor().fCursorID, 372);
    Settle();
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Snip\"", "rule \"Calc\" last"}));
    EXPECT_EQ(UndoSteps(document), steps);

    // Over the snippet rule: the items become its content, one undo step.
    InterfacePtr<ITBRuleData> snip(manager->P_QueryRuleByName(WideString("Snip")));
    // Confirms the rule starts out empty, so that the content found after the drop can come just
    // from the drop.
    ASSERT_FALSE(snip->HasSnippet());
    ScriptedDragUser::DragSelectionToWidget(Widget(kRules), PMPoint(50, 10));
    EXPECT_EQ(GetCursorMgr()->GetCursor().fCursorID, 373);
    Settle();
    EXPECT_TRUE(snip->HasSnippet());
    EXPECT_EQ(UndoSteps(document), steps + 1);

    // Below the last rule: a new rule of them, under a fresh name.
    steps = UndoSteps(document);
    ScriptedDragUser::DragSelectionToWidget(Widget(kRules), PMPoint(50, 90));
    Settle();
    ASSERT_EQ(RuleRows().size(), 3u);
    InterfacePtr<ITBRuleData> made(manager->P_QueryRuleByName(WideString("New Rule")));
    ASSERT_TRUE(made) << RuleRows().back();
    EXPECT_TRUE(made->HasSnippet());
    EXPECT_EQ(UndoSteps(document), steps + 1);
}

// Rules and rule sets dragged out of the panel onto the layout of the front document.
class TBUIFormattingRulesLayoutDropTest : public TBUIFormattingRulesDropTest {
protected:
    // A page with one text frame, "one"; rules Snip (its content that frame), Calc (a
    // function rule) and Other; rule set Shop holding Snip.
    void MakeDocument()
    {
        // The document is completed, with Snip holding its frame, before it is put in front and
        // the panel is shown. Rows are then Snip 0, Calc 1, Other 2, the numbers the tests use. It
        // asserts inside, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 100), "one");
        fDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        AddRule(fDocument, "Snip");
        AddRule(fDocument, "Calc", ITBRuleData::eFunction);
        AddRule(fDocument, "Other");
        AddSet(fDocument, "Shop", {"Snip"});
        InterfacePtr<ITBFormattingRulesMgr> manager(fDocument, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBRuleData> snip(manager->P_QueryRuleByName(WideString("Snip")));
        PMString error;
        ASSERT_TRUE(manager->AssignPageItemsToRule(snip, UIDList(fFrame), error)) << error.GetUTF8String();
        Front(fDocument);
        ASSERT_NO_FATAL_FAILURE(Show());
        Settle();
    }
    IDragDropController::DragResult DragToPage(const WidgetID& table, int32 row, const PMPoint& onPage,
                                               uint32 keys = 0) const
    {
        // The drag starts on the middle of the row and ends at a point of the first page, given in
        // page coordinates. The result is taken before the idle run and separates a target that
        // refuses the drag from one that accepts it and then fails.
        HeadlessUser::Get().SetModifierKeys(keys);
        const auto result =
            ScriptedDragUser::DragToLayout(Widget(table), PMPoint(50, 20 * row + 10), 0, onPage);
        HeadlessUser::Get().SetModifierKeys(0);
        Settle();
        return result;
    }
    size_t Frames() const
    {
        // Counts the frames by their heading in the document's dump. Tests compare it with a count
        // taken before, as the document already has the frame "one".
        const std::string dump = DocumentDumper::Dump(fDocument);
        size_t count = 0;
        for (size_t at = dump.find("text frame uid"); at != std::string::npos; at = dump.find("text frame uid", at + 1))
            ++count;
        return count;
    }

    UIDRef fDocument;
    UIDRef fFrame;
};

TEST_F(TBUIFormattingRulesLayoutDropTest, ASnippetRuleDroppedOnAPageIsPlacedThereInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    const size_t before = Frames();
    const int32 steps = UndoSteps(fDocument);
    Click(kRules, 50, 0);
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400)), IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Frames(), before + 1) << DocumentDumper::Dump(fDocument);
    EXPECT_EQ(UndoSteps(fDocument), steps + 1);

    // A rule shown inside a rule set drops as the rule itself (its table's word is the one
    // the event handler gives a drag of a rule).
    Click(kSets, 10, 0);
    Click(kSets, 50, 1);
    InterfacePtr<IFlavorHolder>(Widget(kSets), IID_IFLAVORHOLDER)->SetDragFlavor(MakeFlavor("TBRf"), 0);
    EXPECT_EQ(DragToPage(kSets, 1, PMPoint(300, 200)), IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Frames(), before + 2);
}

// Two reasons for a refusal. Calc is a function rule and has no page items to place; the second
// drag has rows 0 and 2 selected and so carries two rules. The result is kRefused and not
// kDropFailed, because the layout does not take the drag at all.
TEST_F(TBUIFormattingRulesLayoutDropTest, AFunctionRuleOrTwoRulesAreRefusedOnTheLayout)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    const size_t before = Frames();
    Click(kRules, 50, 1);
    EXPECT_EQ(DragToPage(kRules, 1, PMPoint(300, 400)), IDragDropController::DragResult::kRefused);
    Click(kRules, 50, 0);
    Click(kRules, 50, 2, ModifierKeys::kShift);
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400)), IDragDropController::DragResult::kRefused);
    EXPECT_EQ(Frames(), before);
}

// With filling switched on, the layout takes the drag and the trouble shows up at the drop:
// kDropFailed with an alert, and no frame left behind. Alt places the rule without filling, so the
// lack of records does not matter.
TEST_F(TBUIFormattingRulesLayoutDropTest, PopulatingWithoutSelectedRecordsAlertsAndPlacesNothingUnlessAltIsHeld)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    sets->SetShouldPopulateOnDrop(kTrue);
    const size_t before = Frames();
    Click(kRules, 50, 0);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400)), IDragDropController::DragResult::kDropFailed);
    bool alerted = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        alerted = alerted || event.ToString().find("Select the records to fill the rule with") != std::string::npos;
    EXPECT_TRUE(alerted);
    EXPECT_EQ(Frames(), before);

    // Alt at the drop: placed empty, no question of records.
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400), ModifierKeys::kOptionAlt),
              IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Frames(), before + 1);
}

TEST_F(TBUIFormattingRulesLayoutDropTest, ARuleSetDroppedOnAFrameIsAppliedToItAndTwoSetsAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    AddSet(fDocument, "Other set", {"Other"});
    // The second set was added after the panel was shown, so its row exists once the notices are
    // through. The rows are checked next, because the clicks below go by index.
    Settle();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    ASSERT_EQ(SetRows(), (Lines{"set \"Shop\"", "set \"Other set\" last"}));
    Click(kSets, 50, 0);
    // Onto the frame (its top left at 36, 36 on the page).
    EXPECT_EQ(DragToPage(kSets, 0, PMPoint(60, 60)), IDragDropController::DragResult::kDropped);
    EXPECT_TRUE(sets->IsRuleSetApplied(WideString("Shop")));
    // Where no item lies nothing takes it.
    Click(kSets, 50, 1);
    // Compared as "not dropped", since the point of the check is that the set stays unapplied and
    // not in which way the drop fails.
    EXPECT_NE(DragToPage(kSets, 1, PMPoint(400, 500)), IDragDropController::DragResult::kDropped);
    EXPECT_FALSE(sets->IsRuleSetApplied(WideString("Other set")));
    // Row 1 is still selected and shift adds row 0, which makes two sets. The target is the frame
    // that took Shop before, so the number of sets is the one thing that can cause the refusal.
    Click(kSets, 50, 0, ModifierKeys::kShift);
    EXPECT_EQ(DragToPage(kSets, 0, PMPoint(60, 60)), IDragDropController::DragResult::kRefused);
}

// Rules dropped with records selected in a data source panel: placed on a page filled from
// them, or inserted into text once per record.
class TBUIFormattingRulesPopulatedDropTest : public TBUIFormattingRulesLayoutDropTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        return {RulesTestPlugIn(), PaginationModuleStandIn::GetPlugIn()};
    }
    // The data source panel was opened by this fixture, so it is closed before the base fixtures
    // take down the rest.
    void TearDown() override
    {
        fPanel.Close();
        TBUIFormattingRulesLayoutDropTest::TearDown();
    }
    // The catalogue of three records in a panel, the first two selected; the document fills
    // dropped rules.
    void ShowRecords()
    {
        const UIDRef project =
            MakeFileSource(fSandbox, "Catalogue", "Key,Name\nTB-100,Lamp\nTB-200,Chair\nTB-300,Desk\n");
        const UIDRef view = MakeView(project, "Catalogue", true);
        ASSERT_TRUE(StartPanelTable(view, fPanel));
        InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
        sets->SetShouldPopulateOnDrop(kTrue);
        // Brought to the front again after the project and its panel were made, because the drop
        // goes to the layout of the front document.
        Front(fDocument);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        ASSERT_TRUE(table);
        // Row -1 without extending clears the selection; rows 0 and 1 are then added one by one.
        // The result is exactly TB-100 and TB-200, which the tests rely on when they count
        // insertions.
        table->SelectRow(-1, kFalse);
        for (int32 row : {0, 1}) table->SelectRow(row, kTrue);
        UIDRef project2, view2;
        // Asks for the selection the way code outside the panel does. If the two records could not
        // be found by this route, the drop would act as if nothing were selected, so this is
        // checked here and not left to the drop.
        InterfacePtr<ITBProductGroupWrapper> selected(
            ::Utils<ITBDSVUtilities>()->QueryProductGroupWrapper(project2, view2, 1));
        ASSERT_TRUE(selected);
        ASSERT_EQ(selected->Length(), 2);
    }
    std::string StoryText() const
    {
        // Cuts the dump from its first story on, so that comparisons look at text and leave out
        // the pages and frames before it. Without a story the whole dump is returned, and a
        // comparison still has something to compare.
        const std::string dump = DocumentDumper::Dump(fDocument);
        const size_t at = dump.find("\nstory uid");
        return at == std::string::npos ? dump : dump.substr(at);
    }

    ViewPanel fPanel;
};

TEST_F(TBUIFormattingRulesPopulatedDropTest, ARuleOnAPageIsFilledFromTheSelectedRecords)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    ASSERT_NO_FATAL_FAILURE(ShowRecords());
    const size_t before = Frames();
    const int32 steps = UndoSteps(fDocument);
    Click(kRules, 50, 0);
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400)), IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
    // At least one more frame is asked for and not a fixed number, since two records are selected
    // and this test does not pin how they are laid out. One undo step is required however many
    // frames come.
    EXPECT_GT(Frames(), before) << DocumentDumper::Dump(fDocument);
    EXPECT_EQ(UndoSteps(fDocument), steps + 1);
}

// The same rule is dropped in three ways: refused with shift, inserted into text, and placed empty
// on the page with alt. The document changes on the way, so each comparison uses a dump taken just
// before its own drop.
TEST_F(TBUIFormattingRulesPopulatedDropTest, ARuleDroppedIntoTextGoesInOncePerRecordTheCaretAfterTheLast)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    InterfacePtr<ITBFormattingRulesMgr> manager(fDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBRuleData> snip(manager->P_QueryRuleByName(WideString("Snip")));
    // The frame's text is what the rule puts into text.
    {
        // The sequence lasts as long as this block. Its end closes the change of the attribute
        // before the frame is assigned to the rule below.
        CmdUtils::SequenceContext sequence;
        InterfacePtr<ITBPaginationPageItemAttributes>(fFrame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES)
            ->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                  ITBPaginationPageItemAttributes::kPaginateAsContents);
    }
    PMString error;
    // MakeDocument gave the rule this frame before the attribute was changed. It is assigned again
    // so that the rule's content carries the new setting.
    ASSERT_TRUE(manager->AssignPageItemsToRule(snip, UIDList(fFrame), error)) << error.GetUTF8String();
    ASSERT_EQ(snip->GetUsage(), ITBRuleData::eOncePerRecord);
    ASSERT_NO_FATAL_FAILURE(ShowRecords());
    const std::string before = StoryText();
    // Shift held: refused.
    Click(kRules, 50, 0);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(40, 40), ModifierKeys::kShift), IDragDropController::DragResult::kRefused);
    EXPECT_EQ(StoryText(), before);

    const int32 steps = UndoSteps(fDocument);
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(40, 40)), IDragDropController::DragResult::kDropped)
        << HeadlessUser::Get().Dump();
    // Dropped after the "o" of "one": the rule's text once for each of the two records, one
    // after the other, the caret after the last.
    const std::string after = DocumentDumper::Dump(fDocument);
    // "o", then "one" twice, then the rest "ne": o + one + one + ne. The caret stands at 1 + 3 + 3
    // = 7, which is the range checked next.
    EXPECT_NE(after.find("text \"ooneonene<000D>\""), std::string::npos) << after;
    EXPECT_NE(after.find("Selection: text story 8 [7, 7)"), std::string::npos) << after;
    EXPECT_EQ(UndoSteps(fDocument), steps + 1);

    // The rule placed on the page (empty, Alt held): a point in its text is refused.
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(300, 400), ModifierKeys::kOptionAlt),
              IDragDropController::DragResult::kDropped);
    const std::string placed = DocumentDumper::Dump(fDocument);
    // This point lies left of and above the drop point 300, 400 but in the placed rule's text.
    // Text that belongs to a placed rule takes no other rule, so the dump must not change.
    EXPECT_EQ(DragToPage(kRules, 0, PMPoint(230, 380)), IDragDropController::DragResult::kRefused);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), placed);
}

// Records dragged out of the data source panel onto the frame's text: selected cells go in
// where the pointer is, rows fill the frame (the products helper's), as the user drags them.
class TBUIFormattingRulesRecordsIntoTextTest : public TBUIFormattingRulesPopulatedDropTest {
protected:
    IControlView* PanelTable() const { return fPanel.Widget(ITBUITableController::kTableWidgetID); }
    // The panel's table gives its model through an access interface and does not carry it
    // directly. Without that interface the pointer is null, so the caller checks it before use.
    InterfacePtr<ITBTableController> PanelModel() const
    {
        InterfacePtr<ITBTableControllerAccess> access(PanelTable(), IID_ITBTABLECONTROLLERACCESS);
        return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
    }
    // A view point of the panel's table on `row`: in its row header, or in the cell of `column`.
    PMPoint PanelPoint(int32 row, int32 column) const
    {
        // A negative column means the row header, and x is then half of its width: 20 for an
        // offset of 40. y counts rows from the one at the top of the view, so the row must be in
        // view or the point falls on the header or outside the table.
        InterfacePtr<ITBTableController> model(PanelModel());
        int32 x = 0;
        int32 width = 0;
        if (column >= 0) InterfacePtr<ITBUITableController>(PanelTable(), IID_ITBUITABLECONTROLLER)
                             ->ColumnInfoFromColumnNumber(column, &x, &width);
        const double y = model->GetHeaderHeight() + (row - model->GetViewTopRow()) * model->GetCellHeight() +
                         model->GetCellHeight() / 2.0;
        return PMPoint(column >= 0 ? x + width / 2 : model->GetLeftOffset() / 2, y);
    }
    // Pressed on the panel's table at `from` and released over page 1 at `onPage`, through the
    // table's own event handler, which makes a drag of rows or of selected cells of it; the
    // drag's record lines. No idle task runs.
    Lines PressToPage(const PMPoint& from, const PMPoint& onPage) const
    {
        const PMPoint start = PanelTable()->ViewToGlobal(from);
        PMPoint end;
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(DrawingUtils::PagePointToPasteboard(0, onPage, end));
        // Four points at equal steps, the last one exactly the end: from x = 100 to 500 they are
        // 200, 300, 400 and 500. The first is already away from the press, so the handler can tell
        // a drag from a click.
        std::vector<HeadlessUser::MouseSample> path;
        for (int i = 1; i <= 4; ++i)
            path.push_back({PMPoint(start.X() + (end.X() - start.X()) * i / 4, start.Y() + (end.Y() - start.Y()) * i / 4),
                            true});
        HeadlessUser::Get().ClearRecord();
        // Queued before the press, since the handler follows the mouse through to the drop before
        // LButtonDn returns. Samples it did not use are dropped afterwards, or the next drag would
        // begin with them.
        HeadlessUser::Get().QueueMouseSamples(path);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, start, 0, 1);
        InterfacePtr<IEventHandler>(PanelTable(), IID_IEVENTHANDLER)->LButtonDn(&press);
        HeadlessUser::Get().DropMouseSamples();
        Lines lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDrag))
            lines.push_back(event.ToString());
        return lines;
    }
    static bool Has(const Lines& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// Cells and rows leave the same table but end differently on the same text. The test reuses one
// document for all the drags, so the selection in the panel is set anew before a drag that needs
// another one, and the text is compared with its state just before.
TEST_F(TBUIFormattingRulesRecordsIntoTextTest, SelectedCellsGoInAtThePointerRowsFillTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    ASSERT_NO_FATAL_FAILURE(ShowRecords());
    InterfacePtr<ITBTableController> model(PanelModel());
    ASSERT_TRUE(model);
    // The row header a panel filled from its records has, where rows are pressed.
    if (model->GetLeftOffset() == 0) model->SetLeftOffset(40);
    // The Name cell of TB-200, as a marquee leaves it selected.
    model->SelectRow(1, kFalse);
    // Columns count from 0, so Key is 0 and Name is 1. Together with row 1 this selects the one
    // cell that holds "Chair".
    model->SetSelectedColumns({1});
    const std::string before = StoryText();
    const int32 steps = UndoSteps(fDocument);
    const Lines dragged = PressToPage(PanelPoint(1, 1), PMPoint(40, 40));
    EXPECT_TRUE(Has(dragged, "drop layout")) << ::testing::PrintToString(dragged);
    // After the "o" of "one": the record's name as its field, the caret after it, one undo step.
    const std::string after = DocumentDumper::Dump(fDocument);
    // The name goes in as a field with a marker on each side: o, marker, Chair, marker, ne. The
    // caret stands after the second marker, at 1 + 1 + 5 + 1 = 8.
    EXPECT_NE(after.find("text \"o<FEFF>Chair<FEFF>ne<000D>\""), std::string::npos) << after;
    EXPECT_NE(after.find("field start project \"Catalogue\" key \"TB-200\" field \"Name\""), std::string::npos);
    EXPECT_NE(after.find("Selection: text story 8 [8, 8)"), std::string::npos) << after;
    EXPECT_EQ(UndoSteps(fDocument), steps + 1);

    // Shift held over the text: nothing goes in there (the frame under it is the products
    // helper's to fill, later).
    const std::string inserted = StoryText();
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift);
    ScriptedDragUser::DragToLayout(PanelTable(), PanelPoint(1, 1), 0, PMPoint(40, 40));
    HeadlessUser::Get().SetModifierKeys(0);
    // Read before any idle run. The frame may be filled later, at idle time, and that change does
    // not belong to this check.
    EXPECT_EQ(StoryText(), inserted);

    // A point inside the text of a placed rule: nothing goes in there either.
    Click(kRules, 50, 0);
    ASSERT_EQ(DragToPage(kRules, 0, PMPoint(300, 400), ModifierKeys::kOptionAlt),
              IDragDropController::DragResult::kDropped);
    const std::string placed = DocumentDumper::Dump(fDocument);
    // The cell is selected anew, since the drag of the rule came in between and the next drag has
    // to carry the same cell as the first.
    model->SelectRow(1, kFalse);
    model->SetSelectedColumns({1});
    ScriptedDragUser::DragToLayout(PanelTable(), PanelPoint(1, 1), 0, PMPoint(230, 380));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), placed);
    // Lets the work left by the earlier drags finish, so that the text taken next is a settled one
    // and a difference can come just from the drag of the rows.
    Settle();

    // Rows pressed in the row header and dragged onto the text fill the frame: no text goes in.
    const std::string filled = StoryText();
    model->SelectRow(0, kFalse);
    // Column -1 gives a point in the row header, which makes the press a drag of rows. The text is
    // compared before the idle run, when the frame has not been filled yet.
    const Lines rows = PressToPage(PanelPoint(0, -1), PMPoint(40, 40));
    EXPECT_TRUE(Has(rows, "drop layout")) << ::testing::PrintToString(rows);
    EXPECT_EQ(StoryText(), filled);
    Settle();
}

TEST_F(TBUIFormattingRulesDropTest, InARuleFolderRulesDoNotMoveAndReplacingARulesContentIsAskedFirst)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 100), "one");
    const UIDRef document = builder.Build();
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    PMString error;
    // The folder is made first and the document switched to it second. Rules made after that
    // belong to the folder, and so A and B are created below and not before.
    ASSERT_TRUE(manager->F_CreateStorage(PMString("Shop", PMString::kDontTranslateDuringCall), error));
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Shop", PMString::kDontTranslateDuringCall)), kSuccess);
    for (const char* name : {"A", "B"}) {
        InterfacePtr<ITBRuleData> made(manager->QueryNewRuleFromPageItems(WideString(name), UIDList(builder.GetFrame(0)), error));
        ASSERT_TRUE(made) << error.GetUTF8String();
    }
    Front(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    Settle();
    ASSERT_EQ(RuleRows().size(), 2u);
    Click(kRules, 50, 0);
    const Lines rows = RuleRows();
    HeadlessUser::Get().ClearRecord();
    // Two rows, so row 2 is the space below them. In a document that keeps its own rules this drop
    // would move the rule to the end; here it has to be refused.
    Drag(kRules, 0, kRules, 2);
    EXPECT_TRUE(Recorded("wont-accept")) << "kept in a folder, the rules keep their order";
    EXPECT_EQ(RuleRows(), rows);

    // Page items onto a folder's rule: its file is rewritten past undo, so the user is asked.
    ::Utils<ISelectionUtils>()->SelectItems(UIDList(builder.GetFrame(0)));
    HeadlessUser::Get().ClearRecord();
    // Answers are queued before the drop, because the question is asked and answered while the
    // drop is running. Answer 2 declines, which ends in kDropFailed; answer 1 further down agrees,
    // and the same drop succeeds.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(ScriptedDragUser::DragSelectionToWidget(Widget(kRules), PMPoint(50, 10)),
              IDragDropController::DragResult::kDropFailed);
    bool asked = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        asked = asked || event.ToString().find("Replace the content of the rule") != std::string::npos;
    EXPECT_TRUE(asked) << HeadlessUser::Get().Dump();
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(ScriptedDragUser::DragSelectionToWidget(Widget(kRules), PMPoint(50, 10)),
              IDragDropController::DragResult::kDropped);
}
