#pragma once
// The other vendor's catalogue links in tables: where a text index lies in a table and
// what a cell says, as a utility on the utility boss.

#include "WWCatalogIDs.h"

#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITextModel;

class IWWCatalogUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWWCATALOGUTILS;

    // The key cell text of the last link in [start, end) whose record names a key cell;
    // empty when there is none.
    virtual WideString GetTableKey(const UIDRef& story, const int32& start, const int32& end) const = 0;
    // The text of the cell (its end character left out); for a cell holding a link, the
    // link's text without its opening U+FEFF. Empty for a cell covered by a merge.
    virtual WideString GetTableCellText(ITableModel* table, int32 row, int32 column) const = 0;
    virtual bool16 InTableCell(ITextModel* story, const int32& position) const = 0;
    // The table whose cell text holds `position` (one reference) with the cell's column and
    // row, or nil.
    virtual ITableModel* QueryTablePos(ITextModel* story, int32 position, int32& column, int32& row) const = 0;
};
