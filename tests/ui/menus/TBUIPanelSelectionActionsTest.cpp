// The main action component's actions on the rows selected in some data source panel, on the
// document selection and on the front panel's quick search box, and closing every data
// source at once: what the user is told without a selection, the alert switch after a silent
// update, the search the selected text starts, and the panels submenu after close-all.

#include "ITBDSVBossList.h"
#include "ITBDSVSearchResults.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIRightMouseMenuContext.h"
#include "MenuActionsFixture.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

namespace {

constexpr WidgetID kQuickSearchBoxID{0xe54b2};

// Several panels can be open at once here, on one data source or on several; the last one in
// fPanels is taken as the front panel. The record of alerts and dialogs keeps growing until it is
// cleared, so the tests clear it just before the actions whose messages they count.
class TBUIPanelSelectionActionsTest : public MenuActionsTest {
protected:
    // Needs at least one opened panel, because back() on an empty container is undefined. Gives
    // nil if the panel has no such widget.
    IControlView* QuickSearchBox() const
    {
        InterfacePtr<IPanelControlData> widgets(fPanels.back().get(), IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(kQuickSearchBoxID) : nullptr;
    }
    // Goes from the view through its utilities to the table controller. Neither pointer is
    // checked, so the view must be one that has a panel open.
    static int32 SelectedRowCount(const UIDRef& view)
    {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        return table->CountSelectedRows();
    }
};

TEST_F(TBUIPanelSelectionActionsTest, WithoutTheRightPanelSelectionEachActionSaysWhatItNeeds)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\nTB-200,Chair\n");
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));
    // Each expected text carries the kind of alert in front, so a row checks the icon and the
    // wording together. The actions do not agree on either: some inform, others report an error.
    const struct {
        uint32 fAction;
        const char* fAlert;
    } nothingSelected[] = {
        {0x146c08, "information: Select one or more records in a data source panel first."},
        {0x146c17, "information: Select one or more records in a data source panel first."},
        {0x146c20, "information: Select one or more records in a data source panel first."},
        {0x8ccfb, "information: Please select records in a data source panel first."},
        {0x146c60, "error: Select exactly one record in a data source panel."},
        {0x146c71, "error: Please select records in a data source panel first."},
    };
    for (const auto& c : nothingSelected) {
        HeadlessUser::Get().ClearRecord();
        Perform(c.fAction);
        // The raw record is read here instead of AlertTexts(), which gives the wording without the
        // icon.
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        // Stops the test before alerts[0] is read from an empty list.
        ASSERT_EQ(alerts.size(), 1u) << std::hex << c.fAction;
        EXPECT_EQ(std::string(alerts[0].fIcon == CAlert::kErrorIcon ? "error: " : "information: ") +
                      alerts[0].fText.GetUTF8String(),
                  c.fAlert)
            << std::hex << c.fAction;
    }

    ASSERT_NO_FATAL_FAILURE(SelectRows(view, {0, 1}));
    HeadlessUser::Get().ClearRecord();
    // This action takes exactly one record, so two selected rows bring the same message as none
    // did in the table above.
    Perform(0x146c60);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Select exactly one record in a data source panel."})
        << "two records are not one";
    HeadlessUser::Get().ClearRecord();
    // The same two rows are enough for this action, which goes on to its dialog.
    Perform(0x146c20);
    const auto dialogs = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
    ASSERT_FALSE(dialogs.empty());
    // The space at the end of the prefix matters: without it a dialog numbered 3620 would match as
    // well.
    EXPECT_EQ(dialogs[0].ToString().rfind("dialog made 362 ", 0), 0u) << dialogs[0].ToString();
}

TEST_F(TBUIPanelSelectionActionsTest, TheSilentUpdateOfThePanelSelectionShowsNothingAndPutsTheAlertSwitchBack)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\nTB-200,Chair\n");
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}, {catalogue, "TB-200", "Name"}}));
    // The names change after the fields were placed, so the document is out of date and the update
    // has real work to do.
    RewriteCSV("Catalogue", "Code,Name\nTB-100,Desk Lamp\nTB-200,Armchair\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(catalogue));
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));
    ASSERT_NO_FATAL_FAILURE(SelectRows(view, {1}));
    // Both positions are tried because an action that merely switched alerts on when done would
    // pass with kTrue and fail with kFalse.
    for (const bool16 shownBefore : {kFalse, kTrue}) {
        CAlert::SetShowAlerts(shownBefore);
        HeadlessUser::Get().ClearRecord();
        Perform(0x146c08);
        EXPECT_EQ(CAlert::GetShowAlerts(), shownBefore);
        // Put on again at once, since the switch is global and a failed check below would
        // otherwise leave it off for whatever runs next.
        CAlert::SetShowAlerts(kTrue);
        // The update's summary is its only alert, and it is not shown.
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        // A suppressed alert is still recorded, so silence shows as one entry marked kSuppressed
        // and not as an empty record.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fSource, UserAnswerSource::kSuppressed) << alerts[0].ToString();
    }
}

