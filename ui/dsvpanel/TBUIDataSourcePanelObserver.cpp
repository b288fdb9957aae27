/*
 * Keeps a data source panel in step with its view, the front document and the selection. Attaching
 * subscribes one observer to several subjects, and Update then sorts what arrives by protocol into
 * button presses, button states, redraws, overlay sprites, quick searches and scrolling. Most
 * handlers fetch the view's interfaces afresh through the panel utilities and give up quietly when
 * one is missing. The view lives longer than the panel, so sprites and field marks handed to it on
 * attaching are taken back on detaching.
 */
#include "TBUIDataSourcePanelObserver.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBDSV.h"
#include "ITBDSVConfigurationViewCache.h"
#include "ITBDSVSearchResults.h"
#include "ITBProjectUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "filters/TBUIFilterDialog.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "search/TBUISearchResultsSprite.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBProjectProductField.h"
#include "TBUIDocumentSelectionSprite.h"
#include "TBUIID.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUIDataSourcePanelObserver, kTBUIDataSourcePanelObserverImpl)

IControlView* TBUIDataSourcePanelObserver::GetTable() const
{
    // Null when the panel has no such widget. Callers may pass that on to an InterfacePtr, which
    // then stays null, but must test it before calling the table directly.
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
}

// The result carries a reference, so callers hold it in an InterfacePtr.
ITBTableController* TBUIDataSourcePanelObserver::QueryTableModel() const
{
    InterfacePtr<ITBTableControllerAccess> access(GetTable(), IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

void TBUIDataSourcePanelObserver::AutoAttach()
{
    // The base class attaches first here and detaches last in AutoDetach, so its own observing
    // encloses everything this class adds.
    ActiveSelectionObserver::AutoAttach();
    AttachAll(true);
    // The scroll bar observer is a separate observer on the table's boss, so its attaching and
    // detaching are driven from here by hand.
    if (InterfacePtr<IObserver> bars(GetTable(), IID_ITBUIPANELSCROLLBAROBSERVER); bars) bars->AutoAttach();
    // Shown again, the panel starts its view again at its next paint. Its first showing
    // leaves alone a view that was filled before its panel came (a record set, a version's
    // view): started again it would show the whole data source.
    if (fShownBefore) ResetPanelStartup();
    // Set after the test above, so only the second and later showings reset the start-up.
    fShownBefore = true;
    UpdateButtonStates();
    UpdateFilterResultsSprite();
    InterfacePtr<ITBTableController> model(QueryTableModel());
    if (!model) return;
    model->SetOverlaySprite(new TBUISelectionHilighterSprite(model.get(), GetTable()),
                            TBUISelectionHilighterSprite::kKind);
    FillDocumentSelection();
}

void TBUIDataSourcePanelObserver::AutoDetach()
{
    // The view outlives its panel: what the panel gave it goes with the panel, the sprite
    // holding the panel's table first of all.
    if (InterfacePtr<ITBTableController> model(QueryTableModel()); model)
        model->RemoveSprites(TBUISelectionHilighterSprite::kKind);
    InterfacePtr<ITBPanelUtils> panel(GetTable(), IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    // The marks live on the view's utilities and not on the panel, so they would otherwise remain
    // after it is gone.
    if (utils) utils->ClearSelectedDocumentFields();
    AttachAll(false);
    if (InterfacePtr<IObserver> bars(GetTable(), IID_ITBUIPANELSCROLLBAROBSERVER); bars) bars->AutoDetach();
    ActiveSelectionObserver::AutoDetach();
}

void TBUIDataSourcePanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    // The message is not looked at: states and marked fields are worked out again from the whole
    // selection, and the table is invalidated last so that it paints with the new marks.
    UpdateButtonStates();
    FillDocumentSelection();
    InterfacePtr<ITBUITableController> table(GetTable(), IID_ITBUITABLECONTROLLER);
    if (table) table->Invalidate();
}

void TBUIDataSourcePanelObserver::FillDocumentSelection() const
{
    InterfacePtr<ITBPanelUtils> panel(GetTable(), IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (!utils) return;
    // Clearing comes before the tests below, so a selection that yields no fields leaves no marks
    // from the previous one.
    utils->ClearSelectedDocumentFields();
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ISelectionUtils> selection;
    // The suite is asked for only when the definitions were found, and those come from the
    // project. A suite that is not null therefore also proves that the project and definitions
    // used below are there.
    InterfacePtr<ITBSelectionSuite> suite(selection && definitions ? selection->QueryActiveSuite<ITBSelectionSuite>()
                                                                   : nullptr);
    if (!suite || !suite->CanGetSelectedFields()) return;
    K2Vector<TBProjectProductField> fields;
    // The project's name is passed along to say whose fields are wanted.
    if (suite->GetSelectedFields(project->GetProjectName(), fields) != kSuccess) return;
    for (const TBProjectProductField& field : fields) {
        ITBRecord* record = field.GetProduct();
        // The document's field is matched by name to a definition in this project's list. An entry
        // without a field, without a record or with a name the list does not know is skipped, and
        // the others are still marked.
        ITBFieldDefinition* definition =
            field.GetField() ? definitions->GetByName(field.GetField()->GetName()) : nullptr;
        if (record && definition) utils->AddSelectedDocumentField(record, definition);
    }
}

namespace {

constexpr WidgetID kObserverQuickSearchID{0xe54b2};
constexpr WidgetID kObserverInsertButtonID{0x8cc06};
constexpr WidgetID kObserverFilterButtonID{0x8cc3b};
constexpr WidgetID kObserverInfoButtonID{0x8cc77};
constexpr WidgetID kObserverSynchroniseButtonID{0x8cc9a};
// The workspace tells of a finished selection of table rows on this protocol.
constexpr PMIID kObserverSelectionFinalisedProtocol{0x535D7};  // IID_ITBPANELSELECTIONPROTOCOL

// QueryInterface adds a reference, so the caller has to own the result; ObserverAttach does so
// with an InterfacePtr.
ISubject* ObserverQuerySubject(IPMUnknown* object)
{
    return object ? static_cast<ISubject*>(object->QueryInterface(IID_ISUBJECT)) : nullptr;
}

// Accepts a null object, so a widget missing from the panel is simply passed over. Checking before
// attaching keeps a repeated call from registering the observer twice on the same protocol.
void ObserverAttach(IObserver* observer, IPMUnknown* object, PMIID protocol, bool attach)
{
    InterfacePtr<ISubject> subject(ObserverQuerySubject(object));
    if (!subject) return;
    if (attach && !subject->IsAttached(observer, protocol, IID_IOBSERVER))
        subject->AttachObserver(observer, protocol, IID_IOBSERVER);
    else if (!attach)
        subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}

UIDRef ObserverFrontDocumentRef()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    const UIDRef document = front ? ::GetUIDRef(front.get()) : UIDRef();
    // Yields either a reference with both a database and a valid UID or an empty one, so callers
    // need only test the database.
    return document.GetDataBase() && document.GetUID() != kInvalidUID ? document : UIDRef();
}

}  // namespace

UIDRef TBUIDataSourcePanelObserver::GetPanelViewRef() const
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    // Without panel utilities the reference is empty, and interfaces queried from it come out
    // null.
    return panel ? panel->GetDSVUIDRef() : UIDRef();
}

void TBUIDataSourcePanelObserver::AttachAll(bool attach)
{
    InterfacePtr<IPanelControlData> widgets(this, IID_IPANELCONTROLDATA);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    // Session, workspace, widgets and view must all be there before the first subject is touched,
    // in both directions.
    if (!widgets || !session || !workspace) return;
    const UIDRef view = GetPanelViewRef();
    InterfacePtr<ITBDSV> viewObject(view, IID_ITBDSV);
    if (!viewObject) return;
    // These subscriptions sit on the view itself: table changes, the filter and the cached scroll
    // position.
    for (PMIID protocol : {IID_ITBTABLECONTROLLER, IID_ITBDSVFILTER, IID_ITBDSVCONFIGURATIONVIEWCACHE})
        ObserverAttach(this, viewObject.get(), protocol, attach);
    if (attach) {
        InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
        if (!utils) return;
        // The search box is emptied before its change protocol is attached further down, so on a
        // first attach the clearing does not start a search.
        utils->SetText(kObserverQuickSearchID, PMString(), kFalse);
    }
    ObserverAttach(this, session, IID_IDOCUMENTLIST_PROTOCOL, attach);
    // The table controller protocol is observed on the workspace as well as on the view and the
    // table widget. Update handles all three alike, whichever subject sent the message.
    for (PMIID protocol : {IID_ITBPREFERENCES, IID_ITBTABLECONTROLLER, kObserverSelectionFinalisedProtocol,
                           IID_IPROCESSEDCOMMAND_PROTOCOL})
        ObserverAttach(this, workspace.get(), protocol, attach);
    for (WidgetID button :
         {kObserverInsertButtonID, kObserverSynchroniseButtonID, kObserverFilterButtonID, kObserverInfoButtonID})
        ObserverAttach(this, widgets->FindWidget(button), IID_IBOOLEANCONTROLDATA, attach);
    // The table and the widgets may be null here; ObserverAttach skips them.
    ObserverAttach(this, GetTable(), IID_ITBTABLECONTROLLER, attach);
    ObserverAttach(this, widgets->FindWidget(kObserverQuickSearchID), IID_ITBUIEDITBOXCHANGE, attach);
}

void TBUIDataSourcePanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    // The base class sees every message first, and the branches below add to its handling.
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
    if (protocol == IID_IBOOLEANCONTROLDATA) {
        InterfacePtr<IControlView> button(subject, IID_ICONTROLVIEW);
        // The buttons share one protocol, so the sender's widget ID tells them apart. Other
        // messages on this protocol are ignored.
        if (button && message == kPressedMessage) HandleButtonClick(button->GetWidgetID());
    } else if (protocol == IID_IDOCUMENTLIST_PROTOCOL) {
        // A change in the document list affects only this button, whose state depends on there
        // being a front document.
        UpdateSynchroniseButtonState();
    } else if (protocol == IID_IPROCESSEDCOMMAND_PROTOCOL) {
        if (IsCommandForThisView(message, changedBy)) UpdateButtonStates();
    } else if (protocol == IID_ITBTABLECONTROLLER || protocol == IID_ITBPREFERENCES) {
        InterfacePtr<ITBUITableController> table(GetTable(), IID_ITBUITABLECONTROLLER);
        if (!table) return;
        // The version highlight is brought up to date before the table is invalidated, so the next
        // paint already shows it. Preference changes take the same path as table changes.
        table->UpdateVersionsHighlight();
        table->Invalidate();
        UpdateButtonStates();
    } else if (protocol == IID_ITBDSVFILTER) {
        UpdateFilterResultsSprite();
    } else if (protocol == kObserverSelectionFinalisedProtocol) {
        UpdateButtonStates();
    } else if (protocol == IID_ITBDSVCONFIGURATIONVIEWCACHE) {
        RestoreScrollPosition(changedBy);
    } else if (protocol == IID_ITBUIEDITBOXCHANGE) {
        RunQuickSearch();
    }
}

