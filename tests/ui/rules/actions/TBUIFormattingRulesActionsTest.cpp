// The formatting rules panel's menu over a real document shown in the panel: which items the
// panel's selection and the document enable, and what deleting, duplicating and the toggles
// do, with the user's answers to the questions on the way.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesDocData.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionStateList.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "layout/IDocumentCommands.h"
#include "objectmodel/Utils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "user/HeadlessUser.h"
#include "ITBUIUtils.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "ITBLibraryUtils.h"
#include "commands/ICommandHistory.h"
#include "layout/IHierarchy.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryAssetCommands.h"
#include "libraries/ILibraryService.h"
#include "testing/DocumentDumper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A step as the user takes it on the open dialog whose panel is `panel`.
void RulesActStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    // The defaults suit kOK, which names no widget and carries no text; kChoose passes the list's
    // widget ID and the line to pick.
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    // The dialog callbacks are handed just the panel, so the dialog is looked up through the
    // panel's parents. If either lookup fails, PerformStep is given a null dialog.
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    ScriptedDialogUser::PerformStep(dialog.get(), step);
}

// Drives the panel's action component directly, with the panel passed as the widget, so no real
// menu is opened. MakeDocument is called by each test that needs a document rather than by SetUp,
// which leaves room for the test without one. Model lists are read back from the managers, not
// from the panel's tables.
class TBUIFormattingRulesActionsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal assertion only returns from the function it is in. The wrapper makes a failure
        // inside a helper end the caller as well, so nothing runs on a half-made host or document.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fComponent.reset(static_cast<IActionComponent*>(
            CreateObject(kTBUIFormattingRulesActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fComponent);
    }
    void TearDown() override
    {
        // Released in the reverse order of acquiring, before the base class takes the host down.
        // In a test that never called MakeDocument, fSets and fRules are still empty and reset
        // does nothing.
        fComponent.reset();
        fSets.reset();
        fRules.reset();
        UIHostTest::TearDown();
    }

    // Rules Price, Price 1 and Name; rule sets A and B holding Price, C holding Name; A and
    // B applied to a frame each.
    void MakeDocument()
    {
        DocumentBuilder builder;
        builder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 200, 100), "one")
            .TextFrame(0, PMRect(36, 136, 200, 200), "two");
        fDocument = builder.Build();
        // The list starts from the first frame's full reference; the second adds its UID alone, as
        // both frames live in the same document.
        fFrames = UIDList(builder.GetFrame(0));
        fFrames.Append(builder.GetFrame(1).GetUID());
        // The actions get no document argument, so the front document has to be set before the
        // panel is shown and used.
        DocumentManager::Get().SetFrontDocument(fDocument);
        fRules = InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(fRules && fSets);
        // This creation order is the order RuleNames reports and the tests compare with. "Price 1"
        // occupies the first number a duplicate of Price would take.
        for (const char* rule : {"Price", "Price 1", "Name"}) {
            UIDRef made;
            ASSERT_EQ(fRules->P_ProcessNewRuleCmd(WideString(rule), &made), kSuccess);
        }
        // Naming std::pair in the first element fixes the list's type; the other braces convert to
        // it. With index -1 and a name not yet in use, the call adds a new rule set.
        for (const auto& [set, rule] : {std::pair{"A", "Price"}, {"B", "Price"}, {"C", "Name"}})
            ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString(set), {WideString(rule)}), kSuccess);
        // A and B are each applied to a frame while C stays unapplied. The deletion tests rely on
        // that difference for the wording and number of questions.
        ASSERT_EQ(fSets->ApplyRuleSet(UIDList(builder.GetFrame(0)), WideString("A"), kTrue), kSuccess);
        ASSERT_EQ(fSets->ApplyRuleSet(UIDList(builder.GetFrame(1)), WideString("B"), kTrue), kSuccess);
        ASSERT_NO_FATAL_FAILURE(Show());
        // Comes last, so that nothing recorded while the document was set up can show up in
        // Questions.
        HeadlessUser::Get().ClearRecord();
    }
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
        // Work left for idle time is done here, before a test looks at the tables.
        fHost->RunIdle();
    }
    InterfacePtr<ITBTableController> Model(const WidgetID& table) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return InterfacePtr<ITBTableController>(widgets->FindWidget(table, 9999), IID_ITBTABLECONTROLLER);
    }
    // Selects the rows whose dump starts with one of `rows` ("rule \"Price\"", "set \"A\"").
    void Select(const WidgetID& table, const Lines& rows) const
    {
        InterfacePtr<ITBTableController> model(Model(table));
        // Each row's state is set, selected or not, so the call replaces the table's earlier
        // selection and an empty list clears it. The other table is left as it was.
        for (TBTableRow* row : model->GetRows()) {
            const std::string line = TBUIFormattingRulesGenericRow::From(row)->Describe();
            bool chosen = false;
            // rfind at position 0 is a starts-with test. The closing quote in the wanted text
            // keeps names apart: rule "Price" does not match the row rule "Price 1", which has a
            // space where the quote is expected. The full comparison covers a dump with nothing
            // after the name.
            for (const std::string& wanted : rows) chosen = chosen || line.rfind(wanted + " ", 0) == 0 || line == wanted;
            row->SetSelected(chosen ? 1 : 0);
        }
    }
    void SelectRules(const Lines& rows) const { Select(kTBUIRulesPanelRulesTableWidgetID, rows); }
    void SelectSets(const Lines& rows) const { Select(kTBUIRulesPanelRuleSetTableWidgetID, rows); }
    // Shows the rule set's rules under it.
    void Expand(const char* set) const
    {
        InterfacePtr<ITBTableController> model(Model(kTBUIRulesPanelRuleSetTableWidgetID));
        for (TBTableRow* row : model->GetRows()) {
            auto* generic = TBUIFormattingRulesGenericRow::From(row);
            // The row kind is checked before the downcast, because the table also holds rows for
            // rules inside sets, which have no expanded flag to set.
            if (generic->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow && PMString(generic->fName) == PMString(set))
                static_cast<TBUIFormattingRulesRuleSetRow*>(generic)->fExpanded = kTrue;
        }
        InterfacePtr<IObserver> observer(Panel(), IID_IOBSERVER);
        // Setting the flag changes no rows by itself; the rebuild adds the rows of the set's
        // rules. RebuildTables belongs to the observer class rather than to IObserver, hence the
        // cast. Expand has to come before Select when a rule inside a set is wanted, as its row
        // must exist to be found.
        static_cast<TBUIFormattingRulesPanelObserver*>(observer.get())->RebuildTables(kFalse, kTrue, kFalse);
    }

    // Asks the component for the items' states without carrying anything out. The component writes
    // into the action list, which is then copied to a map keyed by the plain ID. If `names` is
    // given, it receives the item names too; existing entries are overwritten, so one map can
    // serve several calls.
    std::map<uint32, int16> States(const std::vector<uint32>& ids, std::map<uint32, std::string>* names = nullptr) const
    {
        std::vector<ActionID> actions;
        for (uint32 id : ids) actions.push_back(ActionID(id));
        IActionStateList list(actions);
        fComponent->UpdateActionStates(nullptr, &list, PMPoint(), Panel());
        std::map<uint32, int16> states;
        for (int32 i = 0; i < list.Length(); ++i) {
            states[list.GetNthAction(i).Get()] = list.GetNthActionState(i);
            if (names) (*names)[list.GetNthAction(i).Get()] = list.GetNthActionName(i).GetUTF8String();
        }
        return states;
    }
    // Carries the action out without looking at its state first, so a disabled item can be
    // performed as well. Questions, choosers and dialogs are answered while DoAction runs, so
    // their answers must be queued before this call.
    void Perform(uint32 action) const
    {
        fComponent->DoAction(nullptr, ActionID(action), PMPoint(), Panel());
        fHost->RunIdle();
    }
    Lines RuleNames() const
    {
        // Names come in the manager's own order, with new rules at the end; most comparisons
        // depend on it. Only the rules of the storage in use are listed, so the result is empty
        // once an empty rule folder has been made current.
        K2Vector<WideString> names;
        fRules->GetRulesList(names, nullptr);
        Lines out;
        for (const WideString& name : names) out.push_back(PMString(name).GetUTF8String());
        return out;
    }
    Lines SetNames() const
    {
        K2Vector<WideString> names;
        fSets->GetRuleSets(names, nullptr);
        Lines out;
        for (const WideString& name : names) out.push_back(PMString(name).GetUTF8String());
        return out;
    }
    // Covers the alerts since the last ClearRecord, in the order they were shown. Choosers and
    // dialogs are separate kinds of event and are not included.
    static Lines Questions()
    {
        Lines texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    InterfacePtr<IActionComponent> fComponent;
    UIDRef fDocument;
    // The two text frames, in the order "one", "two"; the library test turns each into an asset.
    UIDList fFrames;
    InterfacePtr<ITBFormattingRulesMgr> fRules;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

constexpr int16 kOn = kEnabledAction;
// States are compared as whole values, so a missing or an additional flag fails the check: a
// ticked item is not equal to kOn.
constexpr int16 kTicked = kEnabledAction | kSelectedAction;

TEST_F(TBUIFormattingRulesActionsTest, WithoutADocumentOnlyTheSelectionAndSuiteTestsDecide)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const auto states = States({0x146c41, 0x146c3c, 0x146c95, 0x146cf8, 0x146c35, 0x146c39, 0xa4202});
    for (const auto& [id, state] : states) EXPECT_EQ(state, 0) << std::hex << id;
    // The item is off, but Perform does not check that, so the setting behind it still flips. The
    // state must remain 0 on both sides of the flip.
    Perform(0x146cf8);
    EXPECT_EQ(States({0x146cf8}).at(0x146cf8), 0) << "still off without a document, ticked or not";
    // Flips the setting a second time, so that it ends as it began.
    Perform(0x146cf8);
}

