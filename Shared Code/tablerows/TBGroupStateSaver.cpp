/*
 * Carries the open groups and opened record fields of a panel table over a rebuild of its rows.
 * Save reads both from the old rows; once the new rows stand, Restore marks the groups open, lays
 * out the rows in one pass and then calls RestoreComponents, which can only find records that have
 * become rows by then. Expose is separate: it touches neither saved list and opens groups for
 * given records straight through the controller.
 */
#include "TBGroupStateSaver.h"

#include "ITBDSVUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBExpandedRecordRow.h"
#include "TBGroupRow.h"

#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Gives null for a null row, a group row and a record row without opened fields. The static_cast
// rests on IsExpandedRecordRow being nonzero in TBExpandedRecordRow alone; another subclass
// answering 1 would be cast to the wrong type.
TBExpandedRecordRow* AsExpandedRecordRow(TBTableRow* row)
{
    auto* record = row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
    return record && record->IsExpandedRecordRow() ? static_cast<TBExpandedRecordRow*>(record) : nullptr;
}

}  // namespace

// Duplicates are kept on purpose of the count: two open groups with one key give two entries, and
// Restore opens one group per entry.
void TBGroupStateSaver::RegisterExpansion(const PMString& key)
{
    PMString lower(key);
    lower.ToLower();
    fExpandedGroups.Append(lower);
}

void TBGroupStateSaver::Save(ITBTableController* controller)
{
    // Emptied before the null test, so saving without a controller forgets the previous state
    // instead of leaving it for the next Restore.
    fExpandedGroups.clear();
    fExpandedRecords.clear();
    if (!controller) return;
    for (TBTableRow* row : controller->GetRows()) {
        if (auto* record = AsExpandedRecordRow(row); record && record->GetRecord()) {
            // The record is remembered by its identifier, since no reference is taken here on the
            // row or the record.
            OpenFields open{record->GetRecord()->GetUniqueIdentifier(), {}};
            record->GetFields(open.second);
            fExpandedRecords.push_back(std::move(open));
            continue;
        }
        auto* group = dynamic_cast<TBGroupRow*>(row);
        // A snapshot's expansion is not the user's.
        if (group && group->GetExpanded() == TBTwistableTableRow::kExpanded) RegisterExpansion(group->DescribeAsString());
    }
}

// Takes the saved keys in order. Save met a parent before the groups under it, so opening the
// parent puts its children into the map before their own keys come up. With three closed groups of
// key x and x saved twice, the first entry opens the first group, the second entry finds that one
// expanded and opens the second, and the third stays closed.
void TBGroupStateSaver::Restore(ITBProject* project, ITBTableController* controller)
{
    if (!controller) return;
    // The shown groups by key, each key's groups in table order. Opening each group where
    // it stands would search the rows and move every later row once per group: the groups
    // are marked open here and the rows laid out once afterwards.
    std::unordered_map<std::u16string, std::vector<TBGroupRow*>> shown;
    const auto show = [&shown](TBTableRow* row) {
        if (auto* group = dynamic_cast<TBGroupRow*>(row))
            shown[UnicodeUtils::FoldCase(group->DescribeAsString().Units())].push_back(group);
    };
    for (TBTableRow* row : controller->GetRows()) show(row);
    std::unordered_set<const TBTableRow*> opened;
    for (const PMString& key : fExpandedGroups) {
        // Both the map's keys and this one go through FoldCase, so a lower-cased saved key still
        // meets a description with capitals.
        const auto found = shown.find(UnicodeUtils::FoldCase(key.Units()));
        if (found == shown.end()) continue;
        const auto candidate = std::find_if(found->second.begin(), found->second.end(), [](const TBGroupRow* group) {
            return group->GetExpanded() != TBTwistableTableRow::kExpanded;
        });
        if (candidate == found->second.end()) continue;
        TBGroupRow* group = *candidate;
        // Read before SetExpanded changes the state. A group that was showing its children already
        // has them in the table and in the map; putting it into `opened` would lay them out a
        // second time.
        const bool wasShowingChildren = group->IsExpanded() != 0;
        group->SetExpanded(TBTwistableTableRow::kExpanded);
        if (wasShowingChildren) continue;
        opened.insert(group);
        ITBTableController::RowList children;
        controller->GetExposedChildren(group, children);
        for (TBTableRow* child : children) show(child);
    }
    if (!opened.empty()) ExposeOpenedGroups(controller, opened);
    InterfacePtr<ITBDSVUtils> utils(controller, IID_ITBDSVUTILS);
    if (utils) utils->HidePlaceHolderOnlyFields();
    // The saved records stay until the next Save, while the group keys are used up here.
    fExpandedGroups.clear();
    RestoreComponents(project, controller);
}

