#include "TBTableSelection.h"

#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBGroupRow.h"
#include "TBRecordRow.h"

#include <string>
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

int32 TBTableSelection::Save(ITBTableController* controller, int16 includeGroupRecords)
{
    if (!controller) return 0;
    fHasGroups = 0;
    fHasChildRecords = 0;
    fColumns = controller->GetSelectedColumns();
    // Straight from the rows: the table holds them while this runs, and a counted copy of a
    // large selection costs as much as putting it back.
    K2Vector<TBTableRow*> rows;
    for (TBTableRow* row : controller->GetRows())
        if (row && row->IsSelected()) rows.Append(row);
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
    std::unordered_set<std::u16string> groupKeys;
    for (const PMString& key : fGroupKeys) groupKeys.insert(key.Units());
    const auto selectGroup = [&groupKeys](TBTableRow* row) {
        auto* group = dynamic_cast<TBGroupRow*>(row);
        if (group) row->SetSelected(!groupKeys.empty() && groupKeys.count(group->DescribeAsString().Units()) > 0);
    };
    const auto recordOf = [](TBTableRow* row) -> const ITBRecord* {
        auto* recordRow = row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
        return recordRow ? recordRow->GetRecord() : nullptr;
    };
    const int32 count = controller->GetNumberOfRows();
    const int32 saved = fRecords.Length();

    // A rebuild mostly brings the rows back in the order they were saved in: then one walk
    // along both finds every saved record.
    int32 next = 0;
    for (int32 i = 0; i < count; ++i) {
        TBTableRow* row = controller->GetRow(i);
        if (!row) continue;
        if (row->GetRowType() != TBTableRow::kPlainRow) {
            selectGroup(row);
            continue;
        }
        const ITBRecord* record = recordOf(row);
        const bool selected = record && next < saved && record == fRecords.GetAt(static_cast<uint32>(next));
        if (selected) ++next;
        row->SetSelected(selected ? 1 : 0);
    }
    if (next == saved) return count;

    // Otherwise looked up rather than searched: every row asks, and a large selection would
    // take time quadratic in the rows. The records in one open-addressed block rather than a
    // node each: the allocations would cost more than the rows' own rebuild.
    int bits = 4;
    while ((size_t{1} << bits) < 2 * static_cast<size_t>(saved)) ++bits;
    const size_t capacity = size_t{1} << bits;
    std::vector<const ITBRecord*> slots(capacity, nullptr);
    const auto slot = [&slots, capacity, bits](const ITBRecord* record) {
        // The product's high bits, which every bit of the address reaches.
        size_t at = static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(record)) *
                                         0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (slots[at] && slots[at] != record) at = (at + 1) & (capacity - 1);
        return at;
    };
    for (int32 r = 0; r < saved; ++r) {
        const ITBRecord* record = fRecords.GetAt(static_cast<uint32>(r));
        if (record) slots[slot(record)] = record;
    }
    for (int32 i = 0; i < count; ++i) {
        TBTableRow* row = controller->GetRow(i);
        if (!row || row->GetRowType() != TBTableRow::kPlainRow) continue;
        const ITBRecord* record = recordOf(row);
        row->SetSelected(record && slots[slot(record)] == record ? 1 : 0);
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
