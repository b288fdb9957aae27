/*
 * Edits the join of one data source: which source, which join type, and a tree of conditions shown
 * as a flat table. Opening the dialog walks the shared condition tree depth first and appends one
 * row per node; applying it rebuilds a tree from the rows' order and levels and stores it under
 * the same name. In between, the rows are the working copy, and adding, editing and deleting
 * change only them. Every insertion or removal must therefore keep tree order, levels, child
 * counts and row numbers in agreement. Conditions themselves are edited in a second dialog, which
 * receives a node and the member list as named values.
 */
#include "TBUIExternalDataLinksEditDialog.h"

#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIExternalDataLinksPanelTableRow.h"
#include "TBUIExternalDataTables.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIExternalDataLinksEditDialog, kTBUIExternalDataLinksEditDialogImpl)

namespace {

using LinksDialogSources = TBUIExternalDataDialogData::ExternalDataSourceList;

constexpr MessageID kLinksDialogButtonPressed{0x768};
constexpr const char* kLinksDialogJoinKey = "0x53500kTBJoinTypeJoinTextKey";
constexpr const char* kLinksDialogDontJoinKey = "0x53500kTBJoinTypeDontJoinTextKey";

// ModalAlert answers the number of the button pressed, so 1 is the first one, Yes. Everything else
// counts as a refusal.
bool LinksDialogConfirmed(const char* key)
{
    PMString text(key);
    text.Translate();
    return CAlert::ModalAlert(text, PMString("Yes"), PMString("No"), PMString(), 1, 4) == 1;
}

}  // namespace

// Each nonzero code gives the same key, so a code such as 5 comes back from JoinTypeCode as 1.
PMString TBUIExternalDataLinksEditDialog::JoinTypeKey(int32 code)
{
    return PMString(code != 0 ? kLinksDialogDontJoinKey : kLinksDialogJoinKey);
}

// Only the join key gives 0; a text that is neither key counts as 1.
int32 TBUIExternalDataLinksEditDialog::JoinTypeCode(const PMString& key)
{
    return key.IsEqual(PMString(kLinksDialogJoinKey), false) ? 0 : 1;
}

K2Vector<PMString> TBUIExternalDataLinksEditDialog::GetDataSourceNames() const
{
    K2Vector<PMString> names;
    if (const auto members = GetSharedValue<LinksDialogSources>("allDS"))
        for (const auto& member : *members) names.push_back(TBUIUntranslated(member.fName));
    return names;
}

// The pointer returned carries a reference from QueryInterface, which the caller must take over;
// the callers here do so by putting it straight into an InterfacePtr. The const_cast is needed
// because the interface query wants a non-const object.
ITBTableController* TBUIExternalDataLinksEditDialog::QueryConditionsTableModel() const
{
    InterfacePtr<ITBUIUtils> utils(const_cast<TBUIExternalDataLinksEditDialog*>(this), IID_ITBUIUTILS);
    InterfacePtr<IControlView> table(utils ? utils->QueryWidget(kTBUIJoinConditionsTableWidgetID) : nullptr);
    return table ? static_cast<ITBTableController*>(table->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
}

int32 TBUIExternalDataLinksEditDialog::CountTableRows() const
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    return model ? model->GetNumberOfRows() : 0;
}

// Goes through all the rows even after a hit, because the count is of every selected row while the
// result is the first in table order. The pointer is to a row held by the table, so it must not be
// used once that row has been deleted.
TBUIExternalDataLinksEditDialog::Row* TBUIExternalDataLinksEditDialog::GetFirstSelectedRow(int32* count) const
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    Row* first = nullptr;
    int32 selected = 0;
    for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<Row*>(model->GetRow(i));
        if (!row || !row->IsSelected()) continue;
        if (!first) first = row;
        ++selected;
    }
    if (count) *count = selected;
    return first;
}

TBUIExternalDataLinksEditDialog::Row* TBUIExternalDataLinksEditDialog::FindRowByConditionID(int32 id) const
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    // An ID of 0 means no condition, so rows carrying 0 can't be found this way. DeleteChildRows
    // and the child lookups make the same exception.
    if (id == 0 || !model) return nullptr;
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i)
        if (auto* row = dynamic_cast<Row*>(model->GetRow(i)); row && row->fConditionID == id) return row;
    return nullptr;
}

