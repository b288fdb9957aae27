#include "TBGroupStateSaver.h"

#include "ITBDSVUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBExpandedRecordRow.h"
#include "TBGroupRow.h"

#include "objectmodel/InterfacePtr.h"

namespace {

TBExpandedRecordRow* AsExpandedRecordRow(TBTableRow* row)
{
    auto* record = row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
    return record && record->IsExpandedRecordRow() ? static_cast<TBExpandedRecordRow*>(record) : nullptr;
}

}  // namespace

void TBGroupStateSaver::RegisterExpansion(const PMString& key)
{
    PMString lower(key);
    lower.ToLower();
    fExpandedGroups.Append(lower);
}

void TBGroupStateSaver::Save(ITBTableController* controller)
{
    fExpandedGroups.clear();
    fExpandedRecords.clear();
    if (!controller) return;
    for (TBTableRow* row : controller->GetRows()) {
        if (auto* record = AsExpandedRecordRow(row); record && record->GetRecord()) {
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

void TBGroupStateSaver::Restore(ITBProject* project, ITBTableController* controller)
{
    if (!controller) return;
    for (const PMString& key : fExpandedGroups) {
        for (int32 i = 0; i < controller->GetNumberOfRows(); ++i) {
            auto* group = dynamic_cast<TBGroupRow*>(controller->GetRow(i));
            if (!group || group->GetExpanded() == TBTwistableTableRow::kExpanded) continue;
            if (group->DescribeAsString().Compare(kFalse, key) != 0) continue;
            if (group->GetExpanded() == TBTwistableTableRow::kSnapExpanded)
                group->SetExpanded(TBTwistableTableRow::kExpanded);
            else
                controller->Expand(i, 0);
            break;
        }
    }
    InterfacePtr<ITBDSVUtils> utils(controller, IID_ITBDSVUTILS);
    if (utils) utils->HidePlaceHolderOnlyFields();
    fExpandedGroups.clear();
    RestoreComponents(project, controller);
}

void TBGroupStateSaver::RestoreComponents(ITBProject* project, ITBTableController* controller)
{
    if (!controller) return;
    for (const OpenFields& open : fExpandedRecords) {
        TBRecordRow* row = nullptr;
        for (TBTableRow* candidate : controller->GetRows()) {
            auto* record = candidate && candidate->GetRowType() == TBTableRow::kPlainRow
                               ? dynamic_cast<TBRecordRow*>(candidate)
                               : nullptr;
            if (record && record->GetRecord() && record->GetRecord()->GetUniqueIdentifier() == open.first) {
                row = record;
                break;
            }
        }
        // A row kept through the rebuild shows its fields still; opening them again would
        // show them twice.
        if (!row || row->IsExpandedRecordRow()) continue;
        TBExpandedRecordRow* expanded = TBExpandedRecordRow::ReplaceWithExpanded(controller, row);
        if (!expanded) continue;
        ITBRecord* record = expanded->GetRecord();
        for (const PMString& name : open.second) {
            PMString message;
            if (ITBField* field = record->GetFieldByName(name)) expanded->AddField(project, record, field, message);
        }
        expanded->ExposeComponents(controller);
    }
}

void TBGroupStateSaver::Expose(ITBTableController* controller, const TBRefCountedList<ITBRecord>& records)
{
    if (!controller) return;
    for (int32 r = 0; r < records.Length(); ++r) {
        const PMString& key = records.GetAt(static_cast<uint32>(r))->GetUniqueIdentifier();
        for (int32 i = 0; i < controller->GetNumberOfRows(); ++i) {
            auto* group = dynamic_cast<TBGroupRow*>(controller->GetRow(i));
            if (!group || group->GetExpanded() == TBTwistableTableRow::kExpanded || !group->HoldsProduct(key)) continue;
            controller->Expand(i, 1);
            break;
        }
    }
}
