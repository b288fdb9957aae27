#include "TBLUAText.h"

#include "TBLUAGuarded.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace TBLUAText {

PMString At(lua_State* state, int index)
{
    PMString text;
    text.SetTranslatable(kFalse);
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return text;
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    lua_pop(state, 1);
    return text;
}

PMString CheckAt(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) FailArgument(index, "invalid string");
    return At(state, index);
}

int Push(lua_State* state, const PMString& text)
{
    const std::string utf8 = text.GetUTF8String();
    lua_pushlstring(state, utf8.data(), utf8.size());
    return 1;
}

}  // namespace TBLUAText
