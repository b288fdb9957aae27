/*
 * Performs the component's menu actions and sets the names and states of their entries. Both kinds
 * of request first put the host's widget in fWidget for their own length; the current-panel
 * look-ups start from that widget. An action goes to Lua, then to the log, then through a sorted
 * table of IDs to one family of handlers, which mostly get the component itself to ask for the
 * panel, project or table. A state request makes two passes over the list and lets Lua finish,
 * each later step overwriting what an earlier one set.
 */
#include "TBUIActionComponent.h"

#include "TBUIBrowserScriptActions.h"
#include "TBUIDocumentSelectionActions.h"
#include "TBUISelectedRowsActions.h"
#include "TBUIUpdateActions.h"
#include "TBUIMarkerAdoptionActions.h"
#include "TBUIPanelViewActions.h"
#include "TBUIDialogActions.h"
#include "TBUIPickupActions.h"
#include "TBUISelectionViewActions.h"
#include "TBUILibraryAssetActions.h"
#include "TBUIFieldDefinitionActions.h"
#include "TBUIReportActions.h"
#include "TBUIDataSourceMaintenanceActions.h"

#include "ITBDSV.h"
#include "ITBDSVBossList.h"
#include "ITBDSVUtils.h"
#include "ITBUILuaActions.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBDisplayTagsData.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBProjectManager.h"
#include "ITBSelectionSuite.h"
#include "ITBTableAttrSuite.h"
#include "ITBTableController.h"
#include "ITBTablePopulationData.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUITableController.h"
#include "ITBUpdateSuite.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelMgr.h"
#include "ui/IControlView.h"
#include "user/CAlert.h"

#include <algorithm>
#include <iterator>

REGISTER_IMPLEMENTATION(TBUIActionComponent, kTBUIActionComponentImpl)

class TBUIActionComponent::WidgetScope {
public:
    // Takes a reference on the new widget and remembers the one it replaces without touching that
    // one's count. A null widget is stored too, so a request without a widget doesn't see the
    // widget of the request around it.
    WidgetScope(TBUIActionComponent& component, IPMUnknown* widget) : fComponent(component), fOuter(component.fWidget)
    {
        if (widget) widget->AddRef();
        fComponent.fWidget = widget;
    }
    // Releases only the reference this scope took, then puts the outer widget back. For example,
    // if a request with widget A is running and a second one arrives with null, the inner scope
    // releases nothing and restores A, and the outer scope later releases A once. The scopes must
    // therefore end in the reverse order of their start, which local variables guarantee.
    ~WidgetScope()
    {
        if (fComponent.fWidget) fComponent.fWidget->Release();
        fComponent.fWidget = fOuter;
    }
    // A copy would release the same widget a second time when it is destroyed.
    WidgetScope(const WidgetScope&) = delete;
    WidgetScope& operator=(const WidgetScope&) = delete;

private:
    TBUIActionComponent& fComponent;
    IPMUnknown* fOuter;  // still held by the outer request's scope
};

