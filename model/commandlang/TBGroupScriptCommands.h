#pragma once
// Group commands that hand a whole group to something larger: a Lua script of the data
// source, the tables of its tabular fields, and the labels of variants of one item.

#include "TBCommandHandlers.h"

class TBGroupScriptCommands {
public:
    TBGroupScriptCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
