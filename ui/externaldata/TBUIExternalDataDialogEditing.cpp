// The combined data source dialog's editing: members added, edited and deleted through the
// data source edit dialog, relationships joined (by button or by a drop), edited in the join
// conditions dialog and deleted with their subtrees. Everything stays in the two tables until
// the dialog is confirmed.

#include "TBUIExternalDataDialog.h"

#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBRefCountedList.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataTables.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "TBUIRelationshipTableRow.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <memory>

namespace {

using EditingSources = TBUIExternalDataDialogData::ExternalDataSourceList;

constexpr MessageID kEditingButtonPressed{0x768};

// True only for the first button, Yes. The key is translated here, so callers pass the bare string
// key.
bool EditingConfirmed(const char* key)
{
    PMString text(key);
    text.Translate();
    return CAlert::ModalAlert(text, PMString("Yes"), PMString("No"), PMString(), 1, 4) == 1;
}

// Stored prefixes end in a dot, and this adds one without looking: "parts" becomes "parts.", but
// "parts." would become "parts..", so the argument must come without it.
PMString EditingWithDot(const PMString& prefix)
{
    PMString text(prefix);
    text.Append(".");
    return text;
}

// A table that is not there counts as having nothing selected, which leaves the buttons that need
// a selection disabled.
int32 EditingSelectedCount(const ExtDlgTable& table)
{
    return table ? table.fModel->CountSelectedRows() : 0;
}

// `text` with its leading `from` replaced by `to`; false when it does not start with `from`.
bool EditingRenamePrefix(PMString& text, const PMString& from, const PMString& to)
{
    // An empty prefix is refused, as it would match every text. With from "old." and to "new.",
    // "old.Price" loses its first 4 units and becomes "new.Price"; "older.Price" does not match,
    // because the dot is part of the prefix.
    const auto& units = text.Units();
    const auto& prefix = from.Units();
    if (prefix.empty() || units.compare(0, prefix.size(), prefix) != 0) return false;
    PMString renamed(to);
    renamed.Append(text.Substring(static_cast<int32>(prefix.size())));
    renamed.SetTranslatable(kFalse);
    text = renamed;
    return true;
}

// Walks the whole condition tree and changes it in place. Only comparisons name fields; the
// children of a node of any type are visited, so nested groups are reached too.
void EditingRenameInCondition(TBUIRelationshipCondition& node, const PMString& from, const PMString& to)
{
    if (node.GetNodeType() == TBUIRelationshipCondition::kComparison) {
        PMString left = node.GetLeftField();
        if (EditingRenamePrefix(left, from, to)) node.SetLeftField(left);
        // A value is the user's text, not a field's name.
        PMString right = node.GetRightSide();
        // The right side is renamed only when its kind is 1, the kind that names a field. Text of
        // another kind stays, even if it happens to begin with the prefix.
        if (node.GetRightKind() == 1 && EditingRenamePrefix(right, from, to)) node.SetRightSide(right);
    }
    for (TBUIRelationshipCondition* child : node.GetChildren())
        if (child) EditingRenameInCondition(*child, from, to);
}

}  // namespace

// The widgets and interfaces here must match those in AutoDetach one for one. The tables are
// attached under IID_ITBUITABLECLICK, the protocol by which Update recognises a double click.
void TBUIExternalDataDialog::AutoAttach()
{
    for (const WidgetID& id : {kTBUIAddButtonWidgetID, kTBUIEditButtonWidgetID, kTBUIDeleteButtonWidgetID,
                               kTBUIAddRelationshipButtonWidgetID, kTBUIEditRelationshipButtonWidgetID,
                               kTBUIDeleteRelationshipButtonWidgetID})
        AttachToWidget(id, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kTBUICombinedDataSourcesTableWidgetID, IID_ITBUITABLECLICK);
    AttachToWidget(kTBUICombinedRelationshipsTableWidgetID, IID_ITBUITABLECLICK);
}

