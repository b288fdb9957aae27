// The heights of a table's rows and their options, kept beside its grid; only rows given a
// height, a minimum or keep-with-next are stored.

#include "BandTailEdit.h"

#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Keeps three sparse maps keyed by row number: heights, minimum heights and keep-with-next marks.
// A row without an entry has the default height, no minimum and no keep. The grid itself lives in
// the table model on the same boss, so whoever inserts or deletes rows there must also call
// RowsInserted or RowsDeleted, or the entries stay with the wrong rows. Each change journals the
// maps first, from the lowest row it touches.
class TableRowHeights : public CPMUnknown<ITableRowHeights> {
public:
    explicit TableRowHeights(IPMUnknown* boss) : CPMUnknown<ITableRowHeights>(boss) {}

    PMReal GetRowHeight(int32 row) const override
    {
        // A row outside the grid is 0 high; only a row inside it falls back to the default height.
        if (row < 0 || row >= RowCount()) return PMReal(0);
        const auto found = fHeights.find(row);
        return found == fHeights.end() ? PMReal(kDefaultRowHeight) : PMReal(found->second);
    }

    void RowsInserted(int32 at, int32 count, const PMReal& height) override
    {
        // The row count is not consulted, so the call does not depend on whether the grid has
        // already grown.
        if (at < 0 || count <= 0) return;
        PreDirtyFrom(at);
        // Entries from `at` on make room before the new heights are written, which would otherwise
        // overwrite them. With 2 rows inserted at 2, the height of row 3 moves to row 5, and rows
        // 2 and 3 get the new one.
        BandValues::MoveFrom(fHeights, at, count);
        for (int32 row = at; row < at + count; ++row) fHeights[row] = ::ToDouble(height);
        // The new rows get no entry here, so they start without a minimum or a keep.
        BandValues::MoveFrom(fMinimums, at, count);
        BandValues::MoveFrom(fKeeps, at, count);
    }

    void RowsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0) return;
        PreDirtyFrom(at);
        // All three maps must drop the same rows, or a later row would pair its height with
        // another row's options.
        BandValues::Remove(fHeights, at, count);
        BandValues::Remove(fMinimums, at, count);
        BandValues::Remove(fKeeps, at, count);
    }

    bool16 CanResize(int32 first, int32 count, const PMReal& height) const override
    {
        // In a table of 5 rows, first 3 with count 2 passes and count 3 does not. A height of 0 is
        // refused.
        return first >= 0 && count > 0 && first + count <= RowCount() && height > PMReal(0) ? kTrue : kFalse;
    }

    void Resize(int32 first, int32 count, const PMReal& height) override
    {
        if (!CanResize(first, count, height)) return;
        PreDirtyFrom(first);
        for (int32 row = first; row < first + count; ++row) fHeights[row] = ::ToDouble(height);
    }

    PMReal GetRowMinimumHeight(int32 row) const override
    {
        const auto found = fMinimums.find(row);
        // -1 stands for no minimum, since 0 can be stored as one. An entry past the last row is
        // not reported.
        return found == fMinimums.end() || row >= RowCount() ? PMReal(-1) : PMReal(found->second);
    }

    bool16 GetKeepWithNext(int32 row) const override
    {
        return fKeeps.count(row) && row < RowCount() ? kTrue : kFalse;
    }

    void SetRowMinimumHeight(int32 first, int32 count, const PMReal& height) override
    {
        if (first < 0 || count <= 0 || first + count > RowCount()) return;
        PreDirtyFrom(first);
        for (int32 row = first; row < first + count; ++row) {
            // A negative height takes the minimum away, which matches the -1 that
            // GetRowMinimumHeight gives for none.
            if (height < PMReal(0)) fMinimums.erase(row);
            else fMinimums[row] = ::ToDouble(height);
        }
    }

    void SetKeepWithNext(int32 first, int32 count, bool16 keep) override
    {
        if (first < 0 || count <= 0 || first + count > RowCount()) return;
        PreDirtyFrom(first);
        for (int32 row = first; row < first + count; ++row) {
            if (keep) fKeeps[row] = 1;
            else fKeeps.erase(row);
        }
    }

    // The heights, the minimums and the rows kept with the next, each as a count followed by
    // its rows and values.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Reading depends on this order, as the three lists carry no mark of which is which.
        XferRows(stream, fHeights);
        XferRows(stream, fMinimums);
        XferRows(stream, fKeeps);
    }

private:
    // Every change is journaled as an edit of the bands from its first on (BandTailEdit.h):
    // one left out could not be taken back.
    void PreDirty() const = delete;
    // `first` must be the lowest row the change touches, and the call must come before the maps
    // are altered.
    void PreDirtyFrom(int32 first)
    {
        CPMUnknown::PreDirty(std::make_unique<BandTailEdit>(&Maps, this, first));
    }
    // Static, so that its address can be handed to the edit, which gets at the maps through it. A
    // further map of row values would have to be listed here to be journaled.
    static std::vector<BandTailEdit::Values*> Maps(IPMUnknown* implementation)
    {
        auto* self = static_cast<TableRowHeights*>(implementation);
        return {&self->fHeights, &self->fMinimums, &self->fKeeps};
    }

    int32 RowCount() const
    {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetTotalRows().count : 0;
    }

    using Rows = std::map<int32, double>;

    static void XferRows(IPMStream* stream, Rows& rows)
    {
        int32 count = static_cast<int32>(rows.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            // The count is checked before the old rows are dropped and the loop relies on it.
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes + StreamUtil::kRealBytes);
            rows.clear();
            for (int32 i = 0; i < count; ++i) {
                int32 row = 0;
                double value = 0;
                stream->XferInt32(row);
                stream->XferReal(value);
                rows[row] = value;
            }
            return;
        }
        for (const auto& [row, value] : rows) {
            // Copies, because the stream takes its arguments by reference and a map's keys are
            // const.
            int32 r = row;
            double v = value;
            stream->XferInt32(r);
            stream->XferReal(v);
        }
    }

    Rows fHeights;
    Rows fMinimums;
    Rows fKeeps;  // the rows kept with the next, each with 1
};

}  // namespace

// Registered as persistent to go with ReadWrite.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableRowHeights, kTableRowHeightsImpl)
