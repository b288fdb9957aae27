// The merged areas of a table, kept beside its grid.

#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Keeps the merged areas of a table as a flat list and answers which area a cell belongs to and
// whether an area may be merged. Areas are half-open: bottom and right lie one past the last row
// and column. Edits pass through Changing, which drops the per-column index, and the next cell
// lookup rebuilds it. Inserting or deleting rows or columns in the grid must be reported here as
// well, since the list holds its own row and column numbers.
bool Contains(const GridArea& outer, const GridArea& inner)
{
    return inner.Top() >= outer.Top() && inner.Left() >= outer.Left() && inner.Bottom() <= outer.Bottom() &&
           inner.Right() <= outer.Right();
}

// Strict comparisons let neighbours touch: rows 0 to 2 and rows 2 to 4 share an edge but no cell.
bool Overlaps(const GridArea& a, const GridArea& b)
{
    return a.Top() < b.Bottom() && b.Top() < a.Bottom() && a.Left() < b.Right() && b.Left() < a.Right();
}

class TableSpans : public CPMUnknown<ITableSpans> {
public:
    explicit TableSpans(IPMUnknown* boss) : CPMUnknown<ITableSpans>(boss) {}

    // An empty area means the cell is off the table; an unmerged cell yields its own 1 by 1 area.
    GridArea GetCellArea(const GridAddress& cell) const override
    {
        if (!TotalArea().Contains(cell)) return GridArea();
        if (const GridArea* merged = FindMerged(cell)) return *merged;
        return GridArea(cell);
    }

    bool16 IsAnchor(const GridAddress& cell) const override
    {
        const GridArea area = GetCellArea(cell);
        return !area.IsEmpty() && area.GetTopLeft() == cell ? kTrue : kFalse;
    }

    // An existing merged area may be swallowed whole but not cut. With rows 0-2, columns 0-2
    // merged, (0,0,3,2) is accepted and (1,1,3,3) refused.
    bool16 CanMerge(const GridArea& area) const override
    {
        if (area.IsEmpty() || !Contains(TotalArea(), area)) return kFalse;
        if (area.GetRowCount() * area.GetColCount() < 2) return kFalse;
        for (const GridArea& merged : fMerged)
            if (Overlaps(area, merged) && !Contains(area, merged)) return kFalse;
        return kTrue;
    }

    void Merge(const GridArea& area) override
    {
        // A refused area is dropped silently, so a caller that must report failure asks CanMerge
        // first.
        if (!CanMerge(area)) return;
        Changing();
        // After CanMerge, whatever overlaps the new area lies wholly inside it, so removing those
        // keeps the list free of overlaps.
        std::erase_if(fMerged, [&area](const GridArea& merged) { return Contains(area, merged); });
        fMerged.push_back(area);
    }

    // Only the top-left cell identifies an area; any other cell leaves the list unchanged.
    void Unmerge(const GridAddress& cell) override
    {
        const auto found = std::find_if(fMerged.begin(), fMerged.end(),
                                        [&cell](const GridArea& merged) { return merged.GetTopLeft() == cell; });
        if (found == fMerged.end()) return;
        Changing();
        fMerged.erase(found);
    }

