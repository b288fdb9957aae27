#pragma once
// Texts between Lua and the system: Lua strings are UTF-8 bytes, the system's texts are
// untranslated PMStrings.

#include "base/PMString.h"

#include <cstddef>
#include <string_view>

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
// The position of the first byte that is no part of well-formed UTF-8 (an overlong form, a
// surrogate or a code point past U+10FFFF included), or npos for UTF-8 text.
size_t InvalidUTF8At(std::string_view bytes);
// The bytes as a text handed to the host's scripting: one that is not UTF-8, or holds a NUL
// (which the host's texts cannot carry), is refused (through Guarded) with an error naming the
// byte and its position, instead of becoming an empty or a shortened text.
PMString ForScripting(const char* bytes, size_t length);

}  // namespace TBLUAText
