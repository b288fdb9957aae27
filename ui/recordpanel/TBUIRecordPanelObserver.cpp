/*
 * Turns notifications into changes of the panel. AutoAttach empties the table, settles the search
 * mode, attaches to the subjects and builds the menu; from then on Update sorts each notification
 * by protocol and sending widget and passes it to a search, a menu rebuild, a button action or a
 * scroll step. A search runs in a fixed order: RunSearch, UpdateHitNavigator, ShowCurrentHit. The
 * search's active flag sits on the results object and the remembered name in the panel's string
 * data, so the observer itself holds just the watched view and whether it is attached.
 */
#include "TBUIRecordPanelObserver.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIDialogs.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "drawing/DrawingIDs.h"
#include "drawing/DrawingUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelObserver, kTBUIRecordPanelObserverImpl)

namespace {

// The mode buttons in the order the mode is read from them: key fields, the default, last.
constexpr WidgetID kRecordPanelModes[] = {kTBUIRecordPanelSearchAllWidgetID, kTBUIRecordPanelSearchRegExWidgetID,
                                          kTBUIRecordPanelRecordNumbersWidgetID, kTBUIRecordPanelSelectionWidgetID,
                                          kTBUIRecordPanelSearchKeyFieldsWidgetID};
// Buttons that tell a press on their tri-state: the push buttons (icon buttons), the mode
// buttons and the follow-the-spread check box.
constexpr WidgetID kRecordPanelButtons[] = {
    kTBUIRecordPanelPlaceFieldWidgetID,      kTBUIRecordPanelDataSourceDialogWidgetID,
    kTBUIRecordPanelSpareButtonWidgetID,     kTBUIRecordPanelSearchAllWidgetID,
    kTBUIRecordPanelSearchRegExWidgetID,     kTBUIRecordPanelRecordNumbersWidgetID,
    kTBUIRecordPanelSearchKeyFieldsWidgetID, kTBUIRecordPanelSelectionWidgetID,
    kTBUIRecordPanelFollowSpreadWidgetID};
constexpr MessageID kRecordPanelDoubleClickMessage{0x8cc72};
// On the project manager's protocol: a project's storage was deleted.
constexpr MessageID kRecordPanelProjectDeletedMessage{0x535A1};

// Acts only when the attachment differs from what is wanted, so repeated calls, such as those
// WatchActiveContext makes for the session, do not attach the observer twice. A nil object, or one
// without a subject interface, is skipped.
void RecordPanelAttach(IObserver* observer, IPMUnknown* object, PMIID protocol, bool attach)
{
    InterfacePtr<ISubject> subject(object, IID_ISUBJECT);
    if (!subject) return;
    const bool attached = subject->IsAttached(observer, protocol, IID_IOBSERVER);
    if (attach && !attached) subject->AttachObserver(observer, protocol, IID_IOBSERVER);
    if (!attach && attached) subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}

// A layout view is recognised by its layout control data interface. The temporary InterfacePtr
// takes over the reference the query returns and releases it at once.
bool16 RecordPanelIsLayoutView(IPMUnknown* view)
{
    return view && InterfacePtr<IPMUnknown>(view->QueryInterface(IID_ILAYOUTCONTROLDATA)) ? kTrue : kFalse;
}

// The reference returned belongs to the caller.
ITBSelectionSuite* RecordPanelQuerySelectionSuite()
{
    Utils<ISelectionUtils> selection;
    return selection ? selection->QueryActiveSuite<ITBSelectionSuite>() : nullptr;
}

}  // namespace

// The holder makes the search results object at its first use: while the panel's boss is
// being made, its other interfaces cannot be asked yet.
TBUIRecordPanelObserver::TBUIRecordPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}

TBUIRecordPanelObserver::~TBUIRecordPanelObserver() = default;

// Callers use the widget without releasing it, and have to expect nil.
IControlView* TBUIRecordPanelObserver::FindWidget(const WidgetID& id) const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, 9999) : nullptr;
}

// The query's reference passes to the caller, which takes it over in an InterfacePtr.
ITBUIUtils* TBUIRecordPanelObserver::QueryUtils() const
{
    return static_cast<ITBUIUtils*>(QueryInterface(IID_ITBUIUTILS));
}

