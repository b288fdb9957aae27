#pragma once
// One value handed between scripts and the host: empty, a boolean, an integer, a real
// number, a string or a list of values.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "scripting/ScriptingIDs.h"

#include <variant>
#include <vector>

class ScriptData;
using ScriptListData = std::vector<ScriptData>;

class ScriptData {
public:
    enum DataType : int32 { kEmpty = 0, kBoolean = 1, kInt32 = 2, kDouble = 3, kString = 4, kList = 5 };

    ScriptData() = default;
    static ScriptData Boolean(bool value);
    static ScriptData Int32(int32 value);
    static ScriptData Double(double value);
    static ScriptData String(const PMString& value);
    static ScriptData List(const ScriptListData& values);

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

    bool operator==(const ScriptData& other) const { return fValue == other.fValue; }

private:
    std::variant<std::monostate, bool, int32, double, PMString, ScriptListData> fValue;
};
