// The rule set dialog worked by the scripted user on a real document's rule sets, and the rule
// information dialog on a rule placed from a real data source's records: what each shows,
// refuses and stores.

#include "FileSource.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBRecordList.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableRenderer.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRuleInfoDialogController.h"
#include "TBUIID.h"
#include "TBUIRecordTraitRow.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "ui/AGMGraphicsContext.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using UIRulesDialogsLines = std::vector<std::string>;

// The dialog field that shows the rule set's name, takes the typed one and is expected to have the
// focus after a refusal.
constexpr WidgetID kSetName{0x8cc97};

// Climbs from the panel handed to a dialog callback to the dialog that contains it. The pointer
// comes back without a reference of its own, so use it only inside the callback, while the dialog
// is still open.
IDialog* RulesDlgOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
    return dialog.get();
}

class TBUIRulesDialogsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns only from that function; the macro makes this
        // one stop as well, before it builds on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        DocumentBuilder builder;
        // Two pages, because the rule tests place on page 2 what they make from this frame. Its
        // text names the Name column of the catalogue those tests load.
        builder.Pages(2).TextFrame(1, PMRect(36, 36, 200, 100), "<Name>");
        fDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        // The calls that open the dialogs take no document, so the new one is put in front before
        // any of them runs.
        DocumentManager::Get().SetFrontDocument(fDocument);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR);
        fRules = InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
        ASSERT_TRUE(fSets && fRules);
        PMString error;
        // Set A with its one rule Price is the starting state: the name cases collide with it, and
        // its duplicate must carry the rule along.
        ASSERT_EQ(fSets->AddRuleSet(WideString("Set A"), {WideString("Price")}, error), kSuccess);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // Both pointers hold references into the document, so they are released before the base
        // class takes its host down.
        fSets.reset();
        fRules.reset();
        UIHostTest::TearDown();
    }

    // The names keep the order in which the manager lists them, and the test compares that order
    // too.
    UIRulesDialogsLines SetNames() const
    {
        K2Vector<WideString> names;
        fSets->GetRuleSets(names, nullptr);
        UIRulesDialogsLines out;
        for (const WideString& name : names) out.push_back(PMString(name).GetUTF8String());
        return out;
    }
    // Alerts recorded since the last ClearRecord, so a caller interested in one dialog clears the
    // record before opening it.
    static UIRulesDialogsLines Alerts()
    {
        UIRulesDialogsLines texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    // The rule set dialog opened on `name`, `typed` entered, then OK; whether OK was refused
    // and the widget that had the focus then.
    struct Named {
        bool fRefused = false;
        WidgetID fFocus;
        std::string fShown;
    };
    // Queues the script first, because the call that shows the dialog returns only once the dialog
    // has ended. The script therefore can fill the local result by reference. An empty name
    // creates a set, a name with duplicate 0 renames it, and a name with duplicate 1 copies it.
    Named NameSet(const char* name, int32 duplicate, const char* typed)
    {
        Named named;
        HeadlessUser::Get().QueueDialogCallback(374, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            // Read before the typed text replaces what the dialog put there.
            named.fShown = utils->GetText(kSetName).GetUTF8String();
            // The typed text is marked as not translatable, so that it reaches the field exactly
            // as given, spaces included.
            utils->SetUntranslatedText(kSetName, PMString(typed, PMString::kDontTranslateDuringCall), kTrue);
            IDialog* dialog = RulesDlgOf(panel);
            named.fRefused = !dialog->ConfirmDialog();
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
            // Asked while the window still exists, which after a refusal means before the cancel
            // below. With no window or no focused widget, fFocus keeps its default value.
            if (IControlView* focused = window ? window->GetKeyFocus() : nullptr) named.fFocus = focused->GetWidgetID();
            // A refused OK leaves the dialog open, and it must be cancelled for the show call to
            // return. After an accepted OK there is nothing left to close.
            if (named.fRefused) dialog->CancelDialog();
        });
        // The result is 0 for a confirmed and for a cancelled dialog alike, so the callers learn
        // the outcome from fRefused.
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowRuleSetDialog(PMString(name), duplicate), 0);
        return named;
    }

    UIDRef fDocument;
    UIDRef fFrame;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
    InterfacePtr<ITBFormattingRulesMgr> fRules;
};