// With rows A, D and both A and its child group B opened, A is copied, then B and B's rows come in
// with A's exposed children, then D. B is in `opened` too but not in the old rows, so it is not
// laid out twice.
void TBGroupStateSaver::ExposeOpenedGroups(ITBTableController* controller,
                                           const std::unordered_set<const TBTableRow*>& opened)
{
    ITBTableController::RowList& rows = controller->GetRows();
    ITBTableController::RowList laidOut;
    laidOut.reserve(rows.size());
    for (TBTableRow* row : rows) {
        laidOut.push_back(row);
        if (!row || opened.count(row) == 0) continue;
        // A group opened here showed none of its rows before: they follow it now, with the
        // rows of its open groups, each holding a reference of the table's.
        ITBTableController::RowList children;
        controller->GetExposedChildren(static_cast<TBGroupRow*>(row), children);
        for (TBTableRow* child : children) {
            child->AddRef();
            laidOut.push_back(child);
        }
    }
    // The old pointers move over with the references they had; only the inserted children gained
    // one.
    rows.swap(laidOut);
}

void TBGroupStateSaver::RestoreComponents(ITBProject* project, ITBTableController* controller)
{
    if (!controller || fExpandedRecords.empty()) return;
    // The first record row of each key, found in one walk over the rows.
    std::unordered_map<std::u16string, TBRecordRow*> firstRows;
    for (TBTableRow* candidate : controller->GetRows()) {
        auto* record = candidate && candidate->GetRowType() == TBTableRow::kPlainRow
                           ? dynamic_cast<TBRecordRow*>(candidate)
                           : nullptr;
        // emplace keeps the entry already there, so a record shown in several groups is
        // represented by its topmost row.
        if (record && record->GetRecord()) firstRows.emplace(record->GetRecord()->GetUniqueIdentifier().Units(), record);
    }
    for (const OpenFields& open : fExpandedRecords) {
        // Identifiers are compared exactly, without the case folding used for group keys.
        const auto found = firstRows.find(open.first.Units());
        TBRecordRow* row = found == firstRows.end() ? nullptr : found->second;
        // A row kept through the rebuild shows its fields still; opening them again would
        // show them twice.
        if (!row || row->IsExpandedRecordRow()) continue;
        TBExpandedRecordRow* expanded = TBExpandedRecordRow::ReplaceWithExpanded(controller, row);
        if (!expanded) continue;
        // The map must not keep the replaced row. A record saved twice, from two groups, now finds
        // the expanded row at its second entry and is skipped.
        found->second = expanded;
        ITBRecord* record = expanded->GetRecord();
        for (const PMString& name : open.second) {
            PMString message;
            if (ITBField* field = record->GetFieldByName(name)) expanded->AddField(project, record, field, message);
        }
        // Called once per record, after its last field was added, so the component rows go into
        // the table together.
        expanded->ExposeComponents(controller);
    }
}

// Opens at most one group per record: the first in table order that is not yet expanded and holds
// the record's key.
void TBGroupStateSaver::Expose(ITBTableController* controller, const TBRefCountedList<ITBRecord>& records)
{
    if (!controller) return;
    for (int32 r = 0; r < records.Length(); ++r) {
        const PMString& key = records.GetAt(static_cast<uint32>(r))->GetUniqueIdentifier();
        // The search starts at the top for each record and asks for the row count on every turn,
        // because an earlier Expand may have added rows and moved the others.
        for (int32 i = 0; i < controller->GetNumberOfRows(); ++i) {
            auto* group = dynamic_cast<TBGroupRow*>(controller->GetRow(i));
            if (!group || group->GetExpanded() == TBTwistableTableRow::kExpanded || !group->HoldsProduct(key)) continue;
            controller->Expand(i, 1);
            break;
        }
    }
}
