// The formatting rule dialog opened through the dialog service on a real document's rule and
// worked by the scripted user: its frame (name, data source, panel list), and each of its
// panels (record, filters, post-processing, update options, metadata), with what OK stores and
// Cancel drops.

#include "FileSource.h"
#include "ITBFormattingRulesDocData.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBRuleData.h"
#include "ITBUIDialogs.h"
#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "PaginationModuleStandIn.h"
#include "TBID.h"
#include "TBUIFormattingRuleSelDlgController.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/NodeID.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using UIFormattingRuleDialogLines = std::vector<std::string>;

// The name field and the data source list sit on the dialog's frame, so tests reach them through
// Frame(). The five panel IDs below are what Show hands to the switcher, and widgets inside a
// panel are then looked up through the utilities Show returns.
constexpr WidgetID kName{0xe54c6};
constexpr WidgetID kSources{0xe54f2};
constexpr WidgetID kRecordPanel{0xe54d8};
constexpr WidgetID kFiltersPanel{0xe54de};
constexpr WidgetID kPostPanel{0x8ccc8};
constexpr WidgetID kUpdatePanel{0xa4298};
constexpr WidgetID kMetadataPanel{0xa429e};

// The dialog as the user sees it while it is open.
struct RuleDialog {
    // Set by Edit from the argument of the queued callback. The accessors below all start from
    // this one panel, and the struct itself lives no longer than that callback.
    IPMUnknown* fPanel;

