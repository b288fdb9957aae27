/*
 * Carries named values into a Lua function and its result back out. RunLUAMethod makes object
 * values globals, passes the others as arguments or globals, makes a protected call and then
 * replaces the caller's variables with what came back. Entries for a table argument are written by
 * two functions that expect the target table on top of the stack: one walks dotted names, the
 * other stores the final value. ExecuteLUAMethod builds on this by running a command first,
 * calling a function in the state that leaves behind, and describing the results as text before
 * that state is closed.
 */
#include "TBLUAMethodCall.h"

#include "TBLUACommandProcessor.h"
#include "TBLUADrawing.h"

#include <lua.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace TBLUAMethodCall {

namespace {

// Works from an explicit length, so a zero byte inside a Lua string does not end the text early.
PMString FromUTF8(const char* bytes, size_t length)
{
    PMString text;
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    return text;
}

// The value at `index` as text, without converting it in place (a key converted in place
// would break the traversal it comes from).
bool CopyText(lua_State* state, int index, PMString& text)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    if (type == LUA_TNUMBER) {
        // Lua's own text of the number ("%lld", or "%.14g" with ".0" after a whole float),
        // without the formatted printing a call per record cannot afford.
        char buffer[64];
        std::to_chars_result written{};
        if (lua_isinteger(state, index)) {
            written =
                std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(lua_tointeger(state, index)));
        } else {
            // Holds back two bytes of the buffer for the ".0" that may follow.
            written = std::to_chars(buffer, buffer + sizeof buffer - 2, static_cast<double>(lua_tonumber(state, index)),
                                    std::chars_format::general, 14);
            // Only digits and a minus sign means a whole float without an exponent: 7.0 is written
            // as "7" and becomes "7.0", while "0.5", "1e+20" and "inf" stay as they are.
            if (std::string_view(buffer, written.ptr - buffer).find_first_not_of("-0123456789") ==
                std::string_view::npos) {
                *written.ptr++ = '.';
                *written.ptr++ = '0';
            }
        }
        text = FromUTF8(buffer, written.ptr - buffer);
        return true;
    }
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    // The bytes belong to the Lua string, so they are copied before the pop gives up the stack's
    // hold on it.
    text = FromUTF8(bytes, length);
    lua_pop(state, 1);
    return true;
}

// A range test: it holds only while boolean, text, number and integer stay next to each other in
// the numbering of the kinds. Null is not simple.
bool IsSimpleKind(const Variable* variable)
{
    return variable && variable->fType >= TBLUARunValues::kVariableBoolean &&
           variable->fType <= TBLUARunValues::kVariableInteger;
}

// The kinds that RunLUAMethod hands to AddObjectVariables instead of passing as arguments. This
// too depends on the numbering, from table to project.
bool IsObjectKind(int32 type)
{
    return type >= TBLUARunValues::kVariableTable && type <= TBLUARunValues::kVariableProject;
}

void SetUntranslated(PMString& text, const std::string& utf8)
{
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
}

// The result names, made once: a call per record must not build them again.
const PMString& ResultName(int32 type)
{
    // The kind itself is the index and is not checked, so boolean, text, number and integer must
    // be 0 to 3 in this order.
    static const PMString kNames[] = {PMString("boolean", PMString::kDontTranslateDuringCall),
                                      PMString("string", PMString::kDontTranslateDuringCall),
                                      PMString("number", PMString::kDontTranslateDuringCall),
                                      PMString("integer", PMString::kDontTranslateDuringCall)};
    return kNames[type];
}

// Moves the value into the list, so the caller's variable is spent afterwards.
void AddResult(K2Vector<Variable>& results, Variable& value)
{
    value.fName = ResultName(value.fType);
    results.push_back(std::move(value));
}

