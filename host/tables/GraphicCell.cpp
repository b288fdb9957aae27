// A graphic cell's content object: which cell it belongs to, and its page item as the only
// child of its hierarchy. It lies in no spread: the table places the cell, not the layout.

#include "tables/IGraphicCell.h"

#include "base/IPMStream.h"
#include "layout/CHierarchy.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class GraphicCell : public CPMUnknown<IGraphicCell> {
public:
    explicit GraphicCell(IPMUnknown* boss) : CPMUnknown<IGraphicCell>(boss) {}

    UID GetTableUID() const override { return fTable; }
    GridID GetGridID() const override { return fCell; }

    void Set(UID table, GridID cell) override
    {
        if (table == fTable && cell == fCell) return;
        PreDirty();
        fTable = table;
        fCell = cell;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fTable);
        int32 cell = fCell;
        stream->XferInt32(cell);
        fCell = cell;
    }

private:
    UID fTable;
    GridID fCell = kInvalidGridID;
};

class GraphicCellHierarchy : public CHierarchy {
public:
    explicit GraphicCellHierarchy(IPMUnknown* boss) : CHierarchy(boss) {}

    UID GetParentUID() const override { return kInvalidUID; }
    void SetParentUID(UID) override {}

    void ReadWrite(IPMStream* stream, ImplementationID) { ReadWriteChildren(stream); }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(GraphicCell, kGraphicCellImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(GraphicCellHierarchy, kGraphicCellHierarchyImpl)