TEST_F(TBUIPanelSelectionActionsTest, PickingCellsUpNeedsAKeyFieldAndKeepsThePanelSelection)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\nTB-200,Chair\n");
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}}));
    ASSERT_NO_FATAL_FAILURE(SelectRows(view, {0, 1}));

    HeadlessUser::Get().ClearRecord();
    // Neither of the two calls below may change the story, so both are compared with this text.
    const std::string before = StoryText();
    Perform(0x146c17);
    EXPECT_EQ(SelectedRowCount(view), 2) << "the selection is put back";
    EXPECT_EQ(StoryText(), before);

    InterfacePtr<ITBFieldDefinitionList> definitions(catalogue, IID_ITBFIELDDEFINITIONLIST);
    // Clears the key flag on every definition, which leaves the data source without a key field
    // for the second call.
    for (int32 i = 0; i < definitions->Length(); ++i) definitions->GetByIndex(static_cast<uint32>(i))->SetKeyField(kFalse);
    Perform(0x146c17);
    EXPECT_EQ(SelectedRowCount(view), 2);
    EXPECT_EQ(StoryText(), before);
    // The record was cleared once, before the first call, so this covers both: neither the call
    // with a key field nor the one without it says anything.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>());
}

TEST_F(TBUIPanelSelectionActionsTest, TheSelectedTextIsSearchedInTheFrontPanelAndTheBoxCanTakeTheFocus)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Oak Desk Lamp\nTB-200,Chair\nTB-300,Desk\n");
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));
    IControlView* box = QuickSearchBox();
    ASSERT_TRUE(box);
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    InterfacePtr<ITBDSVSearchResults> results(view, IID_ITBDSVSEARCHRESULTS);
    ASSERT_TRUE(text && results);

    // Run before any document exists. The panel is open and the box is there, so the missing text
    // selection is the one thing that stops the search.
    Perform(0x146c2d);
    EXPECT_EQ(text->GetString().GetUTF8String(), "") << "no document: no text selection, no search";
    EXPECT_FALSE(results->IsApplied());

    DocumentBuilder builder;
    fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "See the Oak Desk Lamp here").Build();
    fStory = builder.GetStory(0);
    // Start and length: "See the " takes up positions 0 to 7, and the 13 characters from position
    // 8 are "Oak Desk Lamp".
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 8, 13));
    Perform(0x146c2d);
    EXPECT_EQ(text->GetString().GetUTF8String(), "Oak Desk Lamp");
    EXPECT_TRUE(results->IsApplied());
    // The record named just "Desk" shares one word with the search text and must not count; a
    // search for the single words would find two.
    EXPECT_EQ(results->GetHitCount(), 1);

    // Runs after the search on purpose: the box now holds 13 characters, so selecting the whole
    // text can be told from merely placing the cursor.
    Perform(0x146c2c);
    InterfacePtr<IWidgetParent> parent(box, IID_IWIDGETPARENT);
    // Key focus is asked of the window, so the test walks up from the box to the window that
    // contains it.
    InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetKeyFocus(), box);
    InterfacePtr<IEditBoxSelection> selection(box, IID_IEDITBOXSELECTION);
    // Both start at -1, which no selection gives, so values that were never filled in fail the
    // checks.
    int32 start = -1, end = -1;
    selection->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 13) << "the whole text";
}

