#pragma once
// Handlers of the table commands: cells of tabular fields (TABULARVALUE, TABLESTR), the text
// of a cell of the document table that holds the field (CELLSTR), a delimited list written
// as HTML table rows (FORMATASTABLE) and the size of an HTML table (HTMLCOLUMNCOUNT,
// HTMLROWCOUNT).

#include "TBCommandHandlers.h"

class TBTableCommands {
public:
    TBTableCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
};
