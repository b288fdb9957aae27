#pragma once
// The table of a data source panel as the model sees it: its size and which rows and
// columns are selected. Panel state, never stored.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLECONTROLLER;

    // Replaces the table with an empty one of that size, nothing selected.
    virtual void Create(int32 columns, int32 rows) = 0;
    virtual int32 GetNumberOfColumns() const = 0;
    virtual int32 GetNumberOfRows() const = 0;
    // Selects a row or column, replacing the selection unless `extend`; -1 without
    // `extend` clears it. Other indices outside the table do nothing.
    virtual void SelectRow(int32 index, bool16 extend) = 0;
    virtual void SelectColumn(int32 index, bool16 extend) = 0;
    virtual int32 CountSelectedRows() const = 0;
    virtual int32 CountSelectedColumns() const = 0;
    virtual bool16 IsRowSelected(int32 index) const = 0;
    virtual bool16 IsColumnSelected(int32 index) const = 0;
};