TEST_F(TBUIFormattingRulesActionsTest, TheSelectionDecidesWhichRuleItemsAreOn)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    // Two rules that are not neighbours: items that work on several rules stay on, those that need
    // exactly one go off.
    SelectRules({"rule \"Price\"", "rule \"Name\""});
    auto states = States({0x146c36, 0x146c38, 0x146c39, 0x146c45, 0x146c4f, 0x146c35, 0x146c41, 0x146c3a, 0x146c3b});
    EXPECT_EQ(states.at(0x146c36), 0) << "two rules: no duplicate";
    EXPECT_EQ(states.at(0x146c38), 0) << "two rules: no edit";
    for (uint32 id : {0x146c39u, 0x146c45u, 0x146c4fu, 0x146c35u}) EXPECT_EQ(states.at(id), kOn) << std::hex << id;
    // 0x146c41 and 0x146c3a need a selected rule set and 0x146c3b a rule selected inside one.
    // Nothing is selected in the rule set table yet, so all three are off.
    for (uint32 id : {0x146c41u, 0x146c3au, 0x146c3bu}) EXPECT_EQ(states.at(id), 0) << std::hex << id;

    // Price in the rules table and Price inside A are one rule.
    Expand("A");
    SelectRules({"rule \"Price\""});
    // Now two rows are selected, one in each table, but they stand for the same rule. The items
    // for a single rule must therefore count rules, not rows.
    SelectSets({"rule-in-set \"Price\""});
    states = States({0x146c36, 0x146c38, 0x146c3b, 0x146c41});
    EXPECT_EQ(states.at(0x146c36), kOn);
    EXPECT_EQ(states.at(0x146c38), kOn);
    EXPECT_EQ(states.at(0x146c3b), kOn);
    // A selected rule inside a set does not count as a selected set.
    EXPECT_EQ(states.at(0x146c41), 0);
    // Needed because SelectSets leaves the rules table alone. With Price still selected there,
    // 0x146c39 would stay on and the last check below would fail.
    SelectRules({});
    SelectSets({"set \"A\""});
    states = States({0x146c41, 0x146c37, 0x146c3a, 0x146c39});
    EXPECT_EQ(states.at(0x146c41), kOn);
    EXPECT_EQ(states.at(0x146c37), kOn);
    EXPECT_EQ(states.at(0x146c3a), kOn);
    EXPECT_EQ(states.at(0x146c39), 0);
}