    // Walks up from the panel to the nearest parent that answers for IID_IDIALOG, since OK, Cancel
    // and the closed state are asked of the dialog and not of the panel.
    IDialog* Dialog() const
    {
        InterfacePtr<IWidgetParent> parent(fPanel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
        return dialog.get();
    }
    ISelectableDialogSwitcher* Switcher() const
    {
        return InterfacePtr<ISelectableDialogSwitcher>(fPanel, IID_ISELECTABLEDIALOGSWITCHER).get();
    }
    ITBUIUtils* Frame() const { return InterfacePtr<ITBUIUtils>(fPanel, IID_ITBUIUTILS).get(); }
    // The rule the dialog works on, which is not the document's own: a filter added or a usage
    // chosen shows here at once, while the rule found through the rules manager changes only when
    // OK is accepted.
    ITBRuleData* Rule() const { return InterfacePtr<ITBRuleData>(fPanel, IID_ITBRULEDATA).get(); }
    // The panel shown, as the user chooses it in the list.
    ITBUIUtils* Show(const WidgetID& panel) const
    {
        // A refused switch is recorded as a failure without stopping the test, and the ID is
        // printed in hex so that it can be matched with the constants above.
        EXPECT_TRUE(Switcher()->SwitchDialogPanelByID(panel)) << std::hex << panel.Get();
        return InterfacePtr<ITBUIUtils>(Switcher()->GetDialogPanel(panel), IID_ITBUIUTILS).get();
    }
    IControlView* Tree() const
    {
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        return widgets->FindWidget(kSelectableDialogSelectionListWidgetID);
    }
    // The names the panel list shows, in order.
    UIFormattingRuleDialogLines Names() const
    {
        // The names are read from the row widgets and not from the tree's data, so the tree is
        // refreshed first to bring the rows in line with the panels offered now.
        InterfacePtr<ITreeViewMgr>(Tree(), IID_ITREEVIEWMGR)->RefreshTree();
        UIFormattingRuleDialogLines names;
        InterfacePtr<IPanelControlData> rows(Tree(), IID_IPANELCONTROLDATA);
        for (int32 i = 0; i < rows->Length(); ++i) {
            InterfacePtr<IPanelControlData> row(rows->GetWidget(i), IID_IPANELCONTROLDATA);
            const std::string dump = UIDumper::DumpWidget(row->FindWidget(WidgetID(0xe54c7)));
            // The name is what stands between the first and the last quote of the dump. With
            // quotes at 5 and 12, substr(6, 6) yields the six letters of "Record". A row without a
            // quote still adds an empty string, so the result keeps one entry per row.
            const size_t open = dump.find('"');
            names.push_back(open == std::string::npos ? std::string()
                                                      : dump.substr(open + 1, dump.rfind('"') - open - 1));
        }
        return names;
    }
    // A click on the list's entry for panel `index`.
    void Choose(int32 index) const
    {
        InterfacePtr<ITreeViewController> tree(Tree(), IID_ITREEVIEWCONTROLLER);
        // The old selection goes first, so that the list ends with just the one entry chosen, as
        // after a plain click. The index is the row's position from zero: with all six panels
        // offered, 0 is General and 2 is Filters.
        tree->DeselectAll(kTrue, kFalse);
        tree->Select(IntNodeID::Make(index), kTrue, kTrue);
    }
    UIFormattingRuleDialogLines Items(ITBUIUtils* utils, const WidgetID& list) const
    {
        UIFormattingRuleDialogLines items;
        for (int32 i = 0; i < utils->GetListLength(list); ++i)
            items.push_back(utils->GetListString(list, i).GetUTF8String());
        return items;
    }
};

// Puts text into a field as if typed. The string is marked as not to be translated, so it arrives
// letter for letter and is not looked up as a string key. The dialog reacts at once: the filter
// tests read the add button's state straight after this call.
void Type(ITBUIUtils* utils, uint32 id, const char* text)
{
    utils->SetUntranslatedText(WidgetID(id), PMString(text, PMString::kDontTranslateDuringCall), kTrue);
}

// One full click. Select notifies and so runs the button's action; Deselect passes kFalse for the
// notification, so letting go does not run it a second time, and the button is up again for the
// next press.
void Press(ITBUIUtils* utils, uint32 id)
{
    InterfacePtr<IControlView> widget(utils->QueryWidget(WidgetID(id)));
    InterfacePtr<IBooleanControlData> button(widget, IID_IBOOLEANCONTROLDATA);
    // In a helper this assertion ends only the helper. The calling test goes on with the failure
    // recorded, and the ID in hex tells which button was not found.
    ASSERT_TRUE(button) << std::hex << id;
    button->Select(kTrue, kTrue);
    button->Deselect(kTrue, kFalse);
}

// Gives each test a fresh one-page document with two snippet rules, "Price" to work on and "Cost"
// as the other name to clash with. Tests drive the dialog through Edit and then compare the
// document's rule, its settings and its undo steps with what was done.
class TBUIFormattingRuleDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function. The wrapper ends this
        // one as well, so no document is built on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fDocument = DocumentBuilder().Pages(1).Build();
        DocumentManager::Get().SetFrontDocument(fDocument);
        fRules = InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
        ASSERT_TRUE(fRules);
        AddRule("Price", ITBRuleData::eSnippet);
        AddRule("Cost", ITBRuleData::eSnippet);
        // Drops what building the document and the rules may have recorded, so that a test counts
        // only the alerts and external events of its own dialog.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // The member would otherwise be released only when the fixture is destroyed, which comes
        // after TearDown. Its reference into the document has to go while the host is still up.
        fRules.reset();
        UIHostTest::TearDown();
    }

    // Creates the rule through the manager's command, then fetches it by name and sets the type on
    // it directly. A rule that cannot be found gives null, with the failed command already
    // reported under the rule's name.
    ITBRuleData* AddRule(const char* name, ITBRuleData::eRuleType type)
    {
        UIDRef made;
        EXPECT_EQ(fRules->P_ProcessNewRuleCmd(WideString(name), &made), kSuccess) << name;
        ITBRuleData* rule = Rule(name);
        if (rule) rule->SetType(type);
        return rule;
    }
    // The document's stored rule of that name, or null when there is none; the rename test relies
    // on the null to show that the old name is gone.
    ITBRuleData* Rule(const char* name) const
    {
        return InterfacePtr<ITBRuleData>(fRules->P_QueryRuleByName(WideString(name))).get();
    }
    ITBFormattingRulesDocData* Settings() const
    {
        return InterfacePtr<ITBFormattingRulesDocData>(fDocument, IID_ITBFORMATTINGRULESDOCDATA).get();
    }
    // Tests compare two counts taken around a dialog, because the fixture's own commands may
    // already have put steps on the document's history.
    int32 UndoSteps() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(fDocument);
    }

    // The dialog on rule `name` (empty: a new rule), `work` done in it, then OK (Cancel when
    // OK is refused or `ok` is false); EditFormattingRule's result.
    int32 Edit(const char* name, const std::function<void(const RuleDialog&)>& work, bool ok = true)
    {
        // Set from inside the callback. Without it, a dialog that never opened would let a test
        // pass, since none of the checks in `work` would have run.
        bool shown = false;
        // Queued before the service is called, because EditFormattingRule opens the dialog and
        // returns only once it is closed. The callback therefore runs inside that call, while the
        // locals and arguments it captures by reference are still alive.
        HeadlessUser::Get().QueueDialogCallback(378, [&](IPMUnknown* panel) {
            shown = true;
            RuleDialog dialog{panel};
            work(dialog);
            IDialog* shownDialog = dialog.Dialog();
            // `work` may have confirmed or cancelled the dialog itself, as the name test does;
            // then there is nothing left to close.
            if (shownDialog->IsClosed()) return;
            // With `ok` false the condition stops before ConfirmDialog, so OK is not even tried.
            // When OK is refused the dialog is still open, and cancelling it lets
            // EditFormattingRule return.
            if (!ok || !shownDialog->ConfirmDialog()) shownDialog->CancelDialog();
        });
        // The tests below expect 0 after an accepted OK and 2 after Cancel.
        const int32 result = Utils<ITBUIDialogs>()->EditFormattingRule(fDocument, PMString(name));
        EXPECT_TRUE(shown) << "the dialog opened";
        return result;
    }

    // The alert texts in the order shown, since the record was last cleared. Comparing the whole
    // list also catches an alert that appears twice.
    static UIFormattingRuleDialogLines Alerts()
    {
        UIFormattingRuleDialogLines texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    UIDRef fDocument;
    InterfacePtr<ITBFormattingRulesMgr> fRules;
};

// ---- The frame.

