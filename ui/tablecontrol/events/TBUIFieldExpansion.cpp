#include "TBUIFieldExpansion.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableRowUtils.h"
#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBComponentRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITableDragWords.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/MouseTracking.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <cmath>
#include <vector>

namespace {

// The expand control takes a cell's first 21 units: offsets 0 to 20 inside its column.
constexpr int32 kExpandControlLastOffset = 20;

ITBTableController* QueryExpansionModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

bool16 IsExpandableField(const ITBFieldDefinition* definition)
{
    return definition && (definition->GetType() == ITBFieldDefinition::kTabular ||
                          definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage)
               ? kTrue
               : kFalse;
}

// How many component rows follow the row at `index`: the rows its open fields show.
int32 CountComponentRowsAfter(ITBTableController* model, int32 index)
{
    int32 count = 0;
    for (TBTableRow* next = model->GetRow(index + 1 + count); next && next->GetRowType() == TBTableRow::kUncountedRow;
         next = model->GetRow(index + 1 + count))
        ++count;
    return count;
}

bool16 IsShowingField(TBTableRow* row, const PMString& name)
{
    Utils<ITBTableRowUtils> rows;
    return rows && rows->IsFieldOpen(row, name);
}

// The rows a run over the table has not reached yet, kept out of the table: each toggle then
// changes the table's end, where a row put in or taken out moves no others. Left in the
// table, every toggle would move all the rows after it, and a run over N records would be
// quadratic. They go back, in order and with their references, when the run ends however.
class UnvisitedRows {
public:
    explicit UnvisitedRows(ITBTableController* model) : fModel(model)
    {
        ITBTableController::RowList& rows = fModel->GetRows();
        // Reversed, so that the next row is the last.
        fRows.assign(rows.rbegin(), rows.rend());
        rows.clear();
    }
    ~UnvisitedRows() { PutBack(); }
    UnvisitedRows(const UnvisitedRows&) = delete;
    UnvisitedRows& operator=(const UnvisitedRows&) = delete;

    // Moves the next row, with the component rows under it, to the table's end.
    void TakeNext()
    {
        if (fRows.empty()) return;
        ITBTableController::RowList& rows = fModel->GetRows();
        do {
            rows.push_back(fRows.back());
            fRows.pop_back();
        } while (!fRows.empty() && fRows.back() && fRows.back()->GetRowType() == TBTableRow::kUncountedRow);
    }
    void PutBack()
    {
        if (fRows.empty()) return;
        ITBTableController::RowList& rows = fModel->GetRows();
        rows.insert(rows.end(), fRows.rbegin(), fRows.rend());
        fRows.clear();
    }

private:
    ITBTableController* fModel;
    std::vector<TBTableRow*> fRows;
};

// ToggleFieldExpansion without its alert: a field that cannot open leaves its reason in
// `failure`.
bool16 Toggle(ITBProject* project, ITBTableController* model, TBTableRow* row, ITBField* field, bool16 expand,
              RangeProgressBar* progress, PMString& failure)
{
    if (!row || !field || row->GetRowType() != TBTableRow::kPlainRow) return kTrue;
    ITBRecord* record = row->GetRowRecord();
    if (!record) return kFalse;
    Utils<ITBTableRowUtils> rows;
    if (!rows) {
        failure = PMString("A field cannot be opened: the model plug-in's table row service is missing.",
                           PMString::kDontTranslateDuringCall);
        return kFalse;
    }
    // A field open under the row is the clicked one: closing it needs no look-up by name,
    // which folds the case of every field name the record has.
    if (!expand && rows->IsFieldOpen(row, field->GetName())) {
        rows->CloseField(model, row, field->GetName());
        return kTrue;
    }
    ITBField* own = record->GetFieldByName(field->GetName());
    if (!own) return kTrue;
    if (!expand) {
        if (rows->IsFieldOpen(row, own->GetName())) rows->CloseField(model, row, own->GetName());
        return kTrue;
    }
    const ITBFieldDefinition* definition = own->GetFieldDefinition();
    const bool tabular = definition && definition->GetType() == ITBFieldDefinition::kTabular;
    if (!tabular && own->GetFormattedContent().IsEmpty()) return kTrue;
    if (progress) {
        PMString key(record->GetUniqueIdentifier());
        key.SetTranslatable(kFalse);
        progress->SetTaskText(key);
    }
    PMString message;
    if (rows->OpenField(model, row, project, own, message)) return kTrue;
    message.SetTranslatable(kFalse);
    failure = message;
    return kFalse;
}

bool16 ShowFailure(bool16 done, const PMString& failure)
{
    if (!done && !failure.IsEmpty()) CAlert::ErrorAlert(failure);
    return done;
}

}  // namespace