// Here n counts from 1, and only direct children are counted; 0 or a negative number finds
// nothing.
TBUIExternalDataLinksEditDialog::Row* TBUIExternalDataLinksEditDialog::GetNthChildRow(int32 parentID, int32 n) const
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    Row* parent = FindRowByConditionID(parentID);
    if (parentID == 0 || !model || !parent) return nullptr;
    // Rows are in tree order: a node's children lie in the rows after it that are deeper.
    for (int32 i = RowIndex(model, parent) + 1; i < model->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<Row*>(model->GetRow(i));
        if (!row || row->fLevel <= parent->fLevel) break;
        // The order of the two tests matters: n goes down only for a direct child, so
        // grandchildren in between don't use it up. With n = 2 the first child brings it to 1 and
        // the second to 0, which returns that row.
        if (row->fParentID == parentID && --n == 0) return row;
    }
    return nullptr;
}

// With recursive set, the answer is the length of the block of rows below the parent, which
// AddCondition uses to find the end of a group and DeleteChildRows to clear it.
int32 TBUIExternalDataLinksEditDialog::CountChildRows(int32 parentID, bool recursive) const
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    Row* parent = FindRowByConditionID(parentID);
    if (parentID == 0 || !model || !parent) return 0;
    int32 count = 0;
    for (int32 i = RowIndex(model, parent) + 1; i < model->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<Row*>(model->GetRow(i));
        // The first row that is not deeper ends the subtree. With the levels 0, 1, 2, 2, 1, the
        // row at index 1 has two descendants and the search stops at index 4; the root has four
        // descendants, two of them direct.
        if (!row || row->fLevel <= parent->fLevel) break;
        if (recursive || row->fParentID == parentID) ++count;
    }
    return count;
}

int32 TBUIExternalDataLinksEditDialog::RowIndex(ITBTableController* model, const Row* row)
{
    // Row numbers follow every change of the rows; the model is asked only when one does not.
    const int32 numbered = row->fRowNumber - 1;
    // The stored number is only a hint. Comparing the row pointer proves it, so a number gone
    // stale between a deletion and the renumbering costs a search but gives no wrong index.
    if (numbered >= 0 && numbered < model->GetNumberOfRows() && model->GetRow(numbered) == row) return numbered;
    return model->IndexOfRow(row);
}

// Passing null clears the whole selection.
void TBUIExternalDataLinksEditDialog::SelectOnlyRow(Row* row)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i)
        if (TBTableRow* each = model->GetRow(i)) each->SetSelected(kFalse);
    if (row) row->SetSelected(kTrue);
}

// The node gets the row's content but no children: the tree is only implied by the levels, and
// BuildConditionTree links the nodes. ID and parent ID are carried along, so a condition keeps its
// identity on its way through the edit dialog.
std::unique_ptr<TBUIExternalDataLinksEditDialog::Node> TBUIExternalDataLinksEditDialog::ConditionFromRow(const Row& row)
{
    auto node = std::make_unique<Node>();
    node->SetLeftField(row.fLeftField);
    node->SetRightSide(row.fRightSide);
    node->SetNodeType(row.fNodeType);
    node->SetRightKind(row.fRightKind);
    node->SetOperator(row.fOperator);
    node->SetParentID(row.fParentID);
    node->SetJoinType(row.fJoinType);
    node->SetID(row.fConditionID);
    return node;
}

// Leaves row number, level, child count and selection untouched, since these describe the place in
// the table and not the condition. That is why an edited node can be written back over its row,
// while a new row needs them set separately.
void TBUIExternalDataLinksEditDialog::CopyConditionToRow(const Node& node, Row& row)
{
    row.fLeftField = node.GetLeftField();
    row.fRightSide = node.GetRightSide();
    row.fNodeType = node.GetNodeType();
    row.fRightKind = node.GetRightKind();
    row.fOperator = node.GetOperator();
    row.fParentID = node.GetParentID();
    row.fJoinType = node.GetJoinType();
    row.fConditionID = node.GetID();
}

// Has to follow each insertion or removal: AddCondition computes the insertion index from the
// parent's row number, and a stale number would put the new row into the wrong group.
void TBUIExternalDataLinksEditDialog::RenumberRows(bool refresh)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i)
        if (auto* row = dynamic_cast<Row*>(model->GetRow(i))) row->fRowNumber = i + 1;
    if (refresh) RefreshConditionsTable();
}

