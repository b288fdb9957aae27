#include "TBVerticalTableMerge.h"

#include "TBError.h"
#include "TBID.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"


int32 TBVerticalTableMerge::NormalVerticalMerge(ITableModel* table, K2Vector<GridArea> areas, PMString*)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!table || !spans) return 0;
    for (int32 i = 0; i < areas.Length(); ++i) {
        const GridArea area = areas[i];
        if (area.GetRowCount() < 2 || !spans->CanMerge(area)) continue;
        const int32 rowsBefore = table->GetTotalRows().count;
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area));
        const ErrorCode result = merge ? CmdUtils::ProcessCommand(merge) : kFailure;
        if (result != kSuccess) {
            const PMString host = ErrorUtils::PMGetErrorString(result);
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(kTBVerticalMergeFailedErr, TBTableUtils::GridAreaText(area), host);
        }
        const int32 removed = rowsBefore - table->GetTotalRows().count;
        if (removed <= 0) continue;
        for (int32 j = i + 1; j < areas.Length(); ++j) {
            GridArea& later = areas[j];
            if (later.Top() >= area.Bottom())
                later = GridArea(later.Top() - removed, later.Left(), later.Bottom() - removed, later.Right());
        }
    }
    return 0;
}