TEST_F(TBUIFormattingRuleDialogTest, TheNameMustBeGivenAndNotAnotherRules)
{
    struct Case {
        const char* fTyped;
        const char* fAlert;  // empty: accepted
    };
    // The order matters, because accepted cases change the document. " Price " is the rule's own
    // name once stripped, so it is no duplicate and leaves "Price" in place for the next case to
    // open. "Offer" renames the rule and has to come last.
    for (const Case& c :
         {Case{"   ", "The formatting rule needs a name."},
          Case{"Cost", "A formatting rule of that name already exists."}, Case{" Price ", ""}, Case{"Offer", ""}}) {
        // Each case starts with an empty record, or the alert of the case before would be counted
        // again.
        HeadlessUser::Get().ClearRecord();
        bool refused = false;
        WidgetID focus;
        const int32 result = Edit("Price", [&](const RuleDialog& dialog) {
            EXPECT_EQ(dialog.Frame()->GetText(kName).GetUTF8String(), "Price") << "the rule's name at open";
            Type(dialog.Frame(), kName.Get(), c.fTyped);
            // OK is pressed here and not left to Edit, so that the refusal and the focus can be
            // looked at while the dialog is still up.
            refused = !dialog.Dialog()->ConfirmDialog();
            InterfacePtr<IWidgetParent> parent(dialog.fPanel, IID_IWIDGETPARENT);
            InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
            // After an accepted OK there may be no window or no focused widget left, hence the
            // null checks. The focus is compared only for the refused cases, where it must have
            // gone back to the name field.
            IControlView* focused = window ? window->GetKeyFocus() : nullptr;
            if (focused) focus = focused->GetWidgetID();
            // Cancelled at once, because Edit would otherwise find the dialog open and press OK
            // again, which would raise the same alert a second time and break the comparison with
            // a single text.
            if (refused) dialog.Dialog()->CancelDialog();
        });
        if (*c.fAlert) {
            EXPECT_TRUE(refused) << c.fTyped;
            EXPECT_EQ(Alerts(), UIFormattingRuleDialogLines{c.fAlert}) << c.fTyped;
            EXPECT_EQ(focus, kName) << c.fTyped;
            EXPECT_EQ(result, 2) << "cancelled";
        } else {
            EXPECT_FALSE(refused) << c.fTyped;
            EXPECT_TRUE(Alerts().empty()) << c.fTyped << HeadlessUser::Get().Dump();
            EXPECT_EQ(result, 0);
        }
    }
    EXPECT_TRUE(Rule("Offer")) << "renamed on OK, white space stripped";
    EXPECT_FALSE(Rule("Price"));
}

TEST_F(TBUIFormattingRuleDialogTest, APanelChosenInTheListIsShownAndReset)
{
    Edit(
        "Price",
        [](const RuleDialog& dialog) {
            EXPECT_EQ(dialog.Names(),
                      (UIFormattingRuleDialogLines{"General", "Record", "Filters", "Post-processing", "Update Options", "Metadata"}));
            EXPECT_EQ(dialog.Switcher()->GetCurrentPanelWidgetID(), kTBUIFormattingRuleGeneralPanelWidgetID);
            ITBUIUtils* filters = dialog.Show(kFiltersPanel);
            // The text is only a marker: it must be gone when the panel is chosen again, which
            // shows that the panel was reset and not just brought back.
            Type(filters, 0xe54e2, "typed");
            // Leaves through the list and comes back through it, so that both switches go the way
            // a user's click does and not through SwitchDialogPanelByID.
            dialog.Choose(0);
            EXPECT_EQ(dialog.Switcher()->GetCurrentPanelWidgetID(), kTBUIFormattingRuleGeneralPanelWidgetID);
            dialog.Choose(2);
            EXPECT_EQ(dialog.Switcher()->GetCurrentPanelWidgetID(), kFiltersPanel);
            EXPECT_EQ(filters->GetText(WidgetID(0xe54e2)).GetUTF8String(), "") << "the filters panel starts again";
        },
        false);
}

TEST_F(TBUIFormattingRuleDialogTest, OKIsOneUndoStepAndCancelKeepsTheRule)
{
    ITBRuleData* price = Rule("Price");
    const int32 before = UndoSteps();
    // Cancel after a usage change and an added filter: nothing of it reaches the document.
    EXPECT_EQ(Edit(
                  "Price",
                  [](const RuleDialog& dialog) {
                      // Entry 1 of the usage list is once per group, which the dialog's rule takes
                      // over at once, before any OK.
                      dialog.Show(kRecordPanel)->SelectIndex(WidgetID(0xe54da), 1, kTrue, kTrue);
                      dialog.Rule()->AddFilter(WideString("Name"), ITBDSVFilter::kIsEmpty, WideString());
                      EXPECT_EQ(dialog.Rule()->GetUsage(), ITBRuleData::eOncePerGroup);
                  },
                  false),
              2);
    // `price` is the document's rule, fetched before the dialog opened. It still has the usage and
    // the empty filter list it was created with, although the dialog's rule had changed both.
    EXPECT_EQ(price->GetUsage(), ITBRuleData::eUsageUnknown);
    EXPECT_EQ(price->GetFilterCount(), 0);
    EXPECT_EQ(UndoSteps(), before);

    EXPECT_EQ(Edit("Price", [](const RuleDialog& dialog) { Type(dialog.Show(kPostPanel), 0x146c45, "print('done')"); }),
              0);
    EXPECT_EQ(price->GetFunction(), WideString("print('done')"));
    // However much OK writes, it must add a single step, so that the one Undo below takes the
    // script back.
    EXPECT_EQ(UndoSteps(), before + 1);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    ASSERT_EQ(history->Undo(fDocument), kSuccess);
    EXPECT_EQ(Rule("Price")->GetFunction(), WideString());
}