void TBUIExternalDataLinksEditDialog::RefreshConditionsTable()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUIJoinConditionsTableWidgetID);
    if (table) ExtDlgRedraw(table);
}

void TBUIExternalDataLinksEditDialog::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const PMString wanted = GetStringValue("selectedDS");
    const auto root = GetSharedValue<Node>("condition");
    utils->ClearList(kTBUIJoinDataSourceWidgetID);
    utils->AddStrings(kTBUIJoinDataSourceWidgetID, GetDataSourceNames(), kTrue);
    // A stored source that is no longer offered falls back to the first entry.
    if (utils->SelectString(kTBUIJoinDataSourceWidgetID, TBUIUntranslated(wanted), kTrue, kTrue) < 0)
        utils->SelectIndex(kTBUIJoinDataSourceWidgetID, 0, kTrue, kTrue);
    // Read back from the widget rather than taken from the stored value, so it also holds the
    // fallback. JoinDataSourceChanged measures later changes against this text.
    fSelectedDS = utils->GetSelectedString(kTBUIJoinDataSourceWidgetID);
    if (utils->SelectString(kTBUIJoinTypeWidgetID, JoinTypeKey(root ? root->GetJoinType() : 0), kTrue, kTrue) < 0)
        utils->SelectIndex(kTBUIJoinTypeWidgetID, 0, kTrue, kTrue);
    // Selected while the table is still empty: with rows present, ConditionsModeChanged would take
    // mode 0 as a wish to delete them.
    utils->SelectIndex(kTBUIJoinConditionsModeWidgetID, 0, kTrue, kTrue);
    SetUpConditionsTable();
}

void TBUIExternalDataLinksEditDialog::SetUpConditionsTable()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUIJoinConditionsTableWidgetID);
    if (!table) return;
    ExtDlgPrepareTable(utils, table, kTBUIJoinConditionsTableWidgetID, kTBUIJoinConditionsScrollBarWidgetID, 1);
    table.fModel->SetColumn(PMString("", PMString::kDontTranslateDuringCall), 1000, 0);
    table.fModel->SetColumnEnabled(0, kTrue);
    table.fModel->SetCellHeight(20);
    // The rows have to be in the table before mode 1 is selected. ConditionsModeChanged answers
    // mode 1 with an empty table by adding a root, which opens the condition dialog.
    if (LoadConditionRows() > 0) {
        utils->SelectIndex(kTBUIJoinConditionsModeWidgetID, 1, kTrue, kTrue);
        UpdateButtonStates();
    }
    RefreshConditionsTable();
}

int32 TBUIExternalDataLinksEditDialog::LoadConditionRows()
{
    const auto root = GetSharedValue<Node>("condition");
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    // A root without children: the join has no conditions.
    if (!model || !root || root->GetChildren().empty()) return 0;
    int32 counter = 0;
    AppendConditionRows(model, *root, 0, counter);
    return counter;
}

// Appends the node first and then its children, which gives the tree order that the child lookups
// and BuildConditionTree depend on. The counter is shared by the whole recursion: a root with the
// children A and B, where A has a child A1, becomes row 1 at level 0, A as row 2 at level 1, A1 as
// row 3 at level 2 and B as row 4 at level 1.
void TBUIExternalDataLinksEditDialog::AppendConditionRows(ITBTableController* model, const Node& node, int32 level,
                                                          int32& counter)
{
    auto* row = new Row();
    CopyConditionToRow(node, *row);
    row->fRowNumber = ++counter;
    row->fLevel = level;
    row->fChildCount = static_cast<int32>(node.GetChildren().size());
    model->Append(row);
    for (const Node* child : node.GetChildren())
        if (child) AppendConditionRows(model, *child, level + 1, counter);
}

// Starts from everything off and judges by the first selected row. Type 1 can take additions but
// can't be edited or deleted, type 6 can be edited and deleted but takes no children, and several
// selected rows leave only deletion. Outside mode 1 the table and all four buttons are off,
// whatever is selected.
void TBUIExternalDataLinksEditDialog::UpdateButtonStates()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    bool tableOn = false;
    bool edit = false;
    bool add = false;
    bool remove = false;
    int32 selected = 0;
    if (const Row* first = GetFirstSelectedRow(&selected)) {
        edit = add = remove = true;
        if (first->fNodeType == 1) edit = remove = false;
        if (first->fNodeType == 6) add = false;
        if (selected > 1) edit = add = false;
    }
    if (utils->GetSelectedIndex(kTBUIJoinConditionsModeWidgetID) == 1)
        tableOn = true;
    else
        edit = add = remove = false;
    utils->EnableWidget(kTBUIJoinConditionsTableWidgetID, tableOn);
    utils->EnableWidget(kTBUIAddButtonWidgetID, add);
    utils->EnableWidget(kTBUIAddGroupButtonWidgetID, add);
    utils->EnableWidget(kTBUIEditButtonWidgetID, edit);
    utils->EnableWidget(kTBUIDeleteButtonWidgetID, remove);
}

