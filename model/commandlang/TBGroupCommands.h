#pragma once
// Handlers of the group commands: each computes the values of every record of every group on
// its first run and stores each value in that record's compiled copy of the text.

#include "TBCommandHandlers.h"

class TBGroupCommands {
public:
    TBGroupCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
    // The values joined: the first alone, the last preceded by `lastSeparator`, the second
    // (when not the last) by `firstSeparator`, every other by `separator`.
    static PMString CreateSeparatedList(const K2Vector<PMString>& values, const PMString& firstSeparator,
                                        const PMString& separator, const PMString& lastSeparator);
};