void TBUIDataSourcePanelObserver::HandleButtonClick(const WidgetID& button)
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (button == kObserverInsertButtonID) {
        if (!utils) return;
        PMString error;
        if (!utils->InsertSelection(error)) {
            // The global error left by a failed insertion is cleared before the alert, so it does
            // not carry over into later commands. An insertion that fails without a text is passed
            // over silently.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            if (!error.IsEmpty()) CAlert::ErrorAlert(error);
        }
    } else if (button == kObserverFilterButtonID) {
        // With Option or Alt held down the button shows all rows at once and no dialog opens.
        if (IsOptionAltKeyPressed()) {
            InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
            if (view) view->ShowAll();
        } else {
            TBUIFilterDialog::Open(this, nullptr, 0);
        }
    } else if (button == kObserverInfoButtonID) {
        Utils<ITBUIDialogs> dialogs;
        if (dialogs && utils) dialogs->ShowViewInformationDialog(GetPanelViewRef());
    } else if (button == kObserverSynchroniseButtonID) {
        SynchroniseWithFrontDocument();
    }
}

void TBUIDataSourcePanelObserver::UpdateButtonStates()
{
    InterfacePtr<ITBUIUtils> widgets(this, IID_ITBUIUTILS);
    if (!widgets) return;
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    // A panel without a view can still have its synchronise button enabled, which is why that
    // state is worked out before returning.
    if (!view) {
        widgets->EnableWidget(kObserverInsertButtonID, kFalse);
        UpdateSynchroniseButtonState();
        return;
    }
    // The view is queried from the utilities, so past the test above both are present. For a
    // loaded but locked view the filter button is off and the information button on, while the
    // insert button follows CanInsertSelection.
    const bool loaded = view->IsLoaded() != kFalse;
    widgets->EnableWidget(kObserverFilterButtonID, loaded && !utils->IsLocked());
    UpdateSynchroniseButtonState();
    widgets->EnableWidget(kObserverInsertButtonID, loaded && utils->CanInsertSelection());
    widgets->EnableWidget(kObserverInfoButtonID, loaded);
}

