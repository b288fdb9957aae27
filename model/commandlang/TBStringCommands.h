#pragma once
// Handlers of the text and string commands: cutting, searching, case, lists, sorting,
// ranges, encodings and regular expressions.

#include "TBCommandHandlers.h"

class TBStringCommands {
public:
    TBStringCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