TEST_F(TBUIPanelSelectionActionsTest, ClosingAllDataSourcesEmptiesThePanelsSubmenuAndFreesThePanelIDs)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\n");
    const UIDRef stock = Source("Stock", "Code,Count\nTB-100,4\n");
    // Three views on two data sources, so closing everything has to cope with a data source that
    // has more than one panel.
    ASSERT_TRUE(Panel(catalogue, "Catalogue"));
    ASSERT_TRUE(Panel(catalogue, "Catalogue second"));
    ASSERT_TRUE(Panel(stock, "Stock"));
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    ASSERT_EQ(views->Length(), 3);
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    // Shows that the third panel really holds the third ID of the range. Otherwise finding these
    // IDs invalid after closing would prove nothing.
    ASSERT_TRUE(actions->IsValidAction(ActionID(0xF6902)));

    Perform(0x146c1e);
    EXPECT_EQ(views->Length(), 0);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    EXPECT_EQ(manager->CountProjects(), 0);
    for (uint32 id : {0xF6900u, 0xF6901u, 0xF6902u}) EXPECT_FALSE(actions->IsValidAction(ActionID(id))) << std::hex << id;
    // The built menu is searched as well as the action list, because an item could stay in the
    // menu after its action is gone. The range tested runs from 0xF6900 to 0xF69FF, wider than the
    // three IDs used.
    for (const IMenuManager::BuiltItem& item :
         menus->BuildMenu(PMString("Main:&Window:0x53500kTBPanelsMenuNameTextKey", PMString::kDontTranslateDuringCall)))
        EXPECT_FALSE(item.fAction.Get() >= 0xF6900 && item.fAction.Get() <= 0xF69FF) << item.fText.GetUTF8String();
    EXPECT_TRUE(Utils<ITBUIPanelUtilities>()->CanCreatePanel());
    // The action has closed the panels already, so the fixture's holders are emptied here and keep
    // nothing of them.
    for (ViewPanel& panel : fPanels) panel.reset();
}

TEST_F(TBUIPanelSelectionActionsTest, TheFieldDialogTakesTheClickedCellOfTheSelectedPanelAndEmptiesItsContext)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\n");
    UIDRef view;
    IControlView* table = Panel(catalogue, "Catalogue", &view);
    ASSERT_TRUE(table);
    ASSERT_NO_FATAL_FAILURE(SelectRows(view, {0}));
    InterfacePtr<ITBUIRightMouseMenuContext> context(table, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    ASSERT_TRUE(context);
    // A row is selected, so the error about selecting records first does not come, but the context
    // names no cell and the action ends silently.
    Perform(0x146c71);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>()) << "no cell clicked: nothing to open";

    InterfacePtr<ITBProject> project(catalogue, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    ITBRecord* lamp = records->GetByUniqueIdentifier(PMString("TB-100"));
    // Fills in the clicked cell by hand: its project, its record and its field.
    context->SetProject(project);
    context->SetRecord(lamp);
    context->SetField(lamp->GetFieldByName(PMString("Name")));
    HeadlessUser::Get().ClearRecord();
    Perform(0x146c71);
    const auto dialogs = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].ToString().rfind("dialog made 360 ", 0), 0u) << dialogs[0].ToString();
    // The context must be empty afterwards, or a later call without a click would open the dialog
    // on this old cell.
    EXPECT_EQ(context->GetProject(), nullptr);
    EXPECT_EQ(context->GetField(), nullptr);
}

TEST_F(TBUIPanelSelectionActionsTest, TheSelectedFieldsAreLockedThenUnlockedByTheSameAction)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\nTB-200,Chair\n");
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}, {catalogue, "TB-200", "Name"}}));
    ASSERT_NO_FATAL_FAILURE(SelectStory());
    // Joins both answers in one text: "can lock" alone, " can unlock" with its leading space
    // alone, the two together if the selection mixes both states, and an empty text if neither
    // applies. The suite is queried on each call, so it answers for the selection as it is then.
    const auto lockState = [] {
        InterfacePtr<ITBGenericTagProcessorSuite> suite(
            Utils<ISelectionUtils>()->QueryActiveSuite<ITBGenericTagProcessorSuite>());
        return std::string(suite->CanLockFields() ? "can lock" : "") + (suite->CanUnLockFields() ? " can unlock" : "");
    };
    ASSERT_EQ(lockState(), "can lock");
    Perform(0x146c24);
    EXPECT_EQ(lockState(), " can unlock");
    Perform(0x146c24);
    EXPECT_EQ(lockState(), "can lock");
    // Locking and unlocking must leave the text of the fields as it was placed.
    EXPECT_EQ(StoryText(), "x Lamp|x Chair");
}

}  // namespace
