#pragma once
// Where the items of a panel's name-ordered submenus sit: each name's place among all the
// names sorted without regard to case. The sort is stable, so that equal names keep their
// list order and a menu shows the same way each time it is built.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class ITBFieldDefinitionList;

class TBUIMenuNameOrder {
public:
    // The names of the list's definitions in list order (an empty name for a missing one).
    static std::vector<PMString> DefinitionNames(const ITBFieldDefinitionList* definitions);
    // For each index of `names`, its place (from 0) in the sorted list.
    static std::vector<int32> Places(const std::vector<PMString>& names);
};