// The model is reached through the table widget, so it is nil when that widget cannot be found.
ITBTableController* TBUIRecordPanelObserver::QueryTableModel() const
{
    InterfacePtr<ITBTableControllerAccess> access(FindWidget(kTBUIRecordPanelTableWidgetID),
                                                  IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

ITBUIRecordPanelSearchResults* TBUIRecordPanelObserver::QuerySearchResults() const
{
    InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(this, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    return holder ? holder->QuerySearchResults() : nullptr;
}

// The flag is the bool data of the results object, not of the panel. Without a results object the
// search counts as inactive.
bool16 TBUIRecordPanelObserver::IsSearchActive() const
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<IBoolData> active(results, IID_IBOOLDATA);
    return active ? active->Get() : kFalse;
}

void TBUIRecordPanelObserver::SetSearchActive(bool16 active)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<IBoolData> flag(results, IID_IBOOLDATA);
    if (flag) flag->Set(active);
}

PMString TBUIRecordPanelObserver::GetRememberedName() const
{
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    return name ? name->Get() : PMString();
}

void TBUIRecordPanelObserver::SetRememberedName(const PMString& name)
{
    InterfacePtr<IStringData> remembered(this, IID_ISTRINGDATA);
    if (remembered) remembered->Set(name);
}

WidgetID TBUIRecordPanelObserver::GetSearchMode() const
{
    for (const WidgetID& mode : kRecordPanelModes) {
        InterfacePtr<ITriStateControlData> state(FindWidget(mode), IID_ITRISTATECONTROLDATA);
        if (state && state->IsSelected()) return mode;
    }
    return WidgetID();
}

// The new states are drawn but not notified. A notified selection would come back through the
// tri-state branch of Update, and HandleButton would run a search for it.
void TBUIRecordPanelObserver::SelectModeButton(const WidgetID& selected)
{
    for (const WidgetID& mode : kRecordPanelModes) {
        InterfacePtr<ITriStateControlData> state(FindWidget(mode), IID_ITRISTATECONTROLDATA);
        if (state)
            state->SetState(mode == selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                            kTrue, kFalse);
    }
}

// The drop-down's text is the link to the project: nothing is cached, and each call looks the name
// up again. The reference belongs to the caller.
ITBProject* TBUIRecordPanelObserver::QueryCurrentProject() const
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils || !manager) return nullptr;
    const PMString name = utils->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID);
    if (name.IsEmpty()) return nullptr;
    ITBProject* project = manager->QueryProjectByName(name, kTrue);
    if (project) project->LoadFromWorkspaceIfNeeded(kTrue);
    return project;
}

void TBUIRecordPanelObserver::AutoAttach()
{
    ActiveSelectionObserver::AutoAttach();
    // With no record this leaves an empty table with its column set up. It comes before AttachAll,
    // so what the table sends meanwhile does not reach Update through those attachments.
    PopulateRows(nullptr, kFalse, nullptr, -1, -1, kTrue);
    // Key fields become the mode only when no button is selected; a mode that is already chosen
    // stays.
    if (!GetSearchMode().IsValid()) SelectModeButton(kTBUIRecordPanelSearchKeyFieldsWidgetID);
    AttachAll(true);
    // From here on Update refreshes the widget states after each notification.
    fAttached = true;
    WatchActiveContext();
    // The bars go back to 0 with notification on and after the attachments, so a change of the hit
    // bar arrives in Update and shows the hit at 0.
    for (const WidgetID& bar : {kTBUIRecordPanelTableScrollBarWidgetID, kTBUIRecordPanelHitScrollBarWidgetID}) {
        InterfacePtr<ICounterControlData> counter(FindWidget(bar), IID_ICOUNTERCONTROLDATA);
        if (counter) counter->SetValue(0, kTrue, kTrue);
    }
    BuildDataSourceMenu();
    UpdateWidgetStates();
}

void TBUIRecordPanelObserver::AutoDetach()
{
    ActiveSelectionObserver::AutoDetach();
    AttachAll(false);
    // The watched view has to be let go here, or the reference in fWatchedView would outlast the
    // attachment.
    StopWatchingActiveContext();
    fAttached = false;
}

