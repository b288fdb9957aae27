// The table's grid: rows, columns and the grid ID of every cell, row by row.

#include "tables/ITableModel.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

class TableModel;

// The table's changes are journaled as edits: imaging the whole grid before each command made
// every row deleted or inserted cost the table's size. Rows coming or going keep only
// their grid IDs; every other change keeps the whole state, as an image would.
class TableModelEdit final : public JournalEdit {
public:
    enum Kind { kWhole, kRows };
    void Revert(IPMUnknown* implementation) override;

    Kind fKind = kWhole;
    // The state to swap in (kWhole: all of it; kRows: all but the grid IDs and row count).
    int32 fRows = 0;
    int32 fCols = 0;
    int32 fHeader = 0;
    int32 fFooter = 0;
    bool16 fSkipFirstHeader = kFalse;
    bool16 fSkipLastFooter = kFalse;
    GridID fNextGridID = 1;
    std::vector<GridID> fGridIDs;
    // kRows: rows [fAt, fAt + fCount), standing now or not; fGridIDs holds theirs while not.
    int32 fAt = 0;
    int32 fCount = 0;
    bool fRowsStand = false;
};

class TableModel : public CPMUnknown<ITableModel> {
public:
    explicit TableModel(IPMUnknown* boss) : CPMUnknown<ITableModel>(boss) {}

    void Revert(TableModelEdit& edit)
    {
        fCellOfID.clear();
        std::swap(fHeader, edit.fHeader);
        std::swap(fFooter, edit.fFooter);
        std::swap(fSkipFirstHeader, edit.fSkipFirstHeader);
        std::swap(fSkipLastFooter, edit.fSkipLastFooter);
        std::swap(fNextGridID, edit.fNextGridID);
        if (edit.fKind == TableModelEdit::kWhole) {
            std::swap(fRows, edit.fRows);
            std::swap(fCols, edit.fCols);
            std::swap(fGridIDs, edit.fGridIDs);
            return;
        }
        const auto at = fGridIDs.begin() + static_cast<std::ptrdiff_t>(edit.fAt) * std::max(fCols, edit.fCols);
        if (edit.fRowsStand) {
            const auto end = at + static_cast<std::ptrdiff_t>(edit.fCount) * fCols;
            edit.fGridIDs.assign(at, end);
            fGridIDs.erase(at, end);
            fRows -= edit.fCount;
            std::swap(fCols, edit.fCols);
        } else {
            std::swap(fCols, edit.fCols);
            fGridIDs.insert(fGridIDs.begin() + static_cast<std::ptrdiff_t>(edit.fAt) * fCols, edit.fGridIDs.begin(),
                            edit.fGridIDs.end());
            edit.fGridIDs.clear();
            fRows += edit.fCount;
        }
        edit.fRowsStand = !edit.fRowsStand;
    }

    RowRange GetTotalRows() const override { return RowRange(0, fRows); }
    ColRange GetTotalCols() const override { return ColRange(0, fCols); }
    GridArea GetTotalArea() const override { return GridArea(0, 0, fRows, fCols); }

    bool16 IsValidGridAddress(const GridAddress& cell) const override
    {
        return GetTotalArea().Contains(cell) ? kTrue : kFalse;
    }

    GridID GetGridID(const GridAddress& cell) const override
    {
        if (!IsValidGridAddress(cell)) return kInvalidGridID;
        return fGridIDs[static_cast<size_t>(cell.Row() * fCols + cell.Col())];
    }

    GridAddress GetGridAddress(GridID id) const override
    {
        // Asked for every cell of a large table in turn: the cells are found through a map
        // made at the first question after the grid changed.
        if (fCellOfID.empty()) {
            for (size_t i = 0; i < fGridIDs.size(); ++i) fCellOfID.try_emplace(fGridIDs[i], static_cast<int32>(i));
        }
        const auto found = fCellOfID.find(id);
        if (id == kInvalidGridID || found == fCellOfID.end()) return GridAddress(-1, -1);
        return GridAddress(found->second / fCols, found->second % fCols);
    }

    K2Vector<GridAddress> GetCellsInArea(const GridArea& area) const override
    {
        K2Vector<GridAddress> cells;
        for (int32 row = std::max(area.Top(), 0); row < std::min(area.Bottom(), fRows); ++row)
            for (int32 col = std::max(area.Left(), 0); col < std::min(area.Right(), fCols); ++col)
                cells.push_back(GridAddress(row, col));
        return cells;
    }

    void SetGrid(int32 rows, int32 cols) override
    {
        Journal(TableModelEdit::kWhole);
        fCellOfID.clear();
        fRows = std::max(rows, 0);
        fCols = std::max(cols, 0);
        fGridIDs.resize(static_cast<size_t>(fRows * fCols));
        for (GridID& id : fGridIDs) id = fNextGridID++;
    }

    void InsertRows(int32 at, int32 count) override
    {
        if (at < 0 || at > fRows || count <= 0) return;
        Journal(TableModelEdit::kRows, at, count, true);
        fCellOfID.clear();
        std::vector<GridID> added(static_cast<size_t>(count * fCols));
        for (GridID& id : added) id = fNextGridID++;
        fGridIDs.insert(fGridIDs.begin() + static_cast<std::ptrdiff_t>(at * fCols), added.begin(), added.end());
        if (at < fHeader) fHeader += count;
        else if (at > fRows - fFooter) fFooter += count;
        fRows += count;
    }