namespace {

// How the dispatcher treats an action ID: inline here, or the family of handlers that has it.
enum class ActionComponentHandler {
    kNothing,       // 0x8ccff, and the report IDs that have no report
    kExportIDMS0,   // 0x146c07
    kExportIDMS1,   // 0x146c11
    kBrowserScript, // 0x8cc0b, 0xa4204, 0xa4207: TBUIBrowserScriptActions
    kSelectedRows,  // TBUISelectedRowsActions
    kDocumentSelection, // TBUIDocumentSelectionActions
    kUpdate,        // TBUIUpdateActions
    kMarkerAdoption,  // TBUIMarkerAdoptionActions
    kPanelView,       // TBUIPanelViewActions
    kDialogs,         // TBUIDialogActions
    kPickups,         // TBUIPickupActions
    kSelectionViews,  // TBUISelectionViewActions
    kLibraryAssets,   // TBUILibraryAssetActions
    kFieldDefinitions,  // TBUIFieldDefinitionActions
    kReports,         // TBUIReportActions
    kMaintenance,     // TBUIDataSourceMaintenanceActions
};

// One action ID and how to perform it. With fNeedsWidget set, the action is dropped when the
// request brought no widget; the other handlers are called with or without one. A new row must go
// in at its place in ID order, or the search can miss it and its neighbours.
struct ActionComponentRow {
    uint32 fAction;
    bool fNeedsWidget;
    ActionComponentHandler fHandler;
};

// Short names for the table's rows. The handlers without one here are written out in full there.
constexpr ActionComponentHandler kMarks = ActionComponentHandler::kMarkerAdoption;
constexpr ActionComponentHandler kPanel = ActionComponentHandler::kPanelView;
constexpr ActionComponentHandler kRows = ActionComponentHandler::kSelectedRows;
constexpr ActionComponentHandler kFront = ActionComponentHandler::kDocumentSelection;
constexpr ActionComponentHandler kUpdates = ActionComponentHandler::kUpdate;
constexpr ActionComponentHandler kDialogs = ActionComponentHandler::kDialogs;
constexpr ActionComponentHandler kPickups = ActionComponentHandler::kPickups;
constexpr ActionComponentHandler kSelViews = ActionComponentHandler::kSelectionViews;
constexpr ActionComponentHandler kAssets = ActionComponentHandler::kLibraryAssets;
constexpr ActionComponentHandler kFields = ActionComponentHandler::kFieldDefinitions;
constexpr ActionComponentHandler kReport = ActionComponentHandler::kReports;
constexpr ActionComponentHandler kUpkeep = ActionComponentHandler::kMaintenance;

// Every action ID the component performs, in ID order (searched by halves).
constexpr ActionComponentRow kActionComponentRows[] = {
    {0x8cc01, false, kPickups}, {0x8cc02, false, kPanel}, {0x8cc03, false, kPanel}, {0x8cc04, false, kPanel},
    {0x8cc05, false, kPanel}, {0x8cc06, false, kUpdates}, {0x8cc07, false, kUpdates}, {0x8cc08, false, kPanel},
    {0x8cc09, false, kPanel}, {0x8cc0b, false, ActionComponentHandler::kBrowserScript}, {0x8cc2f, false, kMarks}, {0x8cc31, false, kPanel},
    {0x8cc34, false, kPanel}, {0x8cc35, false, kPanel}, {0x8cc38, false, kUpdates}, {0x8cc3a, false, kUpdates},
    {0x8cc3b, false, kUpdates}, {0x8cc3e, false, kUpdates}, {0x8cc3f, false, kUpdates}, {0x8cc40, false, kUpdates},
    {0x8cc42, false, kAssets}, {0x8cc43, false, kAssets}, {0x8cc44, false, kUpdates}, {0x8cc46, false, kPanel},
    {0x8cc47, false, kPanel}, {0x8cc4a, false, kUpdates}, {0x8cc4c, false, kMarks}, {0x8cc4d, false, kUpdates},
    {0x8cc4e, false, kAssets}, {0x8cc4f, false, kUpdates}, {0x8cc51, false, kPanel}, {0x8cc53, false, kPanel},
    {0x8cc54, false, kPanel}, {0x8cc55, false, kPanel}, {0x8cc59, false, kPanel}, {0x8cc5b, false, kMarks},
    {0x8cc5c, false, kUpkeep}, {0x8ccb5, true, kFields},  {0x8ccb6, true, kFields},  {0x8ccb7, false, kPanel},
    {0x8ccbc, false, kMarks}, {0x8ccbd, false, kMarks}, {0x8ccbe, false, kMarks}, {0x8ccbf, false, kMarks},
    {0x8ccc2, true, kPanel},  {0x8ccc4, false, kPanel}, {0x8cccf, false, kAssets}, {0x8ccd5, false, kMarks},
    {0x8ccd6, false, kPickups}, {0x8ccdb, false, kReport}, {0x8ccdc, false, kReport}, {0x8ccdd, false, kReport},
    {0x8ccde, false, ActionComponentHandler::kNothing}, {0x8ccdf, false, ActionComponentHandler::kNothing},
    {0x8cce0, false, ActionComponentHandler::kNothing}, {0x8cce1, false, kSelViews}, {0x8cce2, false, kSelViews},
    {0x8cce6, false, kDialogs}, {0x8cce7, false, kUpkeep}, {0x8ccee, false, kUpkeep}, {0x8ccef, false, kUpkeep},
    {0x8ccf0, false, kUpkeep}, {0x8ccf1, false, kUpkeep}, {0x8ccf2, false, kUpkeep}, {0x8ccf3, false, kUpdates},
    {0x8ccf4, false, kUpdates}, {0x8ccf5, false, kMarks}, {0x8ccf6, false, kDialogs}, {0x8ccf7, false, kDialogs},
    {0x8ccf9, false, kMarks}, {0x8ccfa, false, kMarks}, {0x8ccfb, false, kRows}, {0x8ccfc, false, kUpdates},
    {0x8ccfd, false, kReport}, {0x8ccfe, false, kDialogs}, {0x8ccff, false, ActionComponentHandler::kNothing},
    {0xa4204, false, ActionComponentHandler::kBrowserScript}, {0xa4207, false, ActionComponentHandler::kBrowserScript}, {0x146c07, false, ActionComponentHandler::kExportIDMS0},
    {0x146c08, false, kRows}, {0x146c09, false, kPanel}, {0x146c0c, true, kFields},
    {0x146c11, false, ActionComponentHandler::kExportIDMS1}, {0x146c17, false, kRows}, {0x146c19, false, kMarks},
    {0x146c1c, false, kPanel}, {0x146c1e, false, kFront}, {0x146c20, false, kRows}, {0x146c23, false, kPickups},
    {0x146c24, false, kFront}, {0x146c26, false, kPickups}, {0x146c2c, false, kFront}, {0x146c2d, false, kFront},
    {0x146c52, false, kSelViews}, {0x146c53, false, kSelViews}, {0x146c55, false, kPickups}, {0x146c59, false, kAssets},
    {0x146c5d, false, kFields}, {0x146c60, false, kRows}, {0x146c62, false, kUpkeep}, {0x146c66, false, kFront},
    {0x146c71, false, kRows}, {0x146c72, false, kMarks}, {0x146c8e, false, kDialogs}, {0x146ca1, false, kDialogs},
    {0x146ca4, false, kDialogs}, {0x146ca7, false, kFields}, {0x146cec, false, kUpkeep}, {0x146cf2, true, kFields},
    {0x146cfd, true, kPanel},  {0x146cfe, false, kMarks},
};

// Finds the row of an action ID, or null if the component has none.
const ActionComponentRow* ActionComponentFindRow(ActionID action)
{
    const auto* end = std::end(kActionComponentRows);
    // lower_bound gives the first row whose ID is not below the one sought, which need not be a
    // match. For 0x8cc0a it stops at the row of 0x8cc0b, so the ID is compared once more below;
    // for an ID above 0x146cfe it gives the end, which must not be read.
    const auto* found = std::lower_bound(std::begin(kActionComponentRows), end, action.Get(),
                                         [](const ActionComponentRow& row, uint32 id) { return row.fAction < id; });
    return found != end && found->fAction == action.Get() ? found : nullptr;
}

// Asks the active selection for a suite. The result is null when there are no selection utilities
// or the selection doesn't offer the suite, so callers test it before use.
template <class Suite>
InterfacePtr<Suite> ActionComponentQuerySuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<Suite>(selection ? selection->template QueryActiveSuite<Suite>() : nullptr);
}

