#pragma once
// The heights of a table's rows. A row nobody has given a height is kDefaultRowHeight high.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableRowHeights : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEROWHEIGHTS;
    static constexpr double kDefaultRowHeight = 18.0;

    // The height of `row`; 0 for a row outside the table.
    virtual PMReal GetRowHeight(int32 row) const = 0;

    // For the insert-rows command (journaled), after the grid took the rows: the heights of
    // the rows from `at` on move down by `count`, and the `count` rows from `at` are `height` high.
    virtual void RowsInserted(int32 at, int32 count, const PMReal& height) = 0;
    // For the delete-rows command (journaled), before the grid loses the rows: the heights of
    // the `count` rows from `at` go and the rows below move up.
    virtual void RowsDeleted(int32 at, int32 count) = 0;
};
