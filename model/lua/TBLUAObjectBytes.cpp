/*
 * Estimates the bytes that script objects hold outside Lua and books them with the run's limits.
 * The Of functions only measure; Charge books a difference, which may be negative, and fails when
 * the cap is passed. Reserve and ChargeReplacing build on Charge and do nothing unless Counted
 * says that a limited run is in progress.
 */
#include "TBLUAObjectBytes.h"

#include "ITBCellFormattingOptions.h"
#include "ITBField.h"
#include "ITBHTMLTable.h"
#include "ITBRecord.h"
#include "TBHTMLTableRow.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "TBLUARunLimits.h"
#include "base/PMString.h"

#include <set>

namespace TBLUAObjectBytes {

namespace {

// What a field keeps besides its texts.
constexpr int64 kFieldBytes = 96;

}  // namespace

// Counts the capacity, not the length, since that is the memory the text really occupies.
int64 OfText(const PMString& text)
{
    return static_cast<int64>(text.Units().capacity() * sizeof(char16_t));
}

int64 OfTable(ITBHTMLTable* table)
{
    if (!table) return 0;
    int64 bytes = 0;
    const int32 rows = table->GetRowCount();
    for (int32 r = 0; r < rows; ++r) {
        const TBHTMLTableRow* row = table->GetRow(r);
        if (!row) continue;
        bytes += static_cast<int64>(sizeof(TBHTMLTableRow)) + OfText(row->fRowAttributes);
        bytes += static_cast<int64>(row->GetCells().capacity() * sizeof(ITBHTMLTable::Cell));
        for (const ITBHTMLTable::Cell& cell : row->GetCells()) {
            bytes += OfText(cell.fText) + OfText(cell.fSecondaryText) + OfText(cell.fCommand) + OfText(cell.fStyleName);
            if (const ITBCellFormattingOptions* options = cell.PeekFormattingOptions())
                bytes += OfText(options->GetCellStyleName()) + OfText(options->GetScriptLabel());
        }
    }
    return bytes + OfText(table->GetTableStyle()) + OfText(table->GetScriptLabel());
}

int64 OfRecord(const ITBRecord* record)
{
    if (!record) return 0;
    int64 bytes = 0;
    for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
        const ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
        if (field) bytes += kFieldBytes + OfText(field->GetContent()) + OfText(field->GetFormattedContent());
    }
    return bytes;
}

// Only the row that is reached gets cells. In a table of 2 rows, reaching (4, 2) counts 3 rows
// and, as row 4 has no cells yet, 3 cells. A cell that already exists counts 0.
int64 OfGrowth(ITBHTMLTable* table, int32 row, int32 column)
{
    if (!table || row < 0 || column < 0) return 0;
    const int32 rows = table->GetRowCount();
    int64 bytes = 0;
    if (row >= rows) bytes += static_cast<int64>(row - rows + 1) * static_cast<int64>(sizeof(TBHTMLTableRow));
    const int32 cells = row < rows && table->GetRow(row) ? table->GetRow(row)->GetCellCount() : 0;
    if (column >= cells)
        bytes += static_cast<int64>(column - cells + 1) * static_cast<int64>(sizeof(ITBHTMLTable::Cell));
    return bytes;
}

bool Counted(lua_State* state)
{
    const TBLUARunLimits* limits = TBLUARunLimits::Of(state);
    return limits && limits->Running();
}

void Reserve(lua_State* state, int64 bytes)
{
    if (bytes <= 0 || !Counted(state)) return;
    // Books the bytes only to see whether they fit. If they do not, Charge fails and the line that
    // gives them back is not reached.
    Charge(state, bytes);
    TBLUARunLimits::Charge(state, -bytes);
}

void Charge(lua_State* state, int64 bytes)
{
    if (bytes == 0) return;
    if (!TBLUARunLimits::Charge(state, bytes)) Fail(TBLUARunLimits::MemoryText());
}

void ChargeReplacing(lua_State* state, const PMString& kept, const PMString& given)
{
    // Negative when the new text is smaller, which gives bytes back to the run.
    if (Counted(state)) Charge(state, OfText(given) - OfText(kept));
}

int64 OfTablesOnStack(lua_State* state, int first, int count, int more, int moreCount)
{
    // A set, so a table reached through several stack positions or TABLE objects is counted once.
    // Positions below 1 and values of other types are passed over.
    std::set<ITBHTMLTable*> tables;
    const auto collect = [&](int from, int n) {
        for (int i = from; i < from + n; ++i) {
            if (i < 1) continue;
            auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, i, "Tabrova TABLE"));
            if (slot && *slot && (*slot)->GetTable()) tables.insert((*slot)->GetTable());
        }
    };
    collect(first, count);
    collect(more, moreCount);
    int64 bytes = 0;
    for (ITBHTMLTable* table : tables) bytes += OfTable(table);
    return bytes;
}

}  // namespace TBLUAObjectBytes
