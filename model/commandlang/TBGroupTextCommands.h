#pragma once
// Group commands that describe a record's place among its group, or give the whole group one
// text: change flags, first and last n, cross-table headings and cells, page-number ranges,
// keep-together numbers, a back-of-book index and a label of values by label.

#include "TBCommandHandlers.h"

class TBGroupTextCommands {
public:
    TBGroupTextCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
