#pragma once
// What the objects of scripts keep outside the Lua state, as a confined run counts it against
// its memory cap (TBLUARunLimits): table cells and rows, records, parsed XML, text inserted
// into a story. The counts are estimates of what the objects hold, kept cheap: a method that
// adds to a table or a record set charges what it added, not the whole object again.

#include "base/BaseTypes.h"

#include <lua.hpp>

#include <algorithm>

class ITBHTMLTable;
class ITBRecord;
class PMString;
struct lua_State;

namespace TBLUAObjectBytes {

int64 OfText(const PMString& text);
int64 OfTable(ITBHTMLTable* table);
int64 OfRecord(const ITBRecord* record);
// What `table` grows by when the cell at (row, column), 0-based, is reached.
int64 OfGrowth(ITBHTMLTable* table, int32 row, int32 column);

// Fails as Charge does when `bytes` more would not fit under the cap, charging nothing: for a
// method about to make that much, which charges what it made afterwards.
void Reserve(lua_State* state, int64 bytes);
// Whether the run of `state` counts what objects keep: a confined one in progress.
bool Counted(lua_State* state);
// Charges `bytes` to the run of `state`. When they do not fit under its cap the run is
// stopped and this fails (as Fail does) with the memory error. Nothing for a run that is not
// confined.
void Charge(lua_State* state, int64 bytes);
// Charges what storing `given` in place of `kept` adds (or lets go), as Charge does: for the
// setters that keep a text, called before they store it.
void ChargeReplacing(lua_State* state, const PMString& kept, const PMString& given);

// The bytes of the distinct tables of the TABLE objects at the `count` stack positions from
// `first` and the `moreCount` from `more`.
int64 OfTablesOnStack(lua_State* state, int first, int count, int more = 0, int moreCount = 0);

// Runs the method, charging what the TABLE objects among its arguments and results hold more
// after it than before: for the methods that fill, copy or reshape a table.
template <int (*Handler)(lua_State*)>
int ChargingTables(lua_State* state)
{
    if (!Counted(state)) return Handler(state);
    const int arguments = lua_gettop(state);
    const int64 before = OfTablesOnStack(state, 1, arguments);
    const int results = Handler(state);
    const int top = lua_gettop(state);
    const int64 after = OfTablesOnStack(state, 1, std::min(arguments, top - results), top - results + 1, results);
    Charge(state, after - before);
    return results;
}

}  // namespace TBLUAObjectBytes