// Repeats the list of AutoAttach; a widget added there has to be added here too, or it would stay
// attached.
void TBUIExternalDataDialog::AutoDetach()
{
    for (const WidgetID& id : {kTBUIAddButtonWidgetID, kTBUIEditButtonWidgetID, kTBUIDeleteButtonWidgetID,
                               kTBUIAddRelationshipButtonWidgetID, kTBUIEditRelationshipButtonWidgetID,
                               kTBUIDeleteRelationshipButtonWidgetID})
        DetachFromWidget(id, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kTBUICombinedDataSourcesTableWidgetID, IID_ITBUITABLECLICK);
    DetachFromWidget(kTBUICombinedRelationshipsTableWidgetID, IID_ITBUITABLECLICK);
}

// Turns a change of a widget into an editing action. A double click in a table does the same as
// the Edit button beside it, and a subject that is no widget is ignored.
void TBUIExternalDataDialog::Update(MessageID change, ISubject* subject, PMIID protocol, void*)
{
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    const bool pressed = change == kEditingButtonPressed;
    const bool doubleClick = change == kTBUIExternalDataTableDoubleClickMessage && protocol == IID_ITBUITABLECLICK;
    if (id == kTBUIAddButtonWidgetID && pressed) {
        AddDataSource();
    } else if (id == kTBUIEditButtonWidgetID && pressed) {
        EditDataSource();
    } else if (id == kTBUIDeleteButtonWidgetID && pressed) {
        DeleteDataSources();
    } else if (id == kTBUIAddRelationshipButtonWidgetID && pressed) {
        // With no relationship selected, or several, the parent is nil and the new relationship
        // becomes a root. A nil member row is refused by AddRelationship.
        AddRelationship(dynamic_cast<TBUIRelationshipTableRow*>(GetSelectedRow(kTBUICombinedRelationshipsTableWidgetID)),
                        dynamic_cast<TBUIExternalDataPanelTableRow*>(GetSelectedRow(kTBUICombinedDataSourcesTableWidgetID)));
    } else if (id == kTBUIEditRelationshipButtonWidgetID && pressed) {
        EditSelectedRelationship();
    } else if (id == kTBUIDeleteRelationshipButtonWidgetID && pressed) {
        DeleteRelationships();
    } else if (id == kTBUICombinedDataSourcesTableWidgetID && doubleClick) {
        EditDataSource();
    } else if (id == kTBUICombinedRelationshipsTableWidgetID && doubleClick) {
        EditSelectedRelationship();
    }
    // Runs for every widget change and not just after an action, because a plain change of
    // selection also decides which buttons can be used.
    UpdateButtonStates();
}

void TBUIExternalDataDialog::UpdateButtonStates()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const int32 d = EditingSelectedCount(ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID));
    const int32 r = EditingSelectedCount(ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID));
    utils->EnableWidget(kTBUIEditButtonWidgetID, d == 1);
    utils->EnableWidget(kTBUIDeleteButtonWidgetID, d > 0);
    // Only the member has to be a single selection. The selected relationship is optional, as a
    // join without a parent starts a new tree.
    utils->EnableWidget(kTBUIAddRelationshipButtonWidgetID, d == 1);
    utils->EnableWidget(kTBUIEditRelationshipButtonWidgetID, r == 1);
    utils->EnableWidget(kTBUIDeleteRelationshipButtonWidgetID, r > 0);
}

TBTableRow* TBUIExternalDataDialog::GetSelectedRow(const WidgetID& id) const
{
    // The InterfacePtr takes a pointer that is not const. The cast serves only to query the
    // interface.
    InterfacePtr<ITBUIUtils> utils(const_cast<TBUIExternalDataDialog*>(this), IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, id);
    if (!table) return nullptr;
    TBRefCountedList<TBTableRow> rows;
    table.fModel->GetSelectedRows(rows, nullptr, nullptr, 2);
    // The list ends with this method, so the pointer returned is good only while the table still
    // holds the row. Callers must not keep it across a deletion.
    return rows.Length() == 1 ? rows.GetAt(0) : nullptr;
}

