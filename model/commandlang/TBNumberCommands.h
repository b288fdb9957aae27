#pragma once
// Handlers of the arithmetic, truth, rounding, fraction, random-number, date and time-stamp
// commands. Numbers travel as texts: each handler converts its parameters, computes and
// writes the result back with the host's number output.

#include "TBCommandHandlers.h"

class TBNumberCommands {
public:
    TBNumberCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);

    // The comparison of IF: numeric when both operands are digits and points only, else of
    // the texts. An unknown operator raises the comparison-operator error with an empty name.
    static bool Compare(const PMString& left, const PMString& op, const PMString& right);
    // A checked real: the empty text is 0, a text that is no number the bad-number error.
    static double GetAsDouble(const PMString& text);
    // Rounds a decimal text half away from zero to `precision` decimals by digit arithmetic.
    static bool16 RoundString(PMString& text, int32 precision, bool removeZeros);
};