void TBUIDataSourcePanelObserver::UpdateSynchroniseButtonState()
{
    InterfacePtr<ITBUIUtils> widgets(this, IID_ITBUIUTILS);
    if (!widgets) return;
    const bool front = ObserverFrontDocumentRef().GetDataBase() != nullptr;
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    // Needs a front document. A view that exists must also be loaded, but a missing view does not
    // disable the button: with a front document and no view it is enabled.
    widgets->EnableWidget(kObserverSynchroniseButtonID, front && (!view || view->IsLoaded()));
}

void TBUIDataSourcePanelObserver::UpdateFilterResultsSprite()
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBTableController> model(panel ? panel->QueryTableController() : nullptr);
    IControlView* table = GetTable();
    InterfacePtr<ITBUITableController> control(table, IID_ITBUITABLECONTROLLER);
    // The control is queried from the table widget, so this test also covers the table's use
    // below.
    if (!utils || !model || !control) return;
    // The sprite is built from the table's frame as it is now, and a new one is made each time
    // this runs on a filtered view.
    if (utils->IsFiltered())
        model->SetOverlaySprite(new TBUIFilterResultsSprite(table, table->GetFrame(), model.get()),
                                TBUIFilterResultsSprite::kKind);
    else
        model->RemoveSprites(TBUIFilterResultsSprite::kKind);
    // Asked while a command is still rebuilding the rows: drawn at the next paint.
    control->Invalidate();
}

