// The double and triple clicks of a data source panel's table: a double click fits a column,
// puts a field's specifier where the document's text selection is, opens a column's field
// options, reaches the cell components and image previews, or shows and places the one
// selected field; a triple click selects the whole table.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBTableAttrSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTextUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "TBGroupRow.h"
#include "TBProjectProductField.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUITableCellEventHandler.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "ui/IEvent.h"
#include "user/CAlert.h"

#include <cmath>

namespace {

using Controller = ITBUITableController;

// Hands out a queried reference that the caller has to release; OpenColumnFieldOptions does so by
// putting it in an InterfacePtr.
ITBTableController* QueryClicksModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

// The panel's column `column` with its field definition, or nil.
ITBFieldDefinition* ClicksColumnDefinition(ITBPanelUtils* panel, int32 column, ITBDSVFieldView** fieldView = nullptr)
{
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // A column of -1, as a hit test without an index leaves it, ends up as a nil view and so a nil
    // definition.
    ITBDSVFieldView* view = views && column >= 0 ? views->GetNthVisible(static_cast<uint32>(column)) : nullptr;
    // Written before the definition is looked up, so a caller that needs just the view, such as
    // the column fitting, gets it even when the column has no definition.
    if (fieldView) *fieldView = view;
    return view && definitions ? definitions->GetByName(view->GetName()) : nullptr;
}

// The field's specifier at the document's text selection, as one undoable step.
void ClicksInsertSpecifier(ITBFieldDefinition* definition)
{
    // A nil definition leaves the suite empty and nothing is inserted, which is why the callers
    // pass the result of a lookup on without testing it.
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text && definition ? text->QueryOvtarSelectionSuite() : nullptr);
    if (suite && suite->CanInsertFieldSpecifier()) suite->InsertFieldSpecifier(definition);
}

// Clears the columns marked for the field options dialog when it is over, however it ends.
class ColumnMarksScope {
public:
    // The model must not be nil, as the destructor uses it untested; the controller may be.
    // Neither is held by a reference here, so the caller's own pointers have to outlive the scope.
    // In OpenColumnFieldOptions they do, being declared before it.
    ColumnMarksScope(ITBTableController* model, ITBUITableController* controller)
        : fModel(model), fController(controller)
    {
    }
    ~ColumnMarksScope()
    {
        fModel->ResetAllColumnEnabled();
        if (fController) fController->ForceRedraw(nullptr, kTrue);
    }
    // A copy would clear the marks at its own end, while the dialog may still need them.
    ColumnMarksScope(const ColumnMarksScope&) = delete;
    ColumnMarksScope& operator=(const ColumnMarksScope&) = delete;

private:
    ITBTableController* fModel;
    ITBUITableController* fController;
};

}  // namespace

