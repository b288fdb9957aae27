/*
 * Converts text between Lua strings and PMStrings in both directions and checks bytes for
 * well-formed UTF-8. Reading from the stack is lenient in At, which gives an empty text for other
 * types, and strict in CheckAt, which raises an argument error first and then relies on At.
 * ForScripting refuses bytes that InvalidUTF8At objects to, while Push encodes UTF-16 units by
 * hand into a Lua buffer. Nothing is kept between calls.
 */
#include "TBLUAText.h"

#include "TBLUAGuarded.h"

#include "base/UnicodeUtils.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace TBLUAText {

PMString At(lua_State* state, int index)
{
    PMString text;
    text.SetTranslatable(kFalse);
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return text;
    // The copy takes the conversion of a number to a string. `index` is resolved before the push,
    // so a relative index such as -1 still means the caller's value; after it the copy itself is
    // at -1.
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    lua_pop(state, 1);
    return text;
}

size_t InvalidUTF8At(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte forms begin at 0xC2.
        if (length == 0 || at + length > bytes.size() || (length == 2 && lead < 0xC2)) return at;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the
        // mask 0x0F: the code grows from 0x2 over 0x82 to 0x20AC.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) return at;
            code = (code << 6) | (next & 0x3F);
        }
        // These limits need the whole code point. The position returned is that of the lead byte,
        // not of a later byte in the sequence.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return at;
        at += length;
    }
    return std::string_view::npos;
}

PMString ForScripting(const char* bytes, size_t length)
{
    const std::string_view text(bytes, length);
    char message[160];
    // Needs a check of its own because NUL is valid UTF-8. Messages count bytes from 1: for "a",
    // NUL, "b" the search finds 1 and the message says byte 2.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        std::snprintf(message, sizeof message, "the text holds a NUL character at byte %zu", nul + 1);
        Fail(message);
    }
    if (const size_t bad = InvalidUTF8At(text); bad != std::string_view::npos) {
        // The cast to unsigned char comes first: where char is signed, 0xFF would otherwise be
        // widened to 0xFFFFFFFF.
        std::snprintf(message, sizeof message, "the text is not UTF-8: byte %zu is 0x%02X", bad + 1,
                      static_cast<unsigned>(static_cast<unsigned char>(text[bad])));
        Fail(message);
    }
    PMString converted;
    converted.SetUTF8String(text);
    converted.SetTranslatable(kFalse);
    return converted;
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
        // ASCII was copied above, so the point is at least 0x80 here and two bytes are the
        // shortest form: 0xE9 becomes C3 A9.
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