void TBUIDataSourcePanelObserver::RunQuickSearch()
{
    InterfacePtr<ITBUIUtils> widgets(this, IID_ITBUIUTILS);
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVSearchResults> results(GetPanelViewRef(), IID_ITBDSVSEARCHRESULTS);
    if (!widgets || !panel || !results) return;
    PMString text = widgets->GetText(kObserverQuickSearchID);
    // What the user typed is plain text and must not be looked up as a string key for translation.
    text.SetTranslatable(kFalse);
    results->Search(text);
    InterfacePtr<ITBTableController> model(panel->QueryTableController());
    IControlView* table = GetTable();
    if (model && table) {
        // The results object decides whether a search is in force, so the overlay follows
        // IsApplied and not the text. The hit count is read after the search has run.
        if (results->IsApplied())
            model->SetOverlaySprite(
                new TBUISearchResultsSprite(table, table->GetFrame(), model.get(), results->GetHitCount()),
                TBUISearchResultsSprite::kKind);
        else
            model->RemoveSprites(TBUISearchResultsSprite::kKind);
    }
    InterfacePtr<ITBUITableController> control(table, IID_ITBUITABLECONTROLLER);
    // Comes after the sprite has been set or removed, so the redraw shows the new result.
    if (control) control->ForceRedraw(nullptr, kTrue);
}