// The order of the tests decides who gets the click: a single selected uncounted row goes first,
// then image previews, header dividers and column headers, and last the selected cell. For that
// cell the alternate key means inserting a specifier; without it the field is shown if it is
// placed and inserted if not.
bool16 TBUITableCellEventHandler::ButtonDblClk(IEvent* event)
{
    if (fFlushingEvents) return kTrue;
    // A table outside a data source panel takes the double click without doing anything.
    if (!IsInDataSourcePanel() || !event) return kTrue;
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    if (!access) return kTrue;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (controller) controller->StampActivation();
    InterfacePtr<ITBTableController> model(access->QueryTableController());
    if (!model || !controller) return kTrue;
    CacheTableMetrics();

    TBRefCountedList<TBTableRow> selected;
    model->GetSelectedRows(selected, nullptr, nullptr, 2);
    // This comes before any hit test, so with such a row as the whole row selection the click goes
    // to the cell components wherever in the table it fell.
    if (selected.Length() == 1 && selected.GetAt(0) && selected.GetAt(0)->GetRowType() == TBTableRow::kUncountedRow) {
        DispatchToComponents(event, kTrue);
        return kTrue;
    }

    const PMPoint global = event->GlobalWhere();
    const PMPoint window = EventToWindowPoint(global);
    int32 index = -1;
    // The index is reset for each zone, so that the divider and header branches never act on a
    // column found by an earlier test.
    auto hit = [&](int32 zone) {
        index = -1;
        return controller->HitTestGlobal(global, zone, &index);
    };
    if (hit(Controller::kTBUIHitImageSprite)) {
        const int32 wx = static_cast<int32>(std::floor(ToDouble(window.X())));
        const int32 wy = static_cast<int32>(std::floor(ToDouble(window.Y())));
        if (controller->ClickImageSprite(event, wx, wy, kTrue)) controller->ForceRedraw(nullptr, kTrue);
        // A preview that did not take the click still swallows it.
        return kTrue;
    }

    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    // Tested ahead of the column header, so a divider that also lies within a header fits its
    // column and does not open the options.
    if (hit(Controller::kTBUIHitHeaderDivider)) {
        ITBDSVFieldView* fieldView = nullptr;
        ClicksColumnDefinition(panel, index, &fieldView);
        InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
        if (fieldView && utils) controller->FitColumnToContent(fieldView->GetName());
        return kTrue;
    }
    const bool16 alternate = event->OptionAltKeyDown();
    const bool16 range = event->ShiftKeyDown();
    const bool16 add = event->CommandKeyDown();
    // The alternate key wins over Shift. Shift with Command, or no key at all, does nothing on a
    // header, and the click still counts as handled.
    if (hit(Controller::kTBUIHitHeaderColumn)) {
        if (alternate)
            ClicksInsertSpecifier(ClicksColumnDefinition(panel, index));
        else if (range && !add)
            OpenColumnFieldOptions(index);
        return kTrue;
    }

    const K2Vector<int32>& columns = model->GetSelectedColumns();
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, 2);
    // What follows is about one cell. Two selected columns in one row, or one column across two
    // rows, end here as handled.
    if (columns.size() != 1 || rows.Length() != 1) return kTrue;
    TBTableRow* row = rows.GetAt(0);
    const int32 column = columns[0];

    if (alternate) {
        if (!row) return kTrue;
        if (row->GetRowType() == TBTableRow::kPlainRow) {
            ClicksInsertSpecifier(ClicksColumnDefinition(panel, column));
        } else if (row->GetRowType() == TBTableRow::kTwistableRow) {
            // The model's twistable rows under the column header are its group rows.
            const PMString groupField = static_cast<const TBGroupRow*>(row)->GetGroupFieldName();
            // Two independent steps follow for a group row: the selected table's row options are
            // set if its suite allows it, and the group's specifier is inserted whether or not
            // that happened.
            Utils<ISelectionUtils> selection;
            InterfacePtr<ITBTableAttrSuite> table(selection ? selection->QueryActiveSuite<ITBTableAttrSuite>()
                                                            : nullptr);
            // All three permissions are asked before the first option is set, so a table row never
            // ends up as a header without the group it is to be filled with.
            if (table && table->CanSetRowTypeRowOption() && table->CanSetPopulateWithRowOption() &&
                table->CanSetGroupNameRowOption()) {
                table->SetRowTypeRowOption(TBTableRowOptions::kRowTypeHeader);
                table->SetPopulateWithRowOption(TBTableRowOptions::kPopulateWithGroup);
                table->SetGroupNameRowOption(groupField);
            }
            InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
            InterfacePtr<ITBDSVGroupOptions> groups(utils, IID_ITBDSVGROUPOPTIONS);
            InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
            InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
            if (groups && definitions) {
                // The display name starts out as the group field's own name, so if the lookup
                // leaves it unchanged the specifier of the group field itself is inserted.
                PMString display(groupField);
                groups->GetGroupsDisplayField(display, display);
                ClicksInsertSpecifier(definitions->GetByName(display));
            }
        }
        return kTrue;
    }

    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // Showing and placing both need a front document; without one the double click ends here.
    if (!utils || !front) return kTrue;
    TBProjectProductField single;
    // Stricter than the count above: one selected row and column need not yield a single field,
    // and then nothing is shown or placed.
    if (!utils->GetSingleSelectedField(single)) return kTrue;
    int16 placed = 0;
    // A non-zero answer means the placed state could not be read. The field then counts as not
    // placed and goes on to the insertion instead of being searched for in the document.
    if (single.GetPlaced(placed) != 0) placed = 0;
    if (placed) {
        ITBProject* project = single.GetProject();
        ITBRecord* record = single.GetProduct();
        ITBField* field = single.GetField();
        if (!project || !record || !field) return kTrue;
        return utils->Reveal(::GetUIDRef(front), project->GetProjectName(), record->GetUniqueIdentifier(),
                             field->GetName(), single.GetTabularKey(), field->GetDocState() == 2 ? 1 : 0);
    }
    // From here the answer depends on the outcome: a refused selection is handled, a failed
    // insertion returns kFalse. The alert appears only when the failure left a message, so a
    // failure without text stays silent.
    if (!utils->CanInsertSelection()) return kTrue;
    PMString message;
    const bool16 inserted = utils->InsertSelection(message);
    if (!inserted && !message.IsEmpty()) CAlert::ErrorAlert(message);
    return inserted;
}

