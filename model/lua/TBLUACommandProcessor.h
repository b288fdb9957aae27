#pragma once
// The Lua command processor's shared types: the named values a Lua run takes and gives
// back, and the mask of what a run's Lua state is offered. The processor itself belongs
// to the Lua integration; only these types are needed by the interfaces that pass them.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class TBLUACommandProcessor {
public:
    // Bit mask of the Lua object types and modules a run's state receives; -1 gives
    // everything. Callers pass masks as numbers (0x90DC6, 0xFF7FFFFF, ...).
    enum eCommandAvailability : int32 { kAllCommands = -1 };

    // One named value handed between a Lua run and its caller.
    struct Variable {
        Variable() = default;
        // Type codes as the callers of this chapter build them: 0 from an integer, 2 from a
        // real; the Lua integration gives the full set of codes.
        Variable(const PMString& name, int32 value) : fName(name), fType(0), fInteger(value) {}
        Variable(const PMString& name, const PMReal& value) : fName(name), fType(2), fReal(value) {}

        PMString fName;
        int32 fType = 0;
        PMString fText;
        int32 fInteger = 0;
        PMReal fReal = 0.0;
        K2Vector<Variable> fValues;
    };
};