// Gives one Lua value in every form it has, so that a caller can pick the one it wants. The
// integer 7 yields the text "7", the integer 7 and the number 7.0; 7.5 yields a text and a number;
// the string "7" yields a text and a number, as lua_isinteger does not convert strings. Nil yields
// nothing.
void ReadResult(lua_State* state, K2Vector<Variable>& results)
{
    results.clear();
    // An absolute index, which stays right while the traversal below pushes keys and values.
    const int at = lua_gettop(state);
    if (lua_type(state, at) == LUA_TBOOLEAN) {
        Variable flag;
        flag.fType = TBLUARunValues::kVariableBoolean;
        flag.fFlag = lua_toboolean(state, at) != 0;
        AddResult(results, flag);
    }
    PMString text;
    if (CopyText(state, at, text)) {
        Variable value;
        value.fType = TBLUARunValues::kVariableText;
        value.fText = text;
        AddResult(results, value);
    }
    if (lua_isinteger(state, at)) {
        Variable value;
        value.fType = TBLUARunValues::kVariableInteger;
        value.fInteger = static_cast<int32>(lua_tointeger(state, at));
        AddResult(results, value);
    }
    if (lua_isnumber(state, at)) {
        Variable value;
        value.fType = TBLUARunValues::kVariableNumber;
        value.fReal = lua_tonumber(state, at);
        AddResult(results, value);
    }
    // Entries bear their own key as name and are all given as text: {10, x = true} yields a single
    // entry named "1" with the text "10".
    if (lua_type(state, at) == LUA_TTABLE) {
        lua_pushnil(state);
        while (lua_next(state, at) != 0) {
            Variable entry;
            entry.fType = TBLUARunValues::kVariableText;
            // Entries that are no text or number have no text form to hand back: skipped.
            if (CopyText(state, -2, entry.fName) && CopyText(state, -1, entry.fText)) results.push_back(entry);
            lua_pop(state, 1);
        }
    }
}

// Needs the table on top of the stack. The dotted form is tried first; a name without a usable
// dot, such as "x" or ".x", is stored under its full text.
void WriteTableEntries(lua_State* state, K2Vector<Variable>& entries)
{
    for (const Variable& entry : entries) {
        if (!IsSimpleKind(&entry)) continue;
        if (!ProcessLUASubTableEntries(state, &entry)) PushLUATableEntry(state, &entry, nullptr);
    }
}

// Six decimals, so 7 becomes "7.000000", unlike the shorter text that CopyText makes.
std::string NumberText(double value)
{
    return std::to_string(value);
}

}  // namespace

int16 PushLUATableEntry(lua_State* state, const Variable* variable, const PMString* key)
{
    if (!IsSimpleKind(variable)) return kFalse;
    const std::string name = (key ? *key : variable->fName).GetUTF8String();
    lua_pushstring(state, name.c_str());
    switch (variable->fType) {
        case TBLUARunValues::kVariableBoolean:
            lua_pushboolean(state, variable->fFlag ? 1 : 0);
            break;
        case TBLUARunValues::kVariableText:
            lua_pushstring(state, variable->fText.GetUTF8String().c_str());
            break;
        case TBLUARunValues::kVariableNumber:
            lua_pushnumber(state, variable->fReal.GetValue());
            break;
        // Only the integer is left here, since other kinds were turned away at the top.
        default:
            lua_pushinteger(state, variable->fInteger);
            break;
    }
    // With key and value pushed, the table that was on top at entry is at -3. The call pops both
    // and leaves the table on top again.
    lua_settable(state, -3);
    return kTrue;
}

