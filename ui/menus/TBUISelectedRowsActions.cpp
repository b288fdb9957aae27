/*
 * Runs menu actions on whatever is selected in a data source panel. Perform maps an action ID to
 * one method, and each method looks up the selection afresh through the views service, so nothing
 * is kept between calls. A missing selection ends in an alert, while a missing project or service
 * mostly ends quietly. The field dialog also depends on the context that a right click filled
 * earlier, and resets it after use. Two methods change state for the length of their work, the
 * alert setting and the table's selection, and put it back.
 */
#include "TBUISelectedRowsActions.h"

#include "TBUIActionComponent.h"
#include "TBUIUpdateActions.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "ITBUpdateSuite.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "user/CAlert.h"

namespace {

// The panel holding the selection: its project and view, or false.
bool SelectedRowsLookUp(UIDRef& project, UIDRef& view)
{
    // A missing views service reads the same as no selection, so callers give the user one message
    // for both.
    Utils<ITBDSVUtilities> views;
    return views && views->GetSelectedProjectAndDSV(project, view);
}

void SelectedRowsSayMakeASelection() { CAlert::InformationAlert(PMString("0x53500kTBMakeASelectionTextKey")); }

// The table widget of the view's panel (borrowed), or nil.
IControlView* SelectedRowsPanelTable(const UIDRef& view)
{
    // Goes from the view to the widget ID of its panel, from that to the panel, and then to the
    // table among the panel's children. Nil comes back if any step fails, for instance when no
    // panel shows the view.
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    ActionID action;
    WidgetID widget;
    if (!manager || !panels->FindPanelOfView(view, action, widget)) return nullptr;
    InterfacePtr<IPanelControlData> children(manager->GetPanelFromWidgetID(widget), IID_IPANELCONTROLDATA);
    return children ? children->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
}

// The table's selected rows and columns, put back after a pickup that may have moved them.
class SelectedRowsKeeper {
public:
    // Takes the snapshot at once, so it must be constructed before the pickup starts. `table` must
    // not be null.
    explicit SelectedRowsKeeper(ITBTableController* table) : fTable(table)
    {
        table->GetSelectedRows(fRows, nullptr, nullptr, -1);
        fColumns = table->GetSelectedColumns();
    }
    // Restoring in the destructor covers each way out of the pickup, early returns included.
    ~SelectedRowsKeeper()
    {
        ITBTableController::RowList rows;
        for (int32 i = 0; i < fRows.Length(); ++i) rows.push_back(fRows.GetAt(static_cast<uint32>(i)));
        fTable->SetSelectedRows(rows);
        fTable->SetSelectedColumns(fColumns);
    }
    // A copy would restore the selection a second time, at a moment of its own.
    SelectedRowsKeeper(const SelectedRowsKeeper&) = delete;
    SelectedRowsKeeper& operator=(const SelectedRowsKeeper&) = delete;

private:
    // Borrowed without a reference, so the table has to outlive the keeper. PickUpCellsByKeyField
    // declares its table pointer first, and locals are destroyed in reverse order.
    ITBTableController* fTable;
    TBRefCountedList<TBTableRow> fRows;
    K2Vector<int32> fColumns;
};

}  // namespace

// True means that the ID belongs here, not that the work succeeded: a method that only showed an
// alert still counts as handled.
bool TBUISelectedRowsActions::Perform(TBUIActionComponent&, ActionID action)
{
    switch (action.Get()) {
        case 0x146c08:
            UpdateDocumentSilently();
            return true;
        case 0x146c17:
            PickUpCellsByKeyField();
            return true;
        case 0x146c20:
            ShowProjectDialog();
            return true;
        case 0x8ccfb:
            InsertSelection();
            return true;
        case 0x146c60:
            UpdateXMLTagsOfRecord();
            return true;
        case 0x146c71:
            ShowFieldDialog();
            return true;
        default:
            return false;
    }
}

void TBUISelectedRowsActions::UpdateDocumentSilently()
{
    UIDRef projectRef, viewRef;
    // The checks come before alerts are turned off, so this message can still be seen.
    if (!SelectedRowsLookUp(projectRef, viewRef)) return SelectedRowsSayMakeASelection();
    InterfacePtr<ITBDSVUtils> utils(viewRef, IID_ITBDSVUTILS);
    if (!utils) return SelectedRowsSayMakeASelection();
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    if (!project) return;
    const int16 download = TBUIUpdateActions::ShouldDownloadImages(project) ? 1 : 0;
    // The earlier setting is saved instead of assumed, so a caller that had already silenced
    // alerts finds them still silent afterwards.
    const bool16 shown = CAlert::GetShowAlerts();
    CAlert::SetShowAlerts(kFalse);
    utils->UpdateDocumentWithPanelSelection(TBUIActionComponent::GetFrontDocumentUIDRef(), download,
                                            TBUIUpdateActions::GetPaginationChoice());
    // Must be reached once alerts are off; a return added between the two calls would leave them
    // off for the rest of the application.
    CAlert::SetShowAlerts(shown);
}