// The join type list is not attached because nothing depends on it while the dialog is open;
// BuildConditionTree reads it at the end. AutoDetach must list the same pairs of widget and
// interface.
void TBUIExternalDataLinksEditDialog::AutoAttach()
{
    AttachToWidget(kTBUIEditButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kTBUIDeleteButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kTBUIAddButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kTBUIAddGroupButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kTBUIJoinConditionsTableWidgetID, IID_ITBUITABLECLICK);
    AttachToWidget(kTBUIJoinConditionsModeWidgetID, IID_ISTRINGLISTCONTROLDATA);
    AttachToWidget(kTBUIJoinDataSourceWidgetID, IID_ISTRINGLISTCONTROLDATA);
}

void TBUIExternalDataLinksEditDialog::AutoDetach()
{
    DetachFromWidget(kTBUIEditButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kTBUIDeleteButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kTBUIAddButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kTBUIAddGroupButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kTBUIJoinConditionsTableWidgetID, IID_ITBUITABLECLICK);
    DetachFromWidget(kTBUIJoinConditionsModeWidgetID, IID_ISTRINGLISTCONTROLDATA);
    DetachFromWidget(kTBUIJoinDataSourceWidgetID, IID_ISTRINGLISTCONTROLDATA);
}

void TBUIExternalDataLinksEditDialog::Update(MessageID change, ISubject* subject, PMIID protocol, void*)
{
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    // The buttons act on this message only, so another change reported by a button, such as its
    // being enabled, does not run its command.
    const bool pressed = change == kLinksDialogButtonPressed;
    if (id == kTBUIDeleteButtonWidgetID && pressed)
        DeleteSelectedConditions();
    else if (id == kTBUIAddButtonWidgetID && pressed)
        AddConditionAndRefresh(TBUIRelationshipCondition::kComparison);
    else if (id == kTBUIAddGroupButtonWidgetID && pressed)
        AddConditionAndRefresh(TBUIRelationshipCondition::kAndGroup);
    else if (id == kTBUIEditButtonWidgetID && pressed)
        EditSelectedCondition();
    else if (id == kTBUIJoinDataSourceWidgetID)
        JoinDataSourceChanged();
    else if (id == kTBUIJoinConditionsModeWidgetID)
        ConditionsModeChanged();
    else if (id == kTBUIJoinConditionsTableWidgetID && change == kTBUIExternalDataTableDoubleClickMessage &&
             protocol == IID_ITBUITABLECLICK)
        EditSelectedCondition();
    // Runs for every message from a widget, including those no branch handles: a plain click in
    // the table changes the selection, and with it what the buttons may do.
    UpdateButtonStates();
}

void TBUIExternalDataLinksEditDialog::JoinDataSourceChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const PMString text = utils->GetSelectedString(kTBUIJoinDataSourceWidgetID);
    // Also stops the restoring selection at the end of this method from asking the user a second
    // time.
    if (text == fSelectedDS) return;
    // One row at most means there is just the root, which survives a change of source, so there is
    // nothing to confirm.
    if (CountTableRows() <= 1) {
        fSelectedDS = text;
        return;
    }
    if (LinksDialogConfirmed("0x53500kTBConfirmDeleteConditionsForDSChangeKey")) {
        // Keeps the root, so the dialog stays in conditions mode and new conditions have a parent
        // to go under.
        DeleteTableRows(1);
        fSelectedDS = text;
    } else {
        utils->SelectString(kTBUIJoinDataSourceWidgetID, fSelectedDS, kTrue, kTrue);
    }
}