// Works one level at a time by calling itself. For "a.b.c" the head is "a" and the tail "b.c";
// within table a the head is "b" and the tail "c", which has no dot, so PushLUATableEntry stores
// the value there under "c".
int16 ProcessLUASubTableEntries(lua_State* state, const Variable* variable)
{
    if (!IsSimpleKind(variable)) return kFalse;
    const std::string name = variable->fName.GetUTF8String();
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) return kFalse;
    const std::string head = name.substr(0, dot);
    Variable tail = *variable;
    tail.fName.SetUTF8String(name.substr(dot + 1));
    // Expects the sub-table on top of the stack, which holds both for one found by the traversal
    // and for a new one.
    const auto storeIn = [&]() {
        if (!ProcessLUASubTableEntries(state, &tail)) PushLUATableEntry(state, variable, &tail.fName);
    };
    bool found = false;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // The key's type is tested before lua_tostring, which would otherwise convert a number key
        // in place and upset the traversal.
        if (lua_type(state, -1) == LUA_TTABLE && lua_type(state, -2) == LUA_TSTRING &&
            head == lua_tostring(state, -2)) {
            storeIn();
            found = true;
        }
        lua_pop(state, 1);
    }
    // Also reached when the head exists but holds no table: with a = 5, storing "a.b" replaces the
    // 5 with a new table.
    if (!found) {
        lua_pushstring(state, head.c_str());
        lua_newtable(state);
        storeIn();
        lua_settable(state, -3);
    }
    return kTrue;
}

// The variables go in as arguments and come out as results. A positive reference wins over the
// name. Once base is taken, each return puts the stack back to that height.
int16 RunLUAMethod(lua_State* state, const PMString& name, int reference, K2Vector<Variable>& variables,
                   PMString& error, K2Vector<Variable>* tableEntries, int16 asGlobals)
{
    const std::string utf8Name = reference > 0 ? std::string() : name.GetUTF8String();
    const std::string display = reference > 0 ? std::string("function()") : utf8Name;
    // The text a failure keeps unless it says more.
    const auto failed = [&error, &display]() {
        SetUntranslated(error, "method " + display + " failed.");
        return kFalse;
    };
    if (!state) return failed();
    if (reference <= 0 && name.empty()) return failed();
    const int base = lua_gettop(state);

    // Object values are globals only, made for the context of the run that owns the state.
    if (std::any_of(variables.begin(), variables.end(), [](const Variable& v) { return IsObjectKind(v.fType); })) {
        K2Vector<Variable> objects;
        for (const Variable& variable : variables)
            if (IsObjectKind(variable.fType)) objects.push_back(variable);
        // A state that belongs to no processor gets a temporary one, just for making the objects.
        TBLUACommandProcessor* owner = TBLUACommandProcessor::Get_this(state);
        TBLUACommandProcessor stranger(TBLUACommandProcessor::kAllCommands);
        if ((owner ? owner : &stranger)->AddObjectVariables(state, objects) != LUA_OK) {
            PMString message;
            TBLUACommandProcessor::ErrorText(state, -1, message);
            SetUntranslated(error, display + " returned error:" + message.GetUTF8String());
            lua_settop(state, base);
            return kFalse;
        }
    }

    // The function has to lie below its arguments, so it is pushed first. An undefined name gives
    // nil here, and the protected call then reports the error.
    if (reference > 0)
        lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    else
        lua_getglobal(state, utf8Name.c_str());
    int arguments = 0;
    for (const Variable& variable : variables) {
        switch (variable.fType) {
            case TBLUARunValues::kVariableBoolean:
                lua_pushboolean(state, variable.fFlag ? 1 : 0);
                break;
            case TBLUARunValues::kVariableText:
                lua_pushstring(state, variable.fText.GetUTF8String().c_str());
                break;
            case TBLUARunValues::kVariableNumber:
                lua_pushnumber(state, variable.fReal.GetValue());
                break;
            case TBLUARunValues::kVariableInteger:
                lua_pushinteger(state, variable.fInteger);
                break;
            case TBLUARunValues::kVariablePointer:
                lua_pushlightuserdata(state, variable.fPointer);
                break;
            case kVariableTableReference:
                // A reference below 1 pushes nothing, so the arguments after it move up one place.
                if (variable.fInteger < 1) continue;
                lua_rawgeti(state, LUA_REGISTRYINDEX, variable.fInteger);
                // The entries go into the table the registry holds, not into a copy, so they are
                // still there after the call.
                if (tableEntries && lua_type(state, -1) == LUA_TTABLE) WriteTableEntries(state, *tableEntries);
                break;
            case kVariableGlobalPointer:
                TBLUADrawing::SetTarget(state, variable.fName.GetUTF8String().c_str(), variable.fPointer);
                lua_pushlightuserdata(state, variable.fPointer);
                lua_setglobal(state, variable.fName.GetUTF8String().c_str());
                // Skips the code after the switch: this value is a global whatever asGlobals says
                // and is never counted as an argument.
                continue;
            case kVariableDialog:
                TBLUACommandProcessor::push_DIALOG(state, static_cast<IGenericDlgData*>(variable.fPointer));
                break;
            // Object kinds end up here; they were made globals above.
            default:
                continue;
        }
        // lua_setglobal pops the value, so in this mode the function is called without arguments.
        if (asGlobals)
            lua_setglobal(state, variable.fName.GetUTF8String().c_str());
        else
            ++arguments;
    }

    // A drawing target lives only as long as the paint that hands it in: a later call must not
    // draw through a port that is gone.
    std::vector<std::string> targets;
    for (const Variable& variable : variables)
        if (variable.fType == kVariableGlobalPointer) targets.push_back(variable.fName.GetUTF8String());
    // Asks for exactly one result, which Lua fills with nil if the function returns none. Success
    // or failure, one value is then on top, and the cleanup below must leave it there for
    // ErrorText or ReadResult.
    const int status = lua_pcall(state, arguments, 1, 0);
    // Done before the status is looked at, so a failed call loses its targets too.
    TBLUADrawing::ClearTargets(state);
    for (const std::string& target : targets) {
        lua_pushnil(state);
        lua_setglobal(state, target.c_str());
    }
    if (status != LUA_OK) {
        PMString message;
        if (TBLUACommandProcessor::ErrorText(state, -1, message)) {
            std::string text = message.GetUTF8String();
            // Cuts off the chunk name that Lua puts in front: [string "x"]:3: oops becomes 3:
            // oops, which keeps the line number.
            const size_t end = text.find("\"]:");
            if (end != std::string::npos) text.erase(0, end + 3);
            SetUntranslated(error, display + " returned error:" + text);
        } else {
            SetUntranslated(error, display + " failed with no error");
        }
        lua_settop(state, base);
        return kFalse;
    }
    ReadResult(state, variables);
    lua_settop(state, base);
    return kTrue;
}

