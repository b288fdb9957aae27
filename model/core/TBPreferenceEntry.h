#pragma once
// One value of the preference store: a key within a scope and its text.

#include "base/PMString.h"

struct TBPreferenceEntry {
    PMString fKey;    // the option's name, such as "CacheFormattedData"
    PMString fValue;  // booleans "true" or "false", integers in decimal
    PMString fScope;  // "Tabrova", a data provider's name, or empty
};
