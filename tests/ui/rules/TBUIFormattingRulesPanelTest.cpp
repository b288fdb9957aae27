// The formatting rules panel over real documents: what its two tables hold after it is shown,
// after the document's rules and rule sets change and after another document comes to the
// front; its filter; the states of its widgets; its rule folder list and making a folder.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "UIHostTest.h"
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
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIDumper.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <sstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class TBUIFormattingRulesPanelTest : public UIHostTest {
protected:
    IPanelMgr* Panels() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        return panels.get();
    }
    IControlView* Panel() const { return Panels()->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID); }
    void Show() const
    {
        ASSERT_EQ(Panels()->ShowPanelByWidgetID(kTBUIFormattingRulesPanelWidgetID, kFalse), kSuccess);
    }
    TBUIFormattingRulesPanelObserver* Observer() const
    {
        InterfacePtr<IObserver> observer(Panel(), IID_IOBSERVER);
        return static_cast<TBUIFormattingRulesPanelObserver*>(observer.get());
    }
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id, 9999) : nullptr;
    }
    InterfacePtr<ITBUIUtils> Utils() const { return InterfacePtr<ITBUIUtils>(Panel(), IID_ITBUIUTILS); }
    InterfacePtr<ITBTableController> Model(const WidgetID& table) const
    {
        return InterfacePtr<ITBTableController>(Widget(table), IID_ITBTABLECONTROLLER);
    }
    Lines Rows(const WidgetID& table) const
    {
        Lines lines;
        InterfacePtr<ITBTableController> model(Model(table));
        for (TBTableRow* row : model->GetRows()) lines.push_back(TBUIFormattingRulesGenericRow::From(row)->Describe());
        return lines;
    }
    Lines RuleRows() const { return Rows(kTBUIRulesPanelRulesTableWidgetID); }
    Lines SetRows() const { return Rows(kTBUIRulesPanelRuleSetTableWidgetID); }

    static UIDRef NewDocument(std::initializer_list<const char*> rules,
                              std::initializer_list<std::pair<const char*, std::vector<const char*>>> sets = {})
    {
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        for (const char* rule : rules) AddRule(document, rule);
        for (const auto& [name, members] : sets) AddSet(document, name, members);
        return document;
    }
    static void AddRule(const UIDRef& document, const char* name, ITBRuleData::eRuleType type = ITBRuleData::eSnippet)
    {
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        ASSERT_EQ(manager->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess) << name;
        if (type == ITBRuleData::eSnippet) return;
        InterfacePtr<ITBRuleData> data(manager->P_QueryRuleByName(WideString(name)));
        data->SetType(type);
    }
    static void AddSet(const UIDRef& document, const char* name, const std::vector<const char*>& members)
    {
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        K2Vector<WideString> rules;
        for (const char* rule : members) rules.push_back(WideString(rule));
        ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString(name), rules), kSuccess) << name;
    }
    void Front(const UIDRef& document) const
    {
        DocumentManager::Get().SetFrontDocument(document);
        fHost->RunIdle();
    }
    // The lazy notices of the commands so far delivered.
    void Settle() const { fHost->RunIdle(); }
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
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    EXPECT_EQ(rules->GetCellHeight(), 20);
    EXPECT_EQ(rules->GetFlagValue(), 4);
    EXPECT_EQ(sets->GetFlagValue(), 12);
    EXPECT_EQ(rules->GetPrimaryClassID(), 0xe54c1);
    EXPECT_EQ(sets->GetControlViewClassID(), 0x146c2c);
    EXPECT_TRUE(InterfacePtr<IBoolData>(Widget(kTBUIRulesPanelRulesTableWidgetID), IID_ITBUIRULESTABLEROLE)->Get());
    EXPECT_FALSE(InterfacePtr<IBoolData>(Widget(kTBUIRulesPanelRuleSetTableWidgetID), IID_ITBUIRULESTABLEROLE)->Get());
}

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
    static_cast<TBUIFormattingRulesRuleSetRow*>(sets->GetRow(0))->fExpanded = kTrue;
    Observer()->RebuildTables(kFalse, kTrue, kFalse);
    EXPECT_EQ(SetRows(), (Lines{"set \"Shop\" expanded", "rule-in-set \"Name\"", "rule-in-set \"Gone\"",
                                "set \"Web\" last"}));
}

TEST_F(TBUIFormattingRulesPanelTest, ARuleAddedByCommandKeepsTheSelectionAndTheExpandedSet)
{
    const UIDRef document = NewDocument({"Price", "Name"}, {{"Shop", {"Name"}}, {"Web", {"Price"}}});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBTableController> rules(Model(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> sets(Model(kTBUIRulesPanelRuleSetTableWidgetID));
    TBTableRow* price = rules->GetRow(0);
    rules->SelectRow(0, kFalse);
    static_cast<TBUIFormattingRulesRuleSetRow*>(sets->GetRow(0))->fExpanded = kTrue;
    Observer()->RebuildTables(kFalse, kTrue, kFalse);
    sets->SelectRow(2, kFalse);

    AddRule(document, "Cost");
    AddSet(document, "Shop", {"Cost"});
    Settle();
    EXPECT_EQ(rules->GetRow(0), price) << "the same row object comes back";
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Price\" selected", "rule \"Name\"", "rule \"Cost\" last"}));
    EXPECT_EQ(SetRows(), (Lines{"set \"Shop\" expanded", "rule-in-set \"Name\"", "rule-in-set \"Cost\"",
                                "set \"Web\" selected last"}));
}

