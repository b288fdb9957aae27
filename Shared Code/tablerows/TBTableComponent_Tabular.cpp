/*
 * Lays a table's cells out in a drawing rectangle, answers hits, selection and double clicks from
 * that layout, and builds the table with the component rows that show it. GetXY gives one cell its
 * place; ForEachPlacedCell walks those places, and the hit tests and range selection are callbacks
 * on that walk, so they agree on where a cell lies. QueryNewComponent wraps the filled table in
 * one component that all appended rows share. The component holds a counted reference on its table
 * for its whole life, while the record is a plain pointer that has to outlive it.
 */
#include "TBTableComponent_Tabular.h"

#include "ITBClassFactory.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "ITBUITableController.h"
#include "TBComponentRow.h"
#include "TBProjectRecordHelper.h"

#include "base/WideString.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// A table drawn under a header line starts this much lower.
constexpr int32 kTopOffset = 20;
// The band around a cell's right edge in which the user grabs the column to resize it.
constexpr double kResizeBand = 2.0;

// The cell comes by value, so whatever Intersect does to it stays in this copy.
bool Meets(PMRect cell, const PMRect& area)
{
    return cell.Intersect(area);
}

}  // namespace

TBTableComponent_Tabular::TBTableComponent_Tabular(ITBRecord* record, const PMString& fieldName, ITBTabularData* data,
                                                   int32 rowHeight, int32* leftPosition)
    : TBTableComponent(fieldName, data ? data->RowCount() : 0, data ? data->ColCount() : 0, rowHeight, leftPosition),
      fData(data),
      fRecord(record)
{
    if (fData) fData->AddRef();
}

TBTableComponent_Tabular::~TBTableComponent_Tabular()
{
    if (fData) fData->Release();
}

void TBTableComponent_Tabular::SelectAllCells(int16 select)
{
    if (!fData) return;
    if (select)
        fData->AddCellState(ITBTabularData::kCellSelected);
    else
        fData->ClearCellState(ITBTabularData::kCellSelected);
}

void TBTableComponent_Tabular::ClearSelection()
{
    if (fData) fData->ClearCellState(ITBTabularData::kCellSelected);
}

ITBField* TBTableComponent_Tabular::GetField() const
{
    return fRecord ? fRecord->GetFieldByName(fFieldName) : nullptr;
}

// The outputs are written only when the answer is true, so test it before using them.
bool16 TBTableComponent_Tabular::GetXY(int32 row, int32 column, PMReal& x, PMReal& y, PMReal& width,
                                       const PMRect& drawRect) const
{
    // The column count is tested here because the width below is divided by it.
    const ITBTabularData::ICell* cell = fData && fColumnCount > 0 ? fData->GetCell(row, column) : nullptr;
    if (!cell || cell->IsCovered()) return kFalse;
    // Columns share the rectangle equally: from 10 to 310 with 3 columns each is 100 wide, and
    // column 1 starts at 110.
    const double columnWidth = drawRect.Width().GetValue() / fColumnCount;
    x = drawRect.Left().GetValue() + column * columnWidth;
    width = columnWidth * cell->GetColSpan();
    // The top is cut to a whole number first: row 2 of 20-high rows under a top of 5.7 lies at 45,
    // or at 65 with the header offset.
    y = static_cast<double>(row) * fRowHeight + static_cast<int32>(drawRect.Top().GetValue()) +
        (fTopOffset ? kTopOffset : 0);
    // Measuring from the right edge absorbs rounding and stops a span that runs past the last
    // column: column 2 with span 3 in the example above gets 100, not 300.
    if (column + cell->GetColSpan() + kPMRealTolerance >= fColumnCount) width = drawRect.Right() - x;
    return kTrue;
}

template <class Hit>
bool16 TBTableComponent_Tabular::ForEachPlacedCell(const PMRect& drawRect, Hit&& hit) const
{
    // The component's own size, not the table's present one: the table may have been
    // refilled with fewer rows since the component was made.
    for (int32 row = 0; row < fRowCount; ++row) {
        for (int32 column = 0; column < fColumnCount; ++column) {
            PMReal x, y, width;
            if (!GetXY(row, column, x, y, width, drawRect)) continue;
            if (hit(fData->GetCell(row, column), PMRect(x, y, x + width, y + fRowHeight))) return kTrue;
        }
    }
    return kFalse;
}