TEST_F(TBUIFormattingRulesActionsTest, TheLabelAndDropItemsFollowTheDocumentsSettings)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    InterfacePtr<ITBFormattingRulesDocData> settings(fDocument, IID_ITBFORMATTINGRULESDOCDATA);
    std::map<uint32, std::string> names;
    // Called for the names alone; the returned states are not used.
    States({0x146c4d}, &names);
    // The item is named after what it will do next: while labels are shown it offers to hide them,
    // and after Perform it offers to show them. The comparison is with the string's key, not a
    // translated text.
    EXPECT_EQ(names.at(0x146c4d), "0x53500kTBFormattingRuleHideLabelsKey") << "labels shown";
    Perform(0x146c4d);
    EXPECT_EQ(settings->GetAdornmentDisplay(), ITBFormattingRulesDocData::kRuleLabelsHidden);
    States({0x146c4d}, &names);
    EXPECT_EQ(names.at(0x146c4d), "0x53500kTBFormattingRuleShowLabelsKey");

    // The starting value is read rather than assumed, and both checks follow from it. If it is
    // true, the item starts as kTicked, Perform makes the setting false and the item becomes kOn;
    // if false, the other way round.
    const bool16 populate = fSets->ShouldPopulateOnDrop();
    EXPECT_EQ(States({0x146c95}).at(0x146c95), populate ? kTicked : kOn);
    Perform(0x146c95);
    EXPECT_EQ(fSets->ShouldPopulateOnDrop(), populate ? kFalse : kTrue);
    EXPECT_EQ(States({0x146c95}).at(0x146c95), populate ? kOn : kTicked);

    const int16 toggle = States({0x146cf8}).at(0x146cf8);
    Perform(0x146cf8);
    EXPECT_EQ(States({0x146cf8}).at(0x146cf8), toggle == kOn ? kTicked : kOn);
    // Puts the setting back to the state read into `toggle`.
    Perform(0x146cf8);
}