TEST_F(TBUIFormattingRuleDialogTest, ANewRuleTakesTheTypedName)
{
    EXPECT_EQ(Edit("",
                   [](const RuleDialog& dialog) {
                       EXPECT_EQ(dialog.Frame()->GetText(kName).GetUTF8String(), "");
                       Type(dialog.Frame(), kName.Get(), "Offer");
                   }),
              0);
    EXPECT_TRUE(Rule("Offer"));
}

TEST_F(TBUIFormattingRuleDialogTest, WithoutPanelsTheDataSourcesFollowAPlaceholderThatIsNeverStored)
{
    // Created in reverse order, so that "Alpha" before "Zeta" in the list shows sorting and not
    // the order of creation.
    MakeFileSource(fSandbox, "Zeta", "Code,Name\n1,Lamp\n");
    MakeFileSource(fSandbox, "Alpha", "Code,Name\n1,Lamp\n");
    PMString proposed;
    const K2Vector<PMString> names = TBUIFormattingRuleSelDlgController::BuildDataSourceList(proposed);
    EXPECT_EQ(proposed.GetUTF8String(), "-");
    const int32 before = UndoSteps();
    Edit("Price", [](const RuleDialog& dialog) {
        EXPECT_EQ(dialog.Items(dialog.Frame(), kSources), (UIFormattingRuleDialogLines{"-", "Alpha", "Zeta"}));
        // The placeholder is entry 0 of the list, yet the selection is -1: it is shown without
        // being a choice that OK could store.
        EXPECT_EQ(dialog.Frame()->GetSelectedIndex(kSources), -1) << "the placeholder cannot be chosen";
        // Its filters offer no field: no filter can be added.
        ITBUIUtils* filters = dialog.Show(kFiltersPanel);
        EXPECT_EQ(filters->GetListLength(WidgetID(0xe54e0)), 0);
        // This operator needs no value, as the filter tests show, so the missing field is the one
        // thing left that keeps the add button disabled.
        filters->SelectString(WidgetID(0xe54e1), PMString("0x53500KTBIsEmptyStringKey"), kTrue, kTrue);
        EXPECT_FALSE(filters->IsWidgetEnabled(WidgetID(0xe54e8)));
    });
    EXPECT_EQ(Settings()->GetDefaultDataSource(), WideString()) << "the placeholder names no data source";
    EXPECT_EQ(UndoSteps(), before + 1) << "the rule's update alone";
}

TEST_F(TBUIFormattingRuleDialogTest, TheDataSourceWithMostViewsIsProposedAndAMissingDefaultIsKept)
{
    // Views made below: one on First, two on Second, none on Third. Second must be proposed
    // although it is neither first in the list nor the latest source made.
    const UIDRef first = MakeFileSource(fSandbox, "First", "Code,Name\n1,Lamp\n");
    const UIDRef second = MakeFileSource(fSandbox, "Second", "Code,Name\n1,Lamp\n");
    MakeFileSource(fSandbox, "Third", "Code,Name\n1,Lamp\n");
    // A view that could not be made has no database in its reference. The test stops here then, as
    // the counts it rests on would be wrong.
    ASSERT_TRUE(MakeView(first, "One").GetDataBase());
    ASSERT_TRUE(MakeView(second, "Two").GetDataBase());
    ASSERT_TRUE(MakeView(second, "Three").GetDataBase());
    Edit("Price", [](const RuleDialog& dialog) {
        EXPECT_EQ(dialog.Items(dialog.Frame(), kSources), (UIFormattingRuleDialogLines{"First", "Second", "Third"}));
        EXPECT_EQ(dialog.Frame()->GetSelectedString(kSources).GetUTF8String(), "Second");
        // Picks a source other than the proposed one, so that the stored default can only come
        // from this choice.
        dialog.Frame()->SelectIndex(kSources, 0, kTrue, kTrue);
    });
    EXPECT_EQ(Settings()->GetDefaultDataSource(), WideString("First")) << "chosen and stored";

    // A stored default that is gone is shown last and chosen; unchanged, nothing is done.
    ASSERT_EQ(Settings()->ProcessSetDefaultDataSourceCmd(WideString("Gone")), kSuccess);
    // Counted after the command that stores "Gone", so that the command's own step is not taken
    // for one made by the dialog.
    const int32 before = UndoSteps();
    Edit("Price", [](const RuleDialog& dialog) {
        // "Gone" stands behind the sorted names; sorted in with them it would come between "First"
        // and "Second".
        EXPECT_EQ(dialog.Items(dialog.Frame(), kSources), (UIFormattingRuleDialogLines{"First", "Second", "Third", "Gone"}));
        EXPECT_EQ(dialog.Frame()->GetSelectedString(kSources).GetUTF8String(), "Gone");
    });
    EXPECT_EQ(UndoSteps(), before + 1) << "the rule's update alone";
}

