/*
 * Opens, closes and looks up fields in a table's rows, and appends the rows of tabular data. The
 * field calls receive a plain TBTableRow and first find out by cast whether it is one of this
 * plug-in's record rows; the opening and closing itself is left to TBExpandedRecordRow.
 */
#include "TBTableRowUtils.h"

#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "TBComponentRow.h"
#include "TBExpandedRecordRow.h"
#include "TBRefCountedPtr.h"
#include "TBTableComponent_Tabular.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTableRowUtils, kTBTableRowUtilsImpl)

namespace {

// Rows made by the other plug-in are of classes of its own: they are never record rows here.
TBExpandedRecordRow* AsExpanded(TBTableRow* row)
{
    // The cast gives nil for a nil or foreign row, and IsExpandedRecordRow has to answer yes
    // before the static_cast may be used.
    auto* record = dynamic_cast<TBRecordRow*>(row);
    return record && record->IsExpandedRecordRow() ? static_cast<TBExpandedRecordRow*>(record) : nullptr;
}

}  // namespace

TBTableRowUtils::TBTableRowUtils(IPMUnknown* boss) : CPMUnknown<ITBTableRowUtils>(boss) {}

TBTableRow* TBTableRowUtils::OpenField(ITBTableController* table, TBTableRow* row, ITBProject* project, ITBField* field,
                                       PMString& message)
{
    auto* record = dynamic_cast<TBRecordRow*>(row);
    // IndexOfRow also turns away a record row that exists but is not in this table; the caller
    // then gets nil, with the reason in message.
    if (!table || !record || !field || table->IndexOfRow(record) < 0) {
        message = PMString("The field cannot be opened: its record is not shown in the table.",
                           PMString::kDontTranslateDuringCall);
        return nullptr;
    }
    return TBExpandedRecordRow::OpenField(table, record, project, field, message);
}

void TBTableRowUtils::CloseField(ITBTableController* table, TBTableRow* row, const PMString& name)
{
    // A row that is not expanded is passed on as nil.
    TBExpandedRecordRow::CloseField(table, AsExpanded(row), name);
}

bool16 TBTableRowUtils::IsFieldOpen(const TBTableRow* row, const PMString& name) const
{
    const TBExpandedRecordRow* expanded = AsExpanded(const_cast<TBTableRow*>(row));
    return expanded && expanded->ContainsField(name) ? kTrue : kFalse;
}

int32 TBTableRowUtils::AppendTabularRows(ITBTableController* table, ITBRecord* record, const PMString& fieldName,
                                         ITBTabularData* data, int32 rowHeight, int32* leftPosition)
{
    if (!table || !data || data->RowCount() <= 0) return 0;
    // The cells take their references; this one only lasts while they are made.
    TBRefCountedPtr<ITBTableComponent> component(
        new TBTableComponent_Tabular(record, fieldName, data, rowHeight, leftPosition), kTrue);
    const int32 count = component->GetRowCount();
    // One row for each index, with all cells sharing the one component: a count of 3 gives cells
    // 0, 1 and 2 of 3.
    for (int32 i = 0; i < count; ++i) table->Append(new TBComponentRow(nullptr, new TBComponentCell(component.get(), i, count)));
    return count;
}
