// Table styles by name, with the cell styles of their regions.

#include "ITBUtils.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/ITableStyleRegions.h"
#include "tables/TableStyleUtils.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

namespace {

bool Processed(ICommand* created)
{
    InterfacePtr<ICommand> command(created);
    if (command && CmdUtils::ProcessCommand(command) == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

}  // namespace

bool16 TBTableUtils::ApplyTableStyle(ITableModel* table, const PMString& name)
{
    if (!table || name.IsEmpty()) return kFalse;
    IDataBase* db = ::GetDataBase(table);
    InterfacePtr<IStyleGroupManager> tableStyles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kTableStyle));
    InterfacePtr<IStyleGroupManager> cellStyles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCellStyle));
    if (!tableStyles || !cellStyles) return kFalse;
    UID style = tableStyles->FindByName(name);
    Utils<ITBUtils> utils;
    if (!style.IsValid() && utils) style = utils->FindStyleByName(tableStyles, name);
    if (!style.IsValid()) return kFalse;
    if (!Processed(TableStyleUtils::CreateApplyTableStyleCmd(::GetUIDRef(table), UIDRef(db, style), kTrue, kTrue)))
        return kFalse;
    return ApplyCellStylesFromTableStyle(table, style);
}

bool16 TBTableUtils::ApplyCellStylesFromTableStyle(ITableModel* table, UID tableStyle)
{
    if (!table) return kTrue;
    IDataBase* db = ::GetDataBase(table);
    InterfacePtr<ITableStyleRegions> regions(db, tableStyle, IID_ITABLESTYLEREGIONS);
    if (!regions) return kTrue;
    const GridArea total = table->GetTotalArea();
    const auto rowsOf = [&total](const RowRange& rows) {
        return GridArea(rows.start, total.Left(), rows.End(), total.Right());
    };
    const struct {
        ITableStyleRegions::eRegion fRegion;
        GridArea fArea;
    } order[] = {
        {ITableStyleRegions::kBodyRegion, rowsOf(table->GetBodyRows())},
        {ITableStyleRegions::kHeaderRegion, rowsOf(table->GetHeaderRows())},
        {ITableStyleRegions::kFooterRegion, rowsOf(table->GetFooterRows())},
        {ITableStyleRegions::kLeftColumnRegion, GridArea(total.Top(), total.Left(), total.Bottom(), total.Left() + 1)},
        {ITableStyleRegions::kRightColumnRegion, GridArea(total.Top(), total.Right() - 1, total.Bottom(), total.Right())},
    };
    const UID body = regions->GetCellStyle(ITableStyleRegions::kBodyRegion);
    for (const auto& [region, area] : order) {
        if (area.IsEmpty()) continue;
        const UID style = regions->GetSameAsBody(region) ? body : regions->GetCellStyle(region);
        if (!style.IsValid() || !table->IsValidGridAddress(area.GetTopLeft()) ||
            !table->IsValidGridAddress(GridAddress(area.Bottom() - 1, area.Right() - 1)))
            continue;
        Processed(TableStyleUtils::CreateApplyCellStyleCmd(::GetUIDRef(table), area, UIDRef(db, style), kFalse));
    }
    return kTrue;
}