TEST_F(TBUIFormattingRuleDialogTest, TheFrontPanelsDataSourceIsProposed)
{
    const UIDRef first = MakeFileSource(fSandbox, "First", "Code,Name\n1,Lamp\n");
    const UIDRef second = MakeFileSource(fSandbox, "Second", "Code,Name\n1,Lamp\n");
    // Second gets two views and First one, so the count alone would propose Second. Seeing First
    // proposed therefore shows that the front view decides before the count does.
    ASSERT_TRUE(MakeView(second, "Two").GetDataBase());
    ASSERT_TRUE(MakeView(second, "Three").GetDataBase());
    ASSERT_TRUE(MakeView(first, "One", true).GetDataBase());
    UIDRef front;
    // Makes sure that there is a front view at all; without one the test would fall back on the
    // rule of most views and fail for the wrong reason.
    ASSERT_TRUE(Utils<ITBUIPanelUtilities>()->GetFrontDSVUIDRef(front));
    Edit("Price", [](const RuleDialog& dialog) {
        EXPECT_EQ(dialog.Items(dialog.Frame(), kSources), (UIFormattingRuleDialogLines{"First", "Second"}));
        EXPECT_EQ(dialog.Frame()->GetSelectedString(kSources).GetUTF8String(), "First") << "over more views";
    });
    // Nothing was touched in the dialog, so accepting a proposal with OK is enough to store it as
    // the document's default.
    EXPECT_EQ(Settings()->GetDefaultDataSource(), WideString("First"));
}

// ---- The record panel.

TEST_F(TBUIFormattingRuleDialogTest, TheUsageIsChosenAtOnceAndTheGroupNameStoredOnOK)
{
    Rule("Price")->SetGroupUsageName(WideString("Chairs"));
    EXPECT_EQ(Edit("Price",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* record = dialog.Show(kRecordPanel);
                       EXPECT_EQ(record->GetSelectedIndex(WidgetID(0xe54da)), -1) << "usage unknown";
                       EXPECT_FALSE(record->IsWidgetEnabled(WidgetID(0xe54dc)));
                       // Entry 1 is once per group and entry 0, chosen further down, once per
                       // record. The group field is enabled for the first and disabled for the
                       // second, and its text outlives the change.
                       record->SelectIndex(WidgetID(0xe54da), 1, kTrue, kTrue);
                       EXPECT_TRUE(record->IsWidgetEnabled(WidgetID(0xe54dc))) << "a group rule names its group";
                       EXPECT_TRUE(record->IsWidgetEnabled(WidgetID(0xe54db)));
                       Type(record, 0xe54dc, "Tables");
                       record->SelectIndex(WidgetID(0xe54da), 0, kTrue, kTrue);
                       EXPECT_FALSE(record->IsWidgetEnabled(WidgetID(0xe54dc)));
                       EXPECT_EQ(record->GetText(WidgetID(0xe54dc)).GetUTF8String(), "Tables") << "the text is kept";
                       EXPECT_FALSE(record->IsWidgetVisible(WidgetID(0xe54ff))) << "a snippet rule has no script here";
                   }),
              0);
    EXPECT_EQ(Rule("Price")->GetUsage(), ITBRuleData::eOncePerRecord);
    // The group name is stored even though the usage ended as once per record, where its field is
    // disabled.
    EXPECT_EQ(Rule("Price")->GetGroupUsageName(), WideString("Tables"));

    // Unknown stays unknown when the list is not touched.
    Rule("Price")->SetUsage(ITBRuleData::eUsageUnknown);
    EXPECT_EQ(Edit("Price", [](const RuleDialog&) {}), 0);
    EXPECT_EQ(Rule("Price")->GetUsage(), ITBRuleData::eUsageUnknown);
}