// An empty list gives just the braces; ExecuteLUAMethod does not call this then and leaves its
// text empty.
std::string DescribeResults(const K2Vector<Variable>& results)
{
    std::string text = "{ ";
    bool first = true;
    for (const Variable& variable : results) {
        if (!first) text += " , ";
        first = false;
        text += "'" + variable.fName.GetUTF8String() + "': ";
        switch (variable.fType) {
            case TBLUARunValues::kVariableBoolean:
                text += variable.fFlag ? "true" : "false";
                break;
            case TBLUARunValues::kVariableText:
                text += "'" + variable.fText.GetUTF8String() + "'";
                break;
            case TBLUARunValues::kVariableNumber:
                text += NumberText(variable.fReal.GetValue());
                break;
            case TBLUARunValues::kVariableInteger:
                text += std::to_string(variable.fInteger);
                break;
            default:
                text += "unknown";
                break;
        }
    }
    return text + " }";
}

int16 ExecuteLUAMethod(const PMString& command, const PMString& name, std::string& resultText, PMString& error)
{
    resultText.clear();
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    K2Vector<Variable> none;
    int16 done = processor.RunCommandNoClose(command, none, &error);
    if (done) {
        // Starts empty, so the function is called without arguments, and then receives the
        // results.
        K2Vector<Variable> results;
        done = RunLUAMethod(TBLUACommandProcessor::GetCurrentState(), name, 0, results, error, nullptr, 0);
        if (done && !results.empty()) resultText = DescribeResults(results);
    }
    // Reached on success and failure alike, and only after the results have been turned into text,
    // as the call needs the state open.
    processor.CloseKeptState();
    return done;
}

}  // namespace TBLUAMethodCall
