#pragma once
// Group commands that give each record a value from its neighbours: a series that steps when
// a field changes, labels that restart on a field, values filled down, a list of code pairs
// and the value or name of the nth field populated anywhere in the group.

#include "TBCommandHandlers.h"

class TBGroupSeriesCommands {
public:
    TBGroupSeriesCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