// A suite of the active selection asked for at the first entry that needs it, then kept for
// the rest of the request.
template <class Suite>
class ActionComponentRequestSuite {
public:
    Suite* Get()
    {
        // fAsked is kept apart from the pointer because null is an answer too: a selection without
        // the suite is asked once, not again for each entry. The returned pointer stays owned by
        // this object and must not outlive it.
        if (!fAsked) fSuite = ActionComponentQuerySuite<Suite>();
        fAsked = true;
        return fSuite.get();
    }

private:
    InterfacePtr<Suite> fSuite;
    bool fAsked = false;
};

// Menu text written out in the code, as opposed to the names given elsewhere by a string key.
PMString ActionComponentLiteral(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// Whether the filter dialog can edit the selected table's filter.
bool16 ActionComponentCanFilterSelectedTable()
{
    InterfacePtr<ITBTableAttrSuite> suite = ActionComponentQuerySuite<ITBTableAttrSuite>();
    if (!suite || !suite->CanGetTablePopulationData()) return kFalse;
    // A fresh data object receives a copy of the selected table's settings, so reading them here
    // works on that object and not through the suite.
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data || suite->GetTablePopulationData(data.get()) != kSuccess) return kFalse;
    PMString error;
    // Settings that cannot be read are rewritten by the dialog.
    if (data->Read(error) != 0) return kTrue;
    // The answer depends on the table's type: type 0 leaves it to the suite, 1 and 2 can't be
    // filtered, 3 depends on its script label, and a type not listed here can be filtered.
    switch (data->GetType()) {
        case 0:
            return suite->CanSetTableFilterData();
        case 1:
        case 2:
            return kFalse;
        case 3:
            // rfind with position 0 can match only at the very start, so this is a prefix test. A
            // label beginning "<matrixtable" passes; the same text after a leading space does not.
            return data->GetScriptLabel().Units().rfind(u"<matrixtable", 0) == 0 ? kTrue : kFalse;
        default:
            return kTrue;
    }
}

// The show or hide text of the front document's field markers.
void ActionComponentSetMarkersState(IActionStateList* states, int32 n, IDocument* front)
{
    // Without a front document the empty reference yields no display data, and the entry is
    // disabled with its name left as it was.
    InterfacePtr<ITBDisplayTagsData> display(front ? front->GetDocWorkSpace() : UIDRef(), IID_ITBDISPLAYTAGSDATA);
    if (!display) {
        states->SetNthActionState(n, kDisabledAction);
        return;
    }
    // The name tells what choosing the entry will do, not how things are now: hidden markers give
    // the "show" text, and any other setting gives the "hide" text.
    states->SetNthActionName(n, PMString(display->Get() == ITBDisplayTagsData::kMarkersHidden
                                             ? "0x53500kTBShowMarkersMenuNameKey"
                                             : "0x53500kTBHideMarkersMenuNameKey"));
    states->SetNthActionState(n, kEnabledAction);
}

// The panel's SuppressedUI.xml as one request sees it: both of its entries ask for it, and
// finding it composes the project's path and looks at the disk.
struct ActionComponentSuppressedUI {
    bool fLookedUp = false;
    bool fAvailable = false;
    IDFile fFile;

