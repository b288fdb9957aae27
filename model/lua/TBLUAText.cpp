#include "TBLUAText.h"

#include "TBLUAGuarded.h"

#include "base/UnicodeUtils.h"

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
    // Lua reports a refused allocation by a long jump, which would skip the destructor of a
    // UTF-8 copy held here: the text is written straight into a Lua buffer, whose memory is
    // the state's own, as GetUTF8String would write it (an unpaired surrogate as U+FFFD).
    const std::u16string& units = text.Units();
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (size_t i = 0; i < units.size();) {
        if (units[i] < 0x80) {
            size_t end = i + 1;
            while (end < units.size() && units[end] < 0x80) ++end;
            char* out = luaL_prepbuffsize(&buffer, end - i);
            for (size_t k = i; k < end; ++k) *out++ = static_cast<char>(units[k]);
            luaL_addsize(&buffer, end - i);
            i = end;
            continue;
        }
        size_t count = 1;
        UTF32TextChar point = UnicodeUtils::CodePointAt(units, i, &count);
        i += count;
        if (point >= 0xD800 && point <= 0xDFFF) point = 0xFFFD;
        char* out = luaL_prepbuffsize(&buffer, 4);
        size_t written = 0;
        if (point < 0x800) {
            out[written++] = static_cast<char>(0xC0 | (point >> 6));
            out[written++] = static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out[written++] = static_cast<char>(0xE0 | (point >> 12));
            out[written++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out[written++] = static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out[written++] = static_cast<char>(0xF0 | (point >> 18));
            out[written++] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out[written++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out[written++] = static_cast<char>(0x80 | (point & 0x3F));
        }
        luaL_addsize(&buffer, written);
    }
    luaL_pushresult(&buffer);
    return 1;
}

}  // namespace TBLUAText