TEST_F(TBUIFormattingRulesActionsTest, DeletingRulesAsksOnceAndAgainForAppliedRuleSets)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    // Name is only in C, which no text uses: one question; No keeps it.
    SelectRules({"rule \"Name\""});
    // Alert answers are button numbers: 1 is Yes and 2 is No for this question.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0x146c39);
    // Comparing the whole list also shows that no second question followed.
    EXPECT_EQ(Questions(), Lines{"Delete the selected formatting rules?"});
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name"}));
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    // No leaves the selection in place, so the same row is deleted here without selecting it
    // again.
    Perform(0x146c39);
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1"}));

    // Price is in A and B, both applied: a second question names them; only Cancel stops.
    for (int16 second : {3, 2}) {
        // Each round starts with an empty record, so that the count of two applies to that round
        // alone.
        HeadlessUser::Get().ClearRecord();
        SelectRules({"rule \"Price\""});
        HeadlessUser::Get().QueueAlertAnswer(1);
        HeadlessUser::Get().QueueAlertAnswer(second);
        Perform(0x146c39);
        const Lines asked = Questions();
        // Fatal, because the next line reads the second question.
        ASSERT_EQ(asked.size(), 2u);
        // This question joins the set names without a space; the one for deleting rule sets writes
        // "A, B".
        EXPECT_NE(asked[1].find("A,B"), std::string::npos) << asked[1];
        EXPECT_EQ(RuleNames(), second == 3 ? (Lines{"Price", "Price 1"}) : (Lines{"Price 1"})) << second;
    }
}

TEST_F(TBUIFormattingRulesActionsTest, DeletingAppliedRuleSetsNamesThem)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    SelectSets({"set \"A\"", "set \"B\""});
    // Both sets are applied, yet one question is enough here: the names go into that question
    // instead of a second one.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0x146c3a);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_NE(Questions()[0].find("A, B"), std::string::npos) << Questions()[0];
    EXPECT_EQ(SetNames(), (Lines{"A", "B", "C"})) << "No keeps them";

    HeadlessUser::Get().ClearRecord();
    // Selecting C also deselects A and B, so the Yes below removes C alone.
    SelectSets({"set \"C\""});
    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x146c3a);
    // C is on no frame, so the question is the plain one, without names.
    EXPECT_EQ(Questions(), Lines{"Delete the selected rule sets?"});
    EXPECT_EQ(SetNames(), (Lines{"A", "B"}));
}

TEST_F(TBUIFormattingRulesActionsTest, ADuplicateTakesTheFirstFreeNumber)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    SelectRules({"rule \"Price\""});
    Perform(0x146c36);
    // "Price 1" is taken, so the copy becomes "Price 2". It goes to the end of the list, not next
    // to its source.
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name", "Price 2"}));
    EXPECT_TRUE(Questions().empty());
}

