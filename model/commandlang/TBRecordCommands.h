#pragma once
// Handlers of the commands that read the record being evaluated (its fields, key, state and
// placement), other records and data sources (cross references, look-ups, parent chains) and
// facts about the environment.

#include "TBCommandHandlers.h"

class TBRecordCommands {
public:
    TBRecordCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
