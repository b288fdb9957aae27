/*
 * Finds the key of a link that has none of its own by reading another cell of the table its tag
 * lies in. GetTableKey depends on IsTagInTable to fill in the cell and table, then takes the text
 * from the catalogue utility.
 */
#include "DataTag.h"

#include "IWWCatalogUtils.h"
#include "WWString.h"

#include "base/PMRect.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"

bool16 DataTag::IsTagInTable()
{
    if (fCell.Row() != kBadCoord && fCell.Col() != kBadCoord) return kTrue;
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    Utils<IWWCatalogUtils> catalog;
    if (!story || !catalog) return kFalse;
    int32 column = kBadCoord, row = kBadCoord;
    InterfacePtr<ITableModel> table(catalog->QueryTablePos(story, fStart, column, row));
    if (!table || row == kBadCoord || column == kBadCoord) return kFalse;
    // Cell and table are set together: once the cell is known, later calls return at the first
    // check and rely on fTable as it stands.
    fCell = GridAddress(row, column);
    fTable = UIDRef(fStory.GetDataBase(), ::GetUID(table));
    return kTrue;
}

WideString DataTag::GetTableKey()
{
    if (!fLinkData.fKey.empty() || fLinkData.fKeyCell <= 0 || !IsTagInTable()) return WideString();
    InterfacePtr<ITableModel> table(fTable, IID_ITABLEMODEL);
    Utils<IWWCatalogUtils> catalog;
    if (!table || !catalog) return WideString();
    // The upper half names a column of the tag's row, else the value names a row of its column.
    const int32 columnOfRow = fLinkData.fKeyCell >> 16;
    // Both forms count from 1. A value of 196608 (3 << 16) gives column index 2 in the tag's row;
    // a value of 5 gives row index 4 in the tag's column.
    int32 row = fCell.Row();
    int32 column = fCell.Col();
    if (columnOfRow > 0)
        column = columnOfRow - 1;
    else
        row = fLinkData.fKeyCell - 1;
    if (column < 0 || column >= table->GetTotalCols().count || row < 0 || row >= table->GetTotalRows().count)
        return WideString();
    WWString key(catalog->GetTableCellText(table, row, column));
    if (!key.empty()) key.StripWhiteSpace(WWString::kTrailingWhitespace);
    return key;
}
