// The heights of a table's rows, kept beside its grid; only rows given a height are stored.

#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <map>

namespace {

class TableRowHeights : public CPMUnknown<ITableRowHeights> {
public:
    explicit TableRowHeights(IPMUnknown* boss) : CPMUnknown<ITableRowHeights>(boss) {}

    PMReal GetRowHeight(int32 row) const override
    {
        if (row < 0 || row >= RowCount()) return PMReal(0);
        const auto found = fHeights.find(row);
        return found == fHeights.end() ? PMReal(kDefaultRowHeight) : PMReal(found->second);
    }

    void RowsInserted(int32 at, int32 count, const PMReal& height) override
    {
        if (at < 0 || count <= 0) return;
        PreDirty();
        std::map<int32, double> moved;
        for (const auto& [row, value] : fHeights) moved[row >= at ? row + count : row] = value;
        for (int32 row = at; row < at + count; ++row) moved[row] = ::ToDouble(height);
        fHeights = std::move(moved);
    }

    void RowsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0) return;
        PreDirty();
        std::map<int32, double> moved;
        for (const auto& [row, value] : fHeights) {
            if (row < at) moved[row] = value;
            else if (row >= at + count) moved[row - count] = value;
        }
        fHeights = std::move(moved);
    }

    // The count, then each row and its height.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fHeights.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes + StreamUtil::kRealBytes);
            fHeights.clear();
            for (int32 i = 0; i < count; ++i) {
                int32 row = 0;
                double height = 0;
                stream->XferInt32(row);
                stream->XferReal(height);
                fHeights[row] = height;
            }
            return;
        }
        for (const auto& [row, height] : fHeights) {
            int32 r = row;
            double value = height;
            stream->XferInt32(r);
            stream->XferReal(value);
        }
    }

private:
    int32 RowCount() const
    {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetTotalRows().count : 0;
    }

    std::map<int32, double> fHeights;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableRowHeights, kTableRowHeightsImpl)
