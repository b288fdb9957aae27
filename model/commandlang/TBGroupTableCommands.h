#pragma once
// Group commands that build the table of a computed tabular field from the tables of the
// group's records: stacked into one table for the group, or each record's own table over the
// union of the group's row labels.

#include "TBCommandHandlers.h"

class TBGroupTableCommands {
public:
    TBGroupTableCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