    void RowsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || fMerged.empty()) return;
        Changing();
        // Maps an edge, not a row: edges inside the deleted band collapse onto its start. With at
        // 2 and count 3, edge 1 stays, 4 becomes 2 and 7 becomes 4.
        const auto moved = [at, count](int32 row) { return row <= at ? row : std::max(at, row - count); };
        std::vector<GridArea> kept;
        for (const GridArea& merged : fMerged) {
            const GridArea area(moved(merged.Top()), merged.Left(), moved(merged.Bottom()), merged.Right());
            // An area wholly inside the band is left with no rows, and one shrunk to a single cell
            // is no longer merged; both drop out.
            if (area.GetRowCount() * area.GetColCount() > 1) kept.push_back(area);
        }
        fMerged = std::move(kept);
    }

    // An area starting at or below the insert moves, one strictly spanning it grows, and one
    // ending there stays. For rows 2-5 and count 2, inserting at 2 gives 4-7, at 3 gives 2-7, at 5
    // no change.
    void RowsInserted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || fMerged.empty()) return;
        Changing();
        for (GridArea& area : fMerged)
            if (area.Top() >= at)
                area = GridArea(area.Top() + count, area.Left(), area.Bottom() + count, area.Right());
            else if (area.Bottom() > at)
                area = GridArea(area.Top(), area.Left(), area.Bottom() + count, area.Right());
    }

    void ColumnsInserted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || fMerged.empty()) return;
        Changing();
        for (GridArea& area : fMerged)
            if (area.Left() >= at)
                area = GridArea(area.Top(), area.Left() + count, area.Bottom(), area.Right() + count);
            else if (area.Right() > at)
                area = GridArea(area.Top(), area.Left(), area.Bottom(), area.Right() + count);
    }

    // Same edge mapping as RowsDeleted, applied to left and right.
    void ColumnsDeleted(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || fMerged.empty()) return;
        Changing();
        const auto moved = [at, count](int32 col) { return col <= at ? col : std::max(at, col - count); };
        std::vector<GridArea> kept;
        for (const GridArea& merged : fMerged) {
            const GridArea area(merged.Top(), moved(merged.Left()), merged.Bottom(), moved(merged.Right()));
            if (area.GetRowCount() * area.GetColCount() > 1) kept.push_back(area);
        }
        fMerged = std::move(kept);
    }

    // The count, then each area's top, left, bottom and right.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Loading replaces the list, so an index built from the old one would point at wrong
        // entries.
        if (stream->IsReading()) fByColumn.reset();
        int32 count = static_cast<int32>(fMerged.size());
        stream->XferInt32(count);
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, 4 * StreamUtil::kInt32Bytes);
        // The clamp keeps a negative count from turning into a huge size; it gives an empty list.
        if (stream->IsReading()) fMerged.assign(static_cast<size_t>(std::max(count, 0)), GridArea());
        for (GridArea& area : fMerged) {
            int32 top = area.Top(), left = area.Left(), bottom = area.Bottom(), right = area.Right();
            stream->XferInt32(top);
            stream->XferInt32(left);
            stream->XferInt32(bottom);
            stream->XferInt32(right);
            area = GridArea(top, left, bottom, right);
        }
    }

private:
    // Call before touching fMerged, and only once a change is certain.
    void Changing()
    {
        PreDirty();
        fByColumn.reset();
    }

    // The merged area holding `cell`, looked up by column: the fill asks of every cell, and
    // merged areas never overlap, so in each column they stand in order of their rows.
    const GridArea* FindMerged(const GridAddress& cell) const
    {
        if (fMerged.empty()) return nullptr;
        if (!fByColumn) {
            fByColumn.emplace();
            for (size_t i = 0; i < fMerged.size(); ++i) {
                const GridArea& area = fMerged[i];
                // The index reaches only as far as the rightmost merged column; cells beyond it
                // are unmerged.
                if (area.Right() > static_cast<int32>(fByColumn->size())) fByColumn->resize(static_cast<size_t>(area.Right()));
                for (int32 col = std::max(area.Left(), 0); col < area.Right(); ++col)
                    (*fByColumn)[static_cast<size_t>(col)].push_back(i);
            }
            for (std::vector<size_t>& column : *fByColumn)
                std::sort(column.begin(), column.end(),
                          [this](size_t a, size_t b) { return fMerged[a].Top() < fMerged[b].Top(); });
        }
        if (cell.Col() < 0 || cell.Col() >= static_cast<int32>(fByColumn->size())) return nullptr;
        const std::vector<size_t>& column = (*fByColumn)[static_cast<size_t>(cell.Col())];
        // Finds the first area starting below the row; the one before it is the sole candidate.
        // With areas at rows 0-2 and 5-8, row 6 picks 5-8, while row 3 picks 0-2, which the final
        // Contains rejects.
        auto after = std::upper_bound(column.begin(), column.end(), cell.Row(),
                                      [this](int32 row, size_t i) { return row < fMerged[i].Top(); });
        if (after == column.begin()) return nullptr;
        const GridArea& merged = fMerged[*(after - 1)];
        return merged.Contains(cell) ? &merged : nullptr;
    }

    // Asked of the model afresh each time, so new rows or columns must be in the grid before a
    // merge can reach over them. Without a model it is empty, and merges are refused.
    GridArea TotalArea() const
    {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetTotalArea() : GridArea();
    }

    // In no particular order. Merge and the deletions keep out areas of fewer than two cells.
    std::vector<GridArea> fMerged;
    // Indexes into fMerged per column; made on the first lookup after a change.
    mutable std::optional<std::vector<std::vector<size_t>>> fByColumn;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableSpans, kTableSpansImpl)
