#pragma once
// One value handed between scripts and the host: empty, a boolean, an integer, a real
// number or a string.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <variant>

class ScriptData {
public:
    enum DataType : int32 { kEmpty = 0, kBoolean = 1, kInt32 = 2, kDouble = 3, kString = 4 };

    ScriptData() = default;
    static ScriptData Boolean(bool value);
    static ScriptData Int32(int32 value);
    static ScriptData Double(double value);
    static ScriptData String(const PMString& value);

    DataType GetType() const { return static_cast<DataType>(fValue.index()); }
    bool IsEmpty() const { return GetType() == kEmpty; }

    void SetEmpty() { fValue = std::monostate(); }
    void SetBoolean(bool value) { fValue = value; }
    void SetInt32(int32 value) { fValue = value; }
    void SetDouble(double value) { fValue = value; }
    void SetPMString(const PMString& value) { fValue = value; }

    // Each answers its own type's value, or false, 0, 0.0, "" for another type.
    bool GetBoolean() const;
    int32 GetInt32() const;
    double GetDouble() const;
    PMString GetPMString() const;

    bool operator==(const ScriptData& other) const { return fValue == other.fValue; }

private:
    std::variant<std::monostate, bool, int32, double, PMString> fValue;
};