TEST_F(TBUIFormattingRulesActionsTest, ALibrarysAssetsBecomeRulesAndASetNamedAfterItInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    // Tags: two assets of the document's frames, and one whose bytes are no snippet.
    const std::filesystem::path file = fSandbox / "Tags.indl";
    {
        // The block ends the library's interface pointers before the import opens the same file.
        InterfacePtr<ILibraryService> service(Utils<ITBLibraryUtils>()->QueryLibraryService());
        ILibrary* made = nullptr;
        ASSERT_EQ(service->CreateLibrary(IDFile(file), &made), kSuccess);
        InterfacePtr<ILibrary> library(made);
        UIDList frames = fFrames;
        // One asset for each frame: the first is "Price tag", the second "Name tag".
        for (int32 i = 0; i < frames.Length(); ++i)
            ASSERT_EQ(Utils<ILibraryAssetCommands>()->AddItemsAsAsset(UIDList(frames.GetRef(i)), library,
                                                                      PMString(i == 0 ? "Price tag" : "Name tag"),
                                                                      nullptr),
                      kSuccess);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        // Added last, after the two usable assets. The import must pass over it without raising a
        // question.
        ASSERT_EQ(assets->AddAsset(PMString("Broken"), {'n', 'o', 't'}, nullptr), kSuccess);
        ASSERT_EQ(service->CloseLibrary(library), kSuccess);
    }
    // The dump and the step count are taken after the library has been made, so making it cannot
    // be mistaken for an effect of the import.
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(fDocument);
    const PMString path(file.string().c_str(), PMString::kDontTranslateDuringCall);

    // Cancelled at the second asset: nothing of it stays, and nothing is said.
    HeadlessUser::Get().QueueChooserAnswer(path);
    // The 1 lets the first asset through before the cancel takes effect. The checks below
    // therefore show that work already done is taken back, not merely that none was started.
    HeadlessUser::Get().QueueProgressCancel(1);
    Perform(0x146c47);
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // question, so index 0 exists.
    EXPECT_TRUE(Questions().empty()) << Questions()[0];
    // Rules and sets are checked by name because the dump does not show them: it is still equal to
    // `before` after the successful import further down.
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name"}));
    EXPECT_EQ(SetNames(), (Lines{"A", "B", "C"}));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // A cancelled import must not leave an empty undo step behind either.
    EXPECT_EQ(history->CountUndoSteps(fDocument), steps);

    // The first import used up the queued answer, so the path is queued again.
    HeadlessUser::Get().QueueChooserAnswer(path);
    Perform(0x146c47);
    EXPECT_TRUE(Questions().empty()) << Questions()[0];
    const Lines names = RuleNames();
    // Three rules from MakeDocument plus the two usable assets. Fatal, since names[3] and names[4]
    // are read below.
    ASSERT_EQ(names.size(), 5u) << "the unplaceable asset left out";
    // The set takes the library's file name without its extension: Tags.indl gives "Tags".
    EXPECT_EQ(SetNames(), (Lines{"A", "B", "C", "Tags"}));
    K2Vector<WideString> members;
    fSets->GetRules(WideString("Tags"), members, nullptr);
    ASSERT_EQ(members.size(), 2);
    // The set lists its rules in the order they were created, which are positions 3 and 4 of the
    // document's list.
    EXPECT_EQ(PMString(members[0]).GetUTF8String(), names[3]);
    EXPECT_EQ(PMString(members[1]).GetUTF8String(), names[4]);
    // The asset's name has to appear in the rule's name; the two need not be equal.
    EXPECT_NE(names[3].find("Price tag"), std::string::npos) << names[3];
    InterfacePtr<ITBRuleData> rule(fRules->P_QueryRuleByName(WideString(names[3].c_str())));
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->HasSnippet());
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "no placed items left";
    // Two rules and a rule set were added, but together they count as a single undo step.
    EXPECT_EQ(history->CountUndoSteps(fDocument), steps + 1);
}

