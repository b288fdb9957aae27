#pragma once
// The widths of a table's columns. A column nobody has resized is kDefaultColumnWidth wide.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableColumnWidths : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECOLUMNWIDTHS;
    static constexpr double kDefaultColumnWidth = 72.0;

    // The width of `col`; 0 for a column outside the table.
    virtual PMReal GetColumnWidth(int32 col) const = 0;
    // Whether `count` columns from `first` lie in the table and `width` is above 0.
    virtual bool16 CanResize(int32 first, int32 count, const PMReal& width) const = 0;

    // For the resize command (journaled): gives `count` columns from `first` the width `width`.
    virtual void Resize(int32 first, int32 count, const PMReal& width) = 0;
    // For the insert-columns command (journaled), after the grid took the columns: the widths
    // of the columns from `at` on move right by `count`, and the new ones are `width` wide.
    virtual void ColumnsInserted(int32 at, int32 count, const PMReal& width) = 0;
    // For the delete-columns command (journaled), before the grid loses the columns: the
    // widths of the `count` columns from `at` go and the columns right of them move left.
    virtual void ColumnsDeleted(int32 at, int32 count) = 0;
};
