#pragma once
// Texts between Lua and the system: Lua strings are UTF-8 bytes, the system's texts are
// untranslated PMStrings.

#include "base/PMString.h"

struct lua_State;

namespace TBLUAText {

// The string or number at `index` as text, read from a copy so that the value on the stack
// stays as it is (a table walk's key must); empty for any other value.
PMString At(lua_State* state, int index);
// The same for an argument that must be a string or a number: else the argument error
// "invalid string" at `index` (raised through Guarded).
PMString CheckAt(lua_State* state, int index);
// Pushes the text as a Lua string; 1, the number of values pushed.
int Push(lua_State* state, const PMString& text);

}  // namespace TBLUAText
