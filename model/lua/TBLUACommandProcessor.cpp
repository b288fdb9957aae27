#include "TBLUACommandProcessor.h"

#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBLUARECORDSET.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// What a confined run may still spend. It is the allocator's data, so that the hook reaches
// it from every thread of the state through lua_getallocf.
struct RunLimits {
    size_t fInUse = 0;
    // Set only while the command loads and runs: the setup before and the reading after run
    // outside protected mode, where a refused allocation aborts the process.
    size_t fCap = SIZE_MAX;
    int64 fInstructionsLeft = TBLUACommandProcessor::kConfinedInstructions;
    lua_State* fMain = nullptr;
    // "<chunk>:<line>:" of the line that ran when an allocation was last refused: a memory
    // error's message carries no position, and by the time it is caught the stack is gone.
    std::string fRefusedAt;
};

// The hook runs every this many instructions.
constexpr int kHookInterval = 1000;

std::string LuaLine(lua_State* state)
{
    lua_Debug frame;
    for (int level = 0; lua_getstack(state, level, &frame); ++level) {
        if (!lua_getinfo(state, "Sl", &frame)) break;
        if (frame.currentline > 0) return std::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ":";
    }
    return {};
}

void* LimitedAlloc(void* data, void* block, size_t oldSize, size_t newSize) noexcept
{
    auto* limits = static_cast<RunLimits*>(data);
    // Without a block, `oldSize` names the kind of object, not a size.
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limits->fInUse -= held;
        return nullptr;
    }
    const size_t others = limits->fInUse - held;
    // Lua counts on a block shrinking without fail.
    if (newSize > held && (newSize > limits->fCap || others > limits->fCap - newSize)) {
        try {
            if (limits->fMain) limits->fRefusedAt = LuaLine(limits->fMain);
        } catch (...) {
            limits->fRefusedAt.clear();
        }
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (!grown) {
        limits->fRefusedAt.clear();
        return nullptr;
    }
    limits->fInUse = others + newSize;
    return grown;
}

void StopRunawayCode(lua_State* state, lua_Debug*)
{
    void* data = nullptr;
    lua_getallocf(state, &data);
    auto* limits = static_cast<RunLimits*>(data);
    limits->fInstructionsLeft -= kHookInterval;
    if (limits->fInstructionsLeft > 0) return;
    // From here every instruction fails, on this thread, the main one and threads made
    // after: code that catches the error with pcall cannot run on with it.
    lua_sethook(state, StopRunawayCode, LUA_MASKCOUNT, 1);
    if (limits->fMain && limits->fMain != state) lua_sethook(limits->fMain, StopRunawayCode, LUA_MASKCOUNT, 1);
    // Level 0 is the function the hook interrupted.
    luaL_where(state, 0);
    lua_pushfstring(state, "the code was stopped after %I instructions",
                    static_cast<lua_Integer>(TBLUACommandProcessor::kConfinedInstructions));
    lua_concat(state, 2);
    lua_error(state);
}

// The library's load (upvalue 1) for text chunks only: the undumper trusts binary chunks,
// and a cut or forged one takes the process down.
int LoadText(lua_State* state)
{
    // An environment passed as nil is one, an absent one is not.
    const bool withEnvironment = lua_gettop(state) >= 4;
    lua_settop(state, 4);
    const char* mode = luaL_optstring(state, 3, "bt");
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_pushstring(state, std::strchr(mode, 't') ? "t" : "");
    if (withEnvironment) lua_pushvalue(state, 4);
    lua_call(state, withEnvironment ? 4 : 3, LUA_MULTRET);
    return lua_gettop(state) - 4;
}