// Clears only the view's started flag and loads nothing here; a panel without a view is left as it
// is.
void TBUIDataSourcePanelObserver::ResetPanelStartup()
{
    // A panel shown again starts its view again at the next paint, as a new one does.
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (utils) utils->SetFiredUp(kFalse);
}

void TBUIDataSourcePanelObserver::SynchroniseWithFrontDocument()
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    // Order matters: the comparison with the document runs first, the views are redrawn after it,
    // and the count below then reads its outcome. No differing record means no question to the
    // user.
    projectUtils->NewSynchroniseWithDocument(ObserverFrontDocumentRef());
    projectUtils->RedrawDSVs(32);
    if (project->CountRecordsDifferentToDocument() <= 0) return;
    const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBErrorsDetectedInDocument"), PMString("Yes"),
                                            PMString("No"), PMString(), 1, CAlert::kErrorIcon);
    Utils<ITBDSVUtilities> views;
    // Answer 1 is the first button, Yes; any other answer leaves things as they are.
    if (answer != 1 || !views) return;
    // A panel of the records whose placed content differs from the document.
    const int16 anySynchronise = -1, anyPlaced = -1, withErrors = 2;
    views->ShowMe(project.get(), anySynchronise, anyPlaced, withErrors);
}

// Tells whether a processed command was one of six view commands aimed at this panel's view. It is
// more than a test: a matching lock command also redraws the view. Update calls it once for each
// processed command.
bool TBUIDataSourcePanelObserver::IsCommandForThisView(MessageID change, void* changedBy)
{
    const uint32 id = change.Get();
    const bool viewCommand = id == kTBDSVSetAdvancedFilterOptionsCmdBoss.Get() ||
                             id == kTBDSVSetSortOptionsCmdBoss.Get() || id == kTBDSVSetGroupOptionsCmdBoss.Get() ||
                             id == kTBDSVApplyFilterCmdBoss.Get() || id == kTBDSVPopulateCmdBoss.Get() ||
                             id == kTBDSVSetLockCmdBoss.Get();
    // The pointer is used only once the ID has matched and it is known not to be null, because the
    // test below stops at its first failing part.
    auto* command = static_cast<ICommand*>(changedBy);
    if (!viewCommand || !command || command->GetItemListReference().IsEmpty()) return false;
    // Only the first item is compared. A filter command whose first item is another panel's view
    // gives false, and this panel's buttons stay as they were.
    const UIDRef target = command->GetItemListReference().GetRef(0);
    if (!target.GetDataBase() || !(target == GetPanelViewRef())) return false;
    if (id == kTBDSVSetLockCmdBoss.Get()) {
        InterfacePtr<ITBDSVUtils> utils(target, IID_ITBDSVUTILS);
        if (utils) utils->Draw();
    }
    return true;
}

void TBUIDataSourcePanelObserver::RestoreScrollPosition(void* changedBy)
{
    // The sender passes the object holding the cache as an untyped pointer. One without the cache
    // interface leaves the table where it is.
    auto* object = static_cast<IPMUnknown*>(changedBy);
    InterfacePtr<ITBDSVConfigurationViewCache> cache(object, IID_ITBDSVCONFIGURATIONVIEWCACHE);
    InterfacePtr<ITBUITableController> control(GetTable(), IID_ITBUITABLECONTROLLER);
    if (!cache || !control) return;
    // Both positions come from the cache, the left edge and the top row, and are applied through
    // the table's own scrolling calls.
    control->ScrollToHorizontalPosition(cache->GetViewLeftPosition());
    control->ScrollToRow(cache->GetViewTopRow());
}