TBUIExternalDataPanelTableRow* TBUIExternalDataDialog::FindDataSourceRow(const PMString& name) const
{
    InterfacePtr<ITBUIUtils> utils(const_cast<TBUIExternalDataDialog*>(this), IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    for (int32 i = 0; table && i < table.fModel->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(table.fModel->GetRow(i));
        // Compares without regard to case, and the first match wins. The header row is passed
        // over, so a member may bear any name.
        if (row && !row->IsHeaderRow() && row->GetName().IsEqual(name, false)) return row;
    }
    return nullptr;
}

// Looks for the ID that the row has in the table, not for its stored link ID. Nil means that the
// row is gone or never was there, and callers have to test for it.
TBUIRelationshipTableRow* TBUIExternalDataDialog::FindRelationshipRow(int32 rowID) const
{
    InterfacePtr<ITBUIUtils> utils(const_cast<TBUIExternalDataDialog*>(this), IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    for (int32 i = 0; table && i < table.fModel->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<TBUIRelationshipTableRow*>(table.fModel->GetRow(i));
        if (row && row->GetID() == rowID) return row;
    }
    return nullptr;
}

// The four references carry values both ways: they prefill the dialog and are overwritten only
// when it was confirmed. On false they are unchanged, so callers can simply return.
bool TBUIExternalDataDialog::OpenDataSourceEditDialog(int32 mode, PMString& name, PMString& keyPrefix,
                                                      PMString& fieldPrefix, bool16& autoSync)
{
    Utils<ITBUIDialogs> dialogs;
    IDialog* dialog = dialogs ? dialogs->CreateDialog(kTBUIExternalDataEditDialogRsrcID) : nullptr;
    InterfacePtr<ITBUIDialog> values(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITBUIDIALOG);
    // A missing service, dialog, panel or interface all end in nil here, so this one test covers
    // the whole chain.
    if (!values) return false;
    // Taken from the table and not from the external data, so the dialog also knows members added
    // or changed since this one was opened.
    auto members = std::make_shared<EditingSources>();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    for (int32 i = 0; table && i < table.fModel->GetNumberOfRows(); ++i)
        if (auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(table.fModel->GetRow(i)); row && !row->IsHeaderRow())
            members->push_back({row->GetName(), row->GetFieldPrefix(), row->GetKeyPrefix()});
    InterfacePtr<ITBProject> project(QueryProject());
    // All values go in before Open, as the dialog fills its fields from them when it is
    // initialised.
    values->SetDialogMode(mode);
    values->SetStringValue("dataSourceName", name);
    values->SetStringValue("fieldPrefix", fieldPrefix);
    values->SetStringValue("keyPrefix", keyPrefix);
    values->SetBoolValue("autoSync", autoSync);
    values->SetSharedValue("allDS", members);
    values->SetStringValue("dsName", project ? project->GetProjectName() : PMString());
    dialog->Open();
    dialog->WaitForDialog();
    // WaitForDialog returns once the dialog is closed. The result is 1 only if its fields were
    // applied, so a cancel stops here, before the references are written.
    if (values->GetDialogResult() != 1) return false;
    name = values->GetStringValue("dataSourceName");
    fieldPrefix = values->GetStringValue("fieldPrefix");
    keyPrefix = values->GetStringValue("keyPrefix");
    autoSync = values->GetBoolValue("autoSync");
    return true;
}

// Adds a row and nothing else; the member itself is created when the combined dialog is confirmed.
void TBUIExternalDataDialog::AddDataSource()
{
    PMString name, keyPrefix, fieldPrefix;
    bool16 autoSync = kTrue;
    if (!OpenDataSourceEditDialog(kNewMode, name, keyPrefix, fieldPrefix, autoSync)) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    if (!table) return;
    auto* row = new TBUIExternalDataPanelTableRow();
    row->SetName(name);
    row->SetKeyPrefix(EditingWithDot(keyPrefix));
    row->SetFieldPrefix(EditingWithDot(fieldPrefix));
    row->SetSynchronizeAutomatically(autoSync);
    // WriteConfiguration skips rows without this mark, so a new member would be lost at
    // confirmation if it were not set.
    row->SetChanged(kTrue);
    table.fModel->Append(row);
    ExtDlgRedraw(table);
}

void TBUIExternalDataDialog::EditDataSource()
{
    auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(GetSelectedRow(kTBUICombinedDataSourcesTableWidgetID));
    if (!row || row->IsHeaderRow()) return;
    // The dialog works on copies, so a cancel leaves the row as it was.
    PMString name = row->GetName();
    PMString keyPrefix = row->GetKeyPrefix();
    PMString fieldPrefix = row->GetFieldPrefix();
    bool16 autoSync = row->GetSynchronizeAutomatically();
    if (!OpenDataSourceEditDialog(kEditMode, name, keyPrefix, fieldPrefix, autoSync)) return;
    // Has to be read before the new prefix is set below. Both the old and the new one end in a
    // dot, so a rename replaces whole prefixes.
    const PMString before = row->GetFieldPrefix();
    row->SetName(name);
    row->SetKeyPrefix(EditingWithDot(keyPrefix));
    row->SetFieldPrefix(EditingWithDot(fieldPrefix));
    row->SetSynchronizeAutomatically(autoSync);
    row->SetChanged(kTrue);
    // The conditions name the member's fields by its field prefix: they follow the new one,
    // or they would stop naming any field.
    if (!(before == row->GetFieldPrefix())) RenameFieldPrefix(before, row->GetFieldPrefix());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    if (table) ExtDlgRedraw(table);
}

// Goes through every relationship and not just the member's own, since a condition can name fields
// of other members as well.
void TBUIExternalDataDialog::RenameFieldPrefix(const PMString& from, const PMString& to)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    for (int32 i = 0; table && i < table.fModel->GetNumberOfRows(); ++i)
        if (auto* row = dynamic_cast<TBUIRelationshipTableRow*>(table.fModel->GetRow(i)))
            EditingRenameInCondition(row->GetCondition(), from, to);
}

// Takes the selected members out of the table together with the relationships that use them. The
// external data is not touched: the names are noted and removed at confirmation.
void TBUIExternalDataDialog::DeleteDataSources()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    if (!table) return;
    const K2Vector<int32> selected = table.fModel->GetSelectedRowIndexes();
    if (selected.empty()) return;
    if (!EditingConfirmed(selected.size() == 1 ? "0x53500kTBCombinedDataSourceDeleteSingleExternalDataSourceStringKey"
                                               : "0x53500kTBCombinedDataSourceDeleteMultipleExternalDataSourcesStringKey"))
        return;
    // Goes from the last index to the first, as a deletion moves up the rows behind it. With 2 and
    // 4 selected, 4 goes first and 2 still means the same row. This relies on the indexes coming
    // in ascending order.
    for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
        auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(table.fModel->GetRow(*at));
        if (!row) continue;
        const PMString name = row->GetName();
        // Takes the subtrees too, so relationships of other members joined below this one
        // disappear with it.
        RemoveRelationshipsOf(name);
        PendingDeletions().push_back(name);
        table.fModel->Delete(*at);
    }
    ExtDlgRedraw(table);
}

