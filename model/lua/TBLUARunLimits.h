#pragma once
// What a confined Lua run may still spend. Instructions are counted by a hook every
// kHookInterval instructions, and by the C functions that do long work in one call, which
// the hook never interrupts (pattern searches spend one per step, string.rep and table.move
// by what they copy). An instruction that does work of the length of its operands (comparing
// two long texts) counts as one, and so does a library call whose work nobody counts: the
// hook also charges the time the run has taken, one instruction per
// kNanosecondsPerInstruction, when that is more than the instructions it counted, so that
// every run ends within the time its instructions could take. Memory is counted by the
// state's allocator, and by the object methods that keep bytes outside the state (table
// cells and rows, XML, record sets, inserted text), which charge what they store.
//
// Running out of instructions, or bytes stored by object methods going past the cap, ends the
// run: from then on every instruction fails, on every thread of the state, so code that
// catches the error with pcall cannot run on with it. An allocation of the state's own that
// is refused fails that step with "not enough memory", as Lua's own memory errors do. The
// limits are the allocator's data, so that every thread of the state reaches them.

#include "base/BaseTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;
struct lua_Debug;

class TBLUARunLimits {
public:
    static constexpr int64 kInstructions = 20000000;
    static constexpr size_t kMemory = 32 * 1024 * 1024;
    // Many times what the interpreter takes for one: plain code is never charged by its time,
    // even on a machine loaded several times over, and the whole budget lasts four seconds.
    static constexpr int64 kNanosecondsPerInstruction = 200;
    // The bytes a C function may copy or compare for one instruction.
    static constexpr int64 kBytesPerInstruction = 32;

    TBLUARunLimits() = default;
    TBLUARunLimits(const TBLUARunLimits&) = delete;
    TBLUARunLimits& operator=(const TBLUARunLimits&) = delete;

    // A state whose every allocation these limits count; nil when Lua could not make one. The
    // limits must outlive it.
    lua_State* NewState();
    // The limits of the state (or of the state a thread belongs to); nil when it is not
    // confined.
    static TBLUARunLimits* Of(lua_State* state);

    // Starts a run on `thread` of the state `main` (the same for a run on the main thread):
    // the whole budget of instructions, nothing charged, and the cap on memory.
    void Begin(lua_State* main, lua_State* thread);
    // Ends the run: no cap (what follows runs outside protected mode, where a refused
    // allocation aborts the process), no hooks and no collection until the next Begin, since
    // a finalizer would run outside the limits.
    void End(lua_State* main, lua_State* thread);
    // After a run of a state that lives on (a context's), once its results are read: the
    // garbage the run left is collected when the state holds twice what it held after the
    // last collection, and a MB more, so that it is not kept until the next run nor
    // counted in that run's memory, while the short runs of a field program collect nothing.
    void Settle(lua_State* main);
    // Whether a run is in progress (between Begin and End).
    bool Running() const { return fCap != SIZE_MAX; }
    // Whether the run was stopped at a limit.
    bool Stopped() const { return fStop != kNotStopped; }
    bool StoppedAtCap() const { return fStop == kMemoryLimit; }
    // "<chunk>:<line>: not enough memory (...)" when the run was stopped at the cap, or its
    // last refusal has a position to tell; empty otherwise.
    std::string MemoryFailureText() const;

    // Spends `steps` instructions of the run of `state` from a C function: raises the error of
    // a stopped run (a Lua error: nothing on the caller's stack may need destroying) when
    // none are left. Nothing for a state that is not confined.
    static void Spend(lua_State* state, int64 steps);
    // Charges `bytes` an object method keeps outside the state (negative for bytes it lets
    // go). False, nothing charged, when they do not fit under the cap: the run is stopped, and
    // the method fails with MemoryText() without storing them (or, when they are stored
    // already, leaving them to go with the state). True for a state that is not confined.
    static bool Charge(lua_State* state, int64 bytes);
    // "not enough memory (the code may use 32 MB)"; lives as long as the process.
    static const char* MemoryText();

private:
    enum StopReason { kNotStopped, kInstructionLimit, kMemoryLimit };
    static void* Allocate(void* data, void* block, size_t oldSize, size_t newSize) noexcept;
    static void Hook(lua_State* state, lua_Debug* frame);
    [[noreturn]] static void RaiseStopped(lua_State* state, int level);
    void Stop(lua_State* state, StopReason reason);
    bool Fits(size_t inUse, int64 charged) const;

    size_t fInUse = 0;
    int64 fCharged = 0;
    // Set only while a run goes on.
    size_t fCap = SIZE_MAX;
    int64 fInstructionsLeft = kInstructions;
    // steady_clock's nanoseconds when the run began.
    int64 fBegun = 0;
    StopReason fStop = kNotStopped;
    // What the state held after its last collection (0 before the first Settle).
    size_t fSettled = 0;
    lua_State* fMain = nullptr;
    // The thread the run started on, whose line a refusal tells.
    lua_State* fThread = nullptr;
    // "<chunk>:<line>:" of the line that ran when an allocation was last refused: a memory
    // error's message carries no position, and by the time it is caught the stack is gone.
    std::string fRefusedAt;
};
