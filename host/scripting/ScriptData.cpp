/*
 * Builds script values and reads them back from the single variant that holds them. A getter asks
 * for one held type and does not convert, except that GetPMReal also takes an int32. Getters that
 * return an ErrorCode give kScriptWrongTypeErr on a mismatch and leave `out` untouched; those that
 * return the value give a default instead. Script objects are held with a counted reference, which
 * ScriptObjectData takes and lets go.
 */
#include "scripting/ScriptData.h"
#include "scripting/IScript.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"

namespace {

template <class T, class V>
T ValueOr(const V& value, T fallback)
{
    const T* held = std::get_if<T>(&value);
    // The fallback can't be told from a held value: 0 may mean a held zero or a value of another
    // type. Use the ErrorCode getters where that matters.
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
    // Matches a held double only; a held int32 of 5 gives 0.0 here but 5 through GetPMReal.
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

// Stored as a PMString, so GetPMString reads it too. The leading :: is needed because this
// function's name hides the class of the same name.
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
    // The bytes are read out at once, so the value doesn't depend on the stream afterwards. A null
    // stream gives a stream value without bytes, not an empty ScriptData.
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
    // The variant holds a bool, while callers expect the host's bool16 constants.
    out = *held ? kTrue : kFalse;
    return kSuccess;
}

ErrorCode ScriptData::GetPMReal(PMReal& out) const
{
    if (const double* held = std::get_if<double>(&fValue)) {
        out = PMReal(*held);
        return kSuccess;
    }
    // A whole number may be held as an int32, so code that wants a real number must accept both
    // forms.
    if (const int32* held = std::get_if<int32>(&fValue)) {
        out = PMReal(*held);
        return kSuccess;
    }
    return kScriptWrongTypeErr;
}

IPMStream* ScriptData::QueryStream() const
{
    const ScriptStreamData* held = std::get_if<ScriptStreamData>(&fValue);
    // Each call makes a new stream over the held bytes, so one reader's position doesn't affect
    // the next. Null for a value that is no stream.
    return held ? StreamUtil::CreateMemoryStreamRead(held->fBytes) : nullptr;
}

ScriptObjectData::ScriptObjectData(IScript* object) : fObject(object)
{
    if (fObject) fObject->AddRef();
}

// Goes through the constructor above, so the copy takes a reference of its own and each destructor
// releases exactly one.
ScriptObjectData::ScriptObjectData(const ScriptObjectData& other) : ScriptObjectData(other.fObject) {}

ScriptObjectData& ScriptObjectData::operator=(const ScriptObjectData& other)
{
    // The new reference is taken before the old one is let go. On self-assignment with a count of
    // 1 it goes to 2 and back to 1; the other order would reach 0 and destroy the object.
    if (other.fObject) other.fObject->AddRef();
    if (fObject) fObject->Release();
    fObject = other.fObject;
    return *this;
}

ScriptObjectData::~ScriptObjectData()
{
    if (fObject) fObject->Release();
}

bool ScriptRecordData::operator==(const ScriptRecordData& other) const
{
    // Order counts: records with the same pairs in a different order are not equal.
    return fKeys == other.fKeys && fValues == other.fValues;
}

namespace {

template <class T, class Variant, class Out>
ErrorCode ScriptDataGetAs(const Variant& value, Out& out)
{
    const T* held = std::get_if<T>(&value);
    if (!held) return kScriptWrongTypeErr;
    out = *held;
    return kSuccess;
}

}  // namespace

// A number held as int32 is refused here even when it would fit.
ErrorCode ScriptData::GetInt16(int16& out) const { return ScriptDataGetAs<int16>(fValue, out); }

ErrorCode ScriptData::GetInt64(int64& out) const { return ScriptDataGetAs<int64>(fValue, out); }

IScript* ScriptData::QueryObject() const
{
    const ScriptObjectData* held = std::get_if<ScriptObjectData>(&fValue);
    // Null stands both for a value of another type and for an object value that holds no object.
    if (!held || !held->fObject) return nullptr;
    // The reference added here belongs to the caller, who has to release it.
    held->fObject->AddRef();
    return held->fObject;
}

ErrorCode ScriptData::GetObjectList(ScriptObjectListData& out) const
{
    return ScriptDataGetAs<ScriptObjectListData>(fValue, out);
}

ErrorCode ScriptData::GetEnumeration(ScriptID& out) const
{
    // The ScriptID comes wrapped in its own type, which keeps an enumeration value apart from a
    // plain number.
    const ScriptEnumData* held = std::get_if<ScriptEnumData>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    out = held->fValue;
    return kSuccess;
}

ErrorCode ScriptData::GetRecord(ScriptRecordData& out) const { return ScriptDataGetAs<ScriptRecordData>(fValue, out); }

ErrorCode ScriptData::GetFile(std::string& out) const
{
    const ScriptFileData* held = std::get_if<ScriptFileData>(&fValue);
    if (!held) return kScriptWrongTypeErr;
    // Reads file values only; a path held as text is read with GetPMString.
    out = held->fPath;
    return kSuccess;
}
