#pragma once
// Calling one Lua function in a state a caller keeps (menu scripts, script-drawn views) and
// turning its result into named values; writing named values into Lua tables, dotted names
// making sub-tables.

#include "TBLUARunValues.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <string>

struct lua_State;

namespace TBLUAMethodCall {

using Variable = TBLUARunValues::Variable;

// The kinds a method call takes beyond a run's: dialog data, a table held by the registry
// reference in fInteger, and a light userdata that is always a global.
constexpr int32 kVariableDialog = TBLUARunValues::kMethodDialogData;
constexpr int32 kVariableTableReference = TBLUARunValues::kMethodTableReference;
constexpr int32 kVariableGlobalPointer = TBLUARunValues::kMethodGlobalPointer;

// See ITBLUARuns::RunMethod.
int16 RunLUAMethod(lua_State* state, const PMString& name, int reference, K2Vector<Variable>& variables,
                   PMString& error, K2Vector<Variable>* tableEntries, int16 asGlobals);
// See ITBLUARuns::ExecuteMethod.
int16 ExecuteLUAMethod(const PMString& command, const PMString& name, std::string& resultText, PMString& error);
// Stores a boolean, text, number or integer variable into the table just below the top of
// the stack under `key` (nil: the variable's name). False when the kind is none of these.
int16 PushLUATableEntry(lua_State* state, const Variable* variable, const PMString* key);
// Stores a variable named "head.tail..." into nested tables of the table on top of the
// stack, reusing existing sub-tables. False when the name holds no dot after its first
// character: the caller stores it plainly.
int16 ProcessLUASubTableEntries(lua_State* state, const Variable* variable);
// The result variables as one text: "{ 'string': '7' , 'integer': 7 , 'number': 7.000000 }".
std::string DescribeResults(const K2Vector<Variable>& results);

}  // namespace TBLUAMethodCall
