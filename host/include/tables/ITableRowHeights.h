#pragma once
// The heights of a table's rows and the options that go with them. A row nobody has given a
// height is kDefaultRowHeight high; a minimum height (0 and up) and keeping the row with the
// next one are options a row may carry. All of them move with the rows.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableRowHeights : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEROWHEIGHTS;
    static constexpr double kDefaultRowHeight = 18.0;
    // The options the row-option command sets.
    enum eRowOption : int32 { kRowMinimumHeight = 1, kRowKeepWithNext = 2 };

    // The height of `row`; 0 for a row outside the table.
    virtual PMReal GetRowHeight(int32 row) const = 0;

    // For the insert-rows command (journaled), after the grid took the rows: the heights of
    // the rows from `at` on move down by `count`, and the `count` rows from `at` are `height` high.
    virtual void RowsInserted(int32 at, int32 count, const PMReal& height) = 0;
    // For the delete-rows command (journaled), before the grid loses the rows: the heights of
    // the `count` rows from `at` go and the rows below move up.
    virtual void RowsDeleted(int32 at, int32 count) = 0;
    // Whether `count` rows from `first` lie in the table and `height` is above 0.
    virtual bool16 CanResize(int32 first, int32 count, const PMReal& height) const = 0;
    // For the resize command (journaled): `count` rows from `first` are `height` high.
    virtual void Resize(int32 first, int32 count, const PMReal& height) = 0;

    // The row's minimum height; -1 when it has none.
    virtual PMReal GetRowMinimumHeight(int32 row) const = 0;
    virtual bool16 GetKeepWithNext(int32 row) const = 0;
    // For the row-option command (journaled), for rows in the table: a negative height takes
    // the minimum away.
    virtual void SetRowMinimumHeight(int32 first, int32 count, const PMReal& height) = 0;
    virtual void SetKeepWithNext(int32 first, int32 count, bool16 keep) = 0;
};