void TBUIExternalDataDialog::RemoveRelationshipsOf(const PMString& name)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!table) return;
    // A removal can take several rows, before or behind i, so the scan starts again from 0 after
    // each one. It still ends: a restart follows only a removal that succeeded, and a failed one
    // moves on to the next row.
    for (int32 i = 0; i < table.fModel->GetNumberOfRows();) {
        auto* row = dynamic_cast<TBUIRelationshipTableRow*>(table.fModel->GetRow(i));
        if (row && row->GetDataSourceName() == name && RemoveRelationship(row)) {
            ExtDlgRedraw(table);
            i = 0;
        } else {
            ++i;
        }
    }
}

// Removes a row with everything below it and takes it off its parent's list first. Returns false
// with nothing changed when the row names a parent that is not in the table.
bool TBUIExternalDataDialog::RemoveRelationship(TBUIRelationshipTableRow* row)
{
    if (!row) return false;
    // Roots (-1) and unjoined rows (-2) have no parent row to update and go straight to the
    // removal.
    if (row->GetParentID() >= 0) {
        TBUIRelationshipTableRow* parent = FindRelationshipRow(row->GetParentID());
        if (!parent) return false;
        parent->RemoveChildID(row->GetID());
    }
    return RemoveSubtree(row);
}

// Deletes from the leaves up: for A over B over C the order is C, B, A. The row's ID is not taken
// off its parent's list here; RemoveRelationship does that for the topmost row, and the parents
// further down are deleted anyway.
bool TBUIExternalDataDialog::RemoveSubtree(TBUIRelationshipTableRow* row)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!table || !row) return false;
    // A copy, so the walk does not depend on a list inside a row while rows are being deleted. IDs
    // without a row are passed over, as is a row that names itself.
    const std::vector<int32> children = row->GetChildIDs();
    for (const int32 id : children)
        if (TBUIRelationshipTableRow* child = FindRelationshipRow(id); child && child != row) RemoveSubtree(child);
    // Looked up only after the children are gone, because their deletion can shift the row's
    // position.
    const int32 index = table.fModel->IndexOfRow(row);
    if (index < 0) return false;
    table.fModel->Delete(index);
    return true;
}