// One list serves both directions, so what is attached here is also what gets detached; a new
// subject needs adding only once. The layout view is not in the list, because it changes with the
// front document and is handled by WatchView and StopWatchingView.
void TBUIRecordPanelObserver::AttachAll(bool attach)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISubject> workspace(QuerySessionPreferences<ISubject>());
    if (workspace)
        for (PMIID protocol :
             {IID_ITBPROJECTMANAGER, IID_ITBPANELSELECTIONPROTOCOL, IID_ITBPREFERENCES, IID_ITBPANELUPDATEPROTOCOL})
            RecordPanelAttach(this, workspace.get(), protocol, attach);
    RecordPanelAttach(this, session, IID_IDOCUMENTLIST_PROTOCOL, attach);
    IControlView* table = FindWidget(kTBUIRecordPanelTableWidgetID);
    for (PMIID protocol : {IID_ITBTABLECONTROLLER, IID_ITBUITABLECLICK, PMIID(0x8cc15), PMIID(0x8cc16)})
        RecordPanelAttach(this, table, protocol, attach);
    RecordPanelAttach(this, FindWidget(kTBUIRecordPanelDataSourceWidgetID), IID_ISTRINGLISTCONTROLDATA, attach);
    RecordPanelAttach(this, FindWidget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA, attach);
    RecordPanelAttach(this, FindWidget(kTBUIRecordPanelRecordNumberWidgetID), IID_ITEXTCONTROLDATA, attach);
    IControlView* search = FindWidget(kTBUIRecordPanelSearchWidgetID);
    RecordPanelAttach(this, search, IID_ITEXTCONTROLDATA, attach);
    RecordPanelAttach(this, search, IID_ITBUIEDITBOXCHANGE, attach);
    for (const WidgetID& button : kRecordPanelButtons)
        RecordPanelAttach(this, FindWidget(button), IID_ITRISTATECONTROLDATA, attach);
}

void TBUIRecordPanelObserver::WatchActiveContext()
{
    RecordPanelAttach(this, GetExecutionContextSession(), IID_IACTIVECONTEXT, true);
    // The front document's view, made when it has none yet: the spread it shows is followed.
    InterfacePtr<IPMUnknown> view(DrawingUtils::QueryFrontLayoutView());
    // The same view again keeps its attachment. For a different one the old view is let go first,
    // since one view at most is watched, and a front view of another kind leaves none watched.
    if (view.get() == fWatchedView.get()) return;
    StopWatchingView();
    if (RecordPanelIsLayoutView(view.get())) WatchView(view.get());
}

void TBUIRecordPanelObserver::StopWatchingActiveContext()
{
    // The session's attachment for the active context is the base class's own.
    StopWatchingView();
}

void TBUIRecordPanelObserver::WatchView(IPMUnknown* view)
{
    if (!view || view == fWatchedView.get()) return;
    RecordPanelAttach(this, view, IID_ILAYOUTVIEWLAZY_PROTOCOL, true);
    // The reference is added before the reset because reset takes one over without adding its own.
    view->AddRef();
    fWatchedView.reset(view);
}

void TBUIRecordPanelObserver::StopWatchingView()
{
    // Detaching comes before the reset, while the held reference still keeps the view alive.
    if (fWatchedView) RecordPanelAttach(this, fWatchedView.get(), IID_ILAYOUTVIEWLAZY_PROTOCOL, false);
    fWatchedView.reset();
}

