// The graphic cells of a table: each graphic cell's grid ID with the object holding its
// content.

#include "tables/ITableCellContent.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>

namespace {

class TableCellContent : public CPMUnknown<ITableCellContent> {
public:
    explicit TableCellContent(IPMUnknown* boss) : CPMUnknown<ITableCellContent>(boss) {}

    UID GetGraphicCell(GridID cell) const override
    {
        const auto found = fGraphicCells.find(cell);
        return found == fGraphicCells.end() ? kInvalidUID : found->second;
    }

    void SetGraphicCell(GridID cell, UID graphicCell) override
    {
        if (GetGraphicCell(cell) == graphicCell) return;
        PreDirty();
        if (graphicCell.IsValid())
            fGraphicCells[cell] = graphicCell;
        else
            fGraphicCells.erase(cell);
    }

    void CellsDeleted(const K2Vector<GridID>& cells) override
    {
        IDataBase* db = ::GetDataBase(this);
        for (GridID cell : cells) {
            const UID graphicCell = GetGraphicCell(cell);
            if (!graphicCell.IsValid()) continue;
            SetGraphicCell(cell, kInvalidUID);
            if (db && db->IsValidUID(graphicCell)) FrameUtils::DeleteItemTree(UIDRef(db, graphicCell));
        }
    }

    // The count, then each cell's grid ID and its graphic cell object as a reference.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fGraphicCells.size());
        stream->XferInt32(count);
        if (!stream->IsReading()) {
            for (auto& [cell, graphicCell] : fGraphicCells) {
                int32 id = cell;
                stream->XferInt32(id);
                stream->XferReference(graphicCell);
            }
            return;
        }
        StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes + StreamUtil::kReferenceBytes);
        fGraphicCells.clear();
        for (int32 i = 0; i < count; ++i) {
            int32 cell = 0;
            UID graphicCell;
            stream->XferInt32(cell);
            stream->XferReference(graphicCell);
            if (graphicCell.IsValid()) fGraphicCells[cell] = graphicCell;
        }
    }

private:
    std::map<GridID, UID> fGraphicCells;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableCellContent, kTableCellContentImpl)
