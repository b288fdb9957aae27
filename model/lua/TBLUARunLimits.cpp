#include "TBLUARunLimits.h"

#include <lua.hpp>

#include <chrono>
#include <cstdlib>

namespace {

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

int64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Raises the error of the limit that stopped the run, at the level of the function that was
// running (0 for the one a hook interrupted, 1 for a C function's caller).
void TBLUARunLimits::RaiseStopped(lua_State* state, int level)
{
    const TBLUARunLimits* limits = Of(state);
    luaL_where(state, level);
    if (limits && limits->fStop == kMemoryLimit)
        lua_pushstring(state, MemoryText());
    else
        lua_pushfstring(state, "the code was stopped after %I instructions", static_cast<lua_Integer>(kInstructions));
    lua_concat(state, 2);
    lua_error(state);
    std::abort();
}

lua_State* TBLUARunLimits::NewState()
{
    return lua_newstate(Allocate, this);
}

TBLUARunLimits* TBLUARunLimits::Of(lua_State* state)
{
    if (!state) return nullptr;
    void* data = nullptr;
    return lua_getallocf(state, &data) == Allocate ? static_cast<TBLUARunLimits*>(data) : nullptr;
}

void TBLUARunLimits::Begin(lua_State* main, lua_State* thread)
{
    fMain = main;
    fThread = thread;
    fInstructionsLeft = kInstructions;
    fBegun = Now();
    fStop = kNotStopped;
    fCharged = 0;
    fRefusedAt.clear();
    fCap = kMemory;
    lua_gc(main, LUA_GCRESTART, 0);
    lua_sethook(thread, Hook, LUA_MASKCOUNT, kHookInterval);
    if (thread != main) lua_sethook(main, Hook, LUA_MASKCOUNT, kHookInterval);
}

void TBLUARunLimits::End(lua_State* main, lua_State* thread)
{
    // Reading the results may allocate; a collection now could run the script's finalizers
    // there. Closing the state runs them protected, and the next run under the limits again.
    lua_gc(main, LUA_GCSTOP, 0);
    fCap = SIZE_MAX;
    lua_sethook(thread, nullptr, 0, 0);
    if (thread != main) lua_sethook(main, nullptr, 0, 0);
}

namespace {

// Collection runs the finalizers of the host's objects, the only ones confined code has.
int CollectGarbage(lua_State* state)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

// Garbage below this is left for the next run's collector.
constexpr size_t kSettleSlack = 1024 * 1024;

}  // namespace

void TBLUARunLimits::Settle(lua_State* main)
{
    if (fInUse <= 2 * fSettled + kSettleSlack) return;
    lua_pushcfunction(main, CollectGarbage);
    if (lua_pcall(main, 0, 0, 0) != LUA_OK) lua_pop(main, 1);
    lua_gc(main, LUA_GCSTOP, 0);
    fSettled = fInUse;
}

std::string TBLUARunLimits::MemoryFailureText() const
{
    if (fRefusedAt.empty() || fStop == kInstructionLimit) return {};
    return fRefusedAt + " " + std::string(MemoryText());
}

const char* TBLUARunLimits::MemoryText()
{
    static const std::string text =
        "not enough memory (the code may use " + std::to_string(kMemory / (1024 * 1024)) + " MB)";
    return text.c_str();
}

bool TBLUARunLimits::Fits(size_t inUse, int64 charged) const
{
    if (fCap == SIZE_MAX) return true;
    const size_t objects = charged > 0 ? static_cast<size_t>(charged) : 0;
    return inUse <= fCap && objects <= fCap - inUse;
}

void* TBLUARunLimits::Allocate(void* data, void* block, size_t oldSize, size_t newSize) noexcept
{
    auto* limits = static_cast<TBLUARunLimits*>(data);
    // Without a block, `oldSize` names the kind of object, not a size.
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limits->fInUse -= held;
        return nullptr;
    }
    const size_t others = limits->fInUse - held;
    // Lua counts on a block shrinking without fail.
    if (newSize > held && (newSize > SIZE_MAX - others || !limits->Fits(others + newSize, limits->fCharged))) {
        try {
            if (limits->fThread) limits->fRefusedAt = LuaLine(limits->fThread);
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

void TBLUARunLimits::Stop(lua_State* state, StopReason reason)
{
    fStop = reason;
    fInstructionsLeft = 0;
    // From here every instruction fails, on this thread, the main one and threads made
    // after: code that catches the error with pcall cannot run on with it.
    lua_sethook(state, Hook, LUA_MASKCOUNT, 1);
    if (fMain && fMain != state) lua_sethook(fMain, Hook, LUA_MASKCOUNT, 1);
}

void TBLUARunLimits::Hook(lua_State* state, lua_Debug*)
{
    TBLUARunLimits* limits = Of(state);
    if (!limits) return;
    limits->fInstructionsLeft -= kHookInterval;
    const int64 byTime = (Now() - limits->fBegun) / kNanosecondsPerInstruction;
    if (byTime > kInstructions - limits->fInstructionsLeft) limits->fInstructionsLeft = kInstructions - byTime;
    if (limits->fInstructionsLeft > 0 && limits->fStop == kNotStopped) return;
    if (limits->fStop == kNotStopped) limits->Stop(state, kInstructionLimit);
    // Level 0 is the function the hook interrupted.
    RaiseStopped(state, 0);
}

void TBLUARunLimits::Spend(lua_State* state, int64 steps)
{
    TBLUARunLimits* limits = Of(state);
    if (!limits || limits->fCap == SIZE_MAX) return;
    limits->fInstructionsLeft -= steps;
    if (limits->fInstructionsLeft > 0 && limits->fStop == kNotStopped) return;
    if (limits->fStop == kNotStopped) limits->Stop(state, kInstructionLimit);
    RaiseStopped(state, 1);
}

bool TBLUARunLimits::Charge(lua_State* state, int64 bytes)
{
    TBLUARunLimits* limits = Of(state);
    if (!limits || limits->fCap == SIZE_MAX) return true;
    const int64 charged = limits->fCharged + bytes;
    if (bytes > 0 && (limits->fStop != kNotStopped || !limits->Fits(limits->fInUse, charged))) {
        limits->fRefusedAt = LuaLine(state);
        if (limits->fStop == kNotStopped) limits->Stop(state, kMemoryLimit);
        return false;
    }
    limits->fCharged = charged;
    return true;
}