namespace TBUIFieldExpansion {

bool16 ToggleFieldExpansion(ITBProject* project, ITBTableController* model, TBTableRow* row, ITBField* field,
                            bool16 expand, RangeProgressBar* progress)
{
    PMString failure;
    return ShowFailure(Toggle(project, model, row, field, expand, progress, failure), failure);
}

bool16 ToggleFieldInAllRows(ITBProject* project, ITBTableController* model, ITBField* field, bool16 expand,
                            RangeProgressBar* progress)
{
    if (!model || !field) return kFalse;
    // Counted before the run: the bar's positions are the table's rows as the user saw them.
    int32 total = 0;
    while (model->GetRow(total)) ++total;
    PMString failure;
    bool16 done = kTrue;
    {
        UnvisitedRows unvisited(model);
        // A toggle replaces its row and adds or takes away the component rows under it, so the
        // rows are found again by index on every pass, never through pointers taken before.
        int32 index = 0;
        for (int32 position = 0; position < total;) {
            unvisited.TakeNext();
            TBTableRow* row = model->GetRow(index);
            if (!row) break;
            if (progress) {
                progress->SetPosition(position);
                if (progress->WasCancelled(kTrue)) {
                    done = kFalse;
                    break;
                }
            }
            const int32 before =
                row->GetRowType() == TBTableRow::kPlainRow ? CountComponentRowsAfter(model, index) : 0;
            if (!Toggle(project, model, row, field, expand, progress, failure)) {
                done = kFalse;
                break;
            }
            // `row` may be gone: the row now in its place is asked.
            const TBTableRow* now = model->GetRow(index);
            const int32 after =
                now && now->GetRowType() == TBTableRow::kPlainRow ? CountComponentRowsAfter(model, index) : 0;
            // The component rows the toggle left under its row are stepped over; those that were
            // there before count as rows of the run, as they were shown when it started.
            position += 1 + before;
            index += 1 + after;
        }
    }
    // Told once the table holds every row again.
    return ShowFailure(done, failure);
}

}  // namespace TBUIFieldExpansion

TBTableRow* TBUITableCellEventHandler::RowUnderPointer(IEvent* event, int32* x, int32* xCopy, int32* y)
{
    if (x) *x = -1;
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryExpansionModel(this));
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!access || !controller || !model || !views || !definitions || !view || !event) return nullptr;
    const PMPoint window = EventToWindowPoint(event->GlobalWhere());
    const PMRect box = view->GetBBox();
    const int32 px = static_cast<int32>(std::floor(ToDouble(window.X() - box.Left())));
    const int32 py = static_cast<int32>(std::floor(ToDouble(window.Y() - box.Top())));
    if (x) *x = px;
    if (xCopy) *xCopy = px;
    if (y) *y = py;
    const int32 below = py - model->GetHeaderHeight();
    if (fCellHeight <= 0 || below < 0) return nullptr;
    return model->GetRow(below / fCellHeight + model->GetViewTopRow());
}