TEST_F(TBUIRulesDialogsTest, ARuleSetNameIsRefusedWhenBlankOrTakenAndStoredAsTyped)
{
    struct Case {
        const char* fOpened;
        int32 fDuplicate;
        const char* fTyped;
        bool fRefused;
    };
    // The cases share one document and depend on their order. Set A may keep its own name on a
    // rename but not on a duplicate. Set C exists only once the seventh case has copied Set A; the
    // eighth then fails to rename it to the taken Set A, and the ninth turns it into Set D.
    for (const Case& c : {Case{"", 0, "Set A", true}, Case{"", 0, "   ", true}, Case{"Set A", 1, "Set A", true},
                          Case{"Set A", 0, "Set A", false}, Case{"", 0, "Set B ", false},
                          Case{"", 0, "set a", false}, Case{"Set A", 1, "Set C", false},
                          Case{"Set C", 0, "Set A", true}, Case{"Set C", 0, "Set D", false}}) {
        // Cleared for each case, so that a refusal is matched with exactly one alert and an
        // acceptance with none.
        HeadlessUser::Get().ClearRecord();
        const Named named = NameSet(c.fOpened, c.fDuplicate, c.fTyped);
        // A duplicate also opens with the source's name unchanged: Set A shows as Set A, and OK is
        // refused until another name is typed.
        EXPECT_EQ(named.fShown, c.fOpened) << "the name handed in";
        EXPECT_EQ(named.fRefused, c.fRefused) << c.fOpened << " -> " << c.fTyped;
        if (c.fRefused) {
            EXPECT_EQ(Alerts(), UIRulesDialogsLines{"Enter a name that no other rule set has."}) << c.fTyped;
            EXPECT_EQ(named.fFocus, kSetName) << c.fTyped;
        } else {
            EXPECT_TRUE(Alerts().empty()) << c.fTyped << HeadlessUser::Get().Dump();
        }
    }
    // Created "Set B " (its trailing space kept), duplicated Set A as Set C and renamed Set C
    // to Set D; "set a" is a name of its own to the dialog, which the rule sets, ignoring
    // case, give to Set A.
    EXPECT_EQ(SetNames(), (UIRulesDialogsLines{"Set A", "Set B ", "Set D"}));
    K2Vector<WideString> rules;
    // Set D began as a copy of Set A, so finding one rule here shows that Price survived both the
    // copy and the rename.
    fSets->GetRules(WideString("Set D"), rules, nullptr);
    EXPECT_EQ(rules.size(), 1u) << "the duplicate keeps the rules";
}

TEST_F(TBUIRulesDialogsTest, StatusBitsAreJoinedInTheTablesOrder)
{
    struct Case {
        int32 fFlags;
        const char* fText;
    };
    // Zero alone reads as up to date. Bits without words, such as 0x0040 and 0x0100 together, give
    // an empty text instead. Several known bits are joined by a comma and a space, as the four in
    // 0x020D are.
    for (const Case& c :
         {Case{0, "up to date"}, Case{0x0010, "no data"},
          Case{0x0001 | 0x0004 | 0x0008 | 0x0200, "data source unavailable, data out of date, does not exist, the update key changed"},
          Case{0x8000 | 0x0002, "rule out of date, status unknown"}, Case{0x0040 | 0x0100, ""}})
        EXPECT_EQ(TBUIFormattingRuleInfoDialogController::StatusText(c.fFlags).GetUTF8String(), c.fText) << c.fFlags;
}

