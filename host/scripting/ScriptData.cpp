#include "scripting/ScriptData.h"

namespace {

template <class T>
T ValueOr(const std::variant<std::monostate, bool, int32, double, PMString>& value, T fallback)
{
    const T* held = std::get_if<T>(&value);
    return held ? *held : fallback;
}

}  // namespace

ScriptData ScriptData::Boolean(bool value)
{
    ScriptData data;
    data.SetBoolean(value);
    return data;
}

ScriptData ScriptData::Int32(int32 value)
{
    ScriptData data;
    data.SetInt32(value);
    return data;
}

ScriptData ScriptData::Double(double value)
{
    ScriptData data;
    data.SetDouble(value);
    return data;
}

ScriptData ScriptData::String(const PMString& value)
{
    ScriptData data;
    data.SetPMString(value);
    return data;
}

bool ScriptData::GetBoolean() const
{
    return ValueOr(fValue, false);
}

int32 ScriptData::GetInt32() const
{
    return ValueOr(fValue, int32(0));
}

double ScriptData::GetDouble() const
{
    return ValueOr(fValue, 0.0);
}

PMString ScriptData::GetPMString() const
{
    return ValueOr(fValue, PMString());
}
