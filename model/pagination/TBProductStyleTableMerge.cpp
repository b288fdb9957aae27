// How every template table finishes: its collapsible rows and columns collapsed, the cells of
// its populated ranges merged as their merge options ask (down the columns only where the
// template's merge type lets it), and rows or whole tables that are not wanted deleted.

#include "TBProductStyle.h"

#include "ITBCommands.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "ITBVerticalTableMerge.h"
#include "TBError.h"
#include "TBHostTableRow.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

bool16 TBProductStyle::HandleCollapsing(ITableModel* table) const
{
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !attributeUtils) throw TBError(__FILE__, __LINE__);
    return attributeUtils->HandleCollapsing(table);
}

void TBProductStyle::MergeCells(ITableModel* table, RowRange& rows, ITBPaginationPageItemAttributes* attributes)
{
    if (!table || rows.count <= 0) return;
    MergeCellsHoriz(table, rows);
    if (rows.count > 1) MergeCellsVert(table, rows, attributes);
}

void TBProductStyle::MergeSections(ITableModel* table, ITBPaginationPageItemAttributes* attributes)
{
    if (!table) return;
    RowRange header = table->GetHeaderRows();
    MergeCells(table, header, attributes);
    RowRange body = table->GetBodyRows();
    MergeCells(table, body, attributes);
    RowRange footer = table->GetFooterRows();
    MergeCells(table, footer, attributes);
}

void TBProductStyle::MergeCellsHoriz(ITableModel* table, RowRange& rows)
{
    for (int32 row = rows.start; row < rows.End(); ++row) TBHostTableRow(table, row).ApplyMergeHorizAttribute();
}

void TBProductStyle::MergeCellsVert(ITableModel* table, RowRange& rows, ITBPaginationPageItemAttributes* attributes)
{
    const int32 before = table->GetTotalRows().count;
    ApplyMergeVertAttribute(table, rows, attributes);
    rows.count += table->GetTotalRows().count - before;
}

void TBProductStyle::ApplyMergeVertAttribute(ITableModel* table, RowRange& rows,
                                             ITBPaginationPageItemAttributes* attributes)
{
    // Merge type 1 leaves the vertical merge to the frames' page flow, except for items
    // placed in context 2 that do not flow: those are merged here.
    const bool flows = ITBPaginationPageItemAttributes::HasKeyedValue(
        attributes, ITBPaginationPageItemAttributes::kFittingKey, ITBPaginationPageItemAttributes::kFittingPageFlow);
    const bool merge = fMergeType == 0 || (fUsageContext == 2 && fMergeType == 1 && attributes && !flows);
    if (!merge) return;
    Utils<ITBTableAttributeUtils> attributeUtils;
    Utils<ITBVerticalTableMerge> verticalMerge;
    if (!attributeUtils || !verticalMerge) throw TBError(__FILE__, __LINE__);
    K2Vector<GridArea> areas;
    PMString message;
    if (const ErrorCode code = attributeUtils->GetMergeVerticalGridAreas(table, rows, areas, &message);
        code != kSuccess)
        throw TBError(code, message, kTrue);
    verticalMerge->NormalVerticalMerge(table, areas, nullptr);
}

ErrorCode TBProductStyle::DeleteTableRows(ITableModel* table, const RowRange& rows) const
{
    if (!table) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteRowsCmd(::GetUIDRef(table), rows.start, rows.count));
    if (!remove) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = Utils<ITBCommands>()->ProcessCommand(remove);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBProductStyle::DeleteTable(ITableModel* table)
{
    Utils<ITBTableUtils> tableUtils;
    if (!table || !tableUtils) throw TBError(__FILE__, __LINE__);
    // An anchored table goes with its anchor character, so that no empty anchor stays in the text.
    InterfacePtr<ITextModel> story(tableUtils->QueryTextModel(table));
    const int32 anchor = tableUtils->GetAnchorIndex(table);
    if (story && anchor >= 0) {
        InterfacePtr<IItemStrand> owned(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        if (owned) owned->CollectOwnedItems(anchor, 1, &items);
        IDataBase* db = ::GetDataBase(story.get());
        for (const OwnedItemData& item : items) {
            InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
            if (frame && frame->GetTableUID() == ::GetUID(table)) {
                DeleteTable(UIDRef(db, item.fUID));
                return;
            }
        }
    }
    InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteTableCmd(::GetUIDRef(table)));
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode result = Utils<ITBCommands>()->ProcessCommand(remove); result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(result);
    }
}
