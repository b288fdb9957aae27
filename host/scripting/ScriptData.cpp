#include "scripting/ScriptData.h"

namespace {

template <class T, class V>
T ValueOr(const V& value, T fallback)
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

ScriptData ScriptData::List(const ScriptListData& values)
{
    ScriptData data;
    data.SetList(values);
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

ErrorCode ScriptData::GetPMString(PMString& out) const
{
    const PMString* held = std::get_if<PMString>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    out = *held;
    return kSuccess;
}

ErrorCode ScriptData::GetList(ScriptListData& out) const
{
    const ScriptListData* held = std::get_if<ScriptListData>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    out = *held;
    return kSuccess;
}
