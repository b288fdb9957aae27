#pragma once
// A data provider whose logic lives in a Lua script: it compiles the script once in a
// state of its own and calls the script's provider functions on request.
//
// Only what the subsystems built so far call is declared; the Lua integration gives it
// the provider calls.

#include "ITBRefCountedObject.h"

struct lua_State;

class ITBLUAProcessor : public ITBRefCountedObject {
public:
    // What the provider script's state is offered (TBLUACommandProcessor's mask).
    virtual int32 GetCommandAvailability() const = 0;
    // The state of the loaded script; nil until a script is loaded.
    virtual lua_State* GetState() const = 0;
};
