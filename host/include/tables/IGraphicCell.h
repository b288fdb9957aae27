#pragma once
// On a graphic cell object (kGraphicCellBoss): the table and the cell whose content it is.
// Its IHierarchy holds the cell's page item; it has no parent of its own.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

class IGraphicCell : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICCELL;

    virtual UID GetTableUID() const = 0;
    virtual GridID GetGridID() const = 0;
    // For the commands (journaled).
    virtual void Set(UID table, GridID cell) = 0;
};
