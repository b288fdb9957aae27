/*
 * Registers the fill service and hands each request to a temporary TBFillTable, whose error code
 * goes back unchanged.
 */
#include "TBTableFill.h"

#include "TBFillTable.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTableFill, kTBTableFillImpl)

ErrorCode TBTableFill::FillDown(ITableModel* table, const RowRange& rows, const ColRange& columns,
                                ITBProductGroupWrapper* wrapper) const
{
    return TBFillTable(table, rows, columns).FillDown(wrapper);
}
