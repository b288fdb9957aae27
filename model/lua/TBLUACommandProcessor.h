#pragma once
// The Lua command processor: one per run. It makes a Lua state, hands the caller's named
// values in as globals, runs the command text and gives back the result text and the
// values the script changed. The run's context (project, record, field, execution
// context) is stored for the script objects that work on it.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class ITBField;
class ITBHTMLTable;
class ITBLUAExecutionContext;
class ITBProject;
class ITBRecord;
struct lua_State;

class TBLUACommandProcessor {
public:
    // Bit mask of the Lua object types and modules a run's state receives; -1 gives
    // everything. Callers pass masks as numbers (0x90DC6, 0xFF7FFFFF, ...).
    enum eCommandAvailability : int32 { kAllCommands = -1 };

    // Kinds of a variable: how it is pushed and whether it comes back after a run.
    static constexpr int32 kVariableInteger = 0;  // pushed as an integer
    static constexpr int32 kVariableText = 1;     // a string; read back
    static constexpr int32 kVariableNumber = 2;   // a number; read back
    static constexpr int32 kVariableTable = 5;    // an HTML table

    // One named value handed between a Lua run and its caller.
    struct Variable {
        Variable() = default;
        Variable(const PMString& name, int32 value) : fName(name), fType(kVariableInteger), fInteger(value) {}
        Variable(const PMString& name, const PMReal& value) : fName(name), fType(kVariableNumber), fReal(value) {}

        PMString fName;
        int32 fType = 0;
        PMString fText;
        int32 fInteger = 0;
        PMReal fReal = 0.0;
        K2Vector<Variable> fValues;
        // The table of a kVariableTable variable; borrowed.
        ITBHTMLTable* fTable = nullptr;
    };

    explicit TBLUACommandProcessor(eCommandAvailability availability) : fAvailability(availability) {}
    TBLUACommandProcessor(const TBLUACommandProcessor&) = delete;
    TBLUACommandProcessor& operator=(const TBLUACommandProcessor&) = delete;

    void SetProject(ITBProject* project) { fProject = project; }
    void SetRecord(ITBRecord* record) { fRecord = record; }
    void SetField(ITBField* field) { fField = field; }
    void SetExecutionContext(ITBLUAExecutionContext* context) { fContext = context; }
    ITBProject* GetProject() const { return fProject; }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    eCommandAvailability GetAvailability() const { return fAvailability; }

    // Runs `command` in a new state with `variables` as globals. Success (1): `result`
    // gets the last value the command returned when it is a string or a number, and the
    // text and number variables are read back. Failure (0): `result` gets the error
    // message. `result` may be nil. The state is closed before returning.
    int16 RunCommand(const PMString& command, K2Vector<Variable>& variables, PMString* result);

    // The processor of the run in progress (for functions that need its context), or nil.
    static TBLUACommandProcessor* GetCurrent() { return fCurrent; }

private:
    void SetVariables(lua_State* state, const K2Vector<Variable>& variables) const;
    void GetVariables(lua_State* state, K2Vector<Variable>& variables) const;

    static TBLUACommandProcessor* fCurrent;

    eCommandAvailability fAvailability;
    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    ITBLUAExecutionContext* fContext = nullptr;
};
