#pragma once
// Process-wide scripting state that must not outlive one start of the object model.

namespace ScriptingState {
// Forgets every script argument (current and put aside) and every mapped callback.
void Reset();
}  // namespace ScriptingState