void TBUIExternalDataLinksEditDialog::ConditionsModeChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    UpdateButtonStates();
    const bool byConditions = utils->GetSelectedIndex(kTBUIJoinConditionsModeWidgetID) == 1;
    // The row count tells a real change of mode from a repeated message: the root is added only to
    // an empty table, and the question is asked only if there are rows to lose.
    if (byConditions && CountTableRows() == 0) {
        AddRootCondition();
    } else if (!byConditions && CountTableRows() > 0) {
        if (LinksDialogConfirmed("0x53500kTBConfirmDeleteConditions")) {
            DeleteTableRows(0);
        } else {
            utils->SelectIndex(kTBUIJoinConditionsModeWidgetID, 1, kTrue, kFalse);
            // The buttons were set above while the list showed the other mode; now that the mode
            // is back, they have to be worked out again.
            UpdateButtonStates();
        }
    }
}

// The root goes through the same dialog as other conditions and can be cancelled. The table then
// stays empty, and the mode is put back so that the dialog does not sit in conditions mode without
// a root.
void TBUIExternalDataLinksEditDialog::AddRootCondition()
{
    AddCondition(TBUIRelationshipCondition::kAndGroup);
    RefreshConditionsTable();
    if (CountTableRows() == 0) ResetConditionsModeIfEmpty();
}

void TBUIExternalDataLinksEditDialog::ResetConditionsModeIfEmpty()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || CountTableRows() != 0) return;
    utils->SelectIndex(kTBUIJoinConditionsModeWidgetID, 0, kTrue, kTrue);
    UpdateButtonStates();
}

void TBUIExternalDataLinksEditDialog::DeleteTableRows(int32 keep)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    if (!model) return;
    // Taken before the deletion, so a table that was already empty is not redrawn for nothing.
    const bool had = model->GetNumberOfRows() > 0;
    while (model->GetNumberOfRows() > keep) model->Delete(model->GetNumberOfRows() - 1);
    // The kept root has lost every child row: its count says so, or later additions and the
    // rebuilt tree would count children that are gone.
    if (keep > 0)
        if (auto* first = dynamic_cast<Row*>(model->GetRow(0))) first->fChildCount = 0;
    if (had) RefreshConditionsTable();
}

void TBUIExternalDataLinksEditDialog::AddConditionAndRefresh(int32 type)
{
    if (AddCondition(type)) RefreshConditionsTable();
}

// Answers false when the user cancels, and nothing has been touched by then: the row is created
// only after the dialog has returned a node.
bool TBUIExternalDataLinksEditDialog::AddCondition(int32 type)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    if (!model) return false;
    const std::shared_ptr<Node> node = RunNewConditionDialog(type);
    if (!node) return false;
    auto* row = new Row();
    CopyConditionToRow(*node, *row);
    // The new condition goes under the first selected row, or under the root when nothing is
    // selected. The add buttons are off for a selected row of type 6, which keeps comparisons from
    // becoming parents.
    Row* parent = GetFirstSelectedRow();
    if (!parent && model->GetNumberOfRows() > 0) parent = dynamic_cast<Row*>(model->GetRow(0));
    if (parent) {
        // Row numbers start at 1, so the parent's number is already the index right after it, and
        // adding its descendants gives the end of its block. A parent with number 2 and two
        // descendants at indexes 2 and 3 gives 4.
        const int32 at = parent->fRowNumber + CountChildRows(parent->fConditionID, true);
        ++parent->fChildCount;
        row->fParentID = parent->fConditionID;
        row->fLevel = parent->fLevel + 1;
        model->Insert(at, row);
    } else {
        model->Append(row);
    }
    RenumberRows(false);
    // A new group is selected so that the next condition added lands inside it. After a comparison
    // the selection stays on the parent, and the next one becomes its sibling.
    if (row->fNodeType == TBUIRelationshipCondition::kAndGroup || row->fNodeType == TBUIRelationshipCondition::kOrGroup)
        SelectOnlyRow(row);
    return true;
}