// One chain of cases, of which at most one runs. A subject that is no widget, such as the
// workspace or the session, yields an invalid widget ID, so it can only match the cases that test
// the protocol alone.
void TBUIRecordPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    const WidgetID from = widget ? widget->GetWidgetID() : WidgetID();
    if (protocol == IID_IACTIVECONTEXT) {
        WatchActiveContext();
    } else if (protocol == IID_ITEXTCONTROLDATA && from == kTBUIRecordPanelRecordNumberWidgetID) {
        GoToRecordNumber();
    } else if (protocol == IID_ITEXTCONTROLDATA && from == kTBUIRecordPanelSearchWidgetID) {
        InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
        InterfacePtr<ITextControlData> stored(widget, IID_ISTOREDTEXTDATA);
        // The widget's second text interface gets the same text, without redraw or notification,
        // before the search runs.
        if (text && stored) stored->SetString(text->GetString(), kFalse, kFalse);
        RunSearchAndShow();
    } else if (protocol == IID_ITBUIEDITBOXCHANGE && from == kTBUIRecordPanelSearchWidgetID) {
        InterfacePtr<ITBUIUtils> utils(QueryUtils());
        InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
        // Writes the edit box's text with notification on. The text case above then does the
        // searching, so both ways of changing the text end in the same code.
        if (utils && text) text->SetString(utils->GetText(kTBUIRecordPanelSearchWidgetID), kTrue, kTrue);
    } else if (protocol == IID_ICOUNTERCONTROLDATA && from == kTBUIRecordPanelHitScrollBarWidgetID) {
        // Other messages on this protocol leave the shown rows as they are.
        if (message == kValueChangedMessage) ShowCurrentHit();
    } else if (protocol == IID_ITRISTATECONTROLDATA) {
        InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
        HandleButton(from, state && state->IsSelected() ? kTrue : kFalse);
    } else if (protocol == IID_ISTRINGLISTCONTROLDATA && from == kTBUIRecordPanelDataSourceWidgetID) {
        if (message == kListSelectionChangedMessage) HandleDataSourceChoice();
    } else if (protocol == IID_ITBTABLECONTROLLER) {
        // Changes in the table model only need a redraw; the rows are not built again.
        InterfacePtr<ITBUITableController> table(FindWidget(kTBUIRecordPanelTableWidgetID), IID_ITBUITABLECONTROLLER);
        if (table) table->ForceRedraw(nullptr, kTrue);
    } else if (protocol == IID_ITBUITABLECLICK || protocol == IID_ITBPANELSELECTIONPROTOCOL) {
        // Both protocols share this case because the message tells the events apart: a double
        // click places the field, a finished selection in a data source panel is taken over.
        if (message == kRecordPanelDoubleClickMessage) PlaceSelectedField();
        if (message == MessageID{kTBFinaliseSelectionCmdBoss.Get()}) TakeOverPanelSelection();
    } else if (protocol == IID_ITBPREFERENCES) {
        BuildDataSourceMenu();
    } else if (protocol == IID_ITBPROJECTMANAGER) {
        // Messages on this protocol may be command class IDs or message IDs, so both kinds are
        // compared as plain numbers.
        const uint32 change = message.Get();
        if (change == kTBLoadProjectBossCmdBoss.Get() || change == kTBSaveProjectCmdBoss.Get()) {
            // The load and save commands name their project by their string data.
            auto* command = static_cast<IPMUnknown*>(changedBy);
            InterfacePtr<IStringData> name(command, IID_ISTRINGDATA);
            // The menu is rebuilt before the project is selected in it, as a project loaded just
            // now may not have had an item yet.
            BuildDataSourceMenu();
            if (name) SelectDataSourceItem(name->Get());
        } else if (change == kRecordPanelProjectDeletedMessage.Get()) {
            BuildDataSourceMenu();
        } else if (change == kTBDeletedRecordsPurgedMessage.Get() || change == kTBProjectSynchronisedMessage.Get() ||
                   change == kTBFieldDefinitionsAdoptedMessage.Get()) {
            // These changes can leave the earlier hits out of date, so the search runs again
            // instead of just redrawing.
            RunSearchAndShow();
        }
    } else if (protocol == PMIID(0x8cc15)) {
        // Here the message value is itself the step, not the name of an event. The cast restores
        // the sign: 1 moves one forward, 0xFFFFFFFF becomes -1 and moves one back.
        SetScrollBarValue(kTBUIRecordPanelHitScrollBarWidgetID, static_cast<int32>(message.Get()));
    } else if (protocol == PMIID(0x8cc16)) {
        SetScrollBarValue(kTBUIRecordPanelTableScrollBarWidgetID, static_cast<int32>(message.Get()));
    } else if (protocol == IID_ITBPANELUPDATEPROTOCOL) {
        ShowCurrentHit();
    }
    // Until AutoAttach has finished attaching, the states are left to its own closing call.
    if (fAttached) UpdateWidgetStates();
}

void TBUIRecordPanelObserver::LazyUpdate(ISubject*, PMIID protocol, MessageID)
{
    // Lazy notifications arrive some time after the change, so the view may have been let go by
    // then. The watched view is therefore tested, and nothing happens without one.
    if (protocol != IID_ILAYOUTVIEWLAZY_PROTOCOL || !RecordPanelIsLayoutView(fWatchedView.get())) return;
    if (ShouldFollowSpread()) SwitchToSpreadDataSource();
}

void TBUIRecordPanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    // Only in selection mode is the document selection the thing searched for. The place button
    // depends on it in the other modes too, so the states are refreshed either way.
    if (GetSearchMode() == kTBUIRecordPanelSelectionWidgetID) RunSearchAndShow();
    UpdateWidgetStates();
}

void TBUIRecordPanelObserver::RunSearchAndShow()
{
    RunSearch(GetSearchMode());
    UpdateHitNavigator();
    ShowCurrentHit();
}

// The second argument is a step added to the bar's value, not a position.
void TBUIRecordPanelObserver::SetScrollBarValue(const WidgetID& bar, int32 step)
{
    InterfacePtr<ICounterControlData> counter(FindWidget(bar), IID_ICOUNTERCONTROLDATA);
    if (!counter) return;
    // The sum is held within the bar's range: in a range of 0 to 9, value 8 and step 5 give 13,
    // which becomes 9. At a limit the value stays equal and the bar is not set.
    int32 value = counter->GetValue() + step;
    if (value > counter->GetMaximum()) value = counter->GetMaximum();
    if (value < counter->GetMinimum()) value = counter->GetMinimum();
    if (value != counter->GetValue()) counter->SetValue(value, kTrue, kFalse);
}

