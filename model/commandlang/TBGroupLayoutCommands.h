#pragma once
// Group commands that lay a group's records out in space: runs that fit a size, pages and
// columns of a collation, cells of a grid and places of whole groups on two-column pages.

#include "TBCommandHandlers.h"

class TBGroupLayoutCommands {
public:
    TBGroupLayoutCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
