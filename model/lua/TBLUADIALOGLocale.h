#pragma once
// The texts a script gives a dialog, as one string or per interface language: a table keyed by
// locale names ("enGB", "deDE", ...), of which the entry of the host's language is taken. Read
// inside a guarded handler: failures are thrown as LuaFailure.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <string>

struct lua_State;

namespace TBLUADIALOGLocale {

// The locale name of the host's interface language ("en_GB" gives "enGB"); empty for a language
// the dialogs know no name for. Asked anew on every call.
std::string CurrentLocaleName();
// The text at `index`: a string or number as it is; of a table, the entry keyed by the current
// locale name, else the first entry met. Fails with "invalid argument type" for anything else,
// "invalid string" for an entry that is no text, and for a key that is no string.
PMString ReadString(lua_State* state, int index);
// Appends the texts of the table at `index`: plain texts, and the texts of the per-language list
// of the current locale (names compared without regard to case); when that gives none, the
// first per-language list met. False, nothing appended, when the value is no table.
bool ReadStringList(lua_State* state, int index, K2Vector<PMString>& out);
// Appends the numbers of the table at `index`, truncated; other values skipped. False, nothing
// appended, when the value is no table.
bool ReadIntList(lua_State* state, int index, K2Vector<int32>& out);

}  // namespace TBLUADIALOGLocale