void TBUIExternalDataDialog::DeleteRelationships()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!table) return;
    K2Vector<int32> selected = table.fModel->GetSelectedRowIndexes();
    if (selected.empty()) return;
    if (!EditingConfirmed(selected.size() == 1 ? "0x53500kTBCombinedDataSourceDeleteSingleRelationshipConfirmStringKey"
                                               : "0x53500kTBCombinedDataSourceDeleteMultipleRelationshipConfirmStringKey"))
        return;
    // The selection is read again after every removal, since a subtree may take further selected
    // rows with it and move the rest. Indexes kept from before could then mean other rows.
    while (!selected.empty()) {
        auto* row = dynamic_cast<TBUIRelationshipTableRow*>(table.fModel->GetRow(selected.back()));
        // A row whose parent cannot be found is removed as the root of its own subtree: a
        // refusal would leave it selected and the loop taking it for ever.
        if (!row || (!RemoveRelationship(row) && !RemoveSubtree(row))) {
            // A row that cannot be removed loses its selection, so the list gets shorter in this
            // case too and the loop ends.
            if (TBTableRow* stuck = table.fModel->GetRow(selected.back())) stuck->SetSelected(kFalse);
        }
        selected = table.fModel->GetSelectedRowIndexes();
    }
    ExtDlgRedraw(table);
}

// Joins a member below parent, or as a root when parent is nil, then opens the conditions for it.
// False is returned only before anything is changed.
bool TBUIExternalDataDialog::AddRelationship(TBUIRelationshipTableRow* parent,
                                             TBUIExternalDataPanelTableRow* dataSourceRow)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!dataSourceRow || dataSourceRow->IsHeaderRow() || !table) return false;
    auto* row = new TBUIRelationshipTableRow();
    if (parent) {
        // The parent is recorded twice: by its row ID for the tree in the table and by its link ID
        // for what is stored. The parent must list the child as well, or deleting the parent would
        // leave this row behind.
        row->SetParentID(parent->GetID());
        row->SetLinkParentID(parent->GetLinkID());
        row->SetDepth(parent->GetDepth() + 1);
        parent->AddChildID(row->GetID());
    } else {
        row->SetParentID(-1);
        row->SetLinkParentID(-1);
        row->SetDepth(0);
    }
    row->SetDataSourceName(dataSourceRow->GetName());
    row->SetFieldPrefix(dataSourceRow->GetFieldPrefix());
    // The new row goes right behind its parent, ahead of the children already there. With the
    // parent at 3 of 6 rows it is inserted at 4; at 3 of 4 rows there is nothing behind the
    // parent, and it is appended.
    const int32 at = parent ? table.fModel->IndexOfRow(parent) : -1;
    if (at >= 0 && at + 1 < table.fModel->GetNumberOfRows())
        table.fModel->Insert(at + 1, row);
    else
        table.fModel->Append(row);
    // Clears every selection, as EditSelectedRelationship below works on a row only when it is the
    // single one selected. The loop ends at the first index that has no row.
    for (int32 i = 0; TBTableRow* each = table.fModel->GetRow(i); ++i) each->SetSelected(kFalse);
    row->SetSelected(kTrue);
    ExtDlgRedraw(table);
    // The outcome is not looked at: cancelling the conditions keeps the new relationship in the
    // table.
    EditSelectedRelationship();
    return true;
}