TEST_F(TBUIFormattingRulesActionsTest, FolderImportOffersTheDocumentsOwnRulesNeverItsFolderAndAFolderGoesWhenConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    PMString error;
    for (const char* folder : {"X", "Y"})
        ASSERT_TRUE(fRules->F_CreateStorage(PMString(folder, PMString::kDontTranslateDuringCall), error))
            << error.GetUTF8String();
    // Makes X the storage in use, so the document's own rules drop out of RuleNames although they
    // still exist.
    ASSERT_EQ(fSets->ProcessSetRuleSetCmd(PMString("X", PMString::kDontTranslateDuringCall)), kSuccess);
    fHost->RunIdle();
    ASSERT_EQ(RuleNames(), Lines{}) << "X holds no rules yet";

    // Using X: the document's own rules offered first, X itself not at all.
    Lines offered;
    // Runs while the dialog is open inside Perform. The list is read before anything is chosen,
    // and `offered` is filled by reference so that it can be checked once Perform has returned.
    HeadlessUser::Get().QueueDialogCallback(294, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (int32 i = 0; i < utils->GetListLength(WidgetID(0xa42cf)); ++i)
            offered.push_back(utils->GetListString(WidgetID(0xa42cf), i).GetUTF8String());
        // The line is picked by its text, then OK closes the dialog; OK first would accept
        // whatever was chosen before.
        RulesActStep(panel, DialogStep::Kind::kChoose, 0xa42cf, "Rules in the document");
        RulesActStep(panel, DialogStep::Kind::kOK);
    });
    Perform(0x146cf9);
    EXPECT_EQ(offered, (Lines{"Rules in the document", "Y"}));
    Lines imported = RuleNames();
    // Sorted because this test is about which rules arrive, not their order.
    std::sort(imported.begin(), imported.end());
    EXPECT_EQ(imported, (Lines{"Name", "Price", "Price 1"})) << "the label imports the document's own rules";

    // Deleting Y: asked, naming it; No keeps it, Yes removes it.
    auto chooseY = [](IPMUnknown* panel) {
        // Captures nothing, so the same lambda can be queued for both attempts.
        RulesActStep(panel, DialogStep::Kind::kChoose, 0xa42cf, "Y");
        RulesActStep(panel, DialogStep::Kind::kOK);
    };
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueDialogCallback(294, chooseY);
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0xA4201);
    EXPECT_EQ(Questions(), Lines{"Delete the rule folder \"Y\" with all its rules?"});
    K2Vector<PMString> folders;
    fRules->F_GetAvailableSetList(folders);
    // X and Y are both still there after No.
    EXPECT_EQ(folders.size(), 2);
    HeadlessUser::Get().QueueDialogCallback(294, chooseY);
    // Yes: the folder's own question, naming what goes with it, is the model's.
    HeadlessUser::Get().ClearRecord();
    // Two Yes answers for two questions in a row: the first for the menu's question, the second
    // for the one that gives the folder's contents.
    HeadlessUser::Get().QueueAlertAnswer(1);
    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0xA4201);
    ASSERT_EQ(Questions().size(), 2u) << HeadlessUser::Get().Dump();
    // Y was created empty and never filled, so both counts are 0.
    EXPECT_NE(Questions()[1].find("0 rules, 0 rule sets"), std::string::npos) << Questions()[1];
    // The list is emptied before being filled again, so the count of 1 cannot include entries from
    // the first reading.
    folders.clear();
    fRules->F_GetAvailableSetList(folders);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0].GetUTF8String(), "X");
}

TEST_F(TBUIFormattingRulesActionsTest, AnotherDocumentsRulesAreImportedAndItIsClosedAgain)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    // This document exists just to produce a file with one rule, "Offer"; it is saved and closed
    // before the import.
    const UIDRef other = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRulesMgr> otherRules(other, IID_ITBFORMATTINGRULESMGR);
    UIDRef made;
    ASSERT_EQ(otherRules->P_ProcessNewRuleCmd(WideString("Offer"), &made), kSuccess);
    // Lets go of the interface on the other document before that document is closed.
    otherRules.reset();
    const std::filesystem::path file = fSandbox / "Other.indd";
    ASSERT_EQ(Utils<IDocumentCommands>()->SaveAs(other, IDFile(file)), kSuccess);
    ASSERT_EQ(Utils<IDocumentCommands>()->Close(other), kSuccess);
    // Set again because another document has been built and closed in between; the import has to
    // go into fDocument.
    DocumentManager::Get().SetFrontDocument(fDocument);
    // Counted after the other document was closed, so an equal count later means the import closed
    // what it opened.
    const int32 open = DocumentManager::Get().GetDocumentCount();

    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string().c_str(), PMString::kDontTranslateDuringCall));
    Perform(0x146c48);
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name", "Offer"}));
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), open) << "closed again";
    EXPECT_EQ(DocumentManager::Get().GetFrontDocument(), fDocument);

    // A file that is no document: said, naming the file; nothing imported.
    const std::filesystem::path junk = fSandbox / "Junk.indd";
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the import reads it.
    std::ofstream(junk) << "not a document";
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueChooserAnswer(PMString(junk.string().c_str(), PMString::kDontTranslateDuringCall));
    Perform(0x146c48);
    ASSERT_EQ(Questions().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(Questions()[0].find("could not be opened as a document"), std::string::npos) << Questions()[0];
    EXPECT_NE(Questions()[0].find("Junk.indd"), std::string::npos) << Questions()[0];
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name", "Offer"}));
    // The failed opening must not leave a document behind; the count is still the one from before
    // the first import.
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), open);
}

