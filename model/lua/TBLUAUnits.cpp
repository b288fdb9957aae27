// Measurements that scripts give as numbers of points or as texts in the host's units.

#include "TBLUACommandProcessor.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAGuarded.h"
#include "TBStringUtils.h"

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string MeasurementText(lua_State* state, int index)
{
    // Checking the type first keeps numbers away from lua_tolstring, which would turn the stack
    // value itself into a string.
    if (lua_type(state, index) != LUA_TSTRING) FailArgument(index, "invalid string");
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    return std::string(bytes, length);
}

PMString AsText(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

bool TBLUACommandProcessor::Get_UOM2(lua_State* state, int index, PMReal& points)
{
    // Tests the real type, so the text "12" goes to the converter here, while Get_UOM takes it as
    // the number 12. On false, `points` keeps its old value.
    if (lua_type(state, index) == LUA_TNUMBER) {
        points = lua_tonumber(state, index);
        return true;
    }
    PMReal converted;
    if (!TBStringUtils::ConvertStringToPoints(AsText(MeasurementText(state, index)), converted)) return false;
    points = converted;
    return true;
}

bool TBLUACommandProcessor::Get_UOM(lua_State* state, IDataBase* database, int index, bool16 horizontal, PMReal& points)
{
    // "12" is twelve points in any document: only a text Lua cannot read as a number goes to
    // the document's ruler units.
    if (lua_isnumber(state, index)) {
        points = lua_tonumber(state, index);
        return true;
    }
    PMReal converted;
    // This overload answers with an error code, the two-argument one with a truth value, so their
    // tests are not interchangeable.
    if (TBStringUtils::ConvertStringToPoints(AsText(MeasurementText(state, index)), converted, horizontal, database) !=
        kSuccess)
        return false;
    points = converted;
    return true;
}

PMReal TBLUACommandProcessor::GetCachedParamPoints(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TNUMBER) return lua_tonumber(state, index);
    const std::string text = MeasurementText(state, index);
    TBLUACommandProcessor* processor = Get_this(state);
    // A processor with another kind of context, or none, still converts; it merely does so on each
    // call.
    auto* context = processor ? dynamic_cast<TBLUAExecutionContext*>(processor->GetExecutionContext()) : nullptr;
    PMReal points;
    if (context && context->GetUOMCacheValue(text, points)) return points;
    if (!TBStringUtils::ConvertStringToPoints(AsText(text), points)) {
        // The fixed words take 25 characters and the terminator one, so 32 spare bytes hold the
        // message for a text of any length.
        std::vector<char> message(text.size() + 32);
        std::snprintf(message.data(), message.size(), "cannot convert %s to points", text.c_str());
        Fail(message.data());
    }
    // Reached only after a successful conversion, so a text that fails is tried again next time.
    if (context) context->SetUOMCacheValue(text, points);
    return points;
}

// Both bounds are allowed results: with 0 and 3, a value of 5 gives 3 and a value of 3 stays 3.
PMReal clamp(const PMReal& value, const PMReal& low, const PMReal& high)
{
    if (value < low) return low;
    if (high < value) return high;
    return value;
}