bool16 TBTableComponent_Tabular::HitTest(ITBTableController* table, const PMRect& area)
{
    return ForEachPlacedCell(GetAdjustedDrawRect(table, nullptr),
                             [&](ITBTabularData::ICell*, const PMRect& cell) { return Meets(cell, area); });
}

bool16 TBTableComponent_Tabular::HitTestResizeArea(ITBTableController* table, const PMRect& area)
{
    // With a right edge at 110 the band runs from 108 to 112 over the cell's height. The walk
    // skips covered cells, so a merged cell offers just its outer edge.
    return ForEachPlacedCell(GetAdjustedDrawRect(table, nullptr), [&](ITBTabularData::ICell*, const PMRect& cell) {
        return Meets(PMRect(cell.Right() - kResizeBand, cell.Top(), cell.Right() + kResizeBand, cell.Bottom()), area);
    });
}

// With a list, the hit cells are appended and their states stay as they are. Without one, the old
// selection is cleared first, even when the area then meets no cell, and the hit cells are marked
// selected.
bool16 TBTableComponent_Tabular::RangeSelection(ITBTableController* table, const PMRect& area,
                                                K2Vector<ITBTabularData::ICell*>* cells)
{
    const PMRect drawRect = GetAdjustedDrawRect(table, nullptr);
    if (!cells) ClearSelection();
    bool16 any = kFalse;
    ForEachPlacedCell(drawRect, [&](ITBTabularData::ICell* cell, const PMRect& place) {
        // False keeps the walk going so that every cell the area meets is taken; the result is
        // collected in `any` instead.
        if (!Meets(place, area)) return false;
        any = kTrue;
        if (cells)
            cells->push_back(cell);
        else
            cell->AddState(ITBTabularData::kCellSelected);
        return false;
    });
    return any;
}

namespace {

// The height of a component row, and of a table of one field's cells.
constexpr int32 kTabularRowHeight = 20;

}  // namespace