TEST_F(TBUIFormattingRuleDialogTest, AFunctionRulesScriptIsStoredADidizEdoruriRulesOnlyShown)
{
    AddRule("Total", ITBRuleData::eFunction)->SetFunction(WideString("return 1"));
    EXPECT_EQ(Edit("Total",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* record = dialog.Show(kRecordPanel);
                       EXPECT_TRUE(record->IsWidgetVisible(WidgetID(0xe54ff)));
                       EXPECT_EQ(record->GetText(WidgetID(0xe54ff)).GetUTF8String(), "return 1");
                       Type(record, 0xe54ff, "return 2");
                       EXPECT_TRUE(dialog.Switcher()->IsDialogPanelOffered(kPostPanel));
                       // The panel is opened on purpose although nothing can be edited there: OK
                       // must then neither replace the script typed in the record panel nor turn
                       // the rule into one of the snippet types.
                       ITBUIUtils* post = dialog.Show(kPostPanel);
                       EXPECT_FALSE(post->IsWidgetEnabled(WidgetID(0x146c45)))
                           << "its script is the record panel's to edit";
                       EXPECT_FALSE(post->IsWidgetEnabled(WidgetID(0xa42da)));
                   }),
              0);
    EXPECT_EQ(Rule("Total")->GetFunction(), WideString("return 2"));
    EXPECT_EQ(Rule("Total")->GetType(), ITBRuleData::eFunction) << "post-processing leaves it a Function rule";

    AddRule("Legacy", ITBRuleData::eDidizEdoruri)->SetFunction(WideString("old"));
    EXPECT_EQ(Edit("Legacy",
                   [](const RuleDialog& dialog) {
                       EXPECT_FALSE(dialog.Switcher()->IsDialogPanelOffered(kPostPanel));
                       // The panel is not merely absent from the list; switching to it by ID is
                       // refused too.
                       EXPECT_FALSE(dialog.Switcher()->SwitchDialogPanelByID(kPostPanel));
                       EXPECT_EQ(dialog.Names(), (UIFormattingRuleDialogLines{"General", "Record", "Filters", "Update Options", "Metadata"}));
                       ITBUIUtils* record = dialog.Show(kRecordPanel);
                       EXPECT_FALSE(record->IsWidgetVisible(WidgetID(0xe54d9)));
                       EXPECT_EQ(record->GetText(WidgetID(0xe54ff)).GetUTF8String(), "old");
                       EXPECT_FALSE(record->IsWidgetEnabled(WidgetID(0xe54ff))) << "shown, not edited";
                       // Sets the text from code, which works in spite of the disabled field. The
                       // dialog then holds "new", and finding "old" afterwards shows that OK does
                       // not write this script back for a rule of this type.
                       Type(record, 0xe54ff, "new");
                   }),
              0);
    EXPECT_EQ(Rule("Legacy")->GetFunction(), WideString("old"));
    EXPECT_EQ(Rule("Legacy")->GetType(), ITBRuleData::eDidizEdoruri);
}

class TBUIFormattingRuleDialogAttributesTest : public TBUIFormattingRuleDialogTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleStandIn::GetPlugIn()}; }
};

TEST_F(TBUIFormattingRuleDialogAttributesTest, TheProductTemplateAttributesFollowTheUsageAndGroup)
{
    Edit("Price", [](const RuleDialog& dialog) {
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(dialog.fPanel, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        // The assertion leaves only the callback's `work`. Edit still closes the dialog
        // afterwards, so the test ends and does not hang in an open dialog.
        ASSERT_TRUE(attributes);
        ITBUIUtils* record = dialog.Show(kRecordPanel);
        record->SelectIndex(WidgetID(0xe54da), 0, kTrue, kTrue);
        EXPECT_EQ(attributes->GetIndexedAttribute(0).GetUTF8String(), "0x92100kTypeValueItem");
        record->SelectIndex(WidgetID(0xe54da), 1, kTrue, kTrue);
        EXPECT_EQ(attributes->GetIndexedAttribute(0).GetUTF8String(), "0x92100kTypeValueGroup");
        Type(record, 0xe54dc, "Lamps");
        // Confirmed inside `work`, because attribute 2 is read after OK while the panel is still
        // at hand. Attribute 0 needs no OK: it follows the usage as soon as that is chosen.
        EXPECT_TRUE(dialog.Dialog()->ConfirmDialog());
        EXPECT_EQ(attributes->GetIndexedAttribute(2).GetUTF8String(), "Lamps");
    });
    EXPECT_EQ(Rule("Price")->GetGroupUsageName(), WideString("Lamps"));
}

// ---- The filters panel.

TEST_F(TBUIFormattingRuleDialogTest, FiltersAreAddedOnceByFieldOperatorAndValue)
{
    // The header line of the file supplies the fields offered: Code, Name and Price.
    MakeFileSource(fSandbox, "Catalogue", "Code,Name,Price\n1,Lamp,10\n");
    ASSERT_EQ(Settings()->ProcessSetDefaultDataSourceCmd(WideString("Catalogue")), kSuccess);
    EXPECT_EQ(Edit("Price",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* filters = dialog.Show(kFiltersPanel);
                       const WidgetID fields(0xe54e0), operators(0xe54e1), value(0xe54e2), add(0xe54e8);
                       EXPECT_EQ(dialog.Items(filters, fields), (UIFormattingRuleDialogLines{"Code", "Name", "Price"}));
                       EXPECT_EQ(filters->GetSelectedIndex(fields), -1);
                       EXPECT_FALSE(filters->IsWidgetEnabled(add)) << "no field, no operator";
                       filters->SelectIndex(fields, 1, kTrue, kTrue);
                       // Operators are chosen by their string keys, which keeps the test apart
                       // from their wording and their position in the list.
                       filters->SelectString(operators, PMString("0x53500kTBEqualsNameKey"), kTrue, kTrue);
                       EXPECT_FALSE(filters->IsWidgetEnabled(add)) << "equal to nothing";
                       Type(filters, 0xe54e2, "Lamp");
                       EXPECT_TRUE(filters->IsWidgetEnabled(add));
                       // The added filter is now in the rule while field, operator and value stay
                       // as they were, so the button goes off: the same three would make a
                       // duplicate.
                       Press(filters, 0xe54e8);
                       EXPECT_FALSE(filters->IsWidgetEnabled(add)) << "the same filter again";
                       // Is empty takes no value, once per field; so does a regular expression.
                       filters->SelectString(operators, PMString("0x53500KTBIsEmptyStringKey"), kTrue, kTrue);
                       EXPECT_FALSE(filters->IsWidgetEnabled(value));
                       EXPECT_TRUE(filters->IsWidgetEnabled(add));
                       Press(filters, 0xe54e8);
                       EXPECT_FALSE(filters->IsWidgetEnabled(add));
                       filters->SelectString(operators, PMString("0x53500kTBRegularExpressionKey"), kTrue, kTrue);
                       EXPECT_TRUE(filters->IsWidgetEnabled(value));
                       // An empty pattern is accepted, whereas an empty value for equals was
                       // refused above.
                       Type(filters, 0xe54e2, "");
                       EXPECT_TRUE(filters->IsWidgetEnabled(add));
                       Press(filters, 0xe54e8);
                       // Even a different pattern is refused once the field has one, so regular
                       // expressions are compared by field and operator alone, while equals counts
                       // the value too.
                       Type(filters, 0xe54e2, "^L");
                       EXPECT_FALSE(filters->IsWidgetEnabled(add)) << "one pattern per field";
                       // The three are equals "Lamp", is empty, and the regular expression with
                       // the empty pattern, all on Name and in the order they were added.
                       EXPECT_EQ(dialog.Rule()->GetFilterCount(), 3);
                   }),
              0);
    ITBRuleData* price = Rule("Price");
    ASSERT_EQ(price->GetFilterCount(), 3);
    WideString field, value;
    ITBDSVFilter::eOperand op;
    ASSERT_TRUE(price->GetNthFilter(0, field, op, value));
    EXPECT_EQ(field, WideString("Name"));
    EXPECT_EQ(op, ITBDSVFilter::kEquals);
    EXPECT_EQ(value, WideString("Lamp"));
    ASSERT_TRUE(price->GetNthFilter(1, field, op, value));
    EXPECT_EQ(op, ITBDSVFilter::kIsEmpty);
    // "Lamp" was the last text typed before this filter was added, with its field disabled by
    // then; the filter must not carry it along.
    EXPECT_EQ(value, WideString()) << "no value stored";
}

