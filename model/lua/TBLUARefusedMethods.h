#pragma once
// What Lua that comes with data or documents may not call: in every run of the text-content
// profile, the functions and object methods that write a file, read one it was not given,
// open a program, reach the network or the host's scripting, or change a data source's
// settings; in the blocks of a story's text besides, those that change the document or the
// data (a block works on its text, its record and group, and reads its frame). One table in
// TBLUARefusedMethods.cpp lists them; each raises "<name> is not available in text content"
// instead of running.

struct lua_State;

namespace TBLUARefusedMethods {

// Where a refusal holds.
enum Reach { kTextContent, kTextBlocks };

struct Refusal {
    // "TYPE:method", "TYPE.function", "TYPE.*" (every function of the type) or a global
    // function's name.
    const char* fName;
    Reach fReach;
};

// Every refusal, in the order of the table.
const Refusal* begin();
const Refusal* end();

// Makes the type's metatable "Tabrova <TYPE>" with its methods (true), leaving the global of
// the type as it was; false for a type it does not know.
using RegisterType = bool (*)(lua_State* state, const char* type);

// Puts the refusals of the reach (kTextBlocks: both reaches) into `state`. A type the state
// was not given is made all the same, without its global, so that an object of it that a
// method hands out later is refused as well.
void Apply(lua_State* state, Reach reach, RegisterType registerType);

}  // namespace TBLUARefusedMethods