    bool Available(ITBProjectUtils* projectUtils)
    {
        // The first answer, a failure included, holds for the rest of the request, so the same
        // object must not be used for a second project. fFile is meant to be read only after this
        // has returned true.
        if (!fLookedUp) fAvailable = projectUtils->GetSuppressedUIFile(fFile) != kFalse;
        fLookedUp = true;
        return fAvailable;
    }
};

// 0x8cccf: the state of the panel's SuppressedUI.xml encryption.
void ActionComponentSetSuppressedUIState(IActionStateList* states, int32 n, ITBProjectUtils* projectUtils,
                                         ActionComponentSuppressedUI& suppressedUI)
{
    // Without the project's utilities the entry keeps the name and state it already has in the
    // list.
    if (!projectUtils) return;
    if (!suppressedUI.Available(projectUtils)) {
        states->SetNthActionName(n, ActionComponentLiteral("SuppressedUI.xml unavailable"));
        states->SetNthActionState(n, kDisabledAction);
        return;
    }
    Utils<ITBUtils> utils;
    // Starts at 0 so that the entry offers encryption when the utilities are missing and nothing
    // fills it in.
    int16 encrypted = 0;
    if (utils) utils->GetIsFileEncypted(suppressedUI.fFile, encrypted);
    states->SetNthActionName(
        n, ActionComponentLiteral(encrypted ? "Decrypt SuppressedUI.xml" : "Encrypt SuppressedUI.xml"));
    states->SetNthActionState(n, kEnabledAction);
}

// 0x146c59: the state of the panel's data source encryption.
void ActionComponentSetDataSourceEncryptionState(IActionStateList* states, int32 n, ITBProjectUtils* projectUtils,
                                                 ActionComponentSuppressedUI& suppressedUI)
{
    if (!projectUtils) return;
    // The data source entry depends on the SuppressedUI.xml file as well: without that file it is
    // disabled under a text that says why, whatever the project's own encryption state.
    if (!suppressedUI.Available(projectUtils)) {
        states->SetNthActionName(n, ActionComponentLiteral("Cannot Encrypt - SuppressedUI.xml unavailable"));
        states->SetNthActionState(n, kDisabledAction);
        return;
    }
    // Another interface of the object that projectUtils belongs to; it is the project that knows
    // whether its data source is encrypted.
    InterfacePtr<ITBProject> project(projectUtils, IID_ITBPROJECT);
    if (!project) return;
    states->SetNthActionName(
        n, ActionComponentLiteral(project->GetIsEncrypted(nullptr) ? "Decrypt Data Source" : "Encrypt Data Source"));
    states->SetNthActionState(n, kEnabledAction);
}

// The panel's table, stamped as the one last active.
ITBTableController* ActionComponentQueryTableController(ITBDSVUtils* utils)
{
    // The reference from QueryTableController passes on to the caller, who must release it. The
    // stamp goes through a second interface of the same object, held only inside the if statement.
    ITBTableController* table = utils ? utils->QueryTableController() : nullptr;
    if (InterfacePtr<ITBUITableController> stamped(table, IID_ITBUITABLECONTROLLER); stamped)
        stamped->StampActivation();
    return table;
}

// Has a side effect: finding the table also stamps it as last active, so even working out the
// states of a menu counts as activity in that panel. Answers kFalse without a panel or a table.
bool16 ActionComponentHasSelection(ITBDSVUtils* utils)
{
    InterfacePtr<ITBTableController> table(ActionComponentQueryTableController(utils));
    return table && table->HasSelection() ? kTrue : kFalse;
}

// Asked for every entry of every list the host shows: the IDs are constants the compiler
// compares without a loop.
template <uint32... kIds>
bool ActionComponentIsOneOf(uint32 id)
{
    // Expands to one comparison per listed ID joined by "or", stopping at the first match. With
    // the IDs 0x8cc3e and 0x8cc44 it would read id == 0x8cc3e || id == 0x8cc44.
    return ((id == kIds) || ...);
}

}  // namespace

TBUIActionComponent::~TBUIActionComponent()
{
    if (fWidget) fWidget->Release();
}

// The scope has to come first because the Lua step and the handlers find their panel through
// fWidget. Each ID is logged before it is dispatched, so the log also has IDs that no row matches
// and actions that then fail.
void TBUIActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    WidgetScope scope(*this, widget);
    ForwardLuaAction(action);
    if (Utils<ITBDebugUtils> log; log) log->LogAction(action);
    Dispatch(action);
}

