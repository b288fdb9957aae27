#include "TBTableSelection.h"

#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBGroupRow.h"
#include "TBRecordRow.h"

#include <string>
#include <algorithm>
#include <unordered_set>
#include <vector>

int32 TBTableSelection::Save(ITBTableController* controller, int16 includeGroupRecords)
{
    if (!controller) return 0;
    fHasGroups = 0;
    fHasChildRecords = 0;
    fColumns = controller->GetSelectedColumns();
    TBRefCountedList<TBTableRow> selected;
    controller->GetSelectedRows(selected, nullptr, nullptr, -1);
    K2Vector<TBTableRow*> rows;
    for (int32 i = 0; i < selected.Length(); ++i) rows.Append(selected.GetAt(static_cast<uint32>(i)));
    Set(rows, includeGroupRecords);
    return 0;
}

void TBTableSelection::Set(const K2Vector<TBTableRow*>& rows, int16 includeGroupRecords)
{
    fRecords.EmptyList();
    fGroupKeys.clear();
    for (TBTableRow* row : rows) {
        if (row->GetRowType() == TBTableRow::kPlainRow) {
            auto* recordRow = dynamic_cast<TBRecordRow*>(row);
            if (!recordRow) continue;
            if (recordRow->GetRecord()) fRecords.Append(recordRow->GetRecord());
            if (row->GetParent()) fHasChildRecords = 1;
        } else if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            fGroupKeys.Append(group->DescribeAsString());
            if (includeGroupRecords) group->GetProductsInto(fRecords, 1);
        }
    }
    fHasGroups = fGroupKeys.empty() ? 0 : 1;
}

int32 TBTableSelection::Apply(ITBTableController* controller) const
{
    if (!controller) return 0;
    bool first = true;
    for (int32 column : fColumns) {
        if (column < 0 || column >= controller->GetNumberOfColumns()) continue;
        controller->SelectColumn(column, first ? 0 : 1);
        first = false;
    }
    // Looked up rather than searched: every row asks, and a large selection would take
    // time quadratic in the rows. The records in a sorted block, not a node per record: the
    // allocations would cost more than the rows' own rebuild.
    std::unordered_set<std::u16string> groupKeys;
    for (const PMString& key : fGroupKeys) groupKeys.insert(key.Units());
    std::vector<const ITBRecord*> records;
    records.reserve(static_cast<size_t>(fRecords.Length()));
    for (int32 r = 0; r < fRecords.Length(); ++r) records.push_back(fRecords.GetAt(static_cast<uint32>(r)));
    std::sort(records.begin(), records.end());
    const int32 count = controller->GetNumberOfRows();
    for (int32 i = 0; i < count; ++i) {
        TBTableRow* row = controller->GetRow(i);
        if (!row) continue;
        if (row->GetRowType() == TBTableRow::kPlainRow) {
            if (auto* recordRow = dynamic_cast<TBRecordRow*>(row)) {
                const bool selected = !records.empty() && std::binary_search(records.begin(), records.end(),
                                                                               static_cast<const ITBRecord*>(recordRow->GetRecord()));
                row->SetSelected(selected ? 1 : 0);
            }
        } else if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            const bool selected = !groupKeys.empty() && groupKeys.count(group->DescribeAsString().Units()) > 0;
            row->SetSelected(selected ? 1 : 0);
        }
    }
    return count;
}

void TBTableSelection::GetGroups(ITBTableController* controller, K2Vector<TBGroupRow*>& out, int16 recursive) const
{
    if (!controller) return;
    for (TBTableRow* row : controller->GetRows()) {
        auto* group = dynamic_cast<TBGroupRow*>(row);
        if (!group || !group->IsSelected()) continue;
        out.Append(group);
        if (recursive == 1) group->GetGroupsInto(out, 1);
    }
}
