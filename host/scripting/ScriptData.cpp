#include "scripting/ScriptData.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"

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

ScriptData ScriptData::WideString(const ::WideString& value)
{
    return String(PMString(value));
}

ScriptData ScriptData::Real(const PMReal& value)
{
    return Double(::ToDouble(value));
}

ScriptData ScriptData::Stream(IPMStream* stream)
{
    ScriptData data;
    data.fValue = ScriptStreamData{stream ? StreamUtil::ReadAll(stream) : std::vector<uint8>()};
    return data;
}

ErrorCode ScriptData::GetWideString(::WideString& out) const
{
    PMString text;
    if (GetPMString(text) != kSuccess) return kScriptWrongTypeErr;
    out = ::WideString(text);
    return kSuccess;
}

ErrorCode ScriptData::GetInt32(int32& out) const
{
    const int32* held = std::get_if<int32>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    out = *held;
    return kSuccess;
}

ErrorCode ScriptData::GetBoolean(bool16& out) const
{
    const bool* held = std::get_if<bool>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    out = *held ? kTrue : kFalse;
    return kSuccess;
}

ErrorCode ScriptData::GetPMReal(PMReal& out) const
{
    if (const double* held = std::get_if<double>(&fValue)) {
        out = PMReal(*held);
        return kSuccess;
    }
    if (const int32* held = std::get_if<int32>(&fValue)) {
        out = PMReal(*held);
        return kSuccess;
    }
    return kScriptWrongTypeErr;
}

IPMStream* ScriptData::QueryStream() const
{
    const ScriptStreamData* held = std::get_if<ScriptStreamData>(&fValue);
    return held ? StreamUtil::CreateMemoryStreamRead(held->fBytes) : nullptr;
}