TEST_F(TBUIFormattingRulesPanelTest, TheFilterShowsNamesHoldingItInAnyCaseWithoutAnUndoStep)
{
    const UIDRef document = NewDocument({"Table", "LAB", "about", "a b"});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(document);
    TypeFilter("ab");
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Table\"", "rule \"LAB\"", "rule \"about\" last"}));
    EXPECT_EQ(history->CountUndoSteps(document), steps);
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    EXPECT_EQ(manager->GetRuleFilterText().GetUTF8String(), "ab");

    // Another document in front: its own rules, its own (empty) filter, the tables at the top.
    const UIDRef other = NewDocument({"Other"}, {{"Set", {}}});
    Front(other);
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Other\" last"}));
    EXPECT_EQ(SetRows(), (Lines{"set \"Set\" last"}));
    EXPECT_EQ(Utils()->GetText(kTBUIRulesPanelFilterWidgetID).GetUTF8String(), "");
    Front(document);
    EXPECT_EQ(Utils()->GetText(kTBUIRulesPanelFilterWidgetID).GetUTF8String(), "ab");
    EXPECT_EQ(RuleRows(), (Lines{"rule \"Table\"", "rule \"LAB\"", "rule \"about\" last"}));
}

TEST_F(TBUIFormattingRulesPanelTest, ANewRuleFolderIsMadeAndChosenATakenNameAlerts)
{
    const UIDRef document = NewDocument({"Price"});
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(document);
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
    EXPECT_EQ(Utils()->GetListLength(kTBUIRulesPanelFolderListWidgetID), 3);
    EXPECT_EQ(Utils()->GetListString(kTBUIRulesPanelFolderListWidgetID, 1).GetUTF8String(), "-");
    EXPECT_EQ(Utils()->GetSelectedString(kTBUIRulesPanelFolderListWidgetID).GetUTF8String(), "Shop");
    EXPECT_EQ(RuleRows(), Lines{}) << "the new folder holds no rules";
    EXPECT_TRUE(Enabled(kTBUIRulesPanelRefreshFolderWidgetID));

    // The separator switches nothing; entry 0 gives the document its own rules back.
    Utils()->SelectIndex(kTBUIRulesPanelFolderListWidgetID, 1, kTrue, kTrue);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "Shop");
    EXPECT_EQ(Utils()->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID), 2);
    Utils()->SelectIndex(kTBUIRulesPanelFolderListWidgetID, 0, kTrue, kTrue);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "");
    EXPECT_EQ(RuleRows(), Lines{"rule \"Price\" last"});

    HeadlessUser::Get().ClearRecord();
    answerName("Shop");
    Observer()->CreateRuleFolder();
    ASSERT_EQ(AlertTexts().size(), 1u);
    EXPECT_EQ(sets->GetSetName().GetUTF8String(), "") << "a taken name switches nothing";
}

namespace {
namespace rulespaneldrawing {

std::string N(double value)
{
    return DisplayListNumber(value);
}

std::string Rgb(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const RealAGMColor& colour = palette->GetColor(entry);
    return "rgb " + N(ToDouble(colour.red)) + " " + N(ToDouble(colour.green)) + " " + N(ToDouble(colour.blue));
}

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
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) != 0) continue;
        for (size_t j = i; j > 0;)
            if (lines[--j].rfind("rgb ", 0) == 0) return lines[j];
        return "no colour";
    }
    return "no " + start;
}

bool HasStart(const Lines& lines, const std::string& start)
{
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace rulespaneldrawing
}  // namespace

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
    rulesTable->ForceRedraw(nullptr, kTrue);
    Lines lines = DrawnLines();
    double x = ToDouble(rulesTable->GetBBox().Left());
    double y = ToDouble(rulesTable->GetBBox().Top());
    EXPECT_EQ(ColourBefore(lines, "fillrect " + N(x + 1) + " " + N(y + 0.5)), Rgb(13)) << "selected";
    EXPECT_EQ(ColourBefore(lines, "fillrect " + N(x + 1) + " " + N(y + 20.5)), Rgb(0));
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 29) + " " + N(y + 14) + " \"Price\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x8c01 400 16x16 at " + N(x + 5) + " " + N(y + 3))) << "a snippet rule";
    EXPECT_TRUE(HasStart(lines, "icon 0x8cc00 20154 16x16 at " + N(x + 5) + " " + N(y + 23))) << "a function rule";
    EXPECT_EQ(ColourBefore(lines, "M " + N(x) + " " + N(y + 20)), Rgb(2));
    EXPECT_EQ(ColourBefore(lines, "M " + N(x) + " " + N(y + 40)), Rgb(3)) << "the last row's line";

    IControlView* setsTable = Widget(kTBUIRulesPanelRuleSetTableWidgetID);
    setsTable->ForceRedraw(nullptr, kTrue);
    lines = DrawnLines();
    x = ToDouble(setsTable->GetBBox().Left());
    y = ToDouble(setsTable->GetBBox().Top());
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 49) + " " + N(y + 14) + " \"Shop\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x16401 260 16x16 at " + N(x + 5) + " " + N(y + 3))) << "expanded";
    EXPECT_TRUE(HasStart(lines, "icon 0x2101 8571 16x16 at " + N(x + 25) + " " + N(y + 3)));
    EXPECT_TRUE(HasStart(lines, "text " + N(x + 64) + " " + N(y + 34) + " \"Price\""));
    EXPECT_TRUE(HasStart(lines, "icon 0x8cc00 20154 16x16 at " + N(x + 40) + " " + N(y + 43))) << "Calc in the set";
}