TEST_F(TBUIRulesDialogsTest, TraitRowsReadAsTheUserSeesThem)
{
    struct Case {
        int32 fType;
        const char* fField;
        const char* fValue;
        const char* fText;
    };
    // Type 1 labels the value as the record key and needs no field name; type 2 uses the field
    // name as the label. Types 0 and 7 give the placeholder even when a value is there, so the
    // type alone decides.
    for (const Case& c : {Case{1, "", "TB-100", "Record Key=TB-100"}, Case{2, "Size", "M", "Size=M"},
                          Case{0, "Size", "M", "#UNKNOWN#"}, Case{7, "", "x", "#UNKNOWN#"}}) {
        const TBUIRecordTraitRow row(kFalse, 0, c.fType, WideString(c.fField), WideString(c.fValue));
        EXPECT_EQ(row.GetText().GetUTF8String(), c.fText);
    }
}

// Adds a placed rule and its data source to the document set up by the base fixture, and reads the
// information dialog for whatever is selected.
class TBUIRuleInfoDialogTest : public TBUIRulesDialogsTest {
protected:
    // A snippet rule made of the frame, placed on page 2 for the catalogue's two records.
    UIDRef PlaceForBothRecords()
    {
        const UIDRef project = MakeFileSource(fSandbox, "Catalogue", "Key,Name\nTB-100,Lamp\nTB-200,Chair\n");
        // Kept for the test that closes the data source after the rule has been placed.
        fProject = project;
        UIDRef view = MakeView(project, "Catalogue");
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> fill(commands->QueryTBDSVPopulateCmd(view));
        // The view is populated before its records are queried further down; the rule is later
        // assigned what that query returns.
        EXPECT_EQ(commands->ProcessCommand(fill, kFalse, nullptr), kSuccess);
        EXPECT_EQ(fRules->ProcessNewRuleFromPageItemCmdSequence(WideString("Card"), UIDList(fFrame), nullptr),
                  kSuccess);
        PMReal x(36.0), y(36.0);
        UIDRef placed;
        PMString error;
        EXPECT_EQ(fRules->PlaceRule(PMString("Card"), fDocument, static_cast<ITBProductGroupWrapper*>(nullptr), 2, x,
                                    y, PMRect::kTopLeft, placed, error),
                  kSuccess)
            << error.GetUTF8String();
        // Filled from both records: one record set of their two keys.
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBRecordList> records(utils->QueryAllRecords());
        InterfacePtr<ITBRuleFacade> facade(placed, IID_ITBRULEFACADE);
        // The fatal assertions need a function returning void, and this one returns the placed
        // item. The check is therefore non-fatal, and the next line leaves by hand before a null
        // pointer is used.
        EXPECT_TRUE(records && facade);
        if (!records || !facade) return placed;
        // Ties the placed rule to the view before the view's records are assigned to it. The
        // dialog is later expected to name this source as Catalogue.
        EXPECT_EQ(facade->ProcessSetDSVDataCmd(InterfacePtr<ITBDSV>(view, IID_ITBDSV).get()), kSuccess);
        EXPECT_EQ(fRules->AssignRecordsToRule(placed, records.get()), kSuccess);
        return placed;
    }
    // The assertion ends only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void Select(const UIDRef& item) const
    {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(item)));
    }

    // Copies of what the dialog showed, since its widgets are gone when the test looks at them.
    // fTraits and fDrawn run in parallel, one entry for each table row.
    struct Shown {
        std::string fName, fSource, fStatus;
        UIRulesDialogsLines fTraits;
        bool fTablesShown = false;
        PMRect fDialog, fOK;
        std::vector<UIRulesDialogsLines> fDrawn;
        // A row of a second record set, drawn by the same renderer.
        UIRulesDialogsLines fOddDrawn;
    };
    // The dialog call is given no rule; what it shows follows from the selection, so Select must
    // come first. The script reads everything and then cancels.
    Shown Inspect()
    {
        Shown shown;
        bool opened = false;
        HeadlessUser::Get().QueueDialogCallback(400, [&](IPMUnknown* panel) {
            opened = true;
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            shown.fName = utils->GetText(WidgetID(0xe54f7)).GetUTF8String();
            shown.fSource = utils->GetText(WidgetID(0xe54fb)).GetUTF8String();
            shown.fStatus = utils->GetText(WidgetID(0xe54f8)).GetUTF8String();
            // True only when both widgets are visible.
            shown.fTablesShown = utils->IsWidgetVisible(WidgetID(0xe54f4)) && utils->IsWidgetVisible(WidgetID(0xe54f6));
            shown.fDialog = InterfacePtr<IControlView>(panel, IID_ICONTROLVIEW)->GetFrame();
            InterfacePtr<IControlView> ok(utils->QueryWidget(kOKButtonWidgetID));
            shown.fOK = ok->GetFrame();
            InterfacePtr<IControlView> table(utils->QueryWidget(WidgetID(0xe54f4)));
            InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
            InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
            for (int32 i = 0; i < model->GetNumberOfRows(); ++i) {
                auto* row = dynamic_cast<TBUIRecordTraitRow*>(model->GetRow(i));
                // A row of another type is recorded as a question mark, so it turns up as a
                // mismatch in the trait list instead of a null dereference.
                shown.fTraits.push_back(row ? row->GetText().GetUTF8String() : "?");
                // Each row gets a fresh recording port, so its list holds the drawing calls of
                // that row alone.
                InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
                InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
                AGMGraphicsContext context(viewPort, table, nullptr);
                // The coordinates in the expected drawing calls belong to this rectangle: a line
                // to 400 20 ends at its lower right corner.
                PMRect rect(0, 0, 400, 20);
                renderer->DrawRow(model->GetRow(i), model, 0, 0, i, &rect, port, &context, nullptr);
                shown.fDrawn.push_back(InterfacePtr<IDisplayList>(port, IID_IDISPLAYLIST)->GetCalls());
            }
            // The second argument puts this row in record set 1. It is handed straight to the
            // renderer and never joins the model, and it is drawn with row index 0 like the first
            // real row.
            TBUIRecordTraitRow odd(kFalse, 1, 2, WideString("Size"), WideString("M"));
            InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
            InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
            AGMGraphicsContext context(viewPort, table, nullptr);
            PMRect rect(0, 0, 400, 20);
            renderer->DrawRow(&odd, model, 0, 0, 0, &rect, port, &context, nullptr);
            shown.fOddDrawn = InterfacePtr<IDisplayList>(port, IID_IDISPLAYLIST)->GetCalls();
            RulesDlgOf(panel)->CancelDialog();
        });
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowFormattingRulesDialog(), 0);
        // Without this check a dialog that never opened would leave empty strings, which the test
        // with nothing selected expects for the name.
        EXPECT_TRUE(opened);
        return shown;
    }
    // Matches the beginning of a call only: searching backwards from position 0 can find the text
    // nowhere else. Arguments after the given start are ignored.
    static bool Has(const UIRulesDialogsLines& calls, const std::string& start)
    {
        for (const std::string& call : calls)
            if (call.rfind(start, 0) == 0) return true;
        return false;
    }
    // The first colour set while a row is drawn is taken as its background; the result is empty
    // when no colour was set.
    static std::string Ground(const UIRulesDialogsLines& calls)
    {
        for (const std::string& call : calls)
            if (call.rfind("rgb", 0) == 0) return call;
        return "";
    }

    UIDRef fProject;
};