// Does nothing with no row or several selected, and redraws only after a confirmed edit.
void TBUIExternalDataDialog::EditSelectedRelationship()
{
    auto* row = dynamic_cast<TBUIRelationshipTableRow*>(GetSelectedRow(kTBUICombinedRelationshipsTableWidgetID));
    if (!row || !EditRelationship(row)) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (table) ExtDlgRedraw(table);
}

// The member's row is the source of both prefixes, and the relationship only holds copies. If no
// member has the name, the copies stay as they are.
void TBUIExternalDataDialog::RefreshPrefixes(TBUIRelationshipTableRow* row)
{
    if (TBUIExternalDataPanelTableRow* source = row ? FindDataSourceRow(row->GetDataSourceName()) : nullptr) {
        row->SetKeyPrefix(source->GetKeyPrefix());
        row->SetFieldPrefix(source->GetFieldPrefix());
    }
}

// Opens the conditions dialog for one row and takes its values over when it is confirmed. Returns
// false on a cancel or when the dialog cannot be made, with the row's name and condition
// unchanged.
bool TBUIExternalDataDialog::EditRelationship(TBUIRelationshipTableRow* row)
{
    RefreshPrefixes(row);
    auto hierarchy = std::make_shared<EditingSources>();
    // The row's own source first, then each parent's up to the root; a guard against rows
    // that name each other as parents.
    int32 steps = 0;
    // For C joined below B below A the list is C, B, A. A row whose member is not in the table
    // adds nothing, but the climb goes on with its parent.
    for (TBUIRelationshipTableRow* at = row; at && steps < 10000; ++steps) {
        if (TBUIExternalDataPanelTableRow* source = FindDataSourceRow(at->GetDataSourceName()))
            hierarchy->push_back({source->GetName(), source->GetFieldPrefix(), source->GetKeyPrefix()});
        // Ends at a negative parent ID, a root's or an unjoined row's, and also when the parent's
        // row cannot be found.
        at = at->GetParentID() >= 0 ? FindRelationshipRow(at->GetParentID()) : nullptr;
    }
    auto members = std::make_shared<EditingSources>();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable sources = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    for (int32 i = 0; sources && i < sources.fModel->GetNumberOfRows(); ++i)
        if (auto* each = dynamic_cast<TBUIExternalDataPanelTableRow*>(sources.fModel->GetRow(i));
            each && !each->IsHeaderRow())
            members->push_back({each->GetName(), each->GetFieldPrefix(), each->GetKeyPrefix()});

    Utils<ITBUIDialogs> dialogs;
    IDialog* dialog = dialogs ? dialogs->CreateDialog(kTBUIExternalDataLinksEditDialogRsrcID) : nullptr;
    InterfacePtr<ITBUIDialog> values(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITBUIDIALOG);
    if (!values) return false;
    values->SetStringValue("selectedDS", row->GetDataSourceName());
    values->SetSharedValue("hierarchy", hierarchy);
    values->SetSharedValue("allDS", members);
    // The dialog gets its own copy of the condition, so edits that are then cancelled never reach
    // the row.
    values->SetSharedValue("condition", std::make_shared<TBUIRelationshipCondition>(row->GetCondition()));
    values->SetDialogMode(kEditMode);
    dialog->Open();
    dialog->WaitForDialog();
    if (values->GetDialogResult() != 1) return false;
    row->SetDataSourceName(values->GetStringValue("selectedDS"));
    // The row's condition is replaced as a whole; if the dialog holds none, the old one stays.
    if (const auto condition = values->GetSharedValue<TBUIRelationshipCondition>("condition"))
        row->GetCondition() = *condition;
    // Done a second time because the dialog can have chosen another member, whose prefixes the row
    // now needs.
    RefreshPrefixes(row);
    return true;
}