// Performs an action by its row in the table. An ID without a row, such as one that belongs only
// to Lua, ends here without effect, and so does every action when the session has no workspace.
void TBUIActionComponent::Dispatch(ActionID action)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    if (!workspace) return;
    const ActionComponentRow* row = ActionComponentFindRow(action);
    // A missing widget stops only the rows that ask for one. For example, 0x8ccb5 does nothing
    // when it is called without a widget, while 0x8cc02 still reaches its handler.
    if (!row || (row->fNeedsWidget && !fWidget)) return;
    switch (row->fHandler) {
        case ActionComponentHandler::kNothing:
            return;
        case ActionComponentHandler::kExportIDMS0:
        case ActionComponentHandler::kExportIDMS1:
            // Both export actions share this code and differ only in the argument: 0x146c07 passes
            // 0 and 0x146c11 passes 1. Without a selection suite nothing is exported.
            if (InterfacePtr<ITBSelectionSuite> suite = ActionComponentQuerySuite<ITBSelectionSuite>(); suite)
                suite->ExportToIDMS(row->fHandler == ActionComponentHandler::kExportIDMS1 ? 1 : 0);
            return;
        case ActionComponentHandler::kBrowserScript:
            TBUIBrowserScriptActions::Perform(action);
            return;
        case ActionComponentHandler::kSelectedRows:
            TBUISelectedRowsActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kDocumentSelection:
            TBUIDocumentSelectionActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kUpdate:
            TBUIUpdateActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kMarkerAdoption:
            TBUIMarkerAdoptionActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kPanelView:
            TBUIPanelViewActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kDialogs:
            TBUIDialogActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kPickups:
            TBUIPickupActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kSelectionViews:
            TBUISelectionViewActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kLibraryAssets:
            TBUILibraryAssetActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kFieldDefinitions:
            TBUIFieldDefinitionActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kReports:
            TBUIReportActions::Perform(*this, action);
            return;
        case ActionComponentHandler::kMaintenance:
            TBUIDataSourceMaintenanceActions::Perform(*this, action);
            return;
    }
}

// Runs a menu item that a Lua script added. It needs a current panel, since the script is given
// that panel's project and view; without one the action is dropped.
void TBUIActionComponent::ForwardLuaAction(ActionID action) const
{
    // Only a Lua item's ID can find an entry: any other is passed over without a look-up.
    if (action.Get() < kTBUIFirstLuaActionID.Get() || action.Get() > kTBUILastLuaActionID.Get()) return;
    // The panel is looked for only once the Lua interface is known to exist, which saves the walk
    // through the widget's parents otherwise.
    InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS);
    InterfacePtr<ITBDSVUtils> utils(lua ? QueryCurrentPanelDSVUtils() : nullptr);
    if (!utils) return;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    lua->PerformMenuAction(action, project, view);
}

// Lets the Lua scripts set the states of their own entries. The whole list is passed on, not just
// the Lua entries in it.
void TBUIActionComponent::ForwardLuaActionStates(IActionStateList* states) const
{
    bool anyLua = false;
    // Stops at the first Lua ID. A list without any is left before the panel, project and view are
    // looked up, which matters because this runs for each list the host asks about.
    for (int32 i = 0; !anyLua && i < states->Length(); ++i) {
        const uint32 id = states->GetNthAction(i).Get();
        anyLua = id >= kTBUIFirstLuaActionID.Get() && id <= kTBUILastLuaActionID.Get();
    }
    if (!anyLua) return;
    InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS);
    InterfacePtr<ITBDSVUtils> utils(lua ? QueryCurrentPanelDSVUtils() : nullptr);
    if (!utils) return;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    lua->UpdateMenuActionStates(states, project, view);
}

// The order of the three steps decides the result. The first pass disables nearly everything when
// there is no panel, and the second then sets the entries that don't depend on one: 0x8ccee, for
// example, is disabled by the first and enabled by the second. Lua comes last because the first
// pass enables any ID it doesn't know, Lua items among them.
void TBUIActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                             IPMUnknown* widget)
{
    if (!states) return;
    WidgetScope scope(*this, widget);
    SetFirstPassStates(states);
    SetSecondPassStates(states);
    ForwardLuaActionStates(states);
}