TEST_F(TBUIRuleInfoDialogTest, APlacedRuleShowsItsRecordSetsShadedInTurnAndItsStatus)
{
    const UIDRef placed = PlaceForBothRecords();
    ASSERT_TRUE(placed.GetDataBase());
    ASSERT_NO_FATAL_FAILURE(Select(placed));
    const Shown shown = Inspect();
    EXPECT_EQ(shown.fName, "Card");
    EXPECT_EQ(shown.fSource, "Catalogue");
    EXPECT_EQ(shown.fTraits, (UIRulesDialogsLines{"Record Key=TB-100", "Record Key=TB-200"}));
    // The status the model computes for the rule's records, in words.
    EXPECT_EQ(shown.fStatus,
              TBUIFormattingRuleInfoDialogController::StatusText(
                  InterfacePtr<ITBRuleFacade>(placed, IID_ITBRULEFACADE)->GetStatus())
                  .GetUTF8String());
    // Unnamed status bits turn into an empty text, so the comparison above could also hold between
    // two empty strings.
    EXPECT_FALSE(shown.fStatus.empty());
    EXPECT_TRUE(shown.fTablesShown);
    EXPECT_EQ(shown.fDialog.Width(), 616);
    EXPECT_EQ(shown.fDialog.Height(), 720);
    EXPECT_EQ(shown.fOK.Left(), 485);
    EXPECT_EQ(shown.fOK.Top(), 680);
    // Fatal, because the lines below index both rows.
    ASSERT_EQ(shown.fDrawn.size(), 2u);
    EXPECT_EQ(Ground(shown.fDrawn[0]), Ground(shown.fDrawn[1])) << "one record set, one shade";
    EXPECT_TRUE(Has(shown.fDrawn[0], "fillrect 1 1 399 20"));
    // The first row is not the last trait of its set, so the closing line must be absent here and
    // present on the second.
    EXPECT_FALSE(Has(shown.fDrawn[0], "L 400 20"));
    EXPECT_TRUE(Has(shown.fDrawn[1], "L 400 20")) << "the set's last trait is closed by a line";
    EXPECT_EQ(Ground(shown.fOddDrawn), "rgb 0.991 0.991 0.991") << "the next set 0.05 lighter";
    EXPECT_TRUE(Has(shown.fOddDrawn, "text 4 14 \"Size=M\""));
}