// Adds the right-click menu's own component to the fixture. Here the widget passed along is the
// clicked table and the point matters as well, whereas the panel's menu gets the panel and an
// empty point.
class TBUIFormattingRulesContextMenuTest : public TBUIFormattingRulesActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUIFormattingRulesActionsTest::SetUp());
        fMenu.reset(static_cast<IActionComponent*>(
            CreateObject(kTBUIRightClickFormattingRulesMenuBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fMenu);
    }
    void TearDown() override
    {
        fMenu.reset();
        TBUIFormattingRulesActionsTest::TearDown();
    }
    IControlView* Table(const WidgetID& table) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return widgets->FindWidget(table, 9999);
    }
    // The global point `y` below the top of the table's row area, as the menu gets it.
    PMPoint At(const WidgetID& table, double y) const
    {
        // The point lies 10 in from the left edge. With rows 20 high, y = 10 falls in the first
        // row, 30 in the second and 50 in the third.
        IControlView* view = Table(table);
        const PMRect box = view->GetBBox();
        return view->WindowToGlobal(PMPoint(box.Left() + 10, box.Top() + y));
    }
    // The menu's items for rules; 0x146c6e (edit) and 0x146c70 (duplicate) need exactly one
    // selected rule, the other two accept several.
    static constexpr uint32 kRuleItems[] = {0x146c6d, 0x146c6e, 0x146c6f, 0x146c70};
    // The states for a click at `where`, the menu's caller the table.
    std::map<uint32, int16> MenuStates(const WidgetID& table, const PMPoint& where) const
    {
        std::vector<ActionID> actions;
        for (uint32 id : {0x146c6cu, 0x146c6du, 0x146c6eu, 0x146c6fu, 0x146c70u, 0x146cf4u, 0x146cf5u, 0x146cf6u,
                          0x146cf7u})
            actions.push_back(ActionID(id));
        IActionStateList list(actions);
        fMenu->UpdateActionStates(nullptr, &list, where, Table(table));
        std::map<uint32, int16> states;
        for (int32 i = 0; i < list.Length(); ++i) states[list.GetNthAction(i).Get()] = list.GetNthActionState(i);
        return states;
    }
    // Like Perform, this does not ask whether the item is on, so answers must be queued
    // beforehand.
    void Choose(const WidgetID& table, uint32 action, const PMPoint& where) const
    {
        fMenu->DoAction(nullptr, ActionID(action), where, Table(table));
        fHost->RunIdle();
    }

    InterfacePtr<IActionComponent> fMenu;
};

TEST_F(TBUIFormattingRulesContextMenuTest, RuleItemsNeedAClickOnASelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    const WidgetID rules = kTBUIRulesPanelRulesTableWidgetID;
    // Rows: Price, Price 1, Name, 20 high each.
    SelectRules({"rule \"Price\"", "rule \"Name\""});
    // y = 30 is in the second row, Price 1, which lies between the two selected ones. A selection
    // elsewhere in the table is not enough.
    auto states = MenuStates(rules, At(rules, 30));
    for (uint32 id : kRuleItems) EXPECT_EQ(states.at(id), 0) << "an unselected row " << std::hex << id;
    // y = 50 is in the third row, Name, which is selected; the items now act on the whole
    // selection of two rules.
    states = MenuStates(rules, At(rules, 50));
    EXPECT_EQ(states.at(0x146c6d), kOn);
    EXPECT_EQ(states.at(0x146c6f), kOn);
    EXPECT_EQ(states.at(0x146c6e), 0) << "two rules: no edit";
    EXPECT_EQ(states.at(0x146c70), 0) << "two rules: no duplicate";
    EXPECT_EQ(states.at(0x146cf5), kOn);
    EXPECT_EQ(states.at(0x146cf6), 0) << "not in the rule set table";
    EXPECT_EQ(states.at(0x146cf4), 0);
    // The table's top edge is inside it.
    states = MenuStates(rules, At(rules, 0));
    EXPECT_EQ(states.at(0x146c6d), kOn) << "the edge is the first row";

    SelectRules({"rule \"Price\""});
    states = MenuStates(rules, At(rules, 10));
    for (uint32 id : kRuleItems) EXPECT_EQ(states.at(id), kOn) << std::hex << id;
    Choose(rules, 0x146c70, At(rules, 10));
    // Same outcome as duplicating from the panel's menu: "Price 1" is taken, so the copy is "Price
    // 2".
    EXPECT_EQ(RuleNames(), (Lines{"Price", "Price 1", "Name", "Price 2"}));
}

