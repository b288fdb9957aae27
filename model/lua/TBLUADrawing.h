#pragma once
// The global drawing functions of scripts that paint a cell or a row: lines, rectangles,
// circles, colour, opacity, line width and text, drawn into the run's "port" (and, for text in
// a user-interface widget, its "context").

struct lua_State;

namespace TBLUADrawing {

// Sets drawline, drawrect, drawcircle, setopacity, setcolor, setlinewidth and drawstring as
// globals of `state`.
void Register(lua_State* state);

}  // namespace TBLUADrawing
