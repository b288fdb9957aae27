#include "TBLUACommandProcessor.h"

#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBLUARECORDSET.h"

#include <lua.hpp>

#include <string>

thread_local TBLUACommandProcessor* TBLUACommandProcessor::fCurrent = nullptr;
thread_local lua_State* TBLUACommandProcessor::fL = nullptr;

namespace {

// The availability bit of FORMATTINGRULE objects.
constexpr int32 kFormattingRuleBit = 0x20000;

PMString FromLua(lua_State* state, int index)
{
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    PMString text;
    if (bytes) text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    return text;
}

void PushText(lua_State* state, const PMString& text)
{
    const std::string utf8 = text.GetUTF8String();
    lua_pushlstring(state, utf8.data(), utf8.size());
}

// Restores the processor and state of the enclosing run, so that a run started from inside
// a script leaves its caller's context as it found it.
class CurrentRun {
public:
    CurrentRun(TBLUACommandProcessor*& current, lua_State*& state, TBLUACommandProcessor* run, lua_State* runState)
        : fCurrent(current), fState(state), fSavedCurrent(current), fSavedState(state)
    {
        fCurrent = run;
        fState = runState;
    }
    ~CurrentRun()
    {
        fCurrent = fSavedCurrent;
        fState = fSavedState;
    }
    CurrentRun(const CurrentRun&) = delete;
    CurrentRun& operator=(const CurrentRun&) = delete;

private:
    TBLUACommandProcessor*& fCurrent;
    lua_State*& fState;
    TBLUACommandProcessor* fSavedCurrent;
    lua_State* fSavedState;
};

class LuaState {
public:
    LuaState() : fState(luaL_newstate()) {}
    ~LuaState()
    {
        if (fState) lua_close(fState);
    }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;
    lua_State* get() const { return fState; }

private:
    lua_State* fState;
};

}  // namespace

void TBLUACommandProcessor::SetVariables(lua_State* state, const K2Vector<Variable>& variables) const
{
    for (const Variable& variable : variables) {
        switch (variable.fType) {
            case kVariableText:
                PushText(state, variable.fText);
                break;
            case kVariableNumber:
                lua_pushnumber(state, variable.fReal.GetValue());
                break;
            case kVariableInteger:
                lua_pushinteger(state, variable.fInteger);
                break;
            case kVariableRecordSet:
                // Free of the data source: the records are the caller's, not yet the project's.
                l_RECORDSET_constructor(state, nullptr, variable.fRecords, variable.fDefinitions);
                break;
            case kVariableLink:
                if (!variable.fLink) continue;
                l_LINK_constructor(state, variable.fLink);
                break;
            case kVariableDocument:
                if (!PushDocument(state, variable.fDocument)) continue;
                break;
            case kVariableSelection:
                if (!PushSelection(state, variable.fWrapper)) continue;
                break;
            case kVariableFormattingRule:
                if (!(static_cast<int32>(fAvailability) & kFormattingRuleBit)) continue;
                l_FORMATTINGRULE_constructor(state, variable.fItem, variable.fProductStyle);
                break;
            default:
                // Kinds whose script objects are not part of this runner are left out.
                continue;
        }
        const std::string name = variable.fName.GetUTF8String();
        lua_setglobal(state, name.c_str());
    }
}

void TBLUACommandProcessor::GetVariables(lua_State* state, K2Vector<Variable>& variables) const
{
    for (Variable& variable : variables) {
        if (variable.fType != kVariableText && variable.fType != kVariableNumber &&
            variable.fType != kVariableRecordSet)
            continue;
        const std::string name = variable.fName.GetUTF8String();
        lua_getglobal(state, name.c_str());
        if (variable.fType == kVariableRecordSet) {
            TBLUARECORDSET* set = l_CheckRECORDSET(state, -1);
            if (set && variable.fRecords && set->GetRecords() && set->GetRecords() != variable.fRecords)
                variable.fRecords->Copy(set->GetRecords(), kFalse);
            if (set && variable.fDefinitions && set->GetFieldDefinitions() &&
                set->GetFieldDefinitions() != variable.fDefinitions)
                variable.fDefinitions->Replace(set->GetFieldDefinitions());
        } else if (variable.fType == kVariableText) {
            if (lua_isstring(state, -1)) variable.fText = FromLua(state, -1);
        } else {
            variable.fReal = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
        }
        lua_pop(state, 1);
    }
}

int16 TBLUACommandProcessor::RunCommand(const PMString& command, K2Vector<Variable>& variables, PMString* result)
{
    LuaState lua;
    lua_State* state = lua.get();
    if (!state) {
        if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
        return 0;
    }
    CurrentRun current(fCurrent, fL, this, state);
    luaL_openlibs(state);
    if (fWithoutSystemAccess) {
        for (const char* name : {"os", "io", "package", "debug", "dofile", "loadfile", "require"}) {
            lua_pushnil(state);
            lua_setglobal(state, name);
        }
    }
    RegisterRecordObjects(state);
    RegisterDocumentObjects(state);
    SetVariables(state, variables);

    const std::string text = command.GetUTF8String();
    const int top = lua_gettop(state);
    if (luaL_loadbuffer(state, text.data(), text.size(), "command") != LUA_OK ||
        lua_pcall(state, 0, LUA_MULTRET, 0) != LUA_OK) {
        if (result) *result = FromLua(state, -1);
        return 0;
    }
    if (result && lua_gettop(state) > top && (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
        *result = FromLua(state, -1);
    GetVariables(state, variables);
    return 1;
}