// Both values must be set before the dialog opens, because the dialog fills its widgets from them.
// Answers false when the dialog can't be created or is cancelled; callers then drop the node.
bool TBUIExternalDataLinksEditDialog::RunConditionDialog(const std::shared_ptr<Node>& node,
                                                         const std::shared_ptr<void>& hierarchy,
                                                         const std::string& hierarchyType)
{
    Utils<ITBUIDialogs> dialogs;
    IDialog* dialog = dialogs ? dialogs->CreateDialog(kTBUIExternalDataLinkEditDialogRsrcID) : nullptr;
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<ITBUIDialog> values(panel, IID_ITBUIDIALOG);
    if (!values) return false;
    values->SetValue("hierarchy", hierarchy, hierarchyType);
    values->SetSharedValue("condition", node);
    dialog->Open();
    dialog->WaitForDialog();
    if (values->GetDialogResult() == 0) return false;
    const auto edited = values->GetSharedValue<Node>("condition");
    // The dialog normally writes into the very node it was given. If another object now stands
    // under the name, its content is copied over, so callers can go on using their own pointer.
    if (edited && edited != node) *node = *edited;
    return true;
}

std::shared_ptr<TBUIExternalDataLinksEditDialog::Node> TBUIExternalDataLinksEditDialog::RunNewConditionDialog(int32 type)
{
    const auto hierarchy = GetSharedValue<LinksDialogSources>("hierarchy");
    // The chosen member stands first: the condition's left field is one of its fields.
    if (hierarchy && !hierarchy->empty()) {
        // Changes the shared list itself, so the value handed on below already has the new order.
        // With A and B in the list and C chosen, it becomes C and B.
        hierarchy->erase(hierarchy->begin());
        if (const auto members = GetSharedValue<LinksDialogSources>("allDS"))
            for (const auto& member : *members)
                if (member.fName.IsEqual(fSelectedDS, false)) {
                    hierarchy->insert(hierarchy->begin(), member);
                    break;
                }
    }
    auto node = std::make_shared<Node>();
    node->SetNodeType(type);
    // A field comparison needs a second member; with fewer than two the new condition starts as a
    // comparison with a value, kind 2.
    node->SetRightKind(!hierarchy || hierarchy->size() < 2 ? 2 : 1);
    if (!RunConditionDialog(node, GetValue("hierarchy"), GetValueType("hierarchy"))) return nullptr;
    return node;
}

void TBUIExternalDataLinksEditDialog::EditSelectedCondition()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!ExtDlgFindTable(utils, kTBUIJoinConditionsTableWidgetID)) return;
    if (Row* row = GetFirstSelectedRow()) EditConditionRow(row);
}

void TBUIExternalDataLinksEditDialog::EditConditionRow(Row* row)
{
    // A double click in the table gets here without passing the edit button, so the state of that
    // button is not enough to keep the kWhere row from being edited.
    if (row && row->fNodeType != TBUIRelationshipCondition::kWhere) RunEditConditionDialog(row);
}

void TBUIExternalDataLinksEditDialog::RunEditConditionDialog(Row* row)
{
    // The dialog works on a separate node, so cancelling leaves the row as it was.
    std::shared_ptr<Node> node = ConditionFromRow(*row);
    if (RunConditionDialog(node, GetValue("hierarchy"), GetValueType("hierarchy"))) {
        CopyConditionToRow(*node, *row);
        RefreshConditionsTable();
    }
}

void TBUIExternalDataLinksEditDialog::DeleteSelectedConditions()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!ExtDlgFindTable(utils, kTBUIJoinConditionsTableWidgetID)) return;
    int32 count = 0;
    GetFirstSelectedRow(&count);
    if (count == 0) return;
    if (!LinksDialogConfirmed(count == 1 ? "0x53500kTBCombinedDataSourceDeleteConditionStringKey"
                                         : "0x53500kTBCombinedDataSourceDeleteMultipleConditionsStringKey"))
        return;
    // The first selected row is looked up again on each pass, since a deletion can take other
    // selected rows along. With a group, its child and a third row selected, the first pass
    // removes two, the second the third, and the next finds none and stops.
    for (int32 pass = 0; pass < count; ++pass) {
        Row* row = GetFirstSelectedRow();
        if (!row) break;
        if (DeleteConditionRow(row))
            RefreshConditionsTable();
        else
            row->SetSelected(kFalse);
    }
}

// Descendants go first. If they stayed behind, BuildConditionTree would hang them by their level
// under whatever row came before. The row pointer is no longer valid after a successful return.
bool TBUIExternalDataLinksEditDialog::DeleteConditionRow(Row* row)
{
    if (!row || row->fNodeType == TBUIRelationshipCondition::kWhere) return false;
    DeleteChildRows(row);
    return RemoveConditionRow(row, true);
}