ITBTabularData* TBTableComponent_Tabular::NewTabularDataPtr(ITBProject* project, ITBRecord* record, ITBField* field,
                                                           ITBFieldDefinition* definition, const WideString& content,
                                                           int16 flag)
{
    Utils<ITBClassFactory> factory;
    ITBTabularData* data = factory ? factory->NewTabularData() : nullptr;
    // The factory's objects come without references: this one is the caller's.
    if (data) data->AddRef();
    // The early return still hands over the caller's reference, with a table that no initialiser
    // has touched.
    if (!data || !project || !record || !field || !definition || field->IsDataField()) return data;
    PMString ignored;
    // Only the content formats are given `content`; a data source or Lua table is built from the
    // record, field and definition. An unknown source or format leaves the table as the factory
    // made it.
    switch (definition->GetTabularSourceType()) {
        case ITBFieldDefinition::kTabularSourceDataSource:
            data->Initialize_DataSource(project, record, definition, field, flag, ignored);
            break;
        case ITBFieldDefinition::kTabularSourceLua:
            data->Initialize_LUA(project, record, definition, field, flag, ignored);
            break;
        case ITBFieldDefinition::kTabularSourceContent:
            switch (definition->GetTabularSourceFormat()) {
                case ITBFieldDefinition::kTabularFormatXML:
                    data->Initialize_XML(definition, project, record, field, WideString(definition->GetTabularXSL()),
                                         content, flag, ignored);
                    break;
                case ITBFieldDefinition::kTabularFormatHTML:
                    data->Initialize_HTML(definition, project, record, field, content, flag, ignored);
                    break;
                case ITBFieldDefinition::kTabularFormatDelimited:
                    data->Initialize_Delimited(definition, project, record, field,
                                               WideString(definition->GetTabularRow()),
                                               WideString(definition->GetTabularColumn()), content, flag, ignored);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return data;
}

TBTableComponent_Tabular* TBTableComponent_Tabular::QueryNewComponent(ITBTableController* table, ITBProject* project,
                                                                     ITBRecord* record, ITBField* field,
                                                                     ITBFieldDefinition* definition,
                                                                     const WideString& content, int16 flag)
{
    if (!table || !project || !record || !field || !definition) return nullptr;
    // The smart pointer takes over the reference and drops it on return; by then the component has
    // taken its own in its constructor, so the table lives on.
    InterfacePtr<ITBTabularData> data(NewTabularDataPtr(project, record, field, definition, content, flag));
    return QueryNewComponent(table, record, field, data.get());
}

TBTableComponent_Tabular* TBTableComponent_Tabular::QueryNewComponent(ITBTableController* table, ITBRecord* record,
                                                                     ITBField* field, ITBTabularData* data)
{
    if (!table || !record || !field || !data) return nullptr;
    const int32 rows = data->RowCount();
    auto* component = new TBTableComponent_Tabular(record, field->GetName(), data, kTabularRowHeight, nullptr);
    table->Create(1, 0);
    // Each cell is told apart by its index: 3 table rows give cells 0, 1 and 2 of 3 over the same
    // component. An empty table appends no row, yet the component is still returned.
    for (int32 i = 0; i < rows; ++i) {
        // A new row has no reference yet: the table takes the first.
        table->Append(new TBComponentRow(nullptr, new TBComponentCell(component, i, rows)));
    }
    table->SetColumn(PMString(), 1000, 0);
    // The user-interface half redraws the control; a table without one is left as it is.
    InterfacePtr<ITBUITableController> ui(table, IID_ITBUITABLECONTROLLER);
    if (ui) ui->ForceRedraw(nullptr, kFalse);
    table->RemoveSprites(-1);
    table->SelectColumn(-1, 0);
    table->SelectRow(-1, 0);
    table->SetCellHeight(kTabularRowHeight);
    table->SetHeaderHeight(0);
    table->SetColumnEnabled(0, 1);
    // The rows hold theirs; this one is the caller's.
    component->AddRef();
    return component;
}

bool16 TBTableComponent_Tabular::DoubleClick(IEvent*, ITBUITableController*, ITBTableController* table,
                                             const PMPoint& point)
{
    K2Vector<ITBTabularData::ICell*> cells;
    // Passing a list looks the cell up without changing the selection. The 1 by 1 rectangle can
    // meet two cells at a border, as from 109.5 to 110.5 across an edge at 110; the click then
    // does nothing.
    RangeSelection(table, PMRect(point.X(), point.Y(), point.X() + 1, point.Y() + 1), &cells);
    if (cells.size() != 1 || !fData) return kTrue;
    ITBTabularData::ICell* cell = cells[0];
    InterfacePtr<ITBDSVUtils> utils(table, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    const UIDRef document = DocumentManager::Get().GetFrontDocument();
    // The project can only have come through `utils`, so past this test `utils` is not null
    // either.
    if (!project || !document.GetDataBase() || document.GetUID() == kInvalidUID) return kTrue;

    TBProjectRecordHelper linked;
    // A link to a field that is not placed falls through to the cell's own placement below.
    if (fData->ResolveLinkedField(cell, linked) && linked.GetProject() && linked.GetRecord() && linked.GetField() &&
        linked.GetField()->IsPlaced()) {
        utils->Reveal(document, linked.GetProject()->GetProjectName(), linked.GetRecord()->GetUniqueIdentifier(),
                      linked.GetField()->GetName(), PMString(),
                      linked.GetField()->GetDocState() == ITBField::kDocStateContentDiffers ? kTrue : kFalse);
        return kTrue;
    }
    ITBField* field = GetField();
    // Placement is asked for and revealed on the record the field name resolves to, which need not
    // be the row's own. Both calls pass the same cell command, so the cell found is the cell
    // revealed.
    ITBRecord* holder = fRecord && field ? fRecord->Resolve(field->GetName()) : nullptr;
    int16 placed = 0;
    if (holder && field && project->GetTabularFieldPlacedStatus(holder, field, cell->GetCommand(), placed)) {
        utils->Reveal(document, project->GetProjectName(), holder->GetUniqueIdentifier(), field->GetName(),
                      cell->GetCommand(), kTrue);
        return kTrue;
    }
    if (utils->CanInsertSelection()) {
        PMString message;
        utils->InsertSelection(message);
    }
    return kTrue;
}
