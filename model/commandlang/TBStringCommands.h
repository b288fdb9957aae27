#pragma once
// Handlers of the text and string commands: cutting, searching, case, lists, sorting,
// ranges, encodings and regular expressions.

#include "TBCommandHandlers.h"

class TBStringCommands {
public:
    TBStringCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);
    // The order of SORT: numbers before words, numbers by value, words ignoring case, ties by
    // the exact text.
    static bool SortCompare(const PMString& a, const PMString& b);
    // A text starting "http://" or "https://" percent-encoded as an address (its query kept as
    // it is); any other text escaped whole.
    static PMString URLEncode(const PMString& text);
};
