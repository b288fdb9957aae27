#pragma once
// A table selection: the table and the rectangle of selected cells. The selection
// sets it; suites and utilities read it.

#include "base/GridArea.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableModel;

class ITableTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLETARGET;

    // The selected cells; empty when nothing is selected.
    virtual GridArea GetRange() const = 0;
    virtual UIDRef GetModel() const = 0;
    // The table (one reference), or null.
    virtual ITableModel* QueryModel() const = 0;

    virtual void SetTarget(const UIDRef& table, const GridArea& selected) = 0;
};