TEST_F(TBUIFormattingRuleDialogTest, SelectedFiltersAreRemovedAndAnotherSourceRefillsTheFields)
{
    MakeFileSource(fSandbox, "Catalogue", "Code,Name\n1,Lamp\n");
    MakeFileSource(fSandbox, "Outlet", "Sku,Colour,Brand\n1,Red,Oak\n");
    ASSERT_EQ(Settings()->ProcessSetDefaultDataSourceCmd(WideString("Catalogue")), kSuccess);
    ITBRuleData* price = Rule("Price");
    for (const char* field : {"A", "B", "C", "D", "E"})
        price->AddFilter(WideString(field), ITBDSVFilter::kIsNotEmpty, WideString());
    EXPECT_EQ(Edit("Price",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* filters = dialog.Show(kFiltersPanel);
                       EXPECT_FALSE(filters->IsWidgetEnabled(WidgetID(0xe54e9))) << "nothing chosen";
                       InterfacePtr<IControlView> list(filters->QueryWidget(WidgetID(0xe54e7)));
                       // Builds the rows for the five filters before nodes are selected in the
                       // tree.
                       InterfacePtr<ITreeViewMgr>(list, IID_ITREEVIEWMGR)->RefreshTree();
                       InterfacePtr<ITreeViewController> tree(list, IID_ITREEVIEWCONTROLLER);
                       // Selected out of order on purpose. Removing 4, 0, 2 one by one from A to E
                       // without allowing for the shift would take E, A and then D, leaving B and
                       // C; ascending order would leave B, C and E. Only removal by the original
                       // positions leaves B and D.
                       for (int32 index : {4, 0, 2}) tree->AddToSelection(IntNodeID::Make(index), kTrue, kTrue);
                       EXPECT_TRUE(filters->IsWidgetEnabled(WidgetID(0xe54e9)));
                       Press(filters, 0xe54e9);
                       // The selected rows are gone, so nothing is selected and the remove button
                       // goes off again.
                       EXPECT_FALSE(filters->IsWidgetEnabled(WidgetID(0xe54e9)));

                       // A field is chosen first, so that -1 after the change of source shows the
                       // selection being dropped and not one that was never made.
                       filters->SelectIndex(WidgetID(0xe54e0), 0, kTrue, kTrue);
                       dialog.Frame()->SelectString(kSources, PMString("Outlet"), kTrue, kTrue);
                       // The file's header reads Sku, Colour, Brand, so the fields are offered
                       // sorted and not in the order of the columns.
                       EXPECT_EQ(dialog.Items(filters, WidgetID(0xe54e0)), (UIFormattingRuleDialogLines{"Brand", "Colour", "Sku"}));
                       EXPECT_EQ(filters->GetSelectedIndex(WidgetID(0xe54e0)), -1) << "none chosen";
                   }),
              0);
    UIFormattingRuleDialogLines left;
    for (int32 i = 0; i < price->GetFilterCount(); ++i) {
        WideString field, value;
        ITBDSVFilter::eOperand op;
        price->GetNthFilter(i, field, op, value);
        left.push_back(PMString(field).GetUTF8String());
    }
    EXPECT_EQ(left, (UIFormattingRuleDialogLines{"B", "D"}));
}

