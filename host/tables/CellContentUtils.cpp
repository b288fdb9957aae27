/*
 * Answers which page item a table cell holds and which cell a page item lies in, and prepares the
 * commands that change cell content. The lookups from a cell share one helper that first goes to
 * the anchor of a merged area, while the opposite lookup climbs the page item hierarchy. The two
 * factories only fill in a command; nothing changes until the caller processes it.
 */
#include "tables/CellContentUtils.h"

#include "tables/IGraphicCell.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The graphic cell object of `cell` (of its merged area's anchor), kInvalidUID for a text cell.
UID GraphicCellOf(const ITableModel* table, const GridAddress& cell)
{
    InterfacePtr<ITableCellContent> content(table, IID_ITABLECELLCONTENT);
    // The address is checked before the spans and the grid are asked about it.
    if (!content || !table->IsValidGridAddress(cell)) return kInvalidUID;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // With rows 1 to 2 and columns 1 to 2 merged, a question about (2, 2) is answered from (1, 1),
    // where the content is kept.
    const GridAddress anchor = spans ? spans->GetCellArea(cell).GetTopLeft() : cell;
    return content->GetGraphicCell(table->GetGridID(anchor));
}

}  // namespace

namespace CellContentUtils {

bool16 IsGraphicCell(const ITableModel* table, const GridAddress& cell)
{
    return table && GraphicCellOf(table, cell).IsValid() ? kTrue : kFalse;
}

UIDRef GetPageItem(const ITableModel* table, const GridAddress& cell)
{
    if (!table) return UIDRef::gNull;
    IDataBase* db = ::GetDataBase(table);
    InterfacePtr<IHierarchy> graphicCell(db, GraphicCellOf(table, cell), IID_IHIERARCHY);
    // An empty graphic cell gives the same null result as a text cell; IsGraphicCell tells them
    // apart.
    if (!graphicCell || graphicCell->GetChildCount() == 0) return UIDRef::gNull;
    return UIDRef(db, graphicCell->GetChildUID(0));
}

// Either output may be null, and both are written only on success.
bool FindCell(const UIDRef& item, UIDRef* table, GridAddress* cell)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> walk(item, IID_IHIERARCHY);
    while (walk) {
        // The walk begins with the item itself and stops at the nearest graphic cell above it.
        if (InterfacePtr<IGraphicCell> owner(walk.get(), IID_IGRAPHICCELL); owner) {
            InterfacePtr<ITableModel> model(db, owner->GetTableUID(), IID_ITABLEMODEL);
            const GridAddress address = model ? model->GetGridAddress(owner->GetGridID()) : GridAddress(-1, -1);
            // A graphic cell whose table or address no longer resolves ends the search instead of
            // letting it climb further.
            if (!model || !model->IsValidGridAddress(address)) return false;
            if (table) *table = UIDRef(db, owner->GetTableUID());
            if (cell) *cell = address;
            return true;
        }
        walk = InterfacePtr<IHierarchy>(walk->QueryParent());
    }
    return false;
}

ICommand* CreateConvertToGraphicCellCmd(const UIDRef& table, const GridAddress& cell, const UIDRef& item)
{
    ICommand* command = CmdUtils::CreateCommand(kConvertToGraphicCellCmdBoss, UIDList(table));
    InterfacePtr<ITwoIntData> address(command, IID_ITWOINTDATA);
    InterfacePtr<IUIDData> held(command, IID_IUIDDATA);
    if (address) address->Set(cell.Row(), cell.Col());
    if (held) held->Set(item);
    return command;
}

ICommand* CreateCopyCellsCmd(const UIDRef& source, const GridArea& area, const UIDRef& target,
                             const GridAddress& destination, int32 options)
{
    // The target is the item list because it is the table that changes; the source travels only in
    // the data.
    ICommand* command = CmdUtils::CreateCommand(kCopyCellsCmdBoss, UIDList(target));
    InterfacePtr<ICopyCellsCmdData> data(command, IID_ICOPYCELLSCMDDATA);
    if (data) data->Set(source, area, target, destination, options);
    return command;
}

}  // namespace CellContentUtils
