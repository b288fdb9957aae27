#include "TBGroupStateSaver.h"

#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBGroupRow.h"

void TBGroupStateSaver::RegisterExpansion(const PMString& key)
{
    PMString lower(key);
    lower.ToLower();
    fExpandedGroups.Append(lower);
}

void TBGroupStateSaver::Save(ITBTableController* controller)
{
    fExpandedGroups.clear();
    if (!controller) return;
    for (TBTableRow* row : controller->GetRows()) {
        auto* group = dynamic_cast<TBGroupRow*>(row);
        // A snapshot's expansion is not the user's.
        if (group && group->GetExpanded() == TBTwistableTableRow::kExpanded) RegisterExpansion(group->DescribeAsString());
    }
}

void TBGroupStateSaver::Restore(ITBProject*, ITBTableController* controller)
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
    fExpandedGroups.clear();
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