// Sets the states that depend on the panel, its table, its project, the selection or the front
// document. What several entries need is found once before the loop or kept from its first use, so
// a long menu doesn't repeat the look-ups.
void TBUIActionComponent::SetFirstPassStates(IActionStateList* states) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    // Without both managers this pass changes nothing, and the second pass and Lua work on the
    // states as the host gave them.
    if (!actions || !menus) return;

    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    const bool hasFront = front != nullptr;
    // The panel is found once a request: each lookup walks the widget's parents.
    InterfacePtr<ITBDSVUtils> utils(QueryCurrentPanelDSVUtils());
    // Asked once for the whole list; it also stamps the panel's table as last active.
    const bool hasSelection = ActionComponentHasSelection(utils) != kFalse;
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    // Asks for the panel's view reference rather than its utilities, so this can differ from the
    // test of utils in the loop. Only 0x8cc05 uses it.
    const bool hasPanel = HasCurrentPanel() != kFalse;
    Utils<ITBUIPanelUtilities> panels;
    auto enabledIf = [&](int32 n, bool on) { states->SetNthActionState(n, on ? kEnabledAction : kDisabledAction); };
    // Asked once a request: each answer looks the panel's project up by its name.
    const bool loaded = view && view->IsLoaded();
    // False without a panel as well as for a locked one. Inside the loop the panel is known to
    // exist by the time this is used, so there "not unlocked" does mean locked.
    const bool unlocked = utils && !utils->IsLocked();
    // Looked up at the first entry that needs it, then kept for the rest of the request.
    InterfacePtr<ITBProject> panelProject;
    // A separate flag, so that a panel without a project is asked for it only once. The lambdas
    // hand out plain pointers that the InterfacePtrs here keep alive, good until the pass ends.
    bool panelProjectFound = false;
    auto projectOfPanel = [&]() {
        if (!panelProjectFound) panelProject = InterfacePtr<ITBProject>(utils ? utils->QueryProject() : nullptr);
        panelProjectFound = true;
        return panelProject.get();
    };
    InterfacePtr<ITBProjectUtils> panelProjectUtils;
    bool panelProjectUtilsFound = false;
    // Builds on projectOfPanel, so the project is shared with the entries that ask for it
    // directly.
    auto projectUtilsOfPanel = [&]() {
        if (!panelProjectUtilsFound)
            panelProjectUtils = InterfacePtr<ITBProjectUtils>(projectOfPanel(), IID_ITBPROJECTUTILS);
        panelProjectUtilsFound = true;
        return panelProjectUtils.get();
    };
    ActionComponentSuppressedUI suppressedUI;
    ActionComponentRequestSuite<ITBGenericTagProcessorSuite> tagProcessorSuite;
    ActionComponentRequestSuite<ITBTableAttrSuite> tableAttrSuite;
    InterfacePtr<ITBUpdateSuite> selectionUpdateSuite;
    bool selectionUpdateSuiteFound = false;
    // This suite comes from the text utilities instead of the active selection, hence its own
    // look-up and not an ActionComponentRequestSuite.
    auto updateSuite = [&]() {
        if (!selectionUpdateSuiteFound) {
            Utils<ITBTextUtils> text;
            selectionUpdateSuite = InterfacePtr<ITBUpdateSuite>(text ? text->QueryOvtarUpdateSuite() : nullptr);
        }
        selectionUpdateSuiteFound = true;
        return selectionUpdateSuite.get();
    };

    // The tests run from general to particular: first the two entries that work without the
    // panel's utilities, then a missing panel, then a view still loading, and only then the
    // separate IDs. An entry that must stay available without a panel has to be handled above the
    // test of utils or in the second pass.
    for (int32 n = 0; n < states->Length(); ++n) {
        const uint32 id = states->GetNthAction(n).Get();
        if (id == 0x8cc05) {
            enabledIf(n, hasPanel);
            continue;
        }
        if (id == 0x146cfe) {
            ActionComponentSetMarkersState(states, n, front.get());
            continue;
        }
        if (!utils) {
            states->SetNthActionState(n, kDisabledAction);
            continue;
        }
        // A view still loading keeps what its menu showed before.
        if (!loaded) continue;
        if (id == 0x8cc04) {
            enabledIf(n, panels && panels->CanCreatePanel());
        } else if (ActionComponentIsOneOf<0x8cc08, 0x8cc09, 0x8cc31, 0x8cc34, 0x8cc53>(id)) {
            enabledIf(n, unlocked);
        } else if (id == 0x8cc2d) {
            // Asked for directly rather than kept, as this is the one entry of the pass that needs
            // the selection suite.
            InterfacePtr<ITBSelectionSuite> suite = ActionComponentQuerySuite<ITBSelectionSuite>();
            enabledIf(n, suite && suite->CanInsertFieldSpecifier());
        } else if (id == 0x8cc2f) {
            ActionComponentSetMarkersState(states, n, front.get());
        } else if (ActionComponentIsOneOf<0x8cc33, 0x8cc38, 0x8cc39, 0x8cc3a, 0x8cc3f, 0x8cc54, 0x8cc59, 0x8ccb7,
                                          0x8ccbc, 0x8ccdd, 0x8ccf8, 0x8ccf9, 0x8ccfa, 0x8ccfd, 0x8ccff, 0x146c09,
                                          0x146c8e>(id)) {
            enabledIf(n, hasFront);
        } else if (ActionComponentIsOneOf<0x8cc3b, 0x8cc40, 0x146c72>(id)) {
            // Needs both a document to act on and rows selected in the panel, while 0x8ccbd below
            // is content with the rows.
            enabledIf(n, hasFront && hasSelection);
        } else if (id == 0x8ccbd) {
            enabledIf(n, hasSelection);
        } else if (id == 0x8cc3e || id == 0x8cc44) {
            ITBUpdateSuite* suite = updateSuite();
            // Only 0x8cc3e requires a front document. 0x8cc44 asks the same suite about the panel
            // and can be enabled with no document in front.
            enabledIf(n, id == 0x8cc3e ? hasFront && suite && suite->CanUpdate() : suite && suite->CanUpdatePanel());
        } else if (id == 0x8cc46) {
            // Names what the entry will do next: a locked panel shows the unlock text. The entry
            // itself stays enabled, or a locked panel could not be unlocked from it.
            states->SetNthActionName(n, PMString(!unlocked ? "0x53500kTBUnlockPanelMenuNameKey"
                                                                   : "0x53500kTBLockPanelMenuNameKey"));
            states->SetNthActionState(n, kEnabledAction);
        } else if (id == 0x8cc51) {
            enabledIf(n, unlocked && hasSelection);
        } else if (id == 0x8cc55) {
            enabledIf(n, unlocked && utils->IsGrouped());
        } else if (id == 0x8cc5c) {
            // A project without these settings disables the entry. Otherwise it can be chosen
            // either way, and kSelectedAction is added to show that the setting is on.
            InterfacePtr<ITBUserDataProviderData> settings(projectOfPanel(), IID_ITBUSERDATAPROVIDERDATA);
            if (!settings)
                states->SetNthActionState(n, kDisabledAction);
            else
                states->SetNthActionState(n, settings->GetFormattingRulesOnUpdateDocument()
                                                 ? kEnabledAction | kSelectedAction
                                                 : kEnabledAction);
        } else if (id == 0x8ccbe || id == 0x8ccbf) {
            ITBGenericTagProcessorSuite* suite = tagProcessorSuite.Get();
            // Removing the markers depends on the suite alone; converting to field specifiers also
            // needs a front document.
            enabledIf(n, id == 0x8ccbe ? suite && suite->CanRemoveFieldMarkersFromDocumentSelection()
                                       : hasFront && suite && suite->CanConvertToFieldSpecifiers());
        } else if (id == 0x8cccf) {
            ActionComponentSetSuppressedUIState(states, n, projectUtilsOfPanel(), suppressedUI);
        } else if (id == 0x8ccf7 || id == 0x146ca4) {
            // The two entries share one suite, so the selection is asked for it no more than once
            // however many of them the list has.
            ITBTableAttrSuite* suite = tableAttrSuite.Get();
            enabledIf(n, suite && suite->CanGetTablePopulationData());
        } else if (id == 0x146c59) {
            ActionComponentSetDataSourceEncryptionState(states, n, projectUtilsOfPanel(), suppressedUI);
        } else if (id == 0x146c62) {
            // Enabled either way: the session flag only decides whether it also shows as selected,
            // and missing panel utilities count as the flag being off.
            states->SetNthActionState(
                n, panels && panels->GetSessionPanelFlag() ? kEnabledAction | kSelectedAction : kEnabledAction);
        } else if (id == 0x146cec) {
            enabledIf(n, ActionComponentCanFilterSelectedTable());
        } else {
            // Anything not named above is enabled once a loaded panel exists. That includes IDs
            // the second pass or Lua may still overwrite, so a new action that needs a condition
            // must get its own branch.
            states->SetNthActionState(n, kEnabledAction);
        }
    }
}

// Settles the entries that depend on the front document, the selection or the workspace, whether
// or not there is a panel. IDs it doesn't name keep what the first pass gave them.
void TBUIActionComponent::SetSecondPassStates(IActionStateList* states) const
{
    const bool hasFront = GetFrontDocumentUIDRef().GetDataBase() != nullptr;
    // The template items show the templates they make data sources from.
    K2Vector<PMString> templates;
    bool templatesListed = false;
    for (int32 n = 0; n < states->Length(); ++n) {
        const uint32 id = states->GetNthAction(n).Get();
        // Five consecutive IDs stand for the first five templates. The range test comes before the
        // subtraction, which would wrap round for a smaller ID.
        if (id >= 0x8ccee && id <= 0x8ccf2) {
            if (!templatesListed) {
                ISession* session = GetExecutionContextSession();
                InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
                InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
                if (projects) projects->GetTemplates(templates, nullptr);
                // Set even when no project manager was found, so an empty list isn't asked for
                // again at each of the five entries.
                templatesListed = true;
            }
            // The distance from the first ID is the template's place: 0x8ccf0 gives 2, the third
            // template. With only two templates that entry keeps the name it had, and a sixth
            // template has no entry here.
            const size_t index = id - 0x8ccee;
            if (index < templates.size()) {
                PMString name = templates[index];
                // A template's name is data, so it must be shown as it is and not looked up as a
                // string key.
                name.SetTranslatable(kFalse);
                states->SetNthActionName(n, name);
            }
        }
        if (ActionComponentIsOneOf<0x8cc01, 0x8cc4c, 0x8cc5b, 0x8cce1, 0x8cce2, 0x8ccee, 0x8ccef, 0x8ccf0, 0x8ccf1,
                                   0x8ccf2, 0x8ccfe, 0x146c1c, 0x146c23, 0x146c2c, 0x146c2d, 0x146c55,
                                   0x146c71>(id)) {
            states->SetNthActionState(n, kEnabledAction);
        } else if (ActionComponentIsOneOf<0x8cc4a, 0x8cc4f, 0x8cce6, 0x8ccf3, 0x8ccf4, 0x8ccf5, 0x8ccfb, 0x8ccfc,
                                          0x146c08, 0x146c11, 0x146c17, 0x146c19, 0x146c20, 0x146c24, 0x146c26,
                                          0x146c52, 0x146c53, 0x146c60, 0x146c66>(id)) {
            states->SetNthActionState(n, hasFront ? kEnabledAction : kDisabledAction);
        } else if (id == 0x146c07) {
            // Needs only a selection that offers the suite, whereas the other export entry,
            // 0x146c11, goes by the front document.
            states->SetNthActionState(n, ActionComponentQuerySuite<ITBSelectionSuite>() ? kEnabledAction
                                                                                         : kDisabledAction);
        } else if (id == 0x146c1e) {
            ISession* session = GetExecutionContextSession();
            InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
            InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
            // Enabled when the workspace lists at least one view, even if this request has no
            // panel of its own.
            states->SetNthActionState(n, views && views->Length() > 0 ? kEnabledAction : kDisabledAction);
        }
    }
}

// Answers from the table alone. It says yes for rows that do nothing, such as 0x8ccff, and for
// rows that need a widget even when there is none.
bool16 TBUIActionComponent::PerformsAction(ActionID action)
{
    return ActionComponentFindRow(action) ? kTrue : kFalse;
}

bool16 TBUIActionComponent::HasCurrentPanel() const { return GetCurrentPanelDSVUIDRef().GetDataBase() ? kTrue : kFalse; }

// Gives an empty reference without a widget, so callers can test its database. fWidget is set for
// the length of a request, so the current-panel methods are meant to be called from inside one.
UIDRef TBUIActionComponent::GetCurrentPanelDSVUIDRef() const
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    return panelMenu && fWidget ? panelMenu->GetPanelDSVRef(fWidget) : UIDRef();
}

// The start of the chain that the project, table and selection look-ups below go through. The
// caller owns the returned reference and should keep the pointer if it needs it more than once,
// because each call searches again.
ITBDSVUtils* TBUIActionComponent::QueryCurrentPanelDSVUtils() const
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    return panelMenu && fWidget ? panelMenu->QueryPanelDSVUtils(fWidget) : nullptr;
}

// The utilities are released on return; the project comes with a reference of its own, which the
// caller must release.
ITBProject* TBUIActionComponent::QueryCurrentPanelProject() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryCurrentPanelDSVUtils());
    return utils ? utils->QueryProject() : nullptr;
}

ITBProjectUtils* TBUIActionComponent::QueryCurrentPanelProjectUtils() const
{
    InterfacePtr<ITBProject> project(QueryCurrentPanelProject());
    // forget gives the reference to the caller. Without it the temporary would release the
    // interface as the function returns.
    return InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS).forget();
}

// Another interface of the current panel's project, handed over with its reference in the same way
// as the project utilities.
ITBDataProvider* TBUIActionComponent::QueryCurrentPanelDataProvider() const
{
    InterfacePtr<ITBProject> project(QueryCurrentPanelProject());
    return InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER).forget();
}

// The caller owns the result. Asking for the table also stamps it as last active, so this is more
// than a plain look-up.
ITBTableController* TBUIActionComponent::QueryCurrentPanelTableController() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryCurrentPanelDSVUtils());
    return ActionComponentQueryTableController(utils);
}

// For handlers that need only the yes or no; like the state request, it stamps the table it asks.
bool16 TBUIActionComponent::CurrentPanelHasSelection() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryCurrentPanelDSVUtils());
    return ActionComponentHasSelection(utils);
}

UIDRef TBUIActionComponent::GetFrontDocumentUIDRef()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return UIDRef();
    const UIDRef ref = ::GetUIDRef(front.get());
    // A document without a valid UID is reported as no document at all, so callers need to test
    // only the database of the result, as the second pass does.
    return ref.GetUID() == kInvalidUID ? UIDRef() : ref;
}

// Creates a movable modal dialog from one of the plug-in's view resources and returns it without
// opening it here. Null when there is no dialog manager, so callers must test the result.
IDialog* TBUIActionComponent::CreatePluginDialog(int32 resource)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!dialogs) return nullptr;
    return dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(resource)),
                                    IDialog::kMovableModal);
}

// Finds the project through the record panel and not through fWidget, so it works outside a
// request too. The caller owns the returned reference.
ITBProject* TBUIActionComponent::QueryRecordPanelProject()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    // The record panel keeps its project's name as string data. Without that panel there is no
    // name to read.
    InterfacePtr<IStringData> name(panels ? panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID) : nullptr,
                                   IID_ISTRINGDATA);
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    // An empty name means there is no project to look for, so the manager isn't asked.
    if (!name || !projects || name->Get().IsEmpty()) return nullptr;
    return projects->QueryProjectByName(name->Get(), 1);
}
