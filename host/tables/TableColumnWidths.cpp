// The widths of a table's columns, kept beside its grid; only resized columns are stored.

#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>

namespace {

class TableColumnWidths : public CPMUnknown<ITableColumnWidths> {
public:
    explicit TableColumnWidths(IPMUnknown* boss) : CPMUnknown<ITableColumnWidths>(boss) {}

    PMReal GetColumnWidth(int32 col) const override
    {
        if (col < 0 || col >= ColumnCount()) return PMReal(0);
        const auto found = fWidths.find(col);
        return found == fWidths.end() ? PMReal(kDefaultColumnWidth) : PMReal(found->second);
    }

    bool16 CanResize(int32 first, int32 count, const PMReal& width) const override
    {
        if (first < 0 || count < 1 || first + count > ColumnCount()) return kFalse;
        return width > PMReal(0) ? kTrue : kFalse;
    }

    void Resize(int32 first, int32 count, const PMReal& width) override
    {
        if (!CanResize(first, count, width)) return;
        PreDirty();
        for (int32 col = first; col < first + count; ++col) fWidths[col] = ::ToDouble(width);
    }

    void ColumnsInserted(int32 at, int32 count, const PMReal& width) override
    {
        if (at < 0 || count <= 0) return;
        PreDirty();
        std::map<int32, double> moved;
        for (const auto& [col, value] : fWidths) moved[col >= at ? col + count : col] = value;
        for (int32 col = at; col < at + count; ++col) moved[col] = ::ToDouble(width);
        fWidths = std::move(moved);
    }

    void ColumnsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0) return;
        PreDirty();
        std::map<int32, double> moved;
        for (const auto& [col, value] : fWidths) {
            if (col < at) moved[col] = value;
            else if (col >= at + count) moved[col - count] = value;
        }
        fWidths = std::move(moved);
    }

    // The count, then each resized column and its width.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fWidths.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes + StreamUtil::kRealBytes);
            fWidths.clear();
            for (int32 i = 0; i < count; ++i) {
                int32 col = 0;
                double width = 0;
                stream->XferInt32(col);
                stream->XferReal(width);
                fWidths[col] = width;
            }
            return;
        }
        for (auto& [col, width] : fWidths) {
            int32 column = col;
            double value = width;
            stream->XferInt32(column);
            stream->XferReal(value);
        }
    }

private:
    int32 ColumnCount() const
    {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetTotalCols().count : 0;
    }

    std::map<int32, double> fWidths;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableColumnWidths, kTableColumnWidthsImpl)