// Finds the data source's key field, then lets the document's cell selection, or failing that the
// front document, drive the pickup by that field's name.
void TBUISelectedRowsActions::PickUpCellsByKeyField()
{
    UIDRef projectRef, viewRef;
    if (!SelectedRowsLookUp(projectRef, viewRef)) return SelectedRowsSayMakeASelection();
    Utils<ITBDSVUtilities> views;
    InterfacePtr<ITBTableController> table(views ? views->QueryTableControllerWithSelection() : nullptr);
    if (!table) return SelectedRowsSayMakeASelection();
    // From here on every return puts the selected rows and columns back.
    SelectedRowsKeeper keeper(table.get());
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) return;
    const ITBFieldDefinition* key = nullptr;
    // Stops at the first key field in list order; later ones are not looked at. Null entries are
    // passed over.
    for (int32 i = 0; i < definitions->Length() && !key; ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) key = definition;
    }
    if (!key) return;
    const PMString keyName = key->GetName();
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBUpdateSuite> suite(selection ? selection->QueryActiveSuite<ITBUpdateSuite>() : nullptr);
    // The selection is preferred. The search through the front document below is reached only when
    // there is no suite or it does not answer 1.
    if (suite && suite->CanDoCellSelectionPickup() == 1) {
        suite->DoCellSelectionPickup(project, PMString(), keyName, 0, PMString(), PMString(),
                                     ITBUpdateSuite::kAffectRowsUsingHeadings);
        return;
    }
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    Utils<ITBTextUtils> text;
    // Without an open front document there is no database to search, and the action ends quietly.
    if (front.GetDataBase() && text)
        text->DoCellFinder(front, project, PMString(), keyName, 0, PMString(), PMString(),
                           ITBUpdateSuite::kAffectRowsUsingHeadings, nullptr, 0);
}

// Needs the selection only to learn which data source is meant; the view reference is not used
// further.
void TBUISelectedRowsActions::ShowProjectDialog()
{
    UIDRef projectRef, viewRef;
    if (!SelectedRowsLookUp(projectRef, viewRef)) return SelectedRowsSayMakeASelection();
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    Utils<ITBUIDialogs> dialogs;
    if (project && dialogs) dialogs->ShowDialogForSelectedProject(project);
}

void TBUISelectedRowsActions::InsertSelection()
{
    UIDRef projectRef, viewRef;
    if (!SelectedRowsLookUp(projectRef, viewRef)) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    InterfacePtr<ITBDSVUtils> utils(viewRef, IID_ITBDSVUTILS);
    if (!utils) return;
    PMString message;
    // An alert needs both a result other than 1 and a text to show. A failure that leaves
    // `message` empty is therefore silent.
    if (utils->InsertSelection(message) != 1 && !message.empty()) CAlert::ErrorAlert(message);
}

void TBUISelectedRowsActions::UpdateXMLTagsOfRecord()
{
    Utils<ITBDSVUtilities> views;
    TBRefCountedList<ITBRecord> records;
    UIDRef projectRef, viewRef;
    // No records and several records get the same alert. Past this test the list has exactly one
    // entry, which makes GetAt(0) below valid.
    if (!views || !views->GetSelectedProducts(records, projectRef, viewRef) || records.Length() != 1) {
        CAlert::ErrorAlert(PMString("0x53500kTBUIAdoptSelectionSelectSingleRecordKey"));
        return;
    }
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    Utils<ITBTagUtils> tags;
    if (project && tags)
        tags->UpdateXMLTags(TBUIActionComponent::GetFrontDocumentUIDRef(), project, records.GetAt(0), 0);
}

// The selection serves to find the panel; the field to edit comes from the context on that panel's
// table, not from `records`.
void TBUISelectedRowsActions::ShowFieldDialog()
{
    Utils<ITBDSVUtilities> views;
    TBRefCountedList<ITBRecord> records;
    UIDRef projectRef, viewRef;
    if (!views || !views->GetSelectedProducts(records, projectRef, viewRef)) {
        CAlert::ErrorAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    // The context a right click filled sits on the table widget of the selected view's panel.
    InterfacePtr<ITBUIRightMouseMenuContext> context(SelectedRowsPanelTable(viewRef), IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (!context) return;
    Utils<ITBUIDialogs> dialogs;
    // All three must be set by the right click. If one is missing no dialog opens, but the context
    // is still reset.
    if (dialogs && context->GetProject() && context->GetRecord() && context->GetField())
        dialogs->EditFieldContent(context->GetProject(), context->GetRecord(), context->GetField());
    // Reset comes last because it releases the project, record and field that the dialog works on.
    // It also keeps this click's field from being edited by a later call.
    context->Reset();
}