TEST_F(TBUIRuleInfoDialogTest, ARuleWhoseDataSourceIsGoneSaysTheDataSourceIsUnavailable)
{
    const UIDRef placed = PlaceForBothRecords();
    ASSERT_TRUE(placed.GetDataBase());
    // The data source closed and its stored copy deleted: nothing can open it again.
    InterfacePtr<ICommand> close(Utils<ITBCommands>()->QueryTBCloseProjectCmd(fProject));
    ASSERT_TRUE(close);
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(close, kFalse, nullptr), kSuccess);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString error;
    ASSERT_EQ(manager->DeleteStorage(PMString("Catalogue"), error), kSuccess) << error.GetUTF8String();
    ASSERT_NO_FATAL_FAILURE(Select(placed));
    const Shown shown = Inspect();
    // The rule's name is still shown although its data source can no longer be reached.
    EXPECT_EQ(shown.fName, "Card");
    // Searched for rather than compared whole, since the status may join further phrases to this
    // one.
    EXPECT_NE(shown.fStatus.find("data source unavailable"), std::string::npos) << shown.fStatus;
}

TEST_F(TBUIRuleInfoDialogTest, ARuleWithoutRecordsHidesTheTablesAndShrinks)
{
    // The frame names a rule without having been filled from records.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss));
    InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(data);
    data->SetRuleName(WideString("Card"));
    UIDRef made;
    // The rule is created under the same name before the command ties the frame to it, so the name
    // on the frame has a rule behind it.
    ASSERT_EQ(fRules->P_ProcessNewRuleCmd(WideString("Card"), &made), kSuccess);
    command->SetItemList(UIDList(fFrame));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    ASSERT_NO_FATAL_FAILURE(Select(fFrame));
    const Shown shown = Inspect();
    EXPECT_EQ(shown.fName, "Card");
    EXPECT_TRUE(shown.fTraits.empty());
    EXPECT_FALSE(shown.fTablesShown);
    EXPECT_EQ(shown.fDialog.Width(), 616);
    EXPECT_EQ(shown.fDialog.Height(), 140);
    // The dialog loses 580 in height, from 720 to 140, and the OK button moves up by the same
    // amount, from 680 to 100. It stays 40 above the bottom edge in both layouts.
    EXPECT_EQ(shown.fOK.Top(), 100);
    EXPECT_NE(shown.fStatus.find("no data"), std::string::npos) << shown.fStatus;
}

TEST_F(TBUIRuleInfoDialogTest, NothingSelectedLeavesTheDialogAsItsResourceHasIt)
{
    const Shown shown = Inspect();
    EXPECT_EQ(shown.fName, "");
    // No selection is a different case from a rule without records: the dialog keeps its full
    // height instead of shrinking to 140, and it raises no alert.
    EXPECT_EQ(shown.fDialog.Height(), 720);
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace
