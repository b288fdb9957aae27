#pragma once
// One value handed between scripts and the host: empty, a boolean, an integer, a real
// number, a string, a list of values or a stream (its bytes, held by the value).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "scripting/ScriptingIDs.h"

#include <variant>
#include <vector>

class IPMStream;
class ScriptData;
using ScriptListData = std::vector<ScriptData>;

// The bytes of a stream value.
struct ScriptStreamData {
    std::vector<uint8> fBytes;
    bool operator==(const ScriptStreamData& other) const { return fBytes == other.fBytes; }
};

class ScriptData {
public:
    enum DataType : int32 { kEmpty = 0, kBoolean = 1, kInt32 = 2, kDouble = 3, kString = 4, kList = 5, kStream = 6 };

    ScriptData() = default;
    static ScriptData Boolean(bool value);
    static ScriptData Int32(int32 value);
    static ScriptData Double(double value);
    static ScriptData String(const PMString& value);
    static ScriptData List(const ScriptListData& values);
    static ScriptData WideString(const ::WideString& value);
    static ScriptData Real(const PMReal& value);
    // The bytes from the stream's position to its end; an empty stream value for null.
    static ScriptData Stream(IPMStream* stream);

    DataType GetType() const { return static_cast<DataType>(fValue.index()); }
    bool IsEmpty() const { return GetType() == kEmpty; }

    void SetEmpty() { fValue = std::monostate(); }
    void SetBoolean(bool value) { fValue = value; }
    void SetInt32(int32 value) { fValue = value; }
    void SetDouble(double value) { fValue = value; }
    void SetPMString(const PMString& value) { fValue = value; }
    void SetList(const ScriptListData& values) { fValue = values; }

    // Each answers its own type's value, or false, 0, 0.0, "" for another type.
    bool GetBoolean() const;
    int32 GetInt32() const;
    double GetDouble() const;
    PMString GetPMString() const;
    // The value as that type: kSuccess, or kScriptWrongTypeErr with `out` left alone.
    ErrorCode GetPMString(PMString& out) const;
    ErrorCode GetList(ScriptListData& out) const;
    ErrorCode GetWideString(::WideString& out) const;
    ErrorCode GetInt32(int32& out) const;
    ErrorCode GetBoolean(bool16& out) const;
    // An integer reads as a real too.
    ErrorCode GetPMReal(PMReal& out) const;
    // A reading stream over the value's bytes (one reference for the caller); null for a
    // value that is no stream.
    IPMStream* QueryStream() const;

    bool operator==(const ScriptData& other) const { return fValue == other.fValue; }

private:
    std::variant<std::monostate, bool, int32, double, PMString, ScriptListData, ScriptStreamData> fValue;
};
