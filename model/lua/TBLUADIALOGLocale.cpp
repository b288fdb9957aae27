/*
 * Turns script values on the Lua stack into dialog texts and number lists, picking per-language
 * entries by the host's interface language. The readers make the index absolute and then walk the
 * table with lua_next. The two text readers work out the locale name once per call and compare it
 * with the keys. An empty locale name matches no key, so they then fall back to an entry met early
 * in the walk. Wrong types leave through the Fail functions, which throw and so end the walk.
 */
#include "TBLUADIALOGLocale.h"

#include "TBLUAGuarded.h"
#include "objectmodel/ObjectModel.h"

#include <lua.hpp>

#include <array>
#include <cctype>

namespace {

// A name missing here counts as no known language. The declared size must equal the number of
// names: a spare slot would hold a null pointer, which the comparison with std::string cannot
// take.
constexpr std::array<const char*, 40> kLocaleNames = {
    "enUS", "enGB", "deDE", "frFR", "jaJP", "esES", "ptBR", "svSE", "daDK", "nlNL", "itIT", "nbNO", "fiFI", "elGR",
    "csCZ", "plPL", "hrHR", "huHU", "ruRU", "skSK", "sqAL", "trTR", "roRO", "bgBG", "beBY", "etEE", "lvLV", "ltLT",
    "slSI", "ukUA", "heIL", "arAE", "zhCN", "zhTW", "koKR", "taIN", "thTH", "viVN", "enAE", "enIL"};

PMString Untranslated(const char* bytes, size_t length)
{
    PMString text;
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    return text;
}

bool IsText(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
}

// A text value at `index`: lua_tolstring turns a number into its text in place, which is only
// safe on a copy while a traversal holds the key below it.
PMString TextAt(lua_State* state, int index)
{
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    PMString text = Untranslated(bytes, length);
    // The bytes belong to the string on the stack, so the text is built before this pop.
    lua_pop(state, 1);
    return text;
}

std::string KeyAt(lua_State* state, int index)
{
    // A numeric key, as in {"a", "b"}, fails here. Converting it in place would make the next
    // lua_next lose its position.
    if (lua_type(state, index) != LUA_TSTRING) Fail("invalid key, string expected");
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    return std::string(bytes, length);
}

bool SameLetters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void AppendTexts(lua_State* state, int table, K2Vector<PMString>& out)
{
    lua_pushnil(state);
    while (lua_next(state, table)) {
        if (!IsText(state, -1)) FailArgument(2, "invalid string");
        out.push_back(TextAt(state, -1));
        lua_pop(state, 1);
    }
}

}  // namespace

namespace TBLUADIALOGLocale {

std::string CurrentLocaleName()
{
    std::string name;
    for (char c : ObjectModel::Get().GetLocale())
        if (c != '_' && c != '-') name += c;
    for (const char* known : kLocaleNames)
        if (name == known) return name;
    return std::string();
}

PMString ReadString(lua_State* state, int index)
{
    // The pushes of the walk would shift a relative index: -1 would name the key, not the table.
    index = lua_absindex(state, index);
    if (IsText(state, index)) return TextAt(state, index);
    if (!lua_istable(state, index)) Fail("invalid argument type");
    const std::string locale = CurrentLocaleName();
    PMString result;
    bool first = true;
    lua_pushnil(state);
    while (lua_next(state, index)) {
        const std::string key = KeyAt(state, -2);
        if (!IsText(state, -1)) FailArgument(2, "invalid string");
        // The first entry is a stand-by that a matching one replaces. With locale enGB,
        // {deDE="Ja", enGB="Yes"} gives "Yes" in either walking order.
        if (first || (!locale.empty() && key == locale)) {
            size_t length = 0;
            lua_pushvalue(state, -1);
            const char* bytes = lua_tolstring(state, -1, &length);
            result.SetUTF8String(std::string_view(bytes, length));
            lua_pop(state, 1);
            first = false;
        }
        lua_pop(state, 1);
    }
    return result;
}

bool ReadStringList(lua_State* state, int index, K2Vector<PMString>& out)
{
    index = lua_absindex(state, index);
    if (!lua_istable(state, index)) return false;
    const std::string locale = CurrentLocaleName();
    K2Vector<PMString> fallback;
    bool fallbackFree = true;
    K2Vector<PMString> found;
    lua_pushnil(state);
    while (lua_next(state, index)) {
        const int value = lua_gettop(state);
        if (lua_istable(state, value)) {
            const std::string key = KeyAt(state, value - 1);
            if (!locale.empty() && SameLetters(key, locale)) {
                AppendTexts(state, value, found);
            } else if (fallbackFree) {
                AppendTexts(state, value, fallback);
                fallbackFree = false;
            }
        } else if (IsText(state, value)) {
            // Plain texts share the list of the matching locale, so one plain text is enough to
            // suppress the fallback: {"All", deDE={"Ja"}} under enGB gives "All" alone.
            found.push_back(TextAt(state, value));
        }
        lua_pop(state, 1);
    }
    // Nothing reaches `out` before the walk is over, so a failure on the way leaves it as it was.
    if (found.empty()) found = fallback;
    for (const PMString& text : found) out.push_back(text);
    return true;
}

bool ReadIntList(lua_State* state, int index, K2Vector<int32>& out)
{
    index = lua_absindex(state, index);
    if (!lua_istable(state, index)) return false;
    lua_pushnil(state);
    while (lua_next(state, index)) {
        // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2. A numeric string such as "5"
        // is skipped.
        if (lua_type(state, -1) == LUA_TNUMBER) out.push_back(static_cast<int32>(lua_tonumber(state, -1)));
        lua_pop(state, 1);
    }
    return true;
}

}  // namespace TBLUADIALOGLocale