void TBUIRecordPanelObserver::HandleButton(const WidgetID& widget, bool16 selected)
{
    // Deselection is ignored. When one mode button goes off as another comes on, only the newly
    // selected one starts a search.
    if (!selected) return;
    if (widget == kTBUIRecordPanelPlaceFieldWidgetID) {
        PlaceSelectedField();
    } else if (widget == kTBUIRecordPanelDataSourceDialogWidgetID) {
        OpenDataSourceDialog();
    } else if (widget == kTBUIRecordPanelFollowSpreadWidgetID) {
        FollowSpread();
    } else {
        // The mode is taken from the pressed button. GetSearchMode would return the first selected
        // button in the list, which could still be the previous mode. A button that is no mode
        // matches nothing here and does nothing.
        for (const WidgetID& mode : kRecordPanelModes)
            if (widget == mode) {
                RunSearch(mode);
                UpdateHitNavigator();
                ShowCurrentHit();
            }
    }
}

// Looks at the first selected row only. kTrue says that it is a field row, but its record and
// field are nil on a definition-only row, so callers test the field as well. Both pointers are
// borrowed from the row and are good only while the row lives.
bool16 TBUIRecordPanelObserver::GetSelectedFieldRow(ITBRecord*& record, ITBField*& field) const
{
    record = nullptr;
    field = nullptr;
    InterfacePtr<ITBTableController> model(QueryTableModel());
    if (!model) return kFalse;
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, -1);
    TBUIRecordPanelFieldRow* row = rows.Length() > 0 ? TBUIRecordPanelFieldRow::From(rows.GetAt(0)) : nullptr;
    if (!row) return kFalse;
    record = row->GetRecord();
    field = row->GetField();
    return kTrue;
}

void TBUIRecordPanelObserver::PlaceSelectedField()
{
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    if (!project || !GetSelectedFieldRow(record, field) || !field) return;
    InterfacePtr<ITBSelectionSuite> suite(RecordPanelQuerySelectionSuite());
    // A double click gets here without the place button, so its being disabled is no protection
    // and the suite is asked again.
    if (!suite || !suite->CanInsertProduct()) return;
    PMString error;
    suite->InsertProduct(project, record, field, PMString(), error);
}

void TBUIRecordPanelObserver::OpenDataSourceDialog()
{
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    // The dialog takes a UIDRef instead of a pointer. With no project the reference stays empty,
    // and its invalid UID ends the method below.
    const UIDRef ref = project ? ::GetUIDRef(project.get()) : UIDRef();
    Utils<ITBUIDialogs> dialogs;
    if (ref.GetUID() == kInvalidUID || !dialogs) return;
    dialogs->ShowRecordPanelProjectDialog(ref);
}

void TBUIRecordPanelObserver::GoToRecordNumber()
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!utils) return;
    // The record number counts from 1 and the hit bar from 0: 12 gives target 11, while 0 gives -1
    // and is ignored.
    const int32 target = static_cast<int32>(ToDouble(utils->GetValue(kTBUIRecordPanelRecordNumberWidgetID))) - 1;
    if (target < 0) return;
    // The search text is emptied before the search runs, so the number is applied to hits found
    // without it.
    utils->SetText(kTBUIRecordPanelSearchWidgetID, PMString(), kFalse);
    RunSearch(GetSearchMode());
    UpdateHitNavigator();
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    if (!bar) return;
    // A bar already at the record tells nothing: the record is shown here then, or the rows
    // of the hit shown before would stay.
    if (bar->GetValue() == target)
        ShowCurrentHit();
    else
        bar->SetValue(target, kTrue, kTrue);
}

void TBUIRecordPanelObserver::EnableWidget(const WidgetID& id, bool16 enable)
{
    IControlView* widget = FindWidget(id);
    // This runs after each notification while the panel is attached; skipping a widget already in
    // the wanted state spares needless redraws.
    if (!widget || widget->IsEnabled() == enable) return;
    widget->Enable(enable, kTrue);
}

void TBUIRecordPanelObserver::UpdateWidgetStates()
{
    // In selection mode the query comes from the document, so the search field is turned off.
    EnableWidget(kTBUIRecordPanelSearchWidgetID, GetSearchMode() != kTBUIRecordPanelSelectionWidgetID);
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    InterfacePtr<ITBSelectionSuite> suite(RecordPanelQuerySelectionSuite());
    // The same conditions PlaceSelectedField tests, apart from the project, which is looked up
    // only when the field is placed.
    EnableWidget(kTBUIRecordPanelPlaceFieldWidgetID,
                 GetSelectedFieldRow(record, field) && field && suite && suite->CanInsertProduct());
}
