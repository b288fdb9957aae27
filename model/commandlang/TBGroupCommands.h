#pragma once
// Handlers of the group commands: each computes the values of every record of every group on
// its first run and stores each value in that record's compiled copy of the text.

#include "TBCommandHandlers.h"

class TBGroupCommands {
public:
    TBGroupCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