TEST_F(TBUIFormattingRulesContextMenuTest, SelectAllTakesEveryRowOfTheTablesKind)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    const WidgetID rules = kTBUIRulesPanelRulesTableWidgetID;
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    // Puts Price's row under A, so the table has four rows of which three are sets. Without it,
    // selecting plainly everything would pass as well.
    Expand("A");
    Choose(rules, 0x146cf5, At(rules, 10));
    EXPECT_EQ(Model(rules)->CountSelectedRows(), 3);
    Choose(sets, 0x146cf6, At(sets, 10));
    InterfacePtr<ITBTableController> setsModel(Model(sets));
    int32 selectedSets = 0;
    for (TBTableRow* row : setsModel->GetRows()) {
        auto* generic = TBUIFormattingRulesGenericRow::From(row);
        if (row->IsSelected()) {
            EXPECT_EQ(generic->fRowKind, TBUIFormattingRulesGenericRow::kRuleSetRow) << "rules in sets stay unselected";
            ++selectedSets;
        }
    }
    EXPECT_EQ(selectedSets, 3);
    // The item stays on when all sets are selected already.
    EXPECT_EQ(MenuStates(sets, At(sets, 10)).at(0x146cf6), kOn);

    // A document without rule sets: nothing to select.
    fSets->P_RemoveRuleSets({WideString("A"), WideString("B"), WideString("C")});
    InterfacePtr<IObserver> observer(Panel(), IID_IOBSERVER);
    static_cast<TBUIFormattingRulesPanelObserver*>(observer.get())->RebuildTables(kFalse, kTrue, kFalse);
    EXPECT_EQ(MenuStates(sets, At(sets, 10)).at(0x146cf6), 0);
}

TEST_F(TBUIFormattingRulesContextMenuTest, ARuleSetIsExportedWhereTheSaveDialogSays)
{
    ASSERT_NO_FATAL_FAILURE(MakeDocument());
    const WidgetID sets = kTBUIRulesPanelRuleSetTableWidgetID;
    SelectSets({"set \"A\"", "set \"B\""});
    // y = 10 is in the row of A, which is part of the selection.
    auto states = MenuStates(sets, At(sets, 10));
    EXPECT_EQ(states.at(0x146cf4), 0) << "two sets: no export";
    EXPECT_EQ(states.at(0x146cf7), kOn);
    // The items for rules stay off in the rule set table, even on a selected row.
    for (uint32 id : kRuleItems) EXPECT_EQ(states.at(id), 0) << std::hex << id;

    SelectSets({"set \"A\""});
    states = MenuStates(sets, At(sets, 10));
    EXPECT_EQ(states.at(0x146cf4), kOn);
    EXPECT_EQ(states.at(0x146cf7), kOn);

    // A file named in a folder that is there: the set's rules go into that folder, a file each.
    const std::filesystem::path chosen = fSandbox / "export";
    std::filesystem::create_directories(chosen);
    // The chooser returns a file path, but only its folder counts for the export.
    HeadlessUser::Get().QueueChooserAnswer(
        PMString((chosen / "A.set").string().c_str(), PMString::kDontTranslateDuringCall));
    Choose(sets, 0x146cf4, At(sets, 10));
    EXPECT_TRUE(Questions().empty()) << HeadlessUser::Get().Dump();
    InterfacePtr<ITBFormattingRuleSetMgr> manager(fDocument, IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> rules;
    manager->GetRules(WideString("A"), rules, nullptr);
    // Keeps the count comparison below from passing as 0 equals 0. A holds one rule, Price, so one
    // file is expected.
    ASSERT_FALSE(rules.empty());
    size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(chosen)) {
        EXPECT_GT(std::filesystem::file_size(entry.path()), 0u) << entry.path();
        ++written;
    }
    EXPECT_EQ(written, rules.size());
    EXPECT_FALSE(std::filesystem::exists(chosen / "A.set")) << "the named file itself is no rule";

    // Into a folder that is not there: the failure is said.
    HeadlessUser::Get().ClearRecord();
    const std::filesystem::path missing = fSandbox / "nowhere";
    // The same request as before, except that the folder in the path does not exist.
    HeadlessUser::Get().QueueChooserAnswer(
        PMString((missing / "A.set").string().c_str(), PMString::kDontTranslateDuringCall));
    Choose(sets, 0x146cf4, At(sets, 10));
    const Lines alerts = Questions();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(alerts[0].find("The rule set \"A\" could not be exported"), std::string::npos) << alerts[0];
    // A failed export must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(missing));
}
}  // namespace
