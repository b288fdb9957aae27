// The widths of a table's columns, kept beside its grid; only resized columns are stored.

#include "BandTailEdit.h"

#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <memory>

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
        PreDirtyFrom(first);
        for (int32 col = first; col < first + count; ++col) fWidths[col] = ::ToDouble(width);
    }

    void ColumnsInserted(int32 at, int32 count, const PMReal& width) override
    {
        if (at < 0 || count <= 0) return;
        PreDirtyFrom(at);
        BandValues::MoveFrom(fWidths, at, count);
        for (int32 col = at; col < at + count; ++col) fWidths[col] = ::ToDouble(width);
    }

    void ColumnsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0) return;
        PreDirtyFrom(at);
        BandValues::Remove(fWidths, at, count);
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
    // Every change is journaled as an edit of the bands from its first on (BandTailEdit.h):
    // one left out could not be taken back.
    void PreDirty() const = delete;
    void PreDirtyFrom(int32 first)
    {
        CPMUnknown::PreDirty(std::make_unique<BandTailEdit>(&Maps, this, first));
    }
    static std::vector<BandTailEdit::Values*> Maps(IPMUnknown* implementation)
    {
        auto* self = static_cast<TableColumnWidths*>(implementation);
        return {&self->fWidths};
    }

    int32 ColumnCount() const
    {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetTotalCols().count : 0;
    }

    std::map<int32, double> fWidths;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableColumnWidths, kTableColumnWidthsImpl)