// Opens the options for the given column together with the other columns marked at that moment.
// The marks last exactly as long as the dialog call.
void TBUITableCellEventHandler::OpenColumnFieldOptions(int32 column)
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBTableController> model(QueryClicksModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = ClicksColumnDefinition(panel, column);
    // Every early return lies before the mark is set, so no path leaves the column marked without
    // the scope that clears it.
    if (!model || !definition || !definitions) return;
    model->SetColumnEnabled(column, kFalse);
    // Has to stand before the redraw and the dialog: from here on, any way out of the method takes
    // the marks away and draws the table once more.
    const ColumnMarksScope marks(model, controller);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
    K2Vector<ITBFieldDefinition*> others;
    // The marked columns include the clicked one, since its flag was just put down; the comparison
    // keeps it out of the list, as the dialog receives it separately. With column 2 clicked and
    // column 0 marked before, the list holds column 0's definition only.
    for (int32 i = 0; i < model->GetNumberOfColumns(); ++i) {
        if (model->GetColumnEnabled(i)) continue;
        ITBFieldDefinition* other = ClicksColumnDefinition(panel, i);
        if (other && other != definition) others.push_back(other);
    }
    Utils<ITBUIDialogs> dialogs;
    if (dialogs) dialogs->ShowFieldOptionsDialog(project, definitions, definition, others, nullptr, nullptr);
}

// Selects every column and every row, but only for a plain click that falls on an existing row.
// All other triple clicks are swallowed as handled and leave the selection alone.
bool16 TBUITableCellEventHandler::ButtonTrplClk(IEvent* event)
{
    if (fFlushingEvents) return kTrue;
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    if (!access) return kTrue;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // Done before the panel test, so a triple click stamps the activation of tables outside a data
    // source panel as well, which a double click does not.
    if (controller) controller->StampActivation();
    InterfacePtr<ITBTableController> model(access->QueryTableController());
    if (!model || !controller || !event) return kTrue;
    if (!IsInDataSourcePanel()) return kTrue;
    // Command and Shift extend a selection, so a triple click with either key must not replace it
    // with the whole table.
    if (event->CommandKeyDown() || event->ShiftKeyDown()) return kTrue;
    const PMPoint global = event->GlobalWhere();
    int32 index = -1;
    if (controller->HitTestGlobal(global, Controller::kTBUIHitImageSprite, &index) ||
        controller->HitTestGlobal(global, Controller::kTBUIHitHeaderColumn, &index))
        return kTrue;
    CacheTableMetrics();
    int32 rowOffset = 0;
    int32 x = 0;
    if (!GetRowAndXAtEvent(event, rowOffset, x) || fCellHeight <= 0) return kTrue;
    // In the empty space below the last row the model has no row to give, and the selection stays
    // as it is.
    if (!model->GetRow(rowOffset + model->GetViewTopRow())) return kTrue;
    // The first call replaces and the rest add: three columns give kFalse, kTrue, kTrue. The rows
    // below follow the same pattern, so nothing of the old selection is carried over by either.
    for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) model->SelectColumn(c, c != 0 ? kTrue : kFalse);
    for (int32 r = 0; r < model->GetNumberOfRows(); ++r) model->SelectRow(r, r != 0 ? kTrue : kFalse);
    controller->ForceRedraw(nullptr, kTrue);
    // Called once after both loops, when the selection is complete, and not for each row or
    // column.
    model->FinaliseSelection();
    return kTrue;
}
