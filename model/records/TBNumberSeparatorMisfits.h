#pragma once
// Numbers of a numeric field written with other separators than the field reads them by: under
// the thousands separator ".", the "173.44" of a file written with a decimal point reads as
// 17344. A thousands separator is followed by exactly three digits: one followed by fewer or
// more tells that the separators do not fit the data. The formatting of a field's content keeps
// the first such value of each field here, from whichever thread formats it; the data source's
// formatting pass takes them and tells the user.

#include "base/PMString.h"

#include <functional>
#include <vector>

class ITBFieldDefinition;

class TBNumberSeparatorMisfits {
public:
    // Whether a thousands separator in `text` stands after a digit and before one, two or more
    // than three digits.
    static bool Misfits(const PMString& text, const PMString& thousands);
    // Keeps `text` and what it was read as, unless a value of the definition is kept already.
    static void Keep(const ITBFieldDefinition* definition, const PMString& text, double read);

    struct Misfit {
        PMString fField;
        PMString fText;
        PMString fThousands;
        PMString fDecimal;
        double fRead = 0.0;
    };
    // The values kept of the definitions `ours` answers true for; they are no longer kept.
    static std::vector<Misfit> Take(const std::function<bool(const ITBFieldDefinition*)>& ours);
    // The warning of a misfit of the data source `source`.
    static PMString Warning(const PMString& source, const Misfit& misfit);
};
