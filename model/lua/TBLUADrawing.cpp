/*
 * Gives scripts global drawing functions that paint into a port or context held in the Lua
 * registry under two private addresses. SetTarget stores a target as light userdata, DrawingTarget
 * reads it back on each call, and ClearTargets takes it away, so the functions draw only between
 * those two calls. Register may run before or after SetTarget, because the target is looked up
 * when a function is called, not when it is registered. Shapes, colour, opacity and line width
 * need the port; text prefers the context and falls back to the port.
 */
#include "TBLUADrawing.h"
#include "TBLUAText.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBLUAGuarded.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IFontMgr.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace {

constexpr double kPlainTextPoints = 10;

// The registry keys of the run's targets.
char gPortKey;
// Only the addresses of these two chars serve as keys; their contents are never read.
char gContextKey;

// The match is exact and case-sensitive. A null result is what SetTarget turns into false.
void* KeyOf(const char* name)
{
    if (std::strcmp(name, "port") == 0) return &gPortKey;
    if (std::strcmp(name, "context") == 0) return &gContextKey;
    return nullptr;
}

// The drawing target the paint handed to the run; nil outside a drawing run.
template <typename T>
T* DrawingTarget(lua_State* state, const char* name)
{
    // Pushes nil when nothing is stored, so the pop below is due in either case and the type test
    // yields a null pointer.
    lua_rawgetp(state, LUA_REGISTRYINDEX, KeyOf(name));
    void* pointer = lua_type(state, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(state, -1) : nullptr;
    lua_pop(state, 1);
    // Light userdata carries no type, so T must be the type that was stored: IGraphicsPort for
    // "port", IGraphicsContext for "context".
    return static_cast<T*>(pointer);
}

// Numbers are read before anything is made that a Lua error would skip.
IGraphicsPort* PortOrRaise(lua_State* state)
{
    IGraphicsPort* port = DrawingTarget<IGraphicsPort>(state, "port");
    // luaL_error does not return, so callers may use the result without a null test.
    if (!port) luaL_error(state, "command called out of context");
    return port;
}

// The new path keeps segments left by an earlier call from being stroked along with this line.
int DrawLine(lua_State* state)
{
    const double x1 = luaL_checknumber(state, 1), y1 = luaL_checknumber(state, 2);
    const double x2 = luaL_checknumber(state, 3), y2 = luaL_checknumber(state, 4);
    IGraphicsPort* port = PortOrRaise(state);
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
    return 0;
}

// Scripts call this drawrect, yet it fills the area and strokes no outline.
int FillRect(lua_State* state)
{
    IGraphicsPort* port = PortOrRaise(state);
    const double x = luaL_checknumber(state, 1), y = luaL_checknumber(state, 2);
    const double width = luaL_checknumber(state, 3), height = luaL_checknumber(state, 4);
    port->fillrect(x, y, width, height);
    return 0;
}

// Four curves, each with its control point on a corner of the surrounding square. With x = 50, y =
// 50 and r = 10 the path starts at (40, 50), bends by (40, 40) to (50, 40) and goes on round. It
// is close to a circle, not exact: the middle of that first curve is (42.5, 42.5), about 10.6 from
// the centre.
int Circle(lua_State* state)
{
    const double x = luaL_checknumber(state, 1), y = luaL_checknumber(state, 2), r = luaL_checknumber(state, 3);
    IGraphicsPort* port = PortOrRaise(state);
    port->newpath();
    port->moveto(x - r, y);
    port->quadto(x - r, y - r, x, y - r);
    port->quadto(x + r, y - r, x + r, y);
    port->quadto(x + r, y + r, x, y + r);
    port->quadto(x - r, y + r, x - r, y);
    port->fill();
    return 0;
}

// The number reaches the port as given, neither scaled nor limited.
int SetOpacity(lua_State* state)
{
    IGraphicsPort* port = PortOrRaise(state);
    port->setopacity(luaL_checknumber(state, 1));
    return 0;
}

int SetColor(lua_State* state)
{
    IGraphicsPort* port = PortOrRaise(state);
    const double red = luaL_checknumber(state, 1), green = luaL_checknumber(state, 2);
    const double blue = luaL_checknumber(state, 3);
    // Scripts give 0 to 255 and the port takes 0 to 1: 255, 128, 0 becomes 1, about 0.502, 0.
    // Values outside the range are not limited.
    port->setrgbcolor(red / 255.0, green / 255.0, blue / 255.0);
    return 0;
}

int SetLineWidth(lua_State* state)
{
    const double width = luaL_checknumber(state, 1);
    PortOrRaise(state)->setlinewidth(width);
    return 0;
}

// Plain text into the port, in the interface font (its bold one when asked) at 10 points.
int DrawText(lua_State* state)
{
    // Errors go through Fail instead of luaL_error, since this function holds strings and
    // interface pointers whose destructors a Lua error would skip.
    if (lua_gettop(state) < 3) Fail("3 arguments expected");
    IGraphicsPort* port = DrawingTarget<IGraphicsPort>(state, "port");
    if (!port) Fail("command called out of context");
    // lua_isnumber also accepts text that converts to a number, such as "12".
    if (!lua_isnumber(state, 1)) FailArgument(1, "number expected");
    if (!lua_isnumber(state, 2)) FailArgument(2, "number expected");
    const double x = lua_tonumber(state, 1), y = lua_tonumber(state, 2);
    const PMString text = TBLUAText::CheckAt(state, 3);
    const bool bold = lua_gettop(state) >= 4 && lua_toboolean(state, 4);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    Utils<IFontMgr> fontManager;
    if (fontManager) {
        // Without the interface fonts the default family is used and the bold flag has no effect.
        const PMString name =
            fonts ? (bold ? fonts->GetHeaderFontName() : fonts->GetFontName()) : fontManager->GetDefaultFamily();
        IFontMgr::Face face;
        // A name that finds no font leaves the port's current font in place, and the text is still
        // shown.
        if (fontManager->FindFont(name, face)) port->selectfont(name, kPlainTextPoints);
    }
    port->show(x, y, text);
    return 0;
}

// Text into a user-interface widget, in its interface font and text colour, shortened with an
// ellipsis to the maximum width when one is given.
int DrawString(lua_State* state)
{
    // The context wins when both targets are set. The fourth argument depends on this choice: a
    // maximum width here, the bold flag in DrawText.
    auto* context = DrawingTarget<IGraphicsContext>(state, "context");
    if (!context) return DrawText(state);
    if (lua_gettop(state) < 3) Fail("3 arguments expected");
    if (!lua_isnumber(state, 1)) FailArgument(1, "number expected");
    if (!lua_isnumber(state, 2)) FailArgument(2, "number expected");
    const double x = lua_tonumber(state, 1), y = lua_tonumber(state, 2);
    // -1 stands for no fourth argument. A fraction is cut off, so 80.9 becomes 80.
    const int32 width = lua_gettop(state) >= 4 ? static_cast<int32>(lua_tonumber(state, 4)) : -1;
    const PMString text = TBLUAText::CheckAt(state, 3);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    // Without the interface fonts nothing is drawn and the script gets no error.
    if (!fonts) return 0;
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const int32 colour = colours ? colours->GetTextColorID() : 0;
    fonts->DrawString(context, PMPoint(x, y), text, fonts->GetFont(), colour, width);
    return 0;
}

// Only drawstring needs Guarded: the other functions hold nothing but numbers and pointers, so a
// Lua error can leave them directly. Register loops over the whole array, so there is no closing
// null entry.
const luaL_Reg kDrawingFunctions[] = {
    {"drawline", DrawLine},
    {"drawrect", FillRect},
    {"drawcircle", Circle},
    {"setopacity", SetOpacity},
    {"setcolor", SetColor},
    {"setlinewidth", SetLineWidth},
    {"drawstring", Guarded<DrawString>},
};

}  // namespace

namespace TBLUADrawing {

void Register(lua_State* state)
{
    for (const luaL_Reg& function : kDrawingFunctions) {
        lua_pushcfunction(state, function.func);
        lua_setglobal(state, function.name);
    }
}

// The state does not own the pointer, so the target must outlive its stay here. A null pointer
// stores nil, which removes the entry, and a second call for the same name replaces the first
// target.
bool SetTarget(lua_State* state, const char* name, void* pointer)
{
    void* key = KeyOf(name);
    if (!key) return false;
    if (pointer)
        lua_pushlightuserdata(state, pointer);
    else
        lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, key);
    return true;
}

void ClearTargets(lua_State* state)
{
    if (!state) return;
    // Only a key that holds a value is cleared: a new key could need room, and this runs
    // outside protected mode.
    for (const char* name : {"port", "context"}) {
        // lua_rawgetp returns the type of what it pushed, so the value can be popped before the
        // answer is used.
        const bool held = lua_rawgetp(state, LUA_REGISTRYINDEX, KeyOf(name)) != LUA_TNIL;
        lua_pop(state, 1);
        if (held) SetTarget(state, name, nullptr);
    }
}

}  // namespace TBLUADrawing
