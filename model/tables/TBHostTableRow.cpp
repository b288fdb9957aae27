#include "TBHostTableRow.h"

#include "ITBTableAttributeUtils.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"

#include <vector>

namespace {

bool AsksToMerge(TBTableCellOptions::eMergeOption option)
{
    return option == TBTableCellOptions::eIfContentMatches || option == TBTableCellOptions::eMergeIfPopulatedContentMatches;
}

}  // namespace

void TBHostTableRow::ApplyMergeHorizAttribute()
{
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!fTable || !attributes || !spans || fRow < 0 || fRow >= fTable->GetTotalRows().count) return;
    const int32 columns = fTable->GetTotalCols().count;
    std::vector<GridArea> planned;
    for (int32 col = 0; col < columns;) {
        const GridAddress first(fRow, col);
        const GridArea own = spans->GetCellArea(first);
        TBTableCellOptions::eMergeOption option = attributes->GetHorizMergeOption(fTable, first);
        if (own.GetTopLeft() != first || !AsksToMerge(option)) {
            col = std::max(col + 1, own.Right());
            continue;
        }
        GridArea area = own;
        GridAddress previous = first;
        for (int32 next = own.Right(); next < columns;) {
            const GridAddress cell(fRow, next);
            const GridArea nextArea = spans->GetCellArea(cell);
            const TBTableCellOptions::eMergeOption nextOption = attributes->GetHorizMergeOption(fTable, cell);
            if (nextArea.GetTopLeft() != cell || nextArea.GetRowCount() != own.GetRowCount() || !AsksToMerge(nextOption) ||
                !TBTableUtils::CheckContentMatchForMerge(fTable, previous, cell, option))
                break;
            area = GridArea(area.Top(), area.Left(), area.Bottom(), nextArea.Right());
            next = nextArea.Right();
            previous = cell;
            option = nextOption;
        }
        planned.push_back(area);
        col = area.Right();
    }
    const UIDRef table = ::GetUIDRef(fTable);
    for (const GridArea& area : planned) {
        if (area.GetColCount() < 2 || !spans->CanMerge(area)) continue;
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(table, area));
        if (merge && CmdUtils::ProcessCommand(merge) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}