    void DeleteRows(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || at + count > fRows) return;
        Journal(TableModelEdit::kRows, at, count, false);
        fCellOfID.clear();
        fGridIDs.erase(fGridIDs.begin() + static_cast<std::ptrdiff_t>(at * fCols),
                       fGridIDs.begin() + static_cast<std::ptrdiff_t>((at + count) * fCols));
        const auto lost = [at, count](int32 first, int32 end) {
            return std::max(0, std::min(end, at + count) - std::max(first, at));
        };
        const int32 header = fHeader - lost(0, fHeader);
        const int32 footer = fFooter - lost(fRows - fFooter, fRows);
        fRows -= count;
        fHeader = header;
        fFooter = footer;
        if (fRows == 0) fCols = 0;
    }

    void InsertColumns(int32 at, int32 count) override
    {
        if (at < 0 || at > fCols || count <= 0) return;
        Journal(TableModelEdit::kWhole);
        fCellOfID.clear();
        std::vector<GridID> grown;
        grown.reserve(static_cast<size_t>(fRows * (fCols + count)));
        for (int32 row = 0; row < fRows; ++row) {
            const auto first = fGridIDs.begin() + static_cast<std::ptrdiff_t>(row * fCols);
            grown.insert(grown.end(), first, first + at);
            for (int32 n = 0; n < count; ++n) grown.push_back(fNextGridID++);
            grown.insert(grown.end(), first + at, first + fCols);
        }
        fGridIDs = std::move(grown);
        fCols += count;
    }

    void DeleteColumns(int32 at, int32 count) override
    {
        if (at < 0 || count <= 0 || at + count > fCols) return;
        Journal(TableModelEdit::kWhole);
        fCellOfID.clear();
        std::vector<GridID> kept;
        kept.reserve(static_cast<size_t>(fRows * (fCols - count)));
        for (int32 row = 0; row < fRows; ++row) {
            const auto first = fGridIDs.begin() + static_cast<std::ptrdiff_t>(row * fCols);
            kept.insert(kept.end(), first, first + at);
            kept.insert(kept.end(), first + at + count, first + fCols);
        }
        fGridIDs = std::move(kept);
        fCols -= count;
        if (fCols == 0) fRows = fHeader = fFooter = 0;
    }

    RowRange GetHeaderRows() const override { return RowRange(0, fHeader); }
    RowRange GetBodyRows() const override { return RowRange(fHeader, fRows - fHeader - fFooter); }
    RowRange GetFooterRows() const override { return RowRange(fRows - fFooter, fFooter); }

    void SetSectionRows(int32 header, int32 footer) override
    {
        Journal(TableModelEdit::kWhole);
        fHeader = std::clamp(header, 0, fRows);
        fFooter = std::clamp(footer, 0, fRows - fHeader);
    }

    bool16 GetSkipFirstHeader() const override { return fSkipFirstHeader; }
    bool16 GetSkipLastFooter() const override { return fSkipLastFooter; }
    void SetSkipHeaderFooter(bool16 skipFirstHeader, bool16 skipLastFooter) override
    {
        Journal(TableModelEdit::kWhole);
        fSkipFirstHeader = skipFirstHeader ? kTrue : kFalse;
        fSkipLastFooter = skipLastFooter ? kTrue : kFalse;
    }

    // Rows, columns, the next grid ID, every cell's grid ID, then the header and footer
    // row counts and whether the first header and last footer are skipped.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fRows);
        stream->XferInt32(fCols);
        stream->XferInt32(fNextGridID);
        if (stream->IsReading()) {
            fCellOfID.clear();
            const int64 cells = fRows < 0 || fCols < 0 ? -1 : int64{fRows} * fCols;
            StreamUtil::CheckStoredCount(stream, cells, StreamUtil::kInt32Bytes);
            fGridIDs.assign(static_cast<size_t>(cells), kInvalidGridID);
        }
        for (GridID& id : fGridIDs) stream->XferInt32(id);
        stream->XferInt32(fHeader);
        stream->XferInt32(fFooter);
        stream->XferBool(fSkipFirstHeader);
        stream->XferBool(fSkipLastFooter);
    }

private:
    // Hands the journal the edit that takes back the change about to be made: the state as
    // it stands (for rows, all but the grid), and for rows coming (`rowsStandAfter`) or
    // going, which rows.
    void Journal(TableModelEdit::Kind kind, int32 at = 0, int32 count = 0, bool rowsStandAfter = false) const
    {
        auto edit = std::make_unique<TableModelEdit>();
        edit->fKind = kind;
        edit->fRows = fRows;
        edit->fCols = fCols;
        edit->fHeader = fHeader;
        edit->fFooter = fFooter;
        edit->fSkipFirstHeader = fSkipFirstHeader;
        edit->fSkipLastFooter = fSkipLastFooter;
        edit->fNextGridID = fNextGridID;
        if (kind == TableModelEdit::kWhole) {
            edit->fGridIDs = fGridIDs;
        } else {
            edit->fAt = at;
            edit->fCount = count;
            edit->fRowsStand = rowsStandAfter;
            if (!rowsStandAfter)
                edit->fGridIDs.assign(fGridIDs.begin() + static_cast<std::ptrdiff_t>(at) * fCols,
                                      fGridIDs.begin() + static_cast<std::ptrdiff_t>(at + count) * fCols);
        }
        PreDirty(std::move(edit));
    }

    int32 fRows = 0;
    int32 fCols = 0;
    int32 fHeader = 0;
    int32 fFooter = 0;
    bool16 fSkipFirstHeader = kFalse;
    bool16 fSkipLastFooter = kFalse;
    GridID fNextGridID = 1;
    std::vector<GridID> fGridIDs;
    // Position in fGridIDs of each grid ID; empty until asked for after a change.
    mutable std::unordered_map<GridID, int32> fCellOfID;
};

void TableModelEdit::Revert(IPMUnknown* implementation)
{
    static_cast<TableModel*>(implementation)->Revert(*this);
}

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableModel, kTableModelImpl)