// ---- The post-processing, update options and metadata panels.

TEST_F(TBUIFormattingRuleDialogTest, ThePostProcessingScriptAndItsLanguageAreStoredForSnippetRules)
{
    AddRule("Badge", ITBRuleData::eSnippetJavascript)->SetFunction(WideString("app.done()"));
    EXPECT_EQ(Edit("Badge",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* post = dialog.Show(kPostPanel);
                       EXPECT_EQ(post->GetSelectedIndex(WidgetID(0xa42da)), 1);
                       EXPECT_EQ(post->GetText(WidgetID(0x146c45)).GetUTF8String(), "app.done()");
                       // Entry 1 stood for the rule's JavaScript type and entry 0 stands for the
                       // plain snippet type. Changing the language changes the type on OK, and the
                       // script's text stays as it was.
                       post->SelectIndex(WidgetID(0xa42da), 0, kTrue, kTrue);
                   }),
              0);
    EXPECT_EQ(Rule("Badge")->GetType(), ITBRuleData::eSnippet);
    EXPECT_EQ(Rule("Badge")->GetFunction(), WideString("app.done()"));
}

TEST_F(TBUIFormattingRuleDialogTest, UpdateChecksAndTheKeyScriptAreStoredOnOK)
{
    ITBRuleData* price = Rule("Price");
    // 11 is 8 + 2 + 1. Two of the three boxes open checked; unchecking 0xa429b takes away the 8,
    // and the 1 is not written back on OK, which leaves 2.
    price->SetRegenerateFlags(11);
    price->SetRegenerationKeyGenerationScript(WideString("return key"));
    EXPECT_EQ(Edit("Price",
                   [](const RuleDialog& dialog) {
                       ITBUIUtils* update = dialog.Show(kUpdatePanel);
                       EXPECT_TRUE(update->IsChecked(WidgetID(0xa4299)));
                       EXPECT_FALSE(update->IsChecked(WidgetID(0xa429a)));
                       EXPECT_TRUE(update->IsChecked(WidgetID(0xa429b)));
                       EXPECT_TRUE(update->IsWidgetEnabled(WidgetID(0xa429c)));
                       EXPECT_EQ(update->GetText(WidgetID(0xa429c)).GetUTF8String(), "return key");
                       update->SetChecked(WidgetID(0xa429b), kFalse, kTrue);
                       EXPECT_FALSE(update->IsWidgetEnabled(WidgetID(0xa429c))) << "at once";
                   }),
              0);
    EXPECT_EQ(price->GetRegenerateFlags(), 2) << "8 unchecked, 1 not kept";
    // The script survives although its field was disabled by the unchecked box, so checking the
    // box again later would find it unchanged.
    EXPECT_EQ(price->GetRegenerationKeyGenerationScript(), WideString("return key"));
}

TEST_F(TBUIFormattingRuleDialogTest, TheMetadataHintAndTheLuaReferenceOfEachPanel)
{
    Edit(
        "Price",
        [](const RuleDialog& dialog) {
            EXPECT_EQ(dialog.Show(kMetadataPanel)->GetText(WidgetID(0xa429f)).GetUTF8String(), "metadata.");
            // A running total over all three panels, because the record is not cleared between
            // them: two presses each, six external events at the end.
            size_t presses = 0;
            for (const WidgetID& panel : {kPostPanel, kUpdatePanel, kMetadataPanel}) {
                ITBUIUtils* utils = dialog.Show(panel);
                // The second press shows that the button works again after the first, and that
                // each press opens the reference exactly once.
                for (int twice = 0; twice < 2; ++twice) {
                    Press(utils, 0x146c93);
                    ++presses;
                    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kExternal).size(), presses)
                        << std::hex << panel.Get();
                }
            }
        },
        false);
}

// ---- The operator names and the panel utilities of a widget that holds a view.

TEST_F(TBUIFormattingRuleDialogTest, OperatorNamesResolveToTheirCodes)
{
    Edit(
        "Price",
        [](const RuleDialog& dialog) {
            InterfacePtr<ITBUIFormattingRuleSelDlgUtils> names(dialog.fPanel, IID_ITBUIFORMATTINGRULESELDLGUTILS);
            ASSERT_TRUE(names);
            struct Case {
                const char* fName;
                int32 fCode;
            };
            // An operator may be given by its string key or by its shown name, and "IS EMPTY"
            // shows that case does not matter. An unknown name and an empty one both give -1,
            // which cannot be mistaken for the valid code 0.
            for (const Case& c : {Case{"0x53500kTBGreaterThanNameKey", 0}, Case{"equal to", 5}, Case{"IS EMPTY", 9},
                                  Case{"0x53500KTBIsNotEmptyStringKey", 10}, Case{"about", -1}, Case{"", -1}})
                EXPECT_EQ(names->GetOperatorIndex(PMString(c.fName)), c.fCode) << c.fName;
        },
        false);
}

}  // namespace