// Lua runs finalizers with the hooks off, so nothing would stop one that runs away: the code
// makes none. A table is only finalized when its metatable holds __gc as it is set.
int SetMetatableWithoutFinalizer(lua_State* state)
{
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        if (lua_rawget(state, 2) != LUA_TNIL)
            return luaL_argerror(state, 2, "a finalizer (__gc) is not available here");
        lua_pop(state, 1);
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

int RefuseChange(lua_State* state)
{
    return luaL_error(state, "%s cannot be changed", lua_tostring(state, lua_upvalueindex(1)));
}

// The metatables of the script objects hold C finalizers, and the code reaches them as
// globals, through __index and with getmetatable. It gets a read-only view of each instead,
// so that it cannot put a finalizer of its own in their place.
void SealScriptObjects(lua_State* state)
{
    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        const int metatable = lua_gettop(state);
        const bool named = lua_type(state, -2) == LUA_TSTRING && lua_istable(state, metatable) &&
                           lua_getfield(state, metatable, "__name") == LUA_TSTRING &&
                           lua_rawequal(state, -1, metatable - 1);
        lua_settop(state, metatable);
        if (!named) {
            lua_pop(state, 1);
            continue;
        }
        lua_newtable(state);
        const int view = lua_gettop(state);
        lua_createtable(state, 0, 3);
        lua_pushvalue(state, metatable);
        lua_setfield(state, -2, "__index");
        lua_pushvalue(state, metatable - 1);
        lua_pushcclosure(state, RefuseChange, 1);
        lua_setfield(state, -2, "__newindex");
        lua_pushboolean(state, 0);
        lua_setfield(state, -2, "__metatable");
        lua_setmetatable(state, view);
        lua_pushboolean(state, 0);
        lua_setfield(state, metatable, "__metatable");
        if (lua_getfield(state, metatable, "__index") == LUA_TTABLE && lua_rawequal(state, -1, metatable)) {
            lua_pushvalue(state, view);
            lua_setfield(state, metatable, "__index");
        }
        lua_pop(state, 1);
        // Walks may change the values of existing keys, which is all these do.
        lua_pushnil(state);
        while (lua_next(state, globals)) {
            if (lua_rawequal(state, -1, metatable)) {
                lua_pushvalue(state, -2);
                lua_pushvalue(state, view);
                lua_rawset(state, globals);
            }
            lua_pop(state, 1);
        }
        lua_settop(state, metatable - 1);
    }
    lua_settop(state, globals - 1);
}

void ConfineToText(lua_State* state)
{
    lua_getglobal(state, "setmetatable");
    lua_pushcclosure(state, SetMetatableWithoutFinalizer, 1);
    lua_setglobal(state, "setmetatable");
    lua_getglobal(state, "load");
    lua_pushcclosure(state, LoadText, 1);
    lua_setglobal(state, "load");
    if (lua_getglobal(state, "string") == LUA_TTABLE) {
        lua_pushnil(state);
        lua_setfield(state, -2, "dump");
    }
    lua_pop(state, 1);
    // The debug library could take the hook off.
    lua_pushnil(state);
    lua_setglobal(state, "debug");
    if (lua_getglobal(state, "package") == LUA_TTABLE && lua_getfield(state, -1, "loaded") == LUA_TTABLE) {
        lua_pushnil(state);
        lua_setfield(state, -2, "debug");
    }
    lua_settop(state, 0);
}

class LuaState {
public:
    LuaState() : fState(luaL_newstate()) {}
    explicit LuaState(RunLimits& limits) : fState(lua_newstate(LimitedAlloc, &limits)), fLimits(&limits) {}
    ~LuaState()
    {
        if (fLimits) fLimits->fCap = TBLUACommandProcessor::kConfinedMemory;
        if (fState) lua_close(fState);
    }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;
    lua_State* get() const { return fState; }

private:
    lua_State* fState;
    RunLimits* fLimits = nullptr;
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
    // Declared before the state, which uses it until it is closed.
    RunLimits limits;
    LuaState lua = fConfined ? LuaState(limits) : LuaState();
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
    if (fConfined) ConfineToText(state);
    RegisterRecordObjects(state);
    RegisterDocumentObjects(state);
    SetVariables(state, variables);

    const std::string text = command.GetUTF8String();
    const int top = lua_gettop(state);
    if (fConfined) {
        SealScriptObjects(state);
        limits.fMain = state;
        limits.fCap = kConfinedMemory;
        lua_sethook(state, StopRunawayCode, LUA_MASKCOUNT, kHookInterval);
    }
    int status = luaL_loadbufferx(state, text.data(), text.size(), "command", fConfined ? "t" : nullptr);
    if (status == LUA_OK) status = lua_pcall(state, 0, LUA_MULTRET, 0);
    if (fConfined) {
        // Reading the results may allocate, unprotected; a collection now could run the
        // script's finalizers there. lua_close runs them protected, under the hook and the
        // cap again.
        lua_gc(state, LUA_GCSTOP, 0);
        limits.fCap = SIZE_MAX;
    }
    if (status != LUA_OK) {
        if (result) {
            *result = FromLua(state, -1);
            if (status == LUA_ERRMEM && !limits.fRefusedAt.empty())
                result->SetUTF8String(limits.fRefusedAt + " not enough memory (the code may use " +
                                      std::to_string(kConfinedMemory / (1024 * 1024)) + " MB)");
        }
        return 0;
    }
    if (result && lua_gettop(state) > top && (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
        *result = FromLua(state, -1);
    GetVariables(state, variables);
    return 1;
}
