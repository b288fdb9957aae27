// Texts that scripts give to dialogs either as one string or per language, as tables keyed
// by locale names ("enGB", "deDE"): the entry of the host's interface language is chosen.

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBUntranslatable.h"
#include "objectmodel/ObjectModel.h"

#include <lua.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace {
// File-local names of their own: the folder's sources are compiled in batches.
namespace scriptlocale {

// The interface languages by number; a language's place in the table is its number.
constexpr std::array<const char*, 41> kLocaleNames = {
    "",     "enUS", "enGB", "deDE", "frFR", "jaJP", "esES", "ptBR", "svSE", "daDK", "nlNL", "itIT", "nbNO", "fiFI",
    "elGR", "csCZ", "plPL", "hrHR", "huHU", "ruRU", "skSK", "sqAL", "trTR", "roRO", "bgBG", "beBY", "etEE", "lvLV",
    "ltLT", "slSI", "ukUA", "heIL", "arAE", "zhCN", "zhTW", "koKR", "taIN", "thTH", "viVN", "enAE", "enIL",
};

// The host names its interface language by the locale of its string tables ("en_GB"); its
// number is the place of that language in the table. 0 for a language the table lacks.
int16 HostLanguageNumber()
{
    const std::string& host = ObjectModel::Get().GetLocale();
    for (size_t id = 1; id < kLocaleNames.size(); ++id) {
        const std::string name = kLocaleNames[id];
        if (host == name.substr(0, 2) + "_" + name.substr(2)) return static_cast<int16>(id);
    }
    return 0;
}

std::string CurrentLocaleName()
{
    PMString name;
    TBLUACommandProcessor::l_DIALOG_convertlocalidtostring(HostLanguageNumber(), name);
    return name.GetUTF8String();
}

bool IsText(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
}

// The text at `index` (a string or a number), copied so that a table walk's key stays as it is.
PMString TextAt(lua_State* state, int index)
{
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    PMString text;
    text.SetUTF8String(std::string_view(bytes, length));
    lua_pop(state, 1);
    return text;
}

// Keys of per-language tables are locale names; a list-style entry names no language.
std::string LocaleKeyAt(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING)
        Fail("invalid locale name, texts per language are keyed as enGB or deDE");
    return lua_tostring(state, index);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Appends the texts of the table at `table` (absolute), in traversal order; `position` names
// the argument in the error for a value that is no text.
void AppendTexts(lua_State* state, int table, int position, K2Vector<PMString>& out)
{
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        if (!IsText(state, -1)) FailArgument(position, "invalid string");
        out.push_back(Untranslatable(TextAt(state, -1)));
        lua_pop(state, 1);
    }
}

}  // namespace scriptlocale
}  // namespace

void TBLUACommandProcessor::l_DIALOG_convertlocalidtostring(short id, PMString& name)
{
    name.clear();
    if (id < 1 || id >= static_cast<short>(scriptlocale::kLocaleNames.size())) return;
    name.SetUTF8String(scriptlocale::kLocaleNames[static_cast<size_t>(id)]);
    name.SetTranslatable(kFalse);
}

PMString TBLUACommandProcessor::l_DIALOG_get_locale_string(lua_State* state, int valueIndex, int)
{
    const std::string locale = scriptlocale::CurrentLocaleName();
    const int value = lua_absindex(state, valueIndex);
    if (scriptlocale::IsText(state, value)) return Untranslatable(scriptlocale::TextAt(state, value));
    if (lua_type(state, value) != LUA_TTABLE) Fail("invalid argument type");
    PMString chosen;
    bool first = true;
    lua_pushnil(state);
    while (lua_next(state, value) != 0) {
        const std::string key = scriptlocale::LocaleKeyAt(state, -2);
        if (!scriptlocale::IsText(state, -1)) FailArgument(valueIndex, "invalid string");
        if (first || key == locale) chosen = scriptlocale::TextAt(state, -1);
        first = false;
        lua_pop(state, 1);
    }
    return chosen;
}

bool16 TBLUACommandProcessor::l_DIALOG_get_locale_string_list(lua_State* state, int valueIndex, int,
                                                              K2Vector<PMString>& out)
{
    const int value = lua_absindex(state, valueIndex);
    if (lua_type(state, value) != LUA_TTABLE) return kFalse;
    const std::string locale = scriptlocale::CurrentLocaleName();
    const size_t before = out.size();
    K2Vector<PMString> fallback;
    bool fallbackFree = true;
    lua_pushnil(state);
    while (lua_next(state, value) != 0) {
        if (lua_type(state, -1) == LUA_TTABLE) {
            const std::string key = scriptlocale::LocaleKeyAt(state, -2);
            const int inner = lua_absindex(state, -1);
            if (!locale.empty() && scriptlocale::EqualsIgnoringCase(key, locale)) {
                scriptlocale::AppendTexts(state, inner, valueIndex, out);
            } else if (fallbackFree) {
                scriptlocale::AppendTexts(state, inner, valueIndex, fallback);
                fallbackFree = false;
            }
        } else if (scriptlocale::IsText(state, -1)) {
            out.push_back(Untranslatable(scriptlocale::TextAt(state, -1)));
        }
        lua_pop(state, 1);
    }
    if (out.size() == before)
        for (const PMString& text : fallback) out.push_back(text);
    return kTrue;
}

bool16 TBLUACommandProcessor::l_DIALOG_get_locale_int_list(lua_State* state, int valueIndex, K2Vector<int>& out)
{
    const int value = lua_absindex(state, valueIndex);
    if (lua_type(state, value) != LUA_TTABLE) return kFalse;
    lua_pushnil(state);
    while (lua_next(state, value) != 0) {
        if (lua_type(state, -1) == LUA_TNUMBER) {
            const lua_Number number = std::trunc(lua_tonumber(state, -1));
            // A number no int can hold names no row.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                out.push_back(static_cast<int>(number));
        }
        lua_pop(state, 1);
    }
    return kTrue;
}
