#pragma once
// The Lua command processor: one per run. It makes a Lua state, hands the caller's named
// values in as globals, runs the command text and gives back the result text and the
// values the script changed. The run's context (project, record, field, execution
// context) is stored for the script objects that work on it.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "TBLUARunValues.h"

#include <string>

class ITBField;
class ITBFieldDefinitionList;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITBProductStyle;
class ITBLUAExecutionContext;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class TBLUARECORDSET;
struct lua_State;
class TBCustomReportAttribute;

class TBLUACommandProcessor : public TBLUARunValues {
public:
    explicit TBLUACommandProcessor(eCommandAvailability availability) : fAvailability(availability) {}
    TBLUACommandProcessor(const TBLUACommandProcessor&) = delete;
    TBLUACommandProcessor& operator=(const TBLUACommandProcessor&) = delete;

    void SetProject(ITBProject* project) { fProject = project; }
    void SetRecord(ITBRecord* record) { fRecord = record; }
    void SetField(ITBField* field) { fField = field; }
    void SetExecutionContext(ITBLUAExecutionContext* context) { fContext = context; }
    // The product or group the run works on (borrowed; the caller keeps it alive).
    void AddToContext(ITBProductGroupWrapper* wrapper) { fWrapper = wrapper; }
    ITBProductGroupWrapper* GetContextWrapper() const { return fWrapper; }
    // Runs without the libraries that reach outside the state: no os, io, package, debug,
    // dofile, loadfile or require. For code that comes with the data, not from the user.
    void SetWithoutSystemAccess(bool16 without) { fWithoutSystemAccess = without; }
    // Confines the run to code that comes as text with the data: it loads text chunks only
    // (the command and `load` alike; no `string.dump`, no debug library), is stopped after
    // kConfinedInstructions instructions and gets at most kConfinedMemory bytes. Either limit
    // fails the run with the script error "<chunk>:<line>: ..." of the line it reached.
    void SetConfined(bool16 confined) { fConfined = confined; }
    static constexpr int64 kConfinedInstructions = 20000000;
    static constexpr size_t kConfinedMemory = 32 * 1024 * 1024;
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

    // Whether `a` sorts before `b` by the script's global function `name`, called in the state
    // of the run in progress on this thread with both texts as UTF-8 strings; that state's
    // stack is left as it was found. Throws TBError (code 1): "callback <name> not found" when
    // no run is in progress or the global is no function, the function's own error message or
    // "callback <name> failed (err = <status>)" when it fails, "callback <name> should return
    // true or false". It is called from inside table sorts, whose C++ frames a Lua error's long
    // jump would skip: the object method that started the sort raises it in the script.
    static bool16 LUA_COMPAREPROC(const std::string& name, const PMString& a, const PMString& b);

    // Pushes a RECORDSET over the lists (referenced, not copied; `definitions` may be nil),
    // bound to `project` when one is given. Answers the number of values pushed.
    static int32 l_RECORDSET_constructor(lua_State* state, ITBProject* project, ITBRecordList* records,
                                         ITBFieldDefinitionList* definitions);
    // Pushes a LINK (metatable "Tabrova LINK") holding its own copy of the attribute.
    static int32 l_LINK_constructor(lua_State* state, const TBCustomReportAttribute* link);
    // Push a DOCUMENT or SELECTION; false, nothing pushed, when the run does not offer the type.
    static bool16 PushDocument(lua_State* state, const UIDRef& document);
    static bool16 PushSelection(lua_State* state, ITBProductGroupWrapper* wrapper);
    // The document of the DOCUMENT at `index`, or nil when the value is none.
    static const UIDRef* l_CheckDOCUMENT(lua_State* state, int32 index);
    // The wrapper of the SELECTION at `index`; nil when the value is none or holds none.
    static ITBProductGroupWrapper* l_CheckSELECTION(lua_State* state, int32 index);
    // The record set of the RECORDSET at `index`, or nil when the value is none.
    static TBLUARECORDSET* l_CheckRECORDSET(lua_State* state, int32 index);
    // Pushes a FORMATTINGRULE (metatable "Tabrova FORMATTINGRULE") over the placed rule item.
    static int32 l_FORMATTINGRULE_constructor(lua_State* state, const UIDRef& item, ITBProductStyle* style);

private:
    // The RECORDSET, RECORD and FIELD objects the availability offers.
    void RegisterRecordObjects(lua_State* state) const;
    // The SELECTION and DOCUMENT objects the availability offers.
    void RegisterDocumentObjects(lua_State* state) const;
    void SetVariables(lua_State* state, const K2Vector<Variable>& variables) const;
    void GetVariables(lua_State* state, K2Vector<Variable>& variables) const;

    // The run in progress and its state, saved and restored around every run so that runs
    // nest. Per thread: a state is only ever used by the thread running it.
    static thread_local TBLUACommandProcessor* fCurrent;
    static thread_local lua_State* fL;

    eCommandAvailability fAvailability;
    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    ITBLUAExecutionContext* fContext = nullptr;
    ITBProductGroupWrapper* fWrapper = nullptr;
    bool16 fWithoutSystemAccess = kFalse;
    bool16 fConfined = kFalse;
};