void TBUIExternalDataLinksEditDialog::DeleteChildRows(Row* row)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    if (!model || !row || row->fConditionID == 0) return;
    const int32 index = RowIndex(model, row);
    if (index < 0) return;
    // The descendants are the deeper rows that follow it; taken from the last, so that no
    // row moves, and their counts go with them.
    const int32 descendants = CountChildRows(row->fConditionID, true);
    // With the row at index 2 and three descendants, this deletes 5, 4 and 3.
    for (int32 i = index + descendants; i > index; --i) model->Delete(i);
    row->fChildCount = 0;
}

// Takes out this one row only, so DeleteChildRows has to have run before.
bool TBUIExternalDataLinksEditDialog::RemoveConditionRow(Row* row, bool refresh)
{
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    if (!model || !row) return false;
    // Copied before the deletion, after which the row can no longer be asked. The parent is then
    // found by its ID, which does not depend on the row numbers that are stale until RenumberRows
    // has run.
    const int32 parentID = row->fParentID;
    const int32 index = RowIndex(model, row);
    if (index < 0) return false;
    model->Delete(index);
    if (parentID > 0)
        if (Row* parent = FindRowByConditionID(parentID); parent && parent->fChildCount > 0) --parent->fChildCount;
    RenumberRows(refresh);
    // Removing the last row leaves the conditions mode as well, as a cancelled root does.
    ResetConditionsModeIfEmpty();
    return true;
}

// Without the conditions mode there is nothing to check. With it, at least one row of type 6 is
// required, so a table holding only groups is refused; which group the row belongs to does not
// matter.
WidgetID TBUIExternalDataLinksEditDialog::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || utils->GetSelectedIndex(kTBUIJoinConditionsModeWidgetID) != 1) return kInvalidWidgetID;
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    for (int32 i = model ? model->GetNumberOfRows() - 1 : -1; i >= 0; --i)
        if (auto* row = dynamic_cast<Row*>(model->GetRow(i)); row && row->fNodeType == 6) return kInvalidWidgetID;
    PMString text("0x53500kTBCombinedDataSourceMustDefineOneConditionStringKey");
    text.Translate();
    CAlert::ErrorAlert(text);
    return kTBUIJoinConditionsTableWidgetID;
}

void TBUIExternalDataLinksEditDialog::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    BuildConditionTree();
    // Stores the source that was last accepted, the one the conditions in the table belong to.
    SetStringValue("selectedDS", fSelectedDS);
}

// Rebuilds the tree in one pass over the rows. The stack holds the path from the root to the row
// handled last, so its top is the parent of the next deeper row.
void TBUIExternalDataLinksEditDialog::BuildConditionTree()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const int32 joinType = JoinTypeCode(utils ? utils->GetSelectedString(kTBUIJoinTypeWidgetID) : PMString());
    InterfacePtr<ITBTableController> model(QueryConditionsTableModel());
    auto* first = model ? dynamic_cast<Row*>(model->GetRow(0)) : nullptr;
    // The join type still needs a node to travel in when there are no conditions. On the next
    // opening LoadConditionRows finds no children and leaves the table empty, while the join type
    // is read from this node.
    if (!first) {
        auto empty = std::make_shared<Node>();
        empty->SetNodeType(TBUIRelationshipCondition::kNotSet);
        empty->SetJoinType(joinType);
        SetSharedValue("condition", empty);
        return;
    }
    std::unique_ptr<Node> root = ConditionFromRow(*first);
    root->SetJoinType(joinType);
    std::vector<Node*> stack{root.get()};
    int32 lastLevel = -1;
    for (int32 i = 1; i < model->GetNumberOfRows(); ++i) {
        auto* row = dynamic_cast<Row*>(model->GetRow(i));
        if (!row) continue;
        Node* node = ConditionFromRow(*row).release();
        // A row that is not deeper than the last one closes branches. Cutting the stack to the
        // row's level leaves its parent on top: after the levels 0, 1 and 2, a row of level 1 cuts
        // the stack to the root alone. At least one entry is kept, so the root can't be cut off.
        if (row->fLevel <= lastLevel) stack.resize(std::max<size_t>(1, static_cast<size_t>(std::max(row->fLevel, 0))));
        stack.back()->AddChild(node);
        stack.push_back(node);
        lastLevel = row->fLevel;
    }
    // The local root is destroyed on return, so the shared value is made as a copy of it.
    SetSharedValue("condition", std::make_shared<Node>(*root));
}
