#pragma once
// One value handed between scripts and the host: empty, a boolean, an integer, a real
// number, a string, a list of values or a stream (its bytes, held by the value).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "scripting/ScriptingIDs.h"

#include <string>
#include <variant>
#include <vector>

class IPMStream;
class ScriptData;
using ScriptListData = std::vector<ScriptData>;

class IScript;

// An object value of the scripting object model: one reference to the object.
struct ScriptObjectData {
    IScript* fObject = nullptr;
    ScriptObjectData() = default;
    explicit ScriptObjectData(IScript* object);
    ScriptObjectData(const ScriptObjectData& other);
    ScriptObjectData& operator=(const ScriptObjectData& other);
    ~ScriptObjectData();
    bool operator==(const ScriptObjectData& other) const { return fObject == other.fObject; }
};
using ScriptObjectListData = std::vector<ScriptObjectData>;

// A value of an enumeration: the value's ScriptID.
struct ScriptEnumData {
    ScriptID fValue = 0;
    bool operator==(const ScriptEnumData& other) const { return fValue == other.fValue; }
};

// A record: values under property ScriptIDs, in order.
struct ScriptRecordData {
    std::vector<ScriptID> fKeys;
    std::vector<ScriptData> fValues;
    bool operator==(const ScriptRecordData& other) const;
};

// A file value: its POSIX path.
struct ScriptFileData {
    std::string fPath;
    bool operator==(const ScriptFileData& other) const { return fPath == other.fPath; }
};

// The bytes of a stream value.
struct ScriptStreamData {
    std::vector<uint8> fBytes;
    bool operator==(const ScriptStreamData& other) const { return fBytes == other.fBytes; }
};

class ScriptData {
public:
    // The kinds from kInt16 on are those of the object model's requests (ScriptDOM.h).
    enum DataType : int32 {
        kEmpty = 0,
        kBoolean = 1,
        kInt32 = 2,
        kDouble = 3,
        kString = 4,
        kList = 5,
        kStream = 6,
        kInt16 = 7,
        kInt64 = 8,
        kObject = 9,
        kObjectList = 10,
        kEnumeration = 11,
        kRecord = 12,
        kFile = 13
    };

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
    void SetInt16(int16 value) { fValue = value; }
    void SetInt64(int64 value) { fValue = value; }
    void SetPMReal(const PMReal& value) { fValue = ::ToDouble(value); }
    // Null sets an object value that holds no object.
    void SetObject(IScript* object) { fValue = ScriptObjectData(object); }
    void SetObjectList(const ScriptObjectListData& objects) { fValue = objects; }
    void SetEnumeration(ScriptID value) { fValue = ScriptEnumData{value}; }
    void SetRecord(const ScriptRecordData& record) { fValue = record; }
    void SetFile(const std::string& path) { fValue = ScriptFileData{path}; }

    // Each kSuccess, or kScriptWrongTypeErr with `out` left alone for another kind.
    ErrorCode GetInt16(int16& out) const;
    ErrorCode GetInt64(int64& out) const;
    // One reference for the caller; null for no object or another kind.
    IScript* QueryObject() const;
    ErrorCode GetObjectList(ScriptObjectListData& out) const;
    ErrorCode GetEnumeration(ScriptID& out) const;
    ErrorCode GetRecord(ScriptRecordData& out) const;
    ErrorCode GetFile(std::string& out) const;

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
    std::variant<std::monostate, bool, int32, double, PMString, ScriptListData, ScriptStreamData, int16, int64,
                 ScriptObjectData, ScriptObjectListData, ScriptEnumData, ScriptRecordData, ScriptFileData>
        fValue;
};
