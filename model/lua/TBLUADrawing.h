#pragma once
// The global drawing functions of scripts that paint a cell or a row: lines, rectangles,
// circles, colour, opacity, line width and text, drawn into the run's "port" (and, for text in
// a user-interface widget, its "context").
//
// The paint hands its port and context to the run as the variables of those names. The
// functions take them from where the run keeps them, out of the script's reach: a global
// holds whatever a script assigns, and a port read from one would be any pointer.

struct lua_State;

namespace TBLUADrawing {

// Sets drawline, drawrect, drawcircle, setopacity, setcolor, setlinewidth and drawstring as
// globals of `state`.
void Register(lua_State* state);

// Keeps `pointer` as the drawing target `name` ("port" or "context") of the run in `state`:
// true; false, nothing kept, for any other name.
bool SetTarget(lua_State* state, const char* name, void* pointer);
// Forgets both targets: a state that lives on after the paint draws nothing through them.
void ClearTargets(lua_State* state);

}  // namespace TBLUADrawing