bool16 TBUITableCellEventHandler::HitExpandControl(IEvent* event, TBTableRow** row, ITBRecord** record,
                                                   ITBField** field)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!controller || !views || !definitions) return kFalse;
    int32 x = -1;
    int32 xCopy = -1;
    int32 y = 0;
    TBTableRow* under = RowUnderPointer(event, &x, &xCopy, &y);
    if (!under || under->GetRowType() != TBTableRow::kPlainRow) return kFalse;
    int32 column = -1;
    int32 columnLeft = 0;
    const int32 offset = controller->ColumnInfoFromXPosition(x, &column, &columnLeft);
    ITBDSVFieldView* fieldView = column >= 0 ? views->GetNthVisible(static_cast<uint32>(column)) : nullptr;
    if (!fieldView || offset < 0 || offset > kExpandControlLastOffset) return kFalse;
    if (!IsExpandableField(definitions->GetByName(fieldView->GetName()))) return kFalse;
    ITBRecord* own = under->GetRowRecord();
    if (!own) return kFalse;
    if (record) *record = own;
    if (field) *field = own->GetFieldByName(fieldView->GetName());
    if (row) *row = under;
    return kTrue;
}

bool16 TBUITableCellEventHandler::HandleCellControlClick(IEvent* event)
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBTableController> model(QueryExpansionModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    if (!panel || !model || !controller || !project) return kTrue;

    TBTableRow* row = nullptr;
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    if (!HitExpandControl(event, &row, &record, &field)) return DispatchToComponents(event, kFalse);
    if (!field || !record || !row || row->GetRowType() != TBTableRow::kPlainRow) return kFalse;
    // Decided once, from the clicked row: a range run opens or closes the field everywhere.
    const bool16 expand = IsShowingField(row, field->GetName()) ? kFalse : kTrue;
    if (!event->ShiftKeyDown()) {
        TBUIFieldExpansion::ToggleFieldExpansion(project, model, row, field, expand, nullptr);
    } else {
        int32 total = 0;
        while (model->GetRow(total)) ++total;
        RangeProgressBar progress(PMString(), 0, total, kFalse, kTrue, nullptr, 0);
        TBUIFieldExpansion::ToggleFieldInAllRows(project, model, field, expand, &progress);
    }
    controller->RemoveImageSprites();
    controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}

bool16 TBUITableCellEventHandler::DispatchToComponents(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryExpansionModel(this));
    if (!access || !controller || !model || !event) return kFalse;
    TBTableRow* row = RowUnderPointer(event, nullptr, nullptr, nullptr);
    if (!row || row->GetRowType() != TBTableRow::kUncountedRow) return kFalse;
    const PMPoint point = EventToWindowPoint(event->GlobalWhere());
    const PMRect at(point.X(), point.Y(), point.X(), point.Y());
    // Held for the whole dispatch: a component's double click may have the panel rebuild its
    // rows, and with them the cells that hold the components.
    TBRefCountedList<ITBTableComponent> components;
    for (TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells())
        if (cell && cell->GetComponent()) components.Append(cell->GetComponent());
    for (int32 i = 0; i < components.Length(); ++i) {
        ITBTableComponent* component = components.GetAt(static_cast<uint32>(i));
        if (!component->HitTest(model, at)) continue;
        if (doubleClick) {
            component->DoubleClick(event, controller, model, point);
            continue;
        }
        if (component->Click(event, controller, model, point, kFalse) && IsStartingDrag(event) &&
            component->Click(event, controller, model, point, kTrue))
            return DragComponentImage(event);
    }
    return kFalse;
}

bool16 TBUITableCellEventHandler::DragComponentImage(IEvent* event)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder) return kFalse;
    holder->SetDragFlavor(TBUITableDragWords::kImage, 0);
    InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
    if (!starter) return kFalse;
    {
        const TBUIDragSourceScope code(ITBUIDragState::kDragPageItems);
        starter->LButtonDn(event);
    }
    // Whatever the drag did, the widget's next drag starts from page items again.
    holder->SetDragFlavor(kPageItemFlavor, 0);
    return kTrue;
}
